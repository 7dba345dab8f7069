// Dragon and Color Computer video: the VDG and SAM mode registers, the
// display offset, the dirty map, the 144-glyph font, the colour maps and
// palettes, the CoCo 3 palette registers and the renderer of the six layouts.
#include "systems/dragon/dragon_video.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "chips/pia6821.h"
#include "core/bitmap.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/pens.h"
#include "systems/dragon/coco_disk.h"
#include "systems/dragon/dragon.h"
#include "video/palette.h"
#include "video/paletteram.h"
#include "video/tiles.h"

// The registers below write the modes and display offset here, the RAM handlers set dirty flags,
// and the renderer reads both. A dirty entry is indexed by position in the display window, not by
// RAM address.
DragonVideo dragon_video;

namespace {

// --- the font ---

// The VDG's 64 alphanumerics, 5 x 7 dots: rows 3-9 of the cell, one 5-bit
// value a row (bit 4 = column 2), top row in the highest byte. Codes 0x00-0x1F
// are @, A-Z, [, \, ], up arrow, left arrow; 0x20-0x3F space to ?.
constexpr uint64_t alphanumerics[64] = {
    0x0E11010D15150E, 0x040A11111F1111, 0x1E09090E09091E, 0x0E11101010110E, // 00-03
    0x1E09090909091E, 0x1F10101E10101F, 0x1F10101E101010, 0x0F10101311110F, // 04-07
    0x1111111F111111, 0x0E04040404040E, 0x0101010111110E, 0x11121418141211, // 08-0B
    0x1010101010101F, 0x111B1515111111, 0x11191513111111, 0x1F11111111111F, // 0C-0F
    0x1E11111E101010, 0x0E11111115120D, 0x1E11111E141211, 0x0E11080402110E, // 10-13
    0x1F040404040404, 0x1111111111110E, 0x1111110A0A0404, 0x11111115151B11, // 14-17
    0x11110A040A1111, 0x11110A04040404, 0x1F01020408101F, 0x1C10101010101C, // 18-1B
    0x10100804020101, 0x07010101010107, 0x040E1504040404, 0x0004081F080400, // 1C-1F
    0x00000000000000, 0x04040404040004, 0x0A0A0A00000000, 0x0A0A1B001B0A0A, // 20-23
    0x040F100E011E04, 0x19190204081313, 0x0814140815120D, 0x0C0C0C00000000, // 24-27
    0x04081010100804, 0x04020101010204, 0x00040E1F0E0400, 0x0004041F040400, // 28-2B
    0x00000018180810, 0x0000001F000000, 0x00000000001818, 0x01010204081010, // 2C-2F
    0x0C12121212120C, 0x040C040404040E, 0x0E11010E10101F, 0x0E11010601110E, // 30-33
    0x02060A1F020202, 0x1F101E0101110E, 0x0E10101E11110E, 0x1F010204081010, // 34-37
    0x0E11110E11110E, 0x0E11110F01010E, 0x000C0C000C0C00, 0x0C0C000C0C0408, // 38-3B
    0x02040810080402, 0x00001F001F0000, 0x08040201020408, 0x0C120204040004, // 3C-3F
};

// Glyphs 64-127: semigraphics 6, three rows of two 4 x 4 blocks (bits 5-4,
// 3-2, 1-0 of the code, left block first). Glyphs 128-143: semigraphics 4, two
// rows of two 4 x 6 blocks (bits 3-2, 1-0).
constexpr std::array<uint8_t, DRAGON_FONT_BYTES> make_font() {
  // Twelve bytes a glyph, bit 7 the leftmost dot. Rows the loops leave alone stay 0, which gives
  // the alphanumerics their blank border. For A the top row 0x04 is shifted left once to 0x08,
  // putting the five dots in columns 2-6.
  std::array<uint8_t, DRAGON_FONT_BYTES> f{};
  for (int g = 0; g < 64; ++g)
    for (int row = 0; row < 7; ++row)
      f[size_t(g * 12 + 3 + row)] = uint8_t(((alphanumerics[g] >> (8 * (6 - row))) & 0x1f) << 1);
  for (int n = 0; n < 64; ++n)
    for (int row = 0; row < 12; ++row) {
      // The shift runs 4, 2, 0 as row / 4 goes 0, 1, 2. Code 0x20 gives pair 2 in rows 0-3, so
      // 0xf0, the left block alone, and pair 0 below.
      const int pair = (n >> (4 - 2 * (row / 4))) & 3;
      f[size_t((64 + n) * 12 + row)] = uint8_t((pair & 2 ? 0xf0 : 0) | (pair & 1 ? 0x0f : 0));
    }
  for (int n = 0; n < 16; ++n)
    for (int row = 0; row < 12; ++row) {
      const int pair = (n >> (2 - 2 * (row / 6))) & 3;
      f[size_t((128 + n) * 12 + row)] = uint8_t((pair & 2 ? 0xf0 : 0) | (pair & 1 ? 0x0f : 0));
    }
  return f;
}
// Built at compile time, so the assertions below check the generated bytes before anything runs.
constexpr std::array<uint8_t, DRAGON_FONT_BYTES> font = make_font();
static_assert(font[1 * 12 + 3] == 0x08 && font[1 * 12 + 9] == 0x22, "glyph A: its top and bottom rows");
static_assert(font[(64 + 0x20) * 12] == 0xf0 && font[(64 + 0x20) * 12 + 4] == 0x00, "semigraphics 6: top left");
static_assert(font[(128 + 15) * 12 + 11] == 0xff, "semigraphics 4: all four blocks");

// Offsets and increment count bits: 96 bits are the 12 bytes make_font lays down for a glyph.
constexpr TileLayout font_layout = {
    .width = 8,
    .height = 12,
    .total = DRAGON_GLYPHS,
    .planes = 1,
    .plane_offset = {0},
    .x_offset = {0, 1, 2, 3, 4, 5, 6, 7},
    .y_offset = {0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8},
    .char_increment = 8 * 12,
};

// Null outside a run. The renderer draws nothing while it is null, and a second start without a
// stop reuses the decoded set.
TileSet* font_set = nullptr;
uint16_t font_pens[2] = {0, 0};  // paper, ink: rewritten before each cell

// --- palettes ---

constexpr uint8_t dragon_rgb[9][3] = {
    {0, 0, 0},       // 0 black
    {0, 255, 0},     // 1 green
    {255, 255, 0},   // 2 yellow
    {0, 0, 255},     // 3 blue
    {255, 0, 0},     // 4 red
    {255, 255, 255}, // 5 buff
    {0, 255, 255},   // 6 cyan
    {255, 0, 255},   // 7 magenta
    {255, 128, 0},   // 8 orange
};

// --- layouts ---

enum class Layout { text, semigraphics6, res2_128, res2_256, colour4_96, colour4_192, none };

// vdg_mode holds graphics in bit 4, gm0 in bit 1 and the colour set in bit 0. The SAM bits count
// in graphics modes alone, and their lowest bit is dropped: vdg_mode 0x12 with sam_mode 6 gives
// v21 = 3 and so res2_256.
Layout layout_of(int vdg_mode, int sam_mode) {
  const bool graphics = vdg_mode & 0x10, gm0 = vdg_mode & 0x02;
  const int v21 = sam_mode >> 1;
  if (!graphics) return gm0 ? Layout::semigraphics6 : Layout::text;
  if (gm0) {
    if (v21 == 2) return Layout::res2_128;
    if (v21 == 3) return Layout::res2_256;
    logerror("Resolution mode not supported\n");
    return Layout::none;
  }
  if (v21 == 2) return Layout::colour4_96;
  if (v21 == 3) return Layout::colour4_192;
  logerror("Color mode not supported\n");
  return Layout::none;
}

// Window bytes each layout uses.
int bytes_of(Layout l) {
  // Text layouts use one byte per 8 x 12 cell, the others bytes per row times rows. A result of 0
  // keeps the renderer's loop from running at all, so an unsupported mode leaves the bitmap as it
  // was.
  switch (l) {
    case Layout::text:
    case Layout::semigraphics6: return 32 * 16;
    case Layout::res2_128: return 16 * 192;
    case Layout::colour4_96: return 32 * 96;
    case Layout::res2_256:
    case Layout::colour4_192: return 32 * 192;
    case Layout::none: return 0;
  }
  return 0;
}

// No clipping here: callers must stay inside the bitmap. The layouts reach x 255 and y 191 at
// most.
void put(PixelBitmap* b, int x, int y, int pen) {
  if (b->depth == 16)
    b->row16(y)[x] = uint16_t(pen);
  else
    b->row8(y)[x] = uint8_t(pen);
}

// Lives for one frame. Colours are numbered by 16 entries: 0-3 and 4-7 the two four-colour sets,
// 8-11 the two-colour pairs, 12-15 the text pairs, background first in a pair. The map turns an
// entry into a palette index, and Machine->pens, if present, turns that into a host pen.
struct Painter {
  PixelBitmap* bitmap;
  const uint8_t* map;
  int css;
  int pen(int entry) const { return Machine->pens ? Machine->pens[map[entry & 15]] : map[entry & 15]; }

