/*
 * Emulates a video chip with its own VRAM, reached through a data port and a control port, and
 * draws its picture. Port writes update one global state and mark the characters they affect;
 * drawing a frame redraws only those into a work bitmap, copies it to the screen and puts the
 * sprites on top. The sprite pass also produces the collision and fifth-sprite status bits, so it
 * runs without a bitmap on skipped frames. tms9928a_video_start must succeed before the ports,
 * reset or drawing are used, since it allocates the VRAM and the mark buffers they touch.
 */
#include "chips/tms9928a.h"

#include <cstdlib>
#include <cstring>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/display.h"
#include "video/bitmap_ops.h"
#include "video/palette.h"
#include "video/tiles.h"

const uint8_t tms9928a_palette[16 * 3] = {
    0,   0,   0,    //  0 transparent (shows the backdrop)
    0,   0,   0,    //  1 black
    32,  192, 32,   //  2 medium green
    96,  224, 96,   //  3 light green
    32,  32,  224,  //  4 dark blue
    64,  96,  224,  //  5 light blue
    160, 32,  32,   //  6 dark red
    64,  192, 224,  //  7 cyan
    224, 32,  32,   //  8 medium red
    224, 96,  96,   //  9 light red
    192, 192, 32,   // 10 dark yellow
    192, 192, 128,  // 11 light yellow
    32,  128, 32,   // 12 dark green
    192, 64,  160,  // 13 magenta
    160, 160, 160,  // 14 grey
    224, 224, 224,  // 15 white
};

