// The Colour Genie picture: a 6845-style CRTC (R1 x R6 cells from the start
// address R12:R13, R9 + 1 lines a row, R0/R2 and R4/R5/R7 placing the screen,
// R10/R11 the cursor lines, R14:R15 the cursor cell) over 16 KB of video RAM,
// with 1 KB of colour RAM (four bits a cell, 16 colours), a ROM font of 256
// characters and 128 programmable ones, and a graphics mode of four 2-bit
// pixels a byte. "TV set" accuracy draws each cell twice, lighter, into two
// bitmaps laid one pixel apart; "RGB monitor" draws straight to the screen.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/pens.h"
#include "core/machine_services.h"
#include "input/inptport.h"
#include "systems/cgenie/cgenie.h"
#include "video/bitmap_ops.h"
#include "video/generic.h"
#include "video/palette.h"
#include "video/tiles.h"

namespace {

// A power of two, so masking with kPosMask wraps a position past the end back to the start: 0x3fff
// + 1 becomes 0. CRTC addresses are 14 bits wide and fit it exactly.
constexpr int kVideoSize = 0x4000;
constexpr int kPosMask = kVideoSize - 1;

// h_offset counts character cells and v_offset counts scan lines; both are derived from the
// registers by offsets() and must not be set apart from them.
struct Crtc {
  int index = 0;
  uint8_t r[16] = {};
  int h_offset = -15, v_offset = 0;
};

Crtc crtc;
PixelBitmap* second = nullptr;
std::unique_ptr<uint8_t[]> char_cache, colour_cache;
bool graphics = false;
// Indexed by byte / 64. Entries 0 and 1 stay 0, so bytes 0 to 127 use the character of the same
// number; only the two upper blocks can be moved.
int font_offset[4] = {0, 0, 0, 0};
bool full_check = false;
int blink = 0;
bool cursor_on = false;

// The 1 KB here ends at 0xf400, where the font RAM begins. Both pointers are worked out on each
// call, so they follow region_base.
uint8_t* colour_ram() { return Machine->region_base[0] + 0xf000; }
uint8_t* font_ram() { return Machine->region_base[0] + 0xf400; }
int start_address() { return crtc.r[12] << 8 | crtc.r[13]; }
int cursor_address() { return crtc.r[14] << 8 | crtc.r[15]; }
bool tv() { return inport_read(0) & CGENIE_SET_TV; }

// Takes unwrapped positions such as start + i, and does nothing while there is no dirty buffer.
void mark(int pos) {
  if (dirtybuffer) dirtybuffer[pos & kPosMask] = 1;
}

// With R0 = 70 and R2 = 50 the picture starts 6 cells in, 48 pixels. With R4 = 38, R7 = 30, R9 = 7
// and R5 = 0 it starts 8 * 8 - 32 = 32 lines down.
void offsets() {
  crtc.h_offset = crtc.r[2] ? crtc.r[0] - crtc.r[2] - 14 : -15;
  crtc.v_offset = std::clamp((crtc.r[4] - crtc.r[7]) * (crtc.r[9] + 1) + crtc.r[5] - 32, 0, 128);
}


}  // namespace

int cgenie_horizontal_offset() { return crtc.h_offset; }
int cgenie_vertical_offset() { return crtc.v_offset; }
bool cgenie_cursor_on() { return cursor_on; }
void cgenie_set_font_offsets(int block2, int block3) { font_offset[2] = block2, font_offset[3] = block3; }
// Stores the mode only. Cells already drawn keep their look until something marks them dirty or a
// full refresh comes.
void cgenie_set_graphics(bool on) { graphics = on; }