  void cell(int i, int byte, bool sg6) {
    int glyph, ink, paper;
    if (sg6) {
      // Bits 7-6 pick one of four colours in the current set and bits 5-0 the blocks, over entry
      // 8.
      glyph = 64 + (byte & 0x3f), ink = pen(4 * css + (byte >> 6)), paper = pen(8);
    } else if (byte & 0x80) {
      // Bit 7 in text mode selects semigraphics 4, whose colour comes from the byte and ignores
      // css: 0xBF is glyph 143, all four blocks, in entry 3.
      glyph = 128 + (byte & 0x0f), ink = pen((byte >> 4) & 7), paper = pen(8);
    } else {
      glyph = byte & 0x3f, ink = pen(13 + 2 * css), paper = pen(12 + 2 * css);
      // Bit 6 inverts the cell, so 0x41 is the same A as 0x01 with ink and paper exchanged.
      if (byte & 0x40) std::swap(ink, paper);
    }
    font_pens[0] = uint16_t(paper), font_pens[1] = uint16_t(ink);
    const int x = 8 * (i & 31), y = 12 * (i >> 5);
    drawgfx(bitmap, font_set, unsigned(glyph), 0, 0, 0, x, y, nullptr, TRANSPARENCY_OPAQUE, 0);
    osd_flag_dirty_area(x, y, x + 7, y + 11);
  }

