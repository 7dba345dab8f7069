// The PDP-1's point-plotting display (the Type 30): a DPY instruction lights
// one point; the screen keeps nothing by itself. Two lists of points stand
// in for the phosphor: the one being filled during a frame and the one on
// the screen. At each frame's end the points on the screen are erased, the
// filled list is drawn and the two change places, so a point stays lit for
// exactly one frame unless the program plots it again.
//
// The display's coordinates are 18-bit words with 0x20000 at the centre;
// they scale onto the bitmap, y upwards.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "core/bitmap.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/pens.h"
#include "cpu/pdp1/pdp1.h"
#include "input/inptport.h"
#include "systems/pdp1/pdp1.h"
#include "video/generic.h"
#include "video/tiles.h"

namespace {

struct PointList {
  std::unique_ptr<Pdp1Point[]> points;
  int count = 0;
};

struct Display {
  PointList lists[2];
  int filling = 0;            // the list being filled; the other is on the screen
  int width = 0, height = 0;  // taken from the first frame's bitmap
  bool overflow_told = false;  // this frame's overflow is in the log
};
Display display;

PointList& filled() { return display.lists[display.filling]; }
PointList& shown() { return display.lists[display.filling ^ 1]; }

void free_lists() {
  for (PointList& l : display.lists) l = PointList{};
}

// Tens of thousands of points a frame: on an unturned screen the pixels are
// written in place, else through the orientation's plotter.
template <typename Pixel>
void draw_upright(PixelBitmap* bitmap, const Pdp1Point* points, int count, int pen) {
  for (int i = 0; i < count; ++i) {
    const Pdp1Point p = points[i];
    static_cast<Pixel*>(bitmap->line[p.y])[p.x] = static_cast<Pixel>(pen);
    osd_flag_dirty_area(p.x, p.y, p.x, p.y);
  }
}

void draw(PixelBitmap* bitmap, const PointList& list, int pen) {
  const Pdp1Point* points = list.points.get();
  if (Machine->orientation == 0) {
    if (bitmap->depth == 16) draw_upright<uint16_t>(bitmap, points, list.count, pen);
    else draw_upright<uint8_t>(bitmap, points, list.count, pen);
    return;
  }
  const PlotPixelFn plot = plot_pixel_fn;
  for (int i = 0; i < list.count; ++i) {
    const Pdp1Point p = points[i];
    plot(bitmap, p.x, p.y, pen);
    osd_flag_dirty_area(p.x, p.y, p.x, p.y);
  }
}

// Sense switches 1-6 in port 1.
constexpr int sense_bits[6] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04};

}  // namespace

void pdp1_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  constexpr uint8_t rgb[4][3] = {{0, 0, 0}, {255, 255, 255}, {85, 85, 85}, {128, 128, 128}};
  std::copy_n(&rgb[0][0], 12, palette);
  constexpr uint16_t table[4] = {0, 1, 1, 0};
  std::copy_n(table, 4, colortable);
}

int pdp1_vh_start() {
  free_lists();
  for (PointList& l : display.lists) {
    l.points.reset(new (std::nothrow) Pdp1Point[PDP1_POINT_LIST]);
    if (!l.points) {
      free_lists();
      return 1;
    }
  }
  display.filling = 0;
  display.overflow_told = false;
  videoram_size = 0x40000;
  if (generic_vh_start()) {
    free_lists();
    return 1;
  }
  return 0;
}

void pdp1_vh_stop() {
  free_lists();
  generic_vh_end();
  display.width = display.height = 0;
}

void pdp1_plot(uint32_t x, uint32_t y) {
  // Unsigned throughout: no result is negative.
  const uint32_t w = uint32_t(display.width), h = uint32_t(display.height);
  const uint32_t px = uint32_t(uint64_t(x) * w / PDP1_DISPLAY_FULL);
  const uint32_t py = uint32_t(uint64_t(y) * h / PDP1_DISPLAY_FULL);
  if (px >= w || py >= h) return;
  PointList& l = filled();
  if (!l.points) return;
  const Pdp1Point p = {uint16_t(px), uint16_t(h - 1 - py)};
  if (l.count < PDP1_POINT_MAX) {
    l.points[l.count++] = p;
    return;
  }
  // A full list: the newest point takes the last one's place.
  l.points[PDP1_POINT_MAX - 1] = p;
  if (!display.overflow_told) logerror("*** Warning! PDP1 Point list overflow!\n");
  display.overflow_told = true;
}

int pdp1_points_filled() { return filled().count; }
int pdp1_points_shown() { return shown().count; }
const Pdp1Point* pdp1_filled_points() { return filled().points.get(); }

void pdp1_vh_draw(PixelBitmap* bitmap, int) {
  const int switches = inport_read(1);
  if (display.width == 0) {
    display.width = bitmap->width;
    display.height = bitmap->height;
  }
  if (filled().points && shown().points) {
    PointList& old = shown();
    draw(bitmap, old, Machine->pens[0]);
    old.count = 0;
    draw(bitmap, filled(), Machine->pens[1]);
    display.filling ^= 1;
  }
  display.overflow_told = false;
  for (int i = 0; i < 6; ++i) cpu_write_register_of(0, PDP1_REG_SENSE1 + i, unsigned(switches & sense_bits[i]));
  cpu_write_register_of(0, PDP1_REG_FLAG1, unsigned(pdp1_typewriter_scan()));
}
