#include "display_services.h"

#include "bitmap.h"
#include "driver.h"

// Without a display: 16-bit pixels as 5-5-5 RGB, 8-bit pens as a grey ramp.
__attribute__((weak)) void osd_read_pen_rgb(int pen, int* r, int* g, int* b) {
  if (Machine && Machine->color_depth == 16) {
    auto widen = [](int c) { return (c << 3) | (c >> 2); };
    *r = widen((pen >> 10) & 0x1f);
    *g = widen((pen >> 5) & 0x1f);
    *b = widen(pen & 0x1f);
    return;
  }
  *r = *g = *b = pen & 0xff;
}