namespace {

Tms9928aState vdp;

// Bits a register lacks are dropped before the comparison with its old value, so writing 0x13 to
// register 2 stores 0x03.
constexpr uint8_t kRegisterMasks[8] = {0x03, 0xfb, 0x0f, 0xff, 0x07, 0x7f, 0x07, 0xff};
// Indexed by compute_mode, in the same order as kRenderers.
constexpr const char* kModeNames[8] = {
    "Mode 0 (GRAPHIC 1)", "Mode 1 (TEXT 1)",           "Mode 2 (GRAPHIC 2)",
    "Mode 1+2 (TEXT 1 variation)", "Mode 3 (MULTICOLOR)", "Mode 1+3 (BOGUS)",
    "Mode 2+3 (MULTICOLOR variation)", "Mode 1+2+3 (BOGUS)",
};

constexpr int kNameCells = 960;      // 40 x 24: every mode's name table
constexpr int kTableWindow = 6144;   // colour and pattern windows (Graphic 2 size)
// 768 entries of 8 bytes: three screen thirds of 256 patterns.
constexpr int kWindowEntries = kTableWindow / 8;
constexpr int kScreenPixels = TMS9928A_SCREEN_WIDTH * TMS9928A_SCREEN_HEIGHT;
// A sprite with this y value ends the list.
constexpr int kSpriteListEnd = 208;

// Every table index wraps at the VRAM size: a 4 KB chip drops the upper
// address bits, and sprite rows near the top of VRAM wrap to its start.
inline uint8_t vram_at(int address) { return vdp.vram[address & (vdp.vram_size - 1)]; }

// The any_ flags sum up their arrays. nothing_dirty looks only at them, so code that marks an
// entry must set its flag too.
void mark_all(int value) {
  std::memset(vdp.dirty_colour, value, kWindowEntries);
  std::memset(vdp.dirty_name, value, kNameCells);
  std::memset(vdp.dirty_pattern, value, kWindowEntries);
  vdp.any_dirty_colour = vdp.any_dirty_name = vdp.any_dirty_pattern = uint8_t(value);
}

void mark_names() {
  std::memset(vdp.dirty_name, 1, kNameCells);
  vdp.any_dirty_name = 1;
}
void mark_colours() {
  std::memset(vdp.dirty_colour, 1, kWindowEntries);
  vdp.any_dirty_colour = 1;
}
void mark_patterns() {
  std::memset(vdp.dirty_pattern, 1, kWindowEntries);
  vdp.any_dirty_pattern = 1;
}

// Wraps a table start into VRAM; the mask works because the size is a power of two. On a 4 KB chip
// 5120 becomes 1024.
int base(int value) { return value & (vdp.vram_size - 1); }

// Marks the 8-byte entries of a colour or pattern window that VRAM address
// `a` feeds. The table reads wrap at the VRAM size, so on a 4 KB chip the
// 6 KB Graphic 2 window sees its first 2 KB twice.
void mark_window(uint8_t* dirty, uint8_t& any, int window_base, int a) {
  // With 4 KB and base 0, address 0x10 gives offsets 16 and 4112, so entries 2 and 514 are marked.
  // An address below the base wraps to a large offset: with 16 KB, address 0 and base 0x2000 give
  // 8192, outside the window.
  for (int offset = (a - window_base) & (vdp.vram_size - 1); offset < kTableWindow; offset += vdp.vram_size) {
    dirty[offset / 8] = 1;
    any = 1;
  }
}

// Register 1 bit 4 counts 1, register 0 bit 1 counts 2 and register 1 bit 3 counts 4; the first
// two together give mode 3.
int compute_mode() {
  return ((vdp.regs[1] & 0x10) ? 1 : 0) + ((vdp.regs[0] & 0x02) ? 2 : 0) + ((vdp.regs[1] & 0x08) ? 4 : 0);
}

void set_int_line(int level) {
  // The callback hears changes only, and the level is stored before it runs.
  if (level == vdp.int_line) return;
  vdp.int_line = level;
  if (vdp.int_callback) vdp.int_callback(level);
}

void advance_address() { vdp.vram_addr = (vdp.vram_addr + 1) & (vdp.vram_size - 1); }

// The pens of the 16 colours for this frame; colour 0 shows the backdrop.
struct FramePens {
  uint16_t pen[16];
};

FramePens frame_pens() {
  FramePens p{};
  // Without a machine or its pens, the colour numbers themselves serve as pens.
  for (int c = 1; c < 16; c++) p.pen[c] = Machine && Machine->pens ? Machine->pens[c] : uint16_t(c);
  // Must follow the loop, as it copies a pen set there. A backdrop of 0, as after a reset, falls
  // back to black.
  p.pen[0] = p.pen[vdp.backdrop ? vdp.backdrop : 1];
  return p;
}

// --- mode renderers, into work_bitmap (P: the pixel type of its depth) ---

template <typename P>
P* row(int y) {
  // P must match the work bitmap's depth, or the pixel addresses would be wrong; render_mode makes
  // that choice.
  return static_cast<P*>(vdp.work_bitmap->line[y]);
}

template <typename P>
void put_bits(P* dst, unsigned bits, int count, P fg, P bg) {
  // The highest bit is the leftmost pixel. Text passes a count of 6, which leaves the two lowest
  // bits undrawn.
  for (int i = 0; i < count; i++) dst[i] = (bits & (0x80u >> i)) ? fg : bg;
}

template <typename P>
void fill(P* dst, int count, P pen) {
  for (int i = 0; i < count; i++) dst[i] = pen;
}

bool nothing_dirty() { return !vdp.any_dirty_colour && !vdp.any_dirty_name && !vdp.any_dirty_pattern; }

template <typename P>
void tms9928a_draw_graphic1(const FramePens& fp) {
  for (int r = 0; r < 24; r++) {
    for (int col = 0; col < 32; col++) {
      const int c = r * 32 + col;
      const int n = vram_at(vdp.name_base + c);
      // One colour byte serves 8 patterns and one mark covers 8 colour bytes, hence n / 64:
      // pattern 65 uses colour byte 8, which is under mark 1.
      if (!vdp.dirty_name[c] && !vdp.dirty_pattern[n] && !vdp.dirty_colour[n / 64]) continue;
      const int colour = vram_at(vdp.colour_base + n / 8);
      const P fg = P(fp.pen[colour >> 4]), bg = P(fp.pen[colour & 15]);
      for (int l = 0; l < 8; l++)
        put_bits(row<P>(8 * r + l) + 8 * col, vram_at(vdp.pattern_base + 8 * n + l), 8, fg, bg);
    }
  }
}

template <typename P>
void tms9928a_draw_graphic2(const FramePens& fp) {
  for (int r = 0; r < 24; r++) {
    for (int col = 0; col < 32; col++) {
      const int c = r * 32 + col;
      // Each third of the screen has its own 256 patterns: row 9 with name 5 gives 261. The masks
      // can fold the thirds together: a pattern mask of 255 turns 261 back into 5.
      const int k = (r / 8) * 256 + vram_at(vdp.name_base + c);
      const int pk = k & vdp.pattern_mask, ck = k & vdp.colour_mask;
      if (!vdp.dirty_name[c] && !vdp.dirty_pattern[pk] && !vdp.dirty_colour[ck]) continue;
      for (int l = 0; l < 8; l++) {
        // Read inside the line loop, since in this mode each of the 8 lines has its own colour
        // byte.
        const int colour = vram_at(vdp.colour_base + 8 * ck + l);
        put_bits(row<P>(8 * r + l) + 8 * col, vram_at(vdp.pattern_base + 8 * pk + l), 8,
                 P(fp.pen[colour >> 4]), P(fp.pen[colour & 15]));
      }
    }
  }
}

// Text 1 (40 columns of 6 pixels between 8-pixel borders); the variation
// takes the pattern number from the screen third as Graphic 2 does.
template <typename P, bool Variation>
void tms9928a_draw_text1_any(const FramePens& fp) {
  // Text ignores the colour table. A register 7 write marks the colours, so any_dirty_colour
  // stands for a colour change and redraws the borders and all cells.
  const P fg = P(fp.pen[vdp.regs[7] >> 4]), bg = P(fp.pen[vdp.regs[7] & 15]);
  if (vdp.any_dirty_colour) {
    for (int y = 0; y < TMS9928A_SCREEN_HEIGHT; y++) {
      fill(row<P>(y), 8, bg);
      // The 40 columns of 6 pixels end at 8 + 240 = 248, where the right border starts.
      fill(row<P>(y) + 248, 8, bg);
    }
  }
  for (int r = 0; r < 24; r++) {
    for (int col = 0; col < 40; col++) {
      const int c = r * 40 + col;
      const int n = vram_at(vdp.name_base + c);
      const int p = Variation ? ((r / 8) * 256 + n) & vdp.pattern_mask : n;
      if (!vdp.dirty_name[c] && !vdp.dirty_pattern[p] && !vdp.any_dirty_colour) continue;
      for (int l = 0; l < 8; l++)
        put_bits(row<P>(8 * r + l) + 8 + 6 * col, vram_at(vdp.pattern_base + 8 * p + l), 6, fg, bg);
    }
  }
}
template <typename P>
void tms9928a_draw_text1(const FramePens& fp) {
  tms9928a_draw_text1_any<P, false>(fp);
}
template <typename P>
void tms9928a_draw_text1_variation(const FramePens& fp) {
  tms9928a_draw_text1_any<P, true>(fp);
}

// Multicolour: each name shows 4 x 4 blocks coloured by the nibbles of two
// pattern bytes chosen by the row within a group of four.
template <typename P, bool Variation>
void tms9928a_draw_multicolor_any(const FramePens& fp) {
  for (int r = 0; r < 24; r++) {
    for (int col = 0; col < 32; col++) {
      const int c = r * 32 + col;
      const int n = vram_at(vdp.name_base + c);
      const int p = Variation ? ((r / 8) * 256 + n) & vdp.pattern_mask : n;
      // The colours come from the pattern bytes, but a new backdrop changes what colour 0 shows,
      // so a colour mark still redraws each cell.
      if (!vdp.dirty_name[c] && !vdp.dirty_pattern[p] && !vdp.any_dirty_colour) continue;
      for (int b = 0; b < 2; b++) {
        // The row within its group of four picks the byte pair: row 5 uses bytes 2 and 3, each
        // covering 4 lines, with the high nibble on the left.
        const int colours = vram_at(vdp.pattern_base + 8 * p + 2 * (r & 3) + b);
        for (int l = 0; l < 4; l++) {
          P* dst = row<P>(8 * r + 4 * b + l) + 8 * col;
          fill(dst, 4, P(fp.pen[colours >> 4]));
          fill(dst + 4, 4, P(fp.pen[colours & 15]));
        }
      }
    }
  }
}
template <typename P>
void tms9928a_draw_multicolor(const FramePens& fp) {
  tms9928a_draw_multicolor_any<P, false>(fp);
}
template <typename P>
void tms9928a_draw_multicolor_variation(const FramePens& fp) {
  tms9928a_draw_multicolor_any<P, true>(fp);
}

// The undefined mode combinations show vertical stripes in the register 7 colours.
template <typename P>
void tms9928a_draw_bogus(const FramePens& fp) {
  const P fg = P(fp.pen[vdp.regs[7] >> 4]), bg = P(fp.pen[vdp.regs[7] & 15]);
  // Depends on register 7 alone, so the whole picture is redrawn without looking at single marks.
  for (int y = 0; y < TMS9928A_SCREEN_HEIGHT; y++) {
    P* dst = row<P>(y);
    fill(dst, 8, bg);
    for (int i = 0; i < 40; i++) {
      fill(dst + 8 + 6 * i, 4, fg);
      fill(dst + 12 + 6 * i, 2, bg);
    }
    fill(dst + 248, 8, bg);
  }
}

using Renderer = void (*)(const FramePens&);
// The order must follow compute_mode, as vdp.mode is the index; there is one table per pixel type.
template <typename P>
constexpr Renderer kRenderers[8] = {
    tms9928a_draw_graphic1<P>,   tms9928a_draw_text1<P>,       tms9928a_draw_graphic2<P>,
    tms9928a_draw_text1_variation<P>, tms9928a_draw_multicolor<P>, tms9928a_draw_bogus<P>,
    tms9928a_draw_multicolor_variation<P>, tms9928a_draw_bogus<P>,
};

void render_mode(const FramePens& fp) {
  if (nothing_dirty()) return;
  if (vdp.work_bitmap->depth == 16)
    kRenderers<uint16_t>[vdp.mode](fp);
  else
    kRenderers<uint8_t>[vdp.mode](fp);
  // Cleared only once everything marked has been drawn; until then marks pile up over frames that
  // are not rendered.
  mark_all(0);
}

// --- sprites ---

// Draws the sprites into `bitmap` (or only works out the status when it is
// null): four sprites per line, lower numbers in front, collisions between
// any two sprite pixels, transparent ones included.
template <typename P>
void tms9928a_draw_sprites(PixelBitmap* bitmap, const FramePens& fp) {
  // The status is rebuilt from nothing but the vertical flag; the loop adds the collision bit and
  // the end adds the sprite number.
  vdp.status = 0x80;
  std::memset(vdp.collision_map, 0, kScreenPixels);
  uint8_t line_left[TMS9928A_SCREEN_HEIGHT];
  // Counts the sprites each line can still take.
  std::memset(line_left, 4, sizeof line_left);
  const int size = (vdp.regs[1] & 0x02) ? 16 : 8;
  const bool magnified = vdp.regs[1] & 0x01;
  const int scale = magnified ? 2 : 1;
  // 255 lies below the last screen line and so means that no line has overflowed. 0x1f is reported
  // when all 32 sprites are scanned without an end marker.
  int over_line = 255, fifth = 0, list_end = 0x1f;

  for (int i = 0; i < 32; i++) {
    const int attr = vdp.sprite_attr_base + 4 * i;
    const int y = vram_at(attr);
    if (y == kSpriteListEnd) {
      list_end = i;
      break;
    }
    // The stored y is one less than the first line, and values above 208 lie partly or wholly
    // above the screen: 0 gives 1, 255 gives 0 and 240 gives -15.
    const int top = y <= kSpriteListEnd ? y + 1 : y - 255;
    int x = vram_at(attr + 1);
    int pattern = vram_at(attr + 2);
    // A 16 x 16 sprite uses four patterns in a row, so the number is rounded down to a multiple of
    // 4: 7 becomes 4.
    if (size == 16) pattern &= 0xfc;
    const int colour = vram_at(attr + 3) & 15;
    if (vram_at(attr + 3) & 0x80) x -= 32;  // early clock
    const int pattern_address = vdp.sprite_pattern_base + 8 * pattern;
    const P pen = P(fp.pen[colour]);

    for (int r = 0; r < size; r++) {
      // The left half is in the high byte and the right half 16 bytes further on. For 8-pixel
      // sprites the bit loop stops before the low byte.
      const unsigned bits = vram_at(pattern_address + r) << 8 | vram_at(pattern_address + r + 16);
      for (int sub = 0; sub < scale; sub++) {
        const int line = top + scale * r + sub;
        if (line < 0 || line >= TMS9928A_SCREEN_HEIGHT) continue;
        if (line_left[line] > 0) {
          line_left[line]--;
        } else {
          // Keeps the topmost overflowing line. The strict comparison leaves the first extra
          // sprite on that line in place when later ones reach it too.
          if (line < over_line) {
            over_line = line;
            fifth = i;
          }
          // With the limit off the sprite is drawn all the same, though the overflow is still
          // reported.
          if (vdp.sprite_limit) continue;
        }
        uint8_t* hits = vdp.collision_map + TMS9928A_SCREEN_WIDTH * line;
        for (int bit = 0; bit < size; bit++) {
          if (!(bits & (0x8000u >> bit))) continue;
          for (int half = 0; half < scale; half++) {
            const int px = x + scale * bit + half;
            if (px < 0 || px >= TMS9928A_SCREEN_WIDTH) continue;
            // An earlier sprite owns this pixel: note the collision and leave the pixel alone,
            // which keeps lower numbers in front.
            if (hits[px]) {
              vdp.status |= 0x20;
              continue;
            }
            hits[px] = 1;
            if (colour && bitmap) static_cast<P*>(bitmap->line[line])[px] = pen;
          }
        }
      }
    }
  }
  // Without an overflow the low bits hold the end marker's index. With sprite 7 as the fifth, the
  // status becomes 0x80 | 0x47 = 0xc7, before any collision bit.
  if (over_line == 255)
    vdp.status |= uint8_t(list_end);
  else
    vdp.status |= uint8_t(0x40 + fifth);
}

void draw_sprites(PixelBitmap* bitmap, const FramePens& fp) {
  // With no bitmap the pixel type doesn't matter, because nothing is written.
  if (bitmap && bitmap->depth == 16)
    tms9928a_draw_sprites<uint16_t>(bitmap, fp);
  else
    tms9928a_draw_sprites<uint8_t>(bitmap, fp);
}

// Needs the display on (bit 6) and the text bit (bit 4) off.
bool sprites_shown() { return (vdp.regs[1] & 0x50) == 0x40; }

void free_all() {
  std::free(vdp.vram);
  std::free(vdp.collision_map);
  std::free(vdp.dirty_colour);
  std::free(vdp.dirty_name);
  std::free(vdp.dirty_pattern);
  osd_discard_bitmap(vdp.work_bitmap);
  // Nulled so that a second stop, or a start after a stop, frees nothing twice.
  vdp.vram = vdp.collision_map = vdp.dirty_colour = vdp.dirty_name = vdp.dirty_pattern = nullptr;
  vdp.work_bitmap = nullptr;
}

}  // namespace

