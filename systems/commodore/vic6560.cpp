// The VIC 6560/6561 video: registers, change marking, the cell renderer and
// the border. The sound half of registers 10-14 is in vic6560_sound.cpp.
#include "systems/commodore/vic6560.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/pens.h"
#include "core/timer.h"
#include "input/inptport.h"
#include "systems/commodore/vic6560_sound.h"
#include "video/generic.h"

// Keeps the picture up to date by redrawing only what changed. Register writes store into the
// shared state and mark the whole screen, while RAM writes arrive through vic6560_mark_address and
// vic6560_mark_colour and mark single cells or character shapes. vic6560_vh_draw then repaints the
// marked cells through the machine's fetch function, clears the marks and fills the border when
// asked. A video standard must be set and vic6560_vh_start must have run before anything is drawn.
Vic6560 vic6560;

namespace {

Vic6560& v = vic6560;

// Colours 0-15 as RGB.
constexpr uint8_t kPalette[VIC6560_COLOURS * 3] = {
    0x00, 0x00, 0x00,  0xff, 0xff, 0xff,  0xf0, 0x00, 0x00,  0x00, 0xf0, 0xf0,  // black white red cyan
    0x60, 0x00, 0x60,  0x00, 0xa0, 0x00,  0x00, 0x00, 0xf0,  0xd0, 0xd0, 0x00,  // purple green blue yellow
    0xc0, 0xa0, 0x00,  0xff, 0xa0, 0x00,  0xf0, 0x80, 0x80,  0x00, 0xff, 0xff,  // orange, light orange, pink, lt cyan
    0xff, 0x00, 0xff,  0x00, 0xff, 0x00,  0x00, 0xa0, 0xff,  0xff, 0xff, 0x00,  // light: purple green blue yellow
};
constexpr uint32_t rgb_of(int n) { return uint32_t(kPalette[3 * n]) << 16 | kPalette[3 * n + 1] << 8 | kPalette[3 * n + 2]; }
static_assert(rgb_of(2) == 0xf00000 && rgb_of(8) == 0xc0a000 && rgb_of(10) == 0xf08080 && rgb_of(15) == 0xffff00);

constexpr int kNtscLines = 261, kPalLines = 312;
constexpr int kNtscColumns = 31, kPalColumns = 32;

// Can reach 63 * 32 = 2016, so users of dirtybuffer also bound it by videoram_size.
int cells() { return vic6560_rows() * v.columns; }

void mark_all() {
  // Registers may be written while there is no dirty buffer; the mark is then simply dropped.
  if (!dirtybuffer) return;
  std::memset(dirtybuffer, 1, size_t(std::min(cells(), videoram_size)));
}

// Bit 7 of register 2 belongs to the screen address, so it is masked off. A larger count is cut to
// the standard's limit.
void take_columns() { v.columns = std::min(v.reg[2] & 0x7f, v.pal ? kPalColumns : kNtscColumns); }

void set_standard(Vic6560Fetch fetch, bool pal) {
  v.fetch = fetch;
  v.pal = pal;
  // Must follow the change of v.pal, which decides the limit.
  take_columns();
}

uint16_t pen(int colour) { return Machine->pens ? Machine->pens[colour & 15] : uint16_t(colour & 15); }

// The pens of a cell's four bit pairs (multicolour) or of its clear and set
// bits (pens[0], pens[1]).
struct CellPens {
  uint16_t pens[4];
};

// In multicolour the bit pairs 0 to 3 mean background, border, cell colour and auxiliary. Register
// 15 bit 3 clear swaps the background and the cell colour, in both modes.
CellPens cell_pens(int colour, bool multicolour) {
  const bool normal = v.reg[15] & 0x08;
  const uint16_t c = pen(colour), bg = pen(v.background), border = pen(v.border), aux = pen(v.auxiliary);
  if (multicolour) return normal ? CellPens{{bg, border, c, aux}} : CellPens{{c, border, bg, aux}};
  return normal ? CellPens{{bg, c, 0, 0}} : CellPens{{c, bg, 0, 0}};
}

template <typename Pixel>
void draw_cell(PixelBitmap* bitmap, const PixelRect& clip, int sx, int sy, int code, const CellPens& p,
               bool multicolour) {
  const int height = vic6560_char_height();
  const int base = vic6560_char_base();
  for (int l = 0; l < height; ++l) {
    const int y = sy + l;
    if (y < clip.min_y || y > clip.max_y) continue;
    // The address wraps at 14 bits, so a character set near the top continues at 0. At height 8,
    // row 2 of code 1 is byte 10 of the set.
    const int bits = v.fetch((base + code * height + l) & 0x3fff) & 0xff;
    Pixel* row = static_cast<Pixel*>(bitmap->line[y]);
    for (int px = 0; px < 8; ++px) {
      const int x = sx + px;
      if (x < clip.min_x || x > clip.max_x) continue;
      // In multicolour px & 6 gives neighbouring pixels the same shift, so each pair is two pixels
      // wide: px 0 and 1 use bits 7-6, px 6 and 7 use bits 1-0.
      const int index = multicolour ? (bits >> (6 - (px & 6))) & 3 : (bits >> (7 - px)) & 1;
      row[x] = Pixel(p.pens[index]);
    }
  }
}

// Fills the part of `r` that lies inside `clip` and marks it changed.
template <typename Pixel>
void fill(PixelBitmap* bitmap, const PixelRect& clip, PixelRect r, uint16_t value) {
  r.min_x = std::max(r.min_x, clip.min_x), r.max_x = std::min(r.max_x, clip.max_x);
  r.min_y = std::max(r.min_y, clip.min_y), r.max_y = std::min(r.max_y, clip.max_y);
  // A border band is empty when the window reaches or passes that edge of the screen.
  if (r.min_x > r.max_x || r.min_y > r.max_y) return;
  for (int y = r.min_y; y <= r.max_y; ++y) {
    Pixel* row = static_cast<Pixel*>(bitmap->line[y]);
    std::fill(row + r.min_x, row + r.max_x + 1, Pixel(value));
  }
  osd_flag_dirty_area(r.min_x, r.min_y, r.max_x, r.max_y);
}

template <typename Pixel>
void draw(PixelBitmap* bitmap, bool full_refresh) {
  const PixelRect& visible = Machine->setup->visible_rect;
  const int columns = v.columns, height = vic6560_char_height();
  // Register 0 counts in steps of 4 pixels and register 1 in steps of 2 lines: 38 gives 38 * 2 -
  // 28 = 48. y0 may be negative; clipping handles that.
  const int x0 = (v.reg[0] & 0x7f) * 4, y0 = v.reg[1] * 2 - 28;
  const int screen = vic6560_screen_base();
  // With 0 columns the count is 0, so the divisions by columns below are never reached.
  const int count = std::min(cells(), videoram_size);
  for (int i = 0; i < count; ++i) {
    const int f = v.fetch((i + screen) & 0x3fff);
    const int code = f & 0xff;
    // The fetch has to come before this test, since a cell must also be redrawn when the shape of
    // the character it shows has changed.
    if (!full_refresh && !dirtybuffer[i] && !v.char_changed[size_t(code)]) continue;
    dirtybuffer[i] = 0;
    const bool multicolour = f & 0x800;
    const int sx = x0 + 8 * (i % columns), sy = y0 + (i / columns) * height;
    const int min_x = std::max(sx, visible.min_x), max_x = std::min(sx + 7, visible.max_x);
    const int min_y = std::max(sy, visible.min_y), max_y = std::min(sy + height - 1, visible.max_y);
    if (min_x > max_x || min_y > max_y) continue;
    osd_flag_dirty_area(min_x, min_y, max_x, max_y);
    draw_cell<Pixel>(bitmap, visible, sx, sy, code, cell_pens((f >> 8) & 7, multicolour), multicolour);
  }
  // Cleared only after the loop, because one changed character can appear in many cells.
  v.char_changed.fill(0);

  if (!full_refresh && !v.border_redraw) return;
  v.border_redraw = false;
  // The four bands around the text window.
  const int right = x0 + 8 * columns, bottom = y0 + vic6560_rows() * height;
  const uint16_t b = pen(v.border);
  // The top and bottom bands span the full width; the side bands cover only the window's own
  // lines, so the four do not overlap.
  fill<Pixel>(bitmap, visible, {visible.min_x, visible.max_x, visible.min_y, y0 - 1}, b);
  fill<Pixel>(bitmap, visible, {visible.min_x, visible.max_x, bottom, visible.max_y}, b);
  fill<Pixel>(bitmap, visible, {visible.min_x, x0 - 1, y0, bottom - 1}, b);
  fill<Pixel>(bitmap, visible, {right, visible.max_x, y0, bottom - 1}, b);
}

}  // namespace