// Pen 0 is the background, followed by three sets of 16: straight, then the two lighter ones for
// the TV bitmaps. Colour 2 is pen 3, 19 or 35 in turn.
void cgenie_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  constexpr uint8_t rgb[49][3] = {
      {0x00, 0x00, 0x00},
      {0x3c, 0x3c, 0x3c}, {0x00, 0xc0, 0xc0}, {0xf0, 0x00, 0x00}, {0xbc, 0xbc, 0xbc}, {0xdc, 0xdc, 0x00},
      {0x00, 0xe0, 0x00}, {0xa8, 0x80, 0x00}, {0xfc, 0xfc, 0x00}, {0x00, 0x00, 0xc0}, {0x00, 0x60, 0xfc},
      {0xf0, 0x00, 0x98}, {0x98, 0x00, 0xf0}, {0x7c, 0x7c, 0x7c}, {0x00, 0xfc, 0xfc}, {0xe8, 0x00, 0xe8},
      {0xfc, 0xfc, 0xfc},
      {0x6e, 0x6e, 0x6e}, {0x50, 0xb0, 0xb0}, {0xc8, 0x50, 0x50}, {0xae, 0xae, 0xae}, {0xbe, 0xbe, 0x50},
      {0x50, 0xc0, 0x50}, {0xa4, 0x90, 0x50}, {0xce, 0xce, 0x50}, {0x50, 0x50, 0xb0}, {0x50, 0x80, 0xce},
      {0xc8, 0x50, 0x9c}, {0x9c, 0x50, 0xc8}, {0x8e, 0x8e, 0x8e}, {0x50, 0xce, 0xce}, {0xc4, 0x50, 0xc4},
      {0xce, 0xce, 0xce},
      {0x7e, 0x7e, 0x7e}, {0x60, 0xc0, 0xc0}, {0xd8, 0x60, 0x60}, {0xbe, 0xbe, 0xbe}, {0xce, 0xce, 0x60},
      {0x60, 0xd0, 0x60}, {0xb4, 0xa0, 0x60}, {0xde, 0xde, 0x60}, {0x60, 0x60, 0xc0}, {0x60, 0x90, 0xde},
      {0xd8, 0x60, 0xac}, {0xac, 0x60, 0xd8}, {0x9e, 0x9e, 0x9e}, {0x60, 0xde, 0xde}, {0xd4, 0x60, 0xd4},
      {0xde, 0xde, 0xde},
  };
  std::memcpy(palette, rgb, sizeof rgb);
  // Two entries a colour, background then ink. The 48 pairs fill entries 0 to 95, which is why the
  // graphics rows start at 96.
  for (int c = 0; c < 48; ++c) colortable[2 * c] = 0, colortable[2 * c + 1] = uint16_t(c + 1);
  // The same three colours in each set: every row adds 16 to the non-zero pens of the row before.
  constexpr uint16_t graphics_pens[3][4] = {{0, 9, 7, 6}, {0, 25, 23, 22}, {0, 41, 39, 38}};
  for (int c = 0; c < 3; ++c)
    for (int p = 0; p < 4; ++p) colortable[96 + 4 * c + p] = graphics_pens[c][p];
}

// Returns 0 on success and 1 on failure. Once generic_vh_start has succeeded, a later failure goes
// through cgenie_vh_stop so that nothing stays allocated.
int cgenie_vh_start() {
  videoram_size = kVideoSize;
  if (generic_vh_start()) return 1;
  second = osd_make_bitmap(Machine->setup->bitmap_width, Machine->setup->bitmap_height,
                           Machine->screen ? Machine->screen->depth : Machine->color_depth);
  // nothrow turns a failed allocation into null, which the test below catches; the trailing ()
  // zeroes the array.
  char_cache.reset(new (std::nothrow) uint8_t[kVideoSize]());
  colour_cache.reset(new (std::nothrow) uint8_t[kVideoSize]());
  if (!second || !char_cache || !colour_cache) {
    cgenie_vh_stop();
    return 1;
  }
  crtc = Crtc{};
  graphics = false;
  font_offset[2] = font_offset[3] = 0;
  full_check = false;
  blink = 0;
  cursor_on = false;
  return 0;
}

void cgenie_vh_stop() {
  generic_vh_end();
  osd_discard_bitmap(second);
  // Cleared so that cgenie_vh_draw sees null and returns instead of using a discarded bitmap.
  second = nullptr;
  char_cache.reset();
  colour_cache.reset();
}

// --- CRTC ---

