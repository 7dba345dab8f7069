// The Astrocade video chip. Screen RAM holds 2-bit pixels, four to a byte with
// the leftmost in bits 6-7: 40 bytes a line in low resolution (every line
// shown twice), 80 in high resolution (only the first 160 pixels visible).
// A pixel value selects one of eight colour registers: 4-7 for the bytes of a
// line left of the boundary, 0-3 right of it. Each register holds a palette
// index of 32 hues x 8 levels.
//
// Writes to 0x0000-0x0FFF are "magic": the byte is expanded (one nibble into
// four pixels of two colours), shifted right by 0-3 pixels with the pixels
// shifted out carried into the next write, mirrored ("flop"), and ORed or
// XORed over the byte already there; the intercept flags report the pixels
// that fell on non-zero pixels.
//
// The picture is drawn a line at a time from the line interrupt into the
// off-screen bitmap and copied to the screen once a frame. The machine's
// orientation acts on the 160 x 204 picture itself: a mirror in x puts pixel
// x at 159 - x, in y line y at 203 - y, and a transposed screen swaps the two.
#include <cmath>
#include <utility>

#include "core/driver.h"
#include "core/host/pens.h"
#include "core/interrupts.h"
#include "systems/bally/astrocde.h"
#include "video/bitmap_ops.h"
#include "video/tiles.h"
#include "video/generic.h"

uint8_t* astrocde_screen = nullptr;
int astrocde_colour[8] = {};
int astrocde_colour_index = 7;
int astrocde_boundary = 0;
int astrocde_background = 0;
int astrocde_vblank_line = ASTROCDE_HEIGHT;
int astrocde_hires = 0;
int astrocde_magic = 0;
int astrocde_expand = 0;
int astrocde_expand_low = 0;
int astrocde_shift_carry = 0;
int astrocde_overlap = 0;
int astrocde_line = 0;
int astrocde_irq_enable = 0, astrocde_irq_hold = 0, astrocde_irq_line = 0;

namespace {

constexpr int kScreenBytes = 0x1000;
constexpr int kLinesPerFrame = 256;

constexpr int MAGIC_SHIFT = 0x03, MAGIC_ROTATE = 0x04, MAGIC_EXPAND = 0x08, MAGIC_OR = 0x10,
              MAGIC_XOR = 0x20, MAGIC_FLOP = 0x40;

// The intercept flag pair of pixel 0 (leftmost, bits 6-7) to 3 (bits 0-1).
constexpr int kInterceptFlags[4] = {0x11, 0x22, 0x44, 0x88};

int expand_nibble(int data) {
  const int nibble = astrocde_expand_low ? data & 0x0f : data >> 4 & 0x0f;
  int out = 0;
  for (int bit = 3; bit >= 0; --bit) {
    const int colour = nibble >> bit & 1 ? astrocde_expand >> 2 & 3 : astrocde_expand & 3;
    out = out << 2 | colour;
  }
  return out;
}

int flop(int data) {
  return (data & 0x03) << 6 | (data & 0x0c) << 2 | (data & 0x30) >> 2 | (data & 0xc0) >> 6;
}

template <typename Pixel>
void put_line(PixelBitmap* b, int line, const uint8_t* bytes, int count, bool all_background) {
  const int orientation = Machine->orientation;
  const uint16_t* pens = Machine->pens;
  for (int i = 0; i < count; ++i) {
    const int byte = all_background ? astrocde_background : bytes[i];
    const int bank = i < astrocde_boundary ? 4 : 0;
    for (int p = 0; p < 4; ++p) {
      int x = 4 * i + p;
      if (x >= ASTROCDE_WIDTH) return;
      const int colour = astrocde_colour[bank + (byte >> (6 - 2 * p) & 3)];
      const Pixel pen = Pixel(pens ? pens[colour] : colour);
      int y = line;
      if (orientation & ORIENT_TRANSPOSE) std::swap(x, y);
      if (orientation & ORIENT_MIRROR_X) x = b->width - 1 - x;
      if (orientation & ORIENT_MIRROR_Y) y = b->height - 1 - y;
      static_cast<Pixel*>(b->line[y])[x] = pen;
    }
  }
}

}  // namespace

void astrocde_video_reset() {
  for (int& c : astrocde_colour) c = 0;
  astrocde_colour_index = 7;
  astrocde_boundary = astrocde_background = 0;
  astrocde_vblank_line = ASTROCDE_HEIGHT;
  astrocde_hires = astrocde_magic = astrocde_expand = astrocde_expand_low = 0;
  astrocde_shift_carry = astrocde_overlap = astrocde_line = 0;
  astrocde_irq_enable = astrocde_irq_hold = astrocde_irq_line = 0;
}

// --- screen writes ---