void vic6560_set_ntsc(Vic6560Fetch fetch) { set_standard(fetch, false); }
void vic6560_set_pal(Vic6560Fetch fetch) { set_standard(fetch, true); }

int vic6560_rows() { return (v.reg[3] >> 1) & 0x3f; }
int vic6560_char_height() { return (v.reg[3] & 1) ? 16 : 8; }
int vic6560_screen_base() { return (v.reg[5] & 0xf0) << 6 | (v.reg[2] & 0x80) << 2; }
int vic6560_char_base() { return (v.reg[5] & 0x0f) << 10; }

// The line the beam is on, from the emulated time: the fraction of the
// current second, as frames and lines of the video standard.
int vic6560_rasterline() {
  const double t = timer_now();
  const int fps = v.pal ? 50 : 60, lines = v.pal ? kPalLines : kNtscLines;
  return int((t - std::floor(t)) * fps * lines) % lines;
}

int vic6560_register_r(int reg) {
  reg &= 15;
  switch (reg) {
    case 3: return ((vic6560_rasterline() << 7) & 0x80) | (v.reg[3] & 0x7f);
    case 4: return (vic6560_rasterline() / 2) & 0xff;
    case 6:
    case 7: return 0;
    case 8: return inport_read(2) & 0xff;
    case 9: return inport_read(3) & 0xff;
    default: return v.reg[size_t(reg)];
  }
}