const Tms9928aState& tms9928a_state() { return vdp; }

int tms9928a_video_start(int vram_size) {
  // The address masks need a power of two, so only 4 KB and 16 KB are accepted.
  if (vram_size != 0x1000 && vram_size != 0x4000) return 1;
  // A start without a stop before it must not leak the earlier buffers.
  free_all();
  // The depth follows the screen, then the machine's setting, then 8 bits; it decides which
  // renderers run.
  const int depth = Machine && Machine->screen ? Machine->screen->depth
                    : Machine                  ? Machine->color_depth
                                               : 8;
  vdp.vram = static_cast<uint8_t*>(std::calloc(vram_size, 1));
  vdp.collision_map = static_cast<uint8_t*>(std::malloc(kScreenPixels));
  vdp.dirty_colour = static_cast<uint8_t*>(std::malloc(kWindowEntries));
  vdp.dirty_name = static_cast<uint8_t*>(std::malloc(kNameCells));
  vdp.dirty_pattern = static_cast<uint8_t*>(std::malloc(kWindowEntries));
  vdp.work_bitmap = osd_make_bitmap(TMS9928A_SCREEN_WIDTH, TMS9928A_SCREEN_HEIGHT, depth);
  if (!vdp.vram || !vdp.collision_map || !vdp.dirty_colour || !vdp.dirty_name || !vdp.dirty_pattern ||
      !vdp.work_bitmap) {
    // One failed allocation releases the others, so a failed start leaves no half-built state.
    free_all();
    return 1;
  }
  vdp.vram_size = vram_size;
  // Must come after the allocations, because it fills the mark buffers.
  tms9928a_reset_chip();
  vdp.sprite_limit = 1;
  return 0;
}