  // 8 pixels of 1 bit, each `wide` bitmap pixels wide.
  void two_colour(int x, int y, int byte, int wide) {
    const int on = pen(9 + 2 * css), off = pen(8 + 2 * css);
    // Bit 7 is the leftmost pixel.
    for (int k = 0; k < 8; ++k)
      for (int w = 0; w < wide; ++w) put(bitmap, x + k * wide + w, y, byte & (0x80 >> k) ? on : off);
    osd_flag_dirty_area(x, y, x + 8 * wide - 1, y);
  }

  // 4 pixels of 2 bits, each 2 wide and `high` tall.
  void four_colour(int x, int y, int byte, int high) {
    for (int k = 0; k < 4; ++k) {
      // The top two bits come first: 0x1B, binary 00 01 10 11, gives entries 0, 1, 2, 3 of the set
      // from left to right.
      const int p = pen(4 * css + ((byte >> (6 - 2 * k)) & 3));
      for (int h = 0; h < high; ++h) put(bitmap, x + 2 * k, y + h, p), put(bitmap, x + 2 * k + 1, y + h, p);
    }
    osd_flag_dirty_area(x, y, x + 7, y + high - 1);
  }
};

}  // namespace

const uint8_t* dragon_font_data() { return font.data(); }

// Indexed by the entries Painter uses, with values that are rows of dragon_rgb.
const uint8_t dragon_colour_map[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 0, 5, 0, 1, 0, 8};
// Identity, because the CoCo 3 has a palette register for each entry and colours change there
// instead.
const uint8_t coco3_colour_map[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const uint8_t coco3_start_palette[16] = {18, 54, 9, 36, 63, 45, 27, 52, 0, 18, 0, 63, 0, 18, 0, 52};

// Each channel is two bits, the high one in bits 5-3 and the low one in bits 2-0, giving 0, 85,
// 170 or 255. For 52, binary 110100, red is 255, green 170 and blue 0. Bits above 5 are ignored.
void coco3_palette_rgb(int v, uint8_t* r, uint8_t* g, uint8_t* b) {
  *r = uint8_t(85 * (((v >> 2) & 1) + 2 * ((v >> 5) & 1)));
  *g = uint8_t(85 * (((v >> 1) & 1) + 2 * ((v >> 4) & 1)));
  *b = uint8_t(85 * ((v & 1) + 2 * ((v >> 3) & 1)));
}

// The colour table argument stays unwritten, since Painter::pen applies the map while drawing.
void dragon_build_palette(uint8_t* palette, uint16_t*, const uint8_t*) {
  std::memcpy(palette, dragon_rgb, sizeof dragon_rgb);
}

void dragon_mark_all_dirty() { std::memset(dragon_video.dirty, 1, sizeof dragon_video.dirty); }

// Call this before storing the byte, as it compares the new value with the one still in RAM. The
// mask makes the window wrap at 64 KB: with display offset 0xFFF0, a write to 0x0010 marks entry
// 0x20.
void dragon_mark_dirty(int offset, const uint8_t* ram, int data) {
  const unsigned i = unsigned(offset - dragon_video.display_offset) & 0xffffu;
  if (i < unsigned(DRAGON_WINDOW) && ram[offset] != uint8_t(data)) dragon_video.dirty[i] = 1;
}

// --- start and stop ---

namespace {

int video_start_common() {
  // The mode bits start the run at 0; a machine reset keeps them.
  dragon_video.vdg_mode = dragon_video.sam_mode = 0;
  dragon_video.display_offset = 0;
  dragon_cassette_rewind();
  if (!font_set) font_set = tileset_decode(font.data(), &font_layout);
  if (!font_set) return 1;
  // The tile set points at the live pair, so cell() recolours a glyph by rewriting font_pens, with
  // no new decode.
  font_set->colortable = font_pens;
  font_set->total_colors = 1;
  dragon_mark_all_dirty();
  pia6821_attach(0, 0, &dragon_pia0_config);
  return 0;
}

}  // namespace

int dragon32_vh_start() {
  if (video_start_common()) return 1;
  pia6821_attach(1, 0, &dragon32_pia1_config);
  // Follows both attaches, so the reset covers the two chips with their wiring in place.
  pia6821_reset_all();
  // The ROM byte at 0xBDFC.
  Machine->region_base[0][0xbdfc] = 0x04;
  return 0;
}

namespace {

// rom is the host address of CPU 0x8000, so the byte patched below is the one the CPU sees at
// 0xA791 in ROM mode. The two Color Computers differ here in where that image lies in the region.
int coco_start(uint8_t* rom) {
  if (video_start_common()) return 1;
  pia6821_attach(1, 0, &coco_pia1_config);
  pia6821_reset_all();
  coco_disk_clear();
  rom[0x2791] = 0xff;
  return 0;
}

}  // namespace

int coco_vh_start() { return coco_start(Machine->region_base[0] + 0x10000); }

int coco3_vh_start() {
  if (coco_start(Machine->region_base[0] + 0x80000)) return 1;
  paletteram = static_cast<uint8_t*>(std::calloc(64, 1));
  if (!paletteram) return 1;
  // Needs the allocation above, because coco3_palette_w skips the store without it. Going through
  // the handler keeps the register bytes and the displayed colours in step.
  for (int c = 0; c < 16; ++c) coco3_palette_w(c, coco3_start_palette[c]);
  return 0;
}

void dragon_vh_stop() {
  if (font_set) tileset_free(font_set);
  font_set = nullptr;
  dragon_cassette_forget();
  coco_disk_close();
}

void coco3_vh_stop() {
  dragon_vh_stop();
  std::free(paletteram);
  // Cleared so that a later palette write does not store into freed memory.
  paletteram = nullptr;
}

// --- drawing ---

void dragon_vdg_render(PixelBitmap* bitmap, int full_refresh, const uint8_t* map, const uint8_t* ram, int ram_size) {
  // Placed ahead of the checks so that the edge also happens in a frame that draws nothing.
  pia6821_cb1_edge(0, 0);  // the field sync goes low again
  if (!bitmap || !ram || !font_set || ram_size <= 0) return;
  if (full_refresh) dragon_mark_all_dirty();
  DragonVideo& v = dragon_video;
  const Layout layout = layout_of(v.vdg_mode, v.sam_mode);
  Painter p{bitmap, map, v.vdg_mode & 1};
  const int used = bytes_of(layout);
  for (int i = 0; i < used; ++i) {
    // Flags past the layout's used bytes are left set and wait for a layout that reaches them.
    if (!v.dirty[i]) continue;
    v.dirty[i] = 0;
    // The window wraps inside the picture's memory.
    const int byte = ram[(v.display_offset + i) % ram_size];
    switch (layout) {
      case Layout::text: p.cell(i, byte, false); break;
      case Layout::semigraphics6: p.cell(i, byte, true); break;
      // Sixteen bytes a row, each 16 pixels wide: i = 17 lands at x 16, y 1. The 32-byte layouts
      // split i at bit 5 instead.
      case Layout::res2_128: p.two_colour(16 * (i & 15), i >> 4, byte, 2); break;
      case Layout::res2_256: p.two_colour(8 * (i & 31), i >> 5, byte, 1); break;
      case Layout::colour4_96: p.four_colour(8 * (i & 31), 2 * (i >> 5), byte, 2); break;
      case Layout::colour4_192: p.four_colour(8 * (i & 31), i >> 5, byte, 1); break;
      case Layout::none: break;
    }
  }
}

void dragon_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  dragon_vdg_render(bitmap, full_refresh, dragon_colour_map, dragon_video.ram, 0x10000);
}