void vic6560_register_w(int reg, int data) {
  reg &= 15;
  data &= 0xff;
  // Comes before the unchanged-value test, so the sound half hears of every write, even one that
  // repeats the old value.
  if (reg >= 10 && reg <= 14) vic6560_sound_register_w(reg, data);
  if (v.reg[size_t(reg)] == data) return;
  v.reg[size_t(reg)] = uint8_t(data);
  switch (reg) {
    case 2:
      // Precedes mark_all, which uses the new column count to decide how many cells to mark.
      take_columns();
      mark_all();
      break;
    case 10: case 11: case 12: case 13: break;
    case 14:
      // Only the upper nibble is the auxiliary colour.
      v.auxiliary = data >> 4;
      mark_all();
      break;
    default:
      mark_all();
      v.border_redraw = true;
      // Register 15 = 0x1B gives border 3 and background 1, with bit 3 set for normal display.
      v.border = v.reg[15] & 7;
      v.background = v.reg[15] >> 4;
      break;
  }
}

void vic6560_mark_address(int a) {
  const int char_size = vic6560_char_height() == 16 ? 0x1000 : 0x800;
  // The distance is taken modulo 0x4000, so a character set that wraps past the top still matches.
  // The shift then turns it into a code: byte 10 at height 8 is character 1. The screen test below
  // runs as well, because the two areas may overlap.
  const int in_chars = (a - vic6560_char_base()) & 0x3fff;
  if (in_chars < char_size) v.char_changed[size_t(in_chars >> (char_size == 0x1000 ? 4 : 3))] = 1;
  const int in_screen = (a - vic6560_screen_base()) & 0x3fff;
  if (dirtybuffer && in_screen < std::min(cells(), videoram_size)) dirtybuffer[in_screen] = 1;
}

void vic6560_mark_colour(int n) {
  // Register 2 bit 7 moves the screen by 0x200, and its colours with it: colour byte 0x205 then
  // belongs to cell 5.
  const int cell = (n - ((v.reg[2] & 0x80) << 2)) & 0x3ff;
  if (dirtybuffer && cell < std::min(cells(), videoram_size)) dirtybuffer[cell] = 1;
}

void vc20_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  std::memcpy(palette, kPalette, sizeof kPalette);
  for (int i = 0; i < VIC6560_COLOURS; ++i) colortable[i] = uint16_t(i);
}

int vic6560_vh_start() {
  // Set before generic_vh_start; the accesses to dirtybuffer here are bounded by this size.
  videoram_size = VIC6560_CELLS;
  v.border_redraw = true;
  v.char_changed.fill(0);
  return generic_vh_start();
}

void vic6560_vh_stop() { generic_vh_end(); }

void vic6560_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  // Both are needed: the loop reads and clears dirtybuffer and gets every byte through v.fetch.
  if (!dirtybuffer || !v.fetch) return;
  if (bitmap->depth == 16)
    draw<uint16_t>(bitmap, full_refresh != 0);
  else
    draw<uint8_t>(bitmap, full_refresh != 0);
}