int cgenie_crtc_index_r(int) { return crtc.index; }
// The mask keeps the index inside the 16 registers, so the data handlers need no range check.
void cgenie_crtc_index_w(int, int data) { crtc.index = data & 0x0f; }
int cgenie_crtc_data_r(int) { return crtc.r[crtc.index]; }

void cgenie_crtc_data_w(int, int data) {
  const int i = crtc.index;
  // Masks come before the comparison, so a value differing only in dropped bits counts as
  // unchanged. R12 and R14 keep six bits: 0x44 is stored as 0x04, and addresses stay below 0x4000.
  if (i == 9) data &= 0x0f;
  if (i == 12 || i == 14) data &= 0x3f;
  if (crtc.r[i] == data) return;
  if (i == 10 || i == 11) mark(cursor_address());
  crtc.r[i] = uint8_t(data);
  switch (i) {
    case 0: case 2: case 4: case 5: case 7: case 9:
      offsets();
      if (i != 9) machine_request_full_refresh();
      break;
    case 1: case 6: machine_request_full_refresh(); break;
    case 10: case 11: mark(cursor_address()); break;
    case 12: case 13: full_check = true; break;
    // Marks the new cursor cell. The old one needs no mark, since drawing a cell with an enabled
    // cursor leaves it dirty.
    case 14: case 15: mark(cursor_address()); break;
    default: break;
  }
}

// --- colour and font RAM ---

int cgenie_colour_ram_r(int offset) { return colour_ram()[offset] | 0xf0; }

void cgenie_colour_ram_w(int offset, int data) {
  // Only four bits exist: 0x35 is stored as 5 and reads back as 0xf5.
  data &= 0x0f;
  if (colour_ram()[offset] == data) return;
  colour_ram()[offset] = uint8_t(data);
  // Every video byte that shares this colour cell.
  for (int pos = (start_address() + offset) & 0x3ff; pos < kVideoSize; pos += 0x400) mark(pos);
}

int cgenie_font_ram_r(int offset) { return font_ram()[offset]; }

void cgenie_font_ram_w(int offset, int data) {
  if (font_ram()[offset] == data) return;
  font_ram()[offset] = uint8_t(data);
  uint8_t* font = Machine->region_base[1];
  // The 256 ROM characters take 0x800 bytes, so the programmable ones follow. Offset 0x13 goes to
  // 0x813 in character 258, shown by byte 130. The copy must precede the decode, which works from
  // this font.
  font[0x800 + offset] = uint8_t(data);
  tileset_decode_one(Machine->gfx[0], unsigned(256 + offset / 8), font, &cgenie_charlayout);
  cgenie_mark_dirty_range(128 + offset / 8, 128 + offset / 8);
}

// Both ends of the range are included. Only positions on the screen are searched, wrapping as the
// draw does.
void cgenie_mark_dirty_range(int first, int last) {
  if (!dirtybuffer || !videoram) return;
  const int cells = crtc.r[1] * crtc.r[6];
  for (int i = 0; i < cells; ++i) {
    const int pos = (start_address() + i) & kPosMask;
    if (videoram[pos] >= first && videoram[pos] <= last) dirtybuffer[pos] = 1;
  }
}

// --- frame ---