int tms9928a_video_stop() {
  free_all();
  return 0;
}

// Leaves the VRAM contents, interrupt callback and sprite limit as they are. The interrupt level
// is cleared directly, without a callback.
void tms9928a_reset_chip() {
  std::memset(vdp.regs, 0, sizeof vdp.regs);
  vdp.status = vdp.saved_status = 0;
  vdp.colour_base = vdp.pattern_base = vdp.name_base = 0;
  vdp.sprite_attr_base = vdp.sprite_pattern_base = 0;
  vdp.colour_mask = vdp.pattern_mask = 0;
  vdp.int_line = 0;
  vdp.read_ahead = 0;
  vdp.vram_addr = 0;
  vdp.backdrop = 0;
  vdp.mode = 0;
  vdp.changed = 1;
  // -1 means that the next control write is the first byte of a pair.
  vdp.first_byte = -1;
  mark_all(1);
}

int tms9928a_data_port_read() {
  // Reads run one byte behind: after a read set-up at 0x100 the latch holds that byte and the
  // address is 0x101, so this returns the byte at 0x100 and fetches the one at 0x101.
  const int value = vdp.read_ahead;
  vdp.read_ahead = vdp.vram[vdp.vram_addr];
  advance_address();
  vdp.first_byte = -1;
  return value;
}

