// Stand-in pen operations, used until the display layer provides its own
// (weak symbols: any strong definition linked in replaces them). Tests rely on
// their plain, gamma-free mapping:
//  - 32768 colours: RGB565 pens (r5 << 11 | g5 << 6 | b5), so that the top bit
//    of each gun stays one bit of the pen;
//  - up to 254 colours: colour i on pen 255 - i;
//  - more: colour i on pen i.
// An 8-bit shadow palette records what each pen holds; the dirty grid is a
// plain array that nothing reads.
#include <cstring>

#include "platform/display_pens.h"

namespace {
uint8_t shadow_palette[256][3];
bool shadow_is_16bit = false;
uint8_t dirty_grid[DIRTY_GRID_ROWS * DIRTY_GRID_COLUMNS];
}  // namespace

__attribute__((weak)) void osd_assign_pens(int count, const uint8_t* rgb, uint16_t* pens) {
  if (count == 32768) {
    shadow_is_16bit = true;
    for (int i = 0; i < 32768; ++i) {
      const int r = (i >> 10) & 31, g = (i >> 5) & 31, b = i & 31;
      pens[i] = static_cast<uint16_t>(r << 11 | g << 6 | b);
    }
    return;
  }
  shadow_is_16bit = false;
  std::memset(shadow_palette, 0, sizeof shadow_palette);
  for (int i = 0; i < count && i < 256; ++i) {
    pens[i] = static_cast<uint16_t>(count <= 254 ? 255 - i : i);
    std::memcpy(shadow_palette[pens[i]], rgb + 3 * i, 3);
  }
}

__attribute__((weak)) void osd_modify_pen(int pen, int red, int green, int blue) {
  if (shadow_is_16bit || pen < 0 || pen > 255) return;
  shadow_palette[pen][0] = static_cast<uint8_t>(red);
  shadow_palette[pen][1] = static_cast<uint8_t>(green);
  shadow_palette[pen][2] = static_cast<uint8_t>(blue);
}

__attribute__((weak)) void osd_read_pen_rgb(int pen, uint8_t* red, uint8_t* green, uint8_t* blue) {
  if (shadow_is_16bit) {
    const int r = (pen >> 11) & 31, g = (pen >> 6) & 31, b = pen & 31;
    *red = static_cast<uint8_t>(r << 3 | r >> 2);
    *green = static_cast<uint8_t>(g << 3 | g >> 2);
    *blue = static_cast<uint8_t>(b << 3 | b >> 2);
    return;
  }
  pen &= 255;
  *red = shadow_palette[pen][0];
  *green = shadow_palette[pen][1];
  *blue = shadow_palette[pen][2];
}

__attribute__((weak)) void osd_flag_dirty_area(int, int, int, int) {}

__attribute__((weak)) uint8_t* osd_dirty_grid() { return dirty_grid; }