void cgenie_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  if (!dirtybuffer || !videoram || !generic_bitmap || !second) return;
  palette_update_pens();  // the background pen
  const bool tv_mode = tv();
  const PixelRect& visible = Machine->setup->visible_rect;
  const int pen0 = Machine->pens[0];
  PixelBitmap* first = tv_mode ? generic_bitmap : bitmap;
  // Without columns or rows there is only background. Both bitmaps are then plain, so one copy is
  // enough.
  if (crtc.r[1] == 0 || crtc.r[6] == 0) {
    bitmap_fill(first, pen0, &visible);
    if (tv_mode) {
      bitmap_fill(second, pen0, &visible);
      bitmap_blit(bitmap, first, 0, 0, 0, 0, &visible, TRANSPARENCY_OPAQUE, 0);
    }
    return;
  }
  const int columns = crtc.r[1], cells = crtc.r[1] * crtc.r[6];
  const int start = start_address(), cursor = cursor_address(), height = crtc.r[9] + 1;
  // The fill wipes every cell, so all of them must be marked or the unchanged ones would stay
  // blank.
  if (full_refresh) {
    bitmap_fill(first, pen0, &visible);
    if (tv_mode) bitmap_fill(second, pen0, &visible);
    for (int i = 0; i < cells; ++i) mark(start + i);
  }
  for (int i = 0; i < cells; ++i) {
    // With 40 columns, i = 85 is row 2, column 5.
    const int column = i % columns, row = i / columns;
    const int pos = (start + i) & kPosMask;
    const int colour = colour_ram()[pos & 0x3ff];
    const uint8_t byte = videoram[pos];
    // The caches go by position: a negative offset or a large screen stays inside them.
    if (!dirtybuffer[pos] && !(full_check && (char_cache[pos] != byte || colour_cache[pos] != colour))) continue;
    char_cache[pos] = byte;
    colour_cache[pos] = uint8_t(colour);
    dirtybuffer[pos] = 0;
    const int x = (crtc.h_offset + column) * 8, y = row * height + crtc.v_offset;
    // Limits are inclusive. The clip also stops a character at the row's height, so it can't run
    // into the next row.
    const PixelRect clip = {std::max(x, visible.min_x), std::min(x + 7, visible.max_x), std::max(y, visible.min_y),
                            std::min(y + height - 1, visible.max_y)};
    // An invisible cell has already lost its dirty flag; a change of the offset registers other
    // than R9 asks for a full refresh, which marks it again.
    if (clip.min_x > clip.max_x || clip.min_y > clip.max_y) continue;
    const TileSet* set = Machine->gfx[graphics ? 1 : 0];
    // Byte 0x85 is in block 2, so with an offset of 128 it draws character 133 + 128 = 261.
    // Graphics bytes are used as they are.
    const unsigned code = graphics ? byte : unsigned(byte + font_offset[byte / 64]);
    if (tv_mode) {
      drawgfx(first, set, code, unsigned(graphics ? 1 : colour + 16), 0, 0, x, y, &clip, TRANSPARENCY_OPAQUE, 0);
      drawgfx(second, set, code, unsigned(graphics ? 2 : colour + 32), 0, 0, x, y, &clip, TRANSPARENCY_OPAQUE, 0);
    } else {
      drawgfx(bitmap, set, code, unsigned(graphics ? 0 : colour), 0, 0, x, y, &clip, TRANSPARENCY_OPAQUE, 0);
    }
    osd_flag_dirty_area(clip.min_x, clip.min_y, clip.max_x, clip.max_y);
    if (pos == (cursor & kPosMask) && (crtc.r[10] & 0x60) == 0x20) cursor_on = false;
    if (pos == (cursor & kPosMask) && (crtc.r[10] & 0x60) != 0x20) {
      dirtybuffer[pos] = 1;  // drawn again every frame
      // When blinking, bit 3 of the count decides, so the state changes every 8 draws of the
      // cursor cell. This works only because the cell is kept dirty.
      cursor_on = (crtc.r[10] & 0x60) == 0x60 || (++blink & 0x08);
      if (cursor_on) {
        const PixelRect lines = {clip.min_x, clip.max_x, std::max(clip.min_y, y + (crtc.r[10] & 0x0f)),
                                 std::min(clip.max_y, y + (crtc.r[11] & 0x0f))};
        if (lines.min_y <= lines.max_y)
          drawgfx(tv_mode ? first : bitmap, Machine->gfx[0], 127, unsigned(tv_mode ? colour + 16 : colour), 0, 0, x,
                  y, &lines, TRANSPARENCY_OPAQUE, 0);
      }
    }
  }
  full_check = false;
  if (tv_mode) {
    // The order matters: the opaque copy goes first, then the second bitmap one pixel to the
    // right, with its background left transparent so the first shows through.
    bitmap_blit(bitmap, first, 0, 0, 0, 0, &visible, TRANSPARENCY_OPAQUE, 0);
    bitmap_blit(bitmap, second, 0, 0, 1, 0, &visible, TRANSPARENCY_TABLE_COLOR, 0);
  }
}