void tms9928a_data_port_write(int data) {
  const uint8_t v = uint8_t(data);
  const int a = vdp.vram_addr;
  // Rewriting the same value costs no redraw, but the latch and address below still move on.
  if (vdp.vram[a] != v) {
    vdp.vram[a] = v;
    // Set for each changed byte, in a marked table or not, because the sprite tables have no marks
    // of their own.
    vdp.changed = 1;
    // No wrap is needed: the base is a multiple of 1024 inside VRAM, so its 960 cells always fit.
    if (a >= vdp.name_base && a < vdp.name_base + kNameCells) {
      vdp.dirty_name[a - vdp.name_base] = 1;
      vdp.any_dirty_name = 1;
    }
    mark_window(vdp.dirty_colour, vdp.any_dirty_colour, vdp.colour_base, a);
    mark_window(vdp.dirty_pattern, vdp.any_dirty_pattern, vdp.pattern_base, a);
  }
  vdp.read_ahead = v;
  advance_address();
  vdp.first_byte = -1;
}

int tms9928a_ctrl_port_read() {
  const int value = vdp.status;
  // Reading acknowledges the vertical flag (0x80) and the collision bit (0x20), and the interrupt
  // line drops with them.
  vdp.status &= uint8_t(~0xa0);
  set_int_line(0);
  vdp.first_byte = -1;
  return value;
}