void coco3_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  // Marks all 16 colours as in use before the pens are updated. If that update reports a change,
  // pixels already drawn may hold old pens, so the whole picture is redrawn.
  if (palette_color_use)
    for (int c = 0; c < 16; ++c) palette_color_use[c] |= COLORUSE_NORMAL;
  if (palette_update_pens()) full_refresh = 1;
  dragon_vdg_render(bitmap, full_refresh, coco3_colour_map, Machine->region_base[0] + COCO3_VIDEO_BLOCKS, 0x10000);
}

// --- registers ---

void dragon_vdg_mode_w(int, int data) {
  // Bits 7-3 of the port carry the mode: 0x88 gives 0x11, graphics with colour set 1. A write that
  // changes just the low three bits returns early and costs no redraw.
  const int mode = (data >> 3) & 0x1f;
  if (mode == dragon_video.vdg_mode) return;
  dragon_video.vdg_mode = mode;
  dragon_mark_all_dirty();
}

void dragon_sam_vdg_mode_w(int offset, int) {
  // Addresses work in pairs, even to clear a bit and odd to set it, and the data is ignored.
  // Offset 5 sets bit 2, offset 4 clears it.
  const int bit = 1 << (offset / 2);
  dragon_video.sam_mode = offset & 1 ? dragon_video.sam_mode | bit : dragon_video.sam_mode & ~bit;
}

void dragon_sam_display_offset_w(int offset, int) {
  // The same pairing from bit 9 up, so the window moves in steps of 512 bytes: offset 3 sets bit
  // 10, adding 0x400. After a move the dirty entries stand for other addresses, hence the full
  // marking.
  const int bit = 1 << (offset / 2 + 9);
  const int was = dragon_video.display_offset;
  dragon_video.display_offset = (offset & 1 ? was | bit : was & ~bit) & 0xffff;
  if (dragon_video.display_offset != was) dragon_mark_all_dirty();
}

void dragon_ram_w(int offset, int data) {
  uint8_t* ram = dragon_video.ram;
  if (!ram) return;
  dragon_mark_dirty(offset, ram, data);
  ram[offset] = uint8_t(data);
}

void coco3_palette_w(int offset, int data) {
  offset &= 15;
  if (paletteram) paletteram[offset] = uint8_t(data);
  uint8_t r, g, b;
  coco3_palette_rgb(data, &r, &g, &b);
  palette_change_color(offset, r, g, b);
}