void astrocde_magic_screen_w(int offset, int data) {
  if (!astrocde_screen || offset < 0 || offset >= kScreenBytes) return;
  data &= 0xff;
  if (astrocde_magic & MAGIC_EXPAND) data = expand_nibble(data);
  const int shift = astrocde_magic & MAGIC_SHIFT;
  if (shift > 0 && !(astrocde_magic & MAGIC_ROTATE)) {
    const int carry = data << (8 - 2 * shift) & 0xff;
    data = data >> (2 * shift) | astrocde_shift_carry;
    astrocde_shift_carry = carry;
  }
  if (astrocde_magic & MAGIC_FLOP) data = flop(data);
  const int old = astrocde_screen[offset];
  if (astrocde_magic & (MAGIC_OR | MAGIC_XOR)) {
    astrocde_overlap &= 0x0f;
    for (int p = 0; p < 4; ++p) {
      const int s = 6 - 2 * p;
      if ((data >> s & 3) && (old >> s & 3)) astrocde_overlap |= kInterceptFlags[p];
    }
    data = astrocde_magic & MAGIC_XOR ? data ^ old : data | old;
  }
  astrocde_screen[offset] = uint8_t(data);
  astrocde_expand_low ^= 1;
}

void astrocde_screen_ram_w(int offset, int data) {
  if (astrocde_screen && offset >= 0 && offset < kScreenBytes) astrocde_screen[offset] = uint8_t(data);
}

// --- ports ---

void astrocde_palette_reg_w(int offset, int data) { astrocde_colour[offset & 7] = data & 0xff; }

void astrocde_palette_block_w(int, int data) {
  astrocde_colour[astrocde_colour_index] = data & 0xff;
  astrocde_colour_index = astrocde_colour_index == 0 ? 7 : astrocde_colour_index - 1;
}

void astrocde_resolution_mode_w(int, int data) { astrocde_hires = data & 1; }

void astrocde_boundary_background_w(int, int data) {
  astrocde_boundary = data & 0x3f;
  if (astrocde_hires) astrocde_boundary *= 2;
  astrocde_background = (data >> 6 & 3) * 0x55;
}

void astrocde_vblank_line_w(int, int data) { astrocde_vblank_line = data & 0xff; }

void astrocde_magic_mode_w(int, int data) {
  astrocde_magic = data & 0xff;
  astrocde_expand_low = 0;
  astrocde_shift_carry = 0;
}

void astrocde_expand_register_w(int, int data) { astrocde_expand = data & 0xff; }

void astrocde_irq_control_w(int, int data) {
  astrocde_irq_enable = data >> 3 & 1;
  astrocde_irq_hold = data >> 2 & 1;
}

void astrocde_irq_line_w(int, int data) { astrocde_irq_line = data & 0xff; }

int astrocde_overlap_flags_r(int) {
  const int flags = astrocde_overlap;
  astrocde_overlap = 0;
  return flags;
}

int astrocde_line_counter_r(int) { return astrocde_line; }

// --- lines and frames ---

void astrocde_draw_line(int line) {
  PixelBitmap* b = generic_bitmap;
  if (!b || !astrocde_screen || line < 0 || line >= ASTROCDE_HEIGHT) return;
  const int count = astrocde_hires ? 80 : 40;
  const int start = astrocde_hires ? line * 80 : line / 2 * 40;
  const bool background = line >= astrocde_vblank_line;
  // 80 x 204 bytes would run past screen RAM: lines beyond it show background.
  const bool past = start + count > kScreenBytes;
  const uint8_t* bytes = astrocde_screen + (past ? 0 : start);
  if (b->depth == 16)
    put_line<uint16_t>(b, line, bytes, count, background || past);
  else
    put_line<uint8_t>(b, line, bytes, count, background || past);
}

int astrocde_scanline_interrupt() {
  int result = intgen_none();
  if (++astrocde_line >= kLinesPerFrame) astrocde_line = 0;
  if (astrocde_line < ASTROCDE_HEIGHT) astrocde_draw_line(astrocde_line);
  if (astrocde_irq_enable && !astrocde_irq_hold && astrocde_line == astrocde_irq_line) result = intgen_irq();
  return result;
}

void astrocde_vh_draw(PixelBitmap* bitmap, int) {
  if (!generic_bitmap) return;
  bitmap_blit(bitmap, generic_bitmap, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  // Every line is drawn anew each frame: the whole picture has changed.
  osd_flag_dirty_area(0, 0, bitmap->width - 1, bitmap->height - 1);
}

// --- palette ---

void astrocde_init_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  auto channel = [](float v) {
    float x = std::floor(v * 255.0f + 0.5f);
    return uint8_t(x < 0 ? 0 : x > 255 ? 255 : x);
  };
  for (int h = 0; h < 32; ++h) {
    const double a = h * 2 * 0.0981746875;
    const float ry = float(0.75 * std::sin(a));
    const float by = h == 0 ? 0.0f : float(0.75 * std::cos(a));
    for (int l = 0; l < 8; ++l) {
      const float y = float(l) / 7.0f;
      const float r = y + ry, b = y + by;
      const float g = (y - 0.299f * r - 0.114f * b) / 0.587f;
      uint8_t* rgb = palette + 3 * (h * 8 + l);
      rgb[0] = channel(r);
      rgb[1] = channel(g);
      rgb[2] = channel(b);
    }
  }
  for (int i = 0; i < 8; ++i) colortable[i] = uint16_t(i);
}