void tms9928a_ctrl_port_write(int data) {
  const int v = data & 0xff;
  if (vdp.first_byte < 0) {
    vdp.first_byte = v;
    return;
  }
  // Bit 7 of the second byte selects a register write: 0xf4 then 0x87 puts 0xf4 in register 7.
  // Otherwise the pair is an address, low byte first: 0x00 then 0x41 sets 0x0100 for writing, as
  // the size mask strips bit 6.
  if (v & 0x80) {
    tms9928a_set_register(v & 7, vdp.first_byte);
  } else {
    vdp.vram_addr = (vdp.first_byte | v << 8) & (vdp.vram_size - 1);
    if (!(v & 0x40)) {  // read set-up: the latch is filled at once
      vdp.read_ahead = vdp.vram[vdp.vram_addr];
      advance_address();
    }
  }
  vdp.first_byte = -1;
}

void tms9928a_set_register(int reg, int value) {
  reg &= 7;
  const uint8_t v = uint8_t(value & kRegisterMasks[reg]);
  const uint8_t old = vdp.regs[reg];
  // An unchanged register causes no redraw and no log line.
  if (v == old) return;
  vdp.regs[reg] = v;
  logerror("TMS9928A: Reg %d = %02xh\n", reg, v);
  vdp.changed = 1;
  switch (reg) {
    case 0:
      // The Graphic 2 bit changes what registers 3 and 4 mean, so their stored values are decoded
      // again: register 3 at 0x9f is base 0x27c0 without it, but base 0x2000 and mask 255 with it.
      if ((v ^ old) & 0x02) {
        if (v & 0x02) {
          vdp.colour_base = base((vdp.regs[3] & 0x80) * 64);
          vdp.colour_mask = (vdp.regs[3] & 0x7f) * 8 + 7;
          vdp.pattern_base = base((vdp.regs[4] & 4) * 2048);
          vdp.pattern_mask = (vdp.regs[4] & 3) * 256 + 255;
        } else {
          vdp.colour_base = base(vdp.regs[3] * 64);
          vdp.pattern_base = base(vdp.regs[4] * 2048);
        }
        vdp.mode = compute_mode();
        logerror("TMS9928A: %s\n", kModeNames[vdp.mode]);
        mark_all(1);
      }
      break;
    case 1: {
      // Enabling interrupts while the vertical flag is still set raises the line at once;
      // disabling them drops it.
      set_int_line((v & 0x20) && (vdp.status & 0x80) ? 1 : 0);
      const int mode = compute_mode();
      if (mode != vdp.mode) {
        vdp.mode = mode;
        mark_all(1);
        logerror("TMS9928A: %s\n", kModeNames[vdp.mode]);
      }
      break;
    }
    case 2:
      vdp.name_base = base(v * 1024);
      mark_names();
      break;
    case 3:
      if (vdp.regs[0] & 0x02) {
        vdp.colour_base = base((v & 0x80) * 64);
        vdp.colour_mask = (v & 0x7f) * 8 + 7;
      } else {
        vdp.colour_base = base(v * 64);
      }
      mark_colours();
      break;
    case 4:
      if (vdp.regs[0] & 0x02) {
        vdp.pattern_base = base((v & 4) * 2048);
        vdp.pattern_mask = (v & 3) * 256 + 255;
      } else {
        vdp.pattern_base = base(v * 2048);
      }
      mark_patterns();
      break;
    case 5:
      // The sprite tables need no marks: sprites are drawn afresh over the copied picture whenever
      // changed is set.
      vdp.sprite_attr_base = base(v * 128);
      break;
    case 6:
      vdp.sprite_pattern_base = base(v * 2048);
      break;
    case 7:
      // Not just for text: colour 0 shows the backdrop in the other modes too, so cells using it
      // must be redrawn.
      mark_colours();  // text colours and backdrop
      break;
  }
}

int tms9928a_frame_interrupt() {
  if (osd_frame_is_skipped()) {
    // On a skipped frame sprites are scanned for the status only. changed stays set, so the
    // picture is still brought up to date at the next drawn frame.
    if (vdp.changed && sprites_shown())
      draw_sprites(nullptr, frame_pens());
    else if (!vdp.changed)
      vdp.status = vdp.saved_status;
  }
  vdp.status |= 0x80;
  set_int_line((vdp.regs[1] & 0x20) ? 1 : 0);
  return vdp.int_line;
}

void tms9928a_set_interrupt_callback(void (*callback)(int level)) { vdp.int_callback = callback; }
// Doesn't set changed, so it takes effect at the next sprite pass.
void tms9928a_set_option(int sprite_limit) { vdp.sprite_limit = sprite_limit; }
void tms9928a_set_dirty(int value) { mark_all(value ? 1 : 0); }

const uint8_t* tms9928a_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  if (vdp.changed) {
    int backdrop = vdp.regs[7] & 15;
    // Colour 0 as the backdrop means black. This is settled before frame_pens, which reads
    // vdp.backdrop.
    if (backdrop == 0) backdrop = 1;
    if (backdrop != vdp.backdrop) {
      vdp.backdrop = backdrop;
      // The pens already show it (frame_pens); a palette that can change
      // colours also gets colour 0 reloaded, as the chip's "transparent" is.
      if (Machine && Machine->setup && (Machine->setup->video_flags & VIDEO_MODIFIES_PALETTE)) {
        const uint8_t* rgb = tms9928a_palette + 3 * backdrop;
        palette_change_color(0, rgb[0], rgb[1], rgb[2]);
      }
    }
  }
  if (!vdp.changed && !full_refresh) {
    // The screen is kept as it is. Status reads may have cleared bits since, so the result of the
    // last drawn frame is put back.
    vdp.status = vdp.saved_status;
  } else {
    PixelRect visible = {0, TMS9928A_SCREEN_WIDTH - 1, 0, TMS9928A_SCREEN_HEIGHT - 1};
    if (Machine && Machine->setup) visible = Machine->setup->visible_rect;
    const FramePens fp = frame_pens();
    // With the display off only the backdrop shows. The marks stay pending, and the register write
    // that turns it on sets changed again.
    if (!(vdp.regs[1] & 0x40)) {
      bitmap_fill(bitmap, fp.pen[vdp.backdrop ? vdp.backdrop : 1], &visible);
    } else {
      if (vdp.changed) render_mode(fp);
      // Sprites never enter the work bitmap, so this copy also wipes out the last frame's.
      bitmap_blit(bitmap, vdp.work_bitmap, 0, 0, 0, 0, &visible, TRANSPARENCY_OPAQUE, 0);
      if (sprites_shown()) draw_sprites(bitmap, fp);
    }
  }
  vdp.saved_status = vdp.status;
  vdp.changed = 0;
  return palette_update_pens();
}

void tms9928a_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  std::memcpy(palette, tms9928a_palette, sizeof tms9928a_palette);
  // Makes 15 pairs of background 0 and one colour: for n = 5, entries 8 and 9 hold 0 and 5.
  for (int n = 1; n < 16; n++) {
    colortable[2 * (n - 1)] = 0;
    colortable[2 * (n - 1) + 1] = uint16_t(n);
  }
}
