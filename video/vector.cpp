// The vector display.
//
// Coordinates come in vector units with vector_shift fraction bits; one unit
// is one step of the visible area, and (max_x - min_x) << shift spans the
// whole bitmap. They are scaled to 16.16 pixels and oriented before drawing.
// All colour work at draw time is table lookup: at start, intensity_pen_table
// gives the pen nearest to a pen dimmed to an intensity, and blend_pen_table
// the pen nearest to two pens added (translucency) or to their brighter guns.
// Every drawn pixel is listed, so the next frame erases exactly those and
// marks their cells dirty only when the row that drew them changed.
#include "video/vector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <tuple>
#include <utility>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/display.h"
#include "core/host/options.h"
#include "core/host/pens.h"
#include "core/random.h"
#include "video/artwork.h"
#include "video/bitmap_ops.h"
#include "video/tiles.h"

namespace {

constexpr int kBeamTableSize = 2049;  // slopes 0..1 in steps of 1/2048

struct Options {
  int antialias = 0, translucency = 0, flicker = 0, beam = 0x10000;
  bool beam_is_one = true;
};

struct Clip {
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // xmin <= x < xmax
};

struct VectorState {
  Options options;
  std::unique_ptr<VectorPoint[]> lists[2];
  VectorPoint* new_list = nullptr;
  VectorPoint* old_list = nullptr;
  int new_count = 0, old_count = 0, vector_runs = 0;
  std::unique_ptr<uint32_t[]> vector_pixels;  // (x << 16) | y
  int pixel_count = 0;
  std::unique_ptr<int32_t[]> beam_width_table;
  std::unique_ptr<uint8_t[]> intensity_pen_table;  // [intensity][pen]
  std::unique_ptr<uint8_t[]> blend_pen_table;      // [pen][pen]
  uint8_t vector_gamma_table[512] = {};
  float vector_gamma = 1.2f;
  int vector_shift = 0;
  // Drawing state.
  PixelBitmap* target = nullptr;
  int width = 0, height = 0;
  int64_t x_scale = 0, y_scale = 0;
  Clip clip;
  int bx = 0, by = 0;
  uint8_t* dirty = nullptr;
  RandomSequence random;
};

VectorState vs;

int next_random() { return vs.random.next(); }

// The first pen with the smallest error product, all three errors within a
// tolerance that doubles until some pen qualifies.
uint8_t nearest_pen(const uint8_t (&rgb)[256][3], int red, int green, int blue) {
  for (int tolerance = 32;; tolerance *= 2) {
    int best = -1, best_score = 0x1000000;
    for (int m = 0; m < 256; ++m) {
      const int er = std::abs(rgb[m][0] - red) + 1, eg = std::abs(rgb[m][1] - green) + 1,
                eb = std::abs(rgb[m][2] - blue) + 1;
      if (er > tolerance || eg > tolerance || eb > tolerance) continue;
      const int score = er * eg * eb;
      if (score < best_score) {
        best_score = score;
        best = m;
      }
    }
    if (best >= 0) return uint8_t(best);
  }
}

void build_pen_tables() {
  uint8_t rgb[256][3];
  for (int pen = 0; pen < 256; ++pen) osd_read_pen_rgb(pen, &rgb[pen][0], &rgb[pen][1], &rgb[pen][2]);
  for (int j = 0; j < 256; j += 4)
    for (int k = 0; k < 256; ++k) {
      const uint8_t p = nearest_pen(rgb, (rgb[k][0] * (j + 1)) >> 8, (rgb[k][1] * (j + 1)) >> 8,
                                    (rgb[k][2] * (j + 1)) >> 8);
      for (int row = j; row < j + 4; ++row) vs.intensity_pen_table[size_t(row) * 256 + size_t(k)] = p;
    }
  for (int j = 0; j < 256; ++j)
    for (int k = 0; k <= j; ++k) {
      int c[3];
      for (int g = 0; g < 3; ++g)
        c[g] = vs.options.translucency ? std::min(255, rgb[j][g] + rgb[k][g]) : std::max(rgb[j][g], rgb[k][g]);
      const uint8_t p = nearest_pen(rgb, c[0], c[1], c[2]);
      vs.blend_pen_table[size_t(j) * 256 + size_t(k)] = p;
      vs.blend_pen_table[size_t(k) * 256 + size_t(j)] = p;
    }
}

int display_pen(int col) { return artwork_display_pen(col) & 0xff; }

// 16.16 pixels from vector units: the high 32 bits of (v * 16) * scale, kept
// well inside int so that the line arithmetic cannot overflow.
int scale_coord(int v, int64_t scale) {
  const __int128 p = (__int128(v) * 16 * scale) >> 32;
  constexpr int64_t kLimit = int64_t(1) << 29;
  return int(std::clamp<__int128>(p, -kLimit, kLimit));
}

void orient(int& x, int& y) {
  const int o = Machine->orientation;
  if (o & ORIENT_TRANSPOSE) std::swap(x, y);
  if (o & ORIENT_MIRROR_X) x = (vs.width - 1) * 0x10000 - x;
  if (o & ORIENT_MIRROR_Y) y = (vs.height - 1) * 0x10000 - y;
}

void begin_draw(PixelBitmap* bitmap) {
  vs.target = bitmap;
  vs.width = bitmap->width;
  vs.height = bitmap->height;
  const PixelRect& area = Machine->setup ? Machine->setup->visible_rect : PixelRect{0, 1, 0, 1};
  const int64_t s = int64_t(1) << (44 - vs.vector_shift);
  const int64_t bx0 = s / std::max(area.max_x - area.min_x, 1);
  const int64_t by0 = s / std::max(area.max_y - area.min_y, 1);
  const bool transposed = Machine->orientation & ORIENT_TRANSPOSE;
  vs.x_scale = (transposed ? vs.height : vs.width) * bx0;
  vs.y_scale = (transposed ? vs.width : vs.height) * by0;
  vs.clip = {0, 0, vs.width, vs.height};
  vs.dirty = osd_dirty_grid();
}

inline void mark_cell(int x, int y) {
  if (vs.dirty && (x >> 4) < DIRTY_GRID_COLUMNS && (y >> 4) < DIRTY_GRID_ROWS)
    vs.dirty[(y >> 4) * DIRTY_GRID_COLUMNS + (x >> 4)] = 1;
}

inline void plot(int x, int y, int pen, int dirty) {
  if (x < vs.clip.xmin || x >= vs.clip.xmax || y < vs.clip.ymin || y >= vs.clip.ymax) return;
  uint8_t& d = vs.target->row8(y)[x];
  d = vs.blend_pen_table[size_t(d) * 256 + size_t(pen)];
  if (vs.pixel_count < VECTOR_MAX_PIXELS) vs.vector_pixels[size_t(vs.pixel_count++)] = uint32_t(x) << 16 | uint32_t(y);
  if (dirty) mark_cell(x, y);
}

void vector_set_clip(int x1, int y1, int x2, int y2) {
  if (x1 >= x2 || y1 >= y2) {
    logerror("Error in clipping parameters.\n");
    vs.clip = {0, 0, vs.width, vs.height};
    return;
  }
  int xmin = scale_coord(x1, vs.x_scale), ymin = scale_coord(y1, vs.y_scale);
  int xmax = scale_coord(x2, vs.x_scale), ymax = scale_coord(y2, vs.y_scale);
  const int o = Machine->orientation;
  if (o & ORIENT_TRANSPOSE) {
    std::swap(xmin, ymin);
    std::swap(xmax, ymax);
  }
  // A mirrored axis exchanges its two edges.
  if (o & ORIENT_MIRROR_X) {
    const int edge = (vs.width - 1) * 0x10000;
    std::tie(xmin, xmax) = std::pair(edge - xmax, edge - xmin);
  }
  if (o & ORIENT_MIRROR_Y) {
    const int edge = (vs.height - 1) * 0x10000;
    std::tie(ymin, ymax) = std::pair(edge - ymax, edge - ymin);
  }
  vs.clip = {std::max(xmin >> 16, 0), std::max(ymin >> 16, 0), std::min(xmax >> 16, vs.width),
             std::min(ymax >> 16, vs.height)};
}

// The partial pixel at either end of a span: pen p dimmed by the covered share.
inline int edge_pen(int share_index, int p) {
  return vs.intensity_pen_table[size_t(vs.vector_gamma_table[share_index]) * 256 + size_t(p)];
}

void vector_line_to(int x2, int y2, int col, int intensity, int dirty) {
  x2 = scale_coord(x2, vs.x_scale);
  y2 = scale_coord(y2, vs.y_scale);
  orient(x2, y2);
  const bool aa = vs.options.antialias;
  if (!aa) {
    x2 >>= 16;
    y2 >>= 16;
  } else if (vs.options.beam_is_one) {
    x2 = (x2 + 0x8000) & ~0xffff;
    y2 = (y2 + 0x8000) & ~0xffff;
  }
  if (intensity == 0) {
    vs.bx = x2;
    vs.by = y2;
    return;
  }
  const int p = vs.intensity_pen_table[size_t(std::clamp(intensity, 0, 255)) * 256 + size_t(display_pen(col))];
  int bx = vs.bx, by = vs.by;
  const int dx = std::abs(bx - x2), dy = std::abs(by - y2);
  if (!aa) {
    // Bresenham along the longer axis; both end points are drawn.
    const bool steep = dx < dy;
    int& major = steep ? by : bx;
    int& minor = steep ? bx : by;
    const int major_end = steep ? y2 : x2, d_major = steep ? dy : dx, d_minor = steep ? dx : dy;
    const int s_major = (steep ? by <= y2 : bx <= x2) ? 1 : -1;
    const int s_minor = (steep ? bx <= x2 : by <= y2) ? 1 : -1;
    for (int e = d_major / 2;;) {
      plot(bx, by, p, dirty);
      if (major == major_end) break;
      major += s_major;
      e -= d_minor;
      if (e < 0) {
        minor += s_minor;
        e += d_major;
      }
    }
  } else {
    // One span across the line per row (steep) or per column (flat): a
    // partial pixel, whole pixels, a partial pixel, w wide in all.
    const bool steep = dx < dy;
    int major = steep ? by : bx;              // 16.16, becomes whole
    int minor = steep ? bx : by;              // 16.16
    const int major_end = (steep ? y2 : x2) >> 16;
    const int d_major = steep ? dy : dx;
    const int d_minor = (steep ? x2 - bx : y2 - by);
    const int s = (steep ? by <= y2 : bx <= x2) ? 1 : -1;
    const int step = (d_major >> 12) == 0
                         ? 0x10000
                         : int(std::clamp<int64_t>(int64_t(d_minor) * 16 / (d_major >> 12), -0x10000, 0x10000));
    major >>= 16;
    const int w = int((int64_t(vs.options.beam) * 16 * vs.beam_width_table[std::abs(step) >> 5]) >> 32);
    if (!vs.options.beam_is_one) minor -= w >> 1;
    auto put = [&](int along, int across, int pen) {
      if (steep)
        plot(across, along, pen, dirty);
      else
        plot(along, across, pen, dirty);
    };
    for (;;) {
      const int first = minor >> 16;
      put(major, first, edge_pen(256 + ((minor >> 8) & 255), p));
      const int t = (minor & 0xffff) - 0x10000 + w;
      const int n = t >> 16;
      for (int k = 1; k <= n; ++k) put(major, first + k, p);
      put(major, first + n + 1, edge_pen((t >> 8) & 255, p));
      if (major == major_end) break;
      major += s;
      minor += step;
    }
  }
  vs.bx = x2;
  vs.by = y2;
}

void mark_row_pixels(const VectorPoint& row) {
  const int a = std::clamp(row.aux_a, 0, vs.pixel_count), b = std::clamp(row.aux_b, 0, vs.pixel_count);
  for (int k = a; k < b; ++k) mark_cell(int(vs.vector_pixels[size_t(k)] >> 16), int(vs.vector_pixels[size_t(k)] & 0xffff));
}

// A point row draws the segment ending at it, so a row equal to last frame's
// needs no dirty marking only when the row before it matched too (and the
// clips in force agree).
void vector_mark_changed() {
  bool clips_match = true, last_match = false;
  VectorPoint old_clip{}, new_clip{};
  const int common = std::min(vs.old_count, vs.new_count);
  for (int i = 0; i < common; ++i) {
    const VectorPoint& o = vs.old_list[i];
    VectorPoint& n = vs.new_list[i];
    if (o.status == VECTOR_STATUS_CLIP || n.status == VECTOR_STATUS_CLIP) {
      if (o.status == VECTOR_STATUS_CLIP) old_clip = o;
      if (n.status == VECTOR_STATUS_CLIP) new_clip = n;
      clips_match = old_clip.x == new_clip.x && old_clip.y == new_clip.y &&
                    old_clip.aux_a == new_clip.aux_a && old_clip.aux_b == new_clip.aux_b;
      if (!clips_match) last_match = false;
      if (o.status == VECTOR_STATUS_CLIP) continue;
    } else if (clips_match && o.x == n.x && o.y == n.y && o.col == n.col && o.intensity == n.intensity) {
      if (last_match) {
        n.status = VECTOR_STATUS_UNCHANGED;
        continue;
      }
      last_match = true;
    } else {
      last_match = false;
    }
    mark_row_pixels(o);
  }
  for (int i = common; i < vs.old_count; ++i)
    if (vs.old_list[i].status != VECTOR_STATUS_CLIP) mark_row_pixels(vs.old_list[i]);
}

bool ready(const PixelBitmap* bitmap) {
  return bitmap && bitmap->depth == 8 && vs.vector_pixels && vs.new_list && vs.blend_pen_table;
}

// The body of every draw: erase last frame's pixels with erase(x, y), then
// draw the new list into `bitmap`.
template <typename Erase>
void draw_list(PixelBitmap* bitmap, Erase erase) {
  osd_note_vector_update();  // one video update, for the speed text
  begin_draw(bitmap);
  vs.vector_runs = 0;
  vector_mark_changed();
  for (int k = vs.pixel_count - 1; k >= 0; --k) {
    const int x = int(vs.vector_pixels[size_t(k)] >> 16), y = int(vs.vector_pixels[size_t(k)] & 0xffff);
    if (x < vs.width && y < vs.height) bitmap->row8(y)[x] = erase(x, y);
  }
  vs.pixel_count = 0;
  for (int i = 0; i < vs.new_count; ++i) {
    VectorPoint& r = vs.new_list[i];
    if (r.status == VECTOR_STATUS_CLIP) {
      vector_set_clip(r.x, r.y, r.aux_a, r.aux_b);
    } else {
      r.aux_a = vs.pixel_count;
      vector_line_to(r.x, r.y, r.col, vs.vector_gamma_table[std::clamp(r.intensity, 0, 255)], r.status);
      r.aux_b = vs.pixel_count;
    }
  }
}

bool covers(const ArtworkRecord* a, const PixelBitmap* screen) {
  auto fits = [&](const PixelBitmap* b) {
    return b && b->depth == 8 && b->width >= screen->width && b->height >= screen->height;
  };
  return a && fits(a->artwork) && fits(a->orig_artwork);
}

bool covers_overlay(const ArtworkRecord* a, const PixelBitmap* screen) {
  return covers(a, screen) && a->vector_bitmap && a->vector_bitmap->depth == 8 &&
         a->vector_bitmap->width >= screen->width && a->vector_bitmap->height >= screen->height &&
         a->brightness && (a->Talpha || a->num_pens_trans == 0);
}

void copy_whole(PixelBitmap* bitmap, const PixelBitmap* picture) {
  bitmap_blit(bitmap, picture, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  osd_flag_dirty_area(0, 0, bitmap->width - 1, bitmap->height - 1);
}

// Calls f(x, y) for every pixel drawn by the last frame.
template <typename F>
void for_listed_pixels(F f) {
  for (int k = 0; k < vs.pixel_count; ++k) {
    const int x = int(vs.vector_pixels[size_t(k)] >> 16), y = int(vs.vector_pixels[size_t(k)] & 0xffff);
    f(x, y);
  }
}

// Draws the frame into the overlay's vector bitmap and shows the beam through
// the overlay's transparent colours.
void draw_through_overlay(PixelBitmap* bitmap, ArtworkRecord* overlay) {
  PixelBitmap* vb = overlay->vector_bitmap;
  const uint8_t erase_pen = uint8_t(display_pen(0));
  draw_list(vb, [&](int, int) { return erase_pen; });
  const uint32_t n = overlay->num_pens_trans;
  for_listed_pixels([&](int x, int y) {
    if (x >= bitmap->width || y >= bitmap->height) return;
    const uint32_t o = overlay->orig_artwork->row8(y)[x];
    if (o < n) bitmap->row8(y)[x] = overlay->Talpha[size_t(o) * 256 + overlay->brightness[vb->row8(y)[x]]];
  });
}

}  // namespace

int vector_display_start() {
  vs.options.antialias = run_options.antialias;
  vs.options.translucency = run_options.translucency;
  vs.options.flicker = std::clamp(run_options.flicker, 0, 255);
  vs.options.beam = std::clamp(run_options.beam, 0x10000, 0x100000);
  vs.options.beam_is_one = vs.options.beam == 0x10000;
  vs.pixel_count = vs.new_count = vs.old_count = vs.vector_runs = 0;
  vs.bx = vs.by = 0;
  vs.beam_width_table.reset(new (std::nothrow) int32_t[kBeamTableSize]);
  vs.intensity_pen_table.reset(new (std::nothrow) uint8_t[65536]);
  vs.blend_pen_table.reset(new (std::nothrow) uint8_t[65536]);
  vs.vector_pixels.reset(new (std::nothrow) uint32_t[VECTOR_MAX_PIXELS]);
  vs.lists[0].reset(new (std::nothrow) VectorPoint[VECTOR_LIST_ROWS]());
  vs.lists[1].reset(new (std::nothrow) VectorPoint[VECTOR_LIST_ROWS]());
  if (!vs.beam_width_table || !vs.intensity_pen_table || !vs.blend_pen_table || !vs.vector_pixels ||
      !vs.lists[0] || !vs.lists[1]) {
    vector_display_stop();
    return 1;
  }
  vs.new_list = vs.lists[0].get();
  vs.old_list = vs.lists[1].get();
  // The beam crosses a line of slope i/2048 over sqrt(1 + slope^2) pixels.
  for (int i = 0; i < kBeamTableSize; ++i)
    vs.beam_width_table[size_t(i)] = int32_t(double(1 << 28) / std::cos(std::atan(i / 2048.0)) + 0.5);
  build_pen_tables();
  vector_set_gamma(vs.vector_gamma);
  return 0;
}

void vector_display_stop() {
  for (auto& list : vs.lists) list.reset();
  vs.new_list = vs.old_list = nullptr;
  vs.vector_pixels.reset();
  vs.beam_width_table.reset();
  vs.intensity_pen_table.reset();
  vs.blend_pen_table.reset();
  vs.pixel_count = vs.new_count = vs.old_count = 0;
}

void vector_list_clear() {
  // The first clear after a draw keeps the list just drawn as the old one.
  if (vs.vector_runs == 0) {
    vs.old_count = vs.new_count;
    std::swap(vs.new_list, vs.old_list);
  }
  vs.new_count = 0;
  ++vs.vector_runs;
}

namespace {

void add_row(const VectorPoint& row) {
  if (!vs.new_list) return;
  vs.new_list[vs.new_count] = row;
  if (++vs.new_count >= VECTOR_LIST_ROWS) {
    vs.new_count = VECTOR_LIST_ROWS - 1;
    logerror("*** Warning! Vector list overflow!\n");
  }
}

}  // namespace

void vector_point_add(int x, int y, int col, int intensity) {
  if (vs.options.flicker && intensity > 0) {
    intensity += ((128 - (next_random() & 255)) * intensity * vs.options.flicker) >> 16;
    intensity = std::clamp(intensity, 0, 255);
  }
  add_row({x, y, col, intensity, 0, 0, VECTOR_STATUS_NEW});
}

void vector_clip_add(int x1, int y1, int x2, int y2) {
  add_row({x1, y1, 0, 0, x2, y2, VECTOR_STATUS_CLIP});
}

void vector_set_scale_shift(int shift) { vs.vector_shift = std::clamp(shift, 0, 44); }

void vector_set_gamma(float gamma) {
  vs.vector_gamma = gamma;
  for (int i = 0; i < 256; ++i) {
    const double v = 255.0 * std::pow(i / 255.0, 1.0 / gamma);
    // NaN and out-of-range values (a gamma of 0 or below) end up in 0..255.
    const uint8_t e = v >= 0 ? uint8_t(std::min(v, 255.0)) : 0;
    vs.vector_gamma_table[i] = e;
    vs.vector_gamma_table[511 - i] = e;
  }
}

float vector_get_gamma() { return vs.vector_gamma; }

void vector_seed_random(uint32_t seed) { vs.random.seed(seed); }

void vector_display_draw(PixelBitmap* bitmap, int) {
  if (!ready(bitmap)) return;
  const uint8_t erase_pen = uint8_t(display_pen(0));
  draw_list(bitmap, [&](int, int) { return erase_pen; });
}

void vector_display_draw_backdrop(PixelBitmap* bitmap, ArtworkRecord* artwork, int full_refresh) {
  if (!ready(bitmap)) return;
  if (!covers(artwork, bitmap)) return vector_display_draw(bitmap, full_refresh);
  const PixelBitmap* picture = artwork->artwork;
  if (full_refresh) copy_whole(bitmap, picture);
  draw_list(bitmap, [&](int x, int y) { return picture->row8(y)[x]; });
}

void vector_display_draw_artwork(PixelBitmap* bitmap, ArtworkRecord* artwork, int full_refresh) {
  if (!ready(bitmap)) return;
  if (!covers_overlay(artwork, bitmap)) return vector_display_draw(bitmap, full_refresh);
  const PixelBitmap* picture = artwork->artwork;
  if (full_refresh) copy_whole(bitmap, picture);
  for_listed_pixels([&](int x, int y) {
    if (x < bitmap->width && y < bitmap->height) bitmap->row8(y)[x] = picture->row8(y)[x];
  });
  draw_through_overlay(bitmap, artwork);
}

void vector_display_draw_overlay_backdrop(PixelBitmap* bitmap, ArtworkRecord* overlay,
                                          ArtworkRecord* backdrop, int full_refresh) {
  if (!ready(bitmap)) return;
  if (!covers_overlay(overlay, bitmap) || !covers(backdrop, bitmap))
    return vector_display_draw(bitmap, full_refresh);
  // The backdrop shows through the overlay's transparent colours.
  const uint32_t n = overlay->num_pens_trans;
  auto compose = [&](int x, int y) {
    if (x >= bitmap->width || y >= bitmap->height) return;
    bitmap->row8(y)[x] = overlay->orig_artwork->row8(y)[x] < n ? backdrop->artwork->row8(y)[x]
                                                                : overlay->artwork->row8(y)[x];
  };
  if (full_refresh) {
    for (int y = 0; y < bitmap->height; ++y)
      for (int x = 0; x < bitmap->width; ++x) compose(x, y);
    osd_flag_dirty_area(0, 0, bitmap->width - 1, bitmap->height - 1);
  } else {
    for_listed_pixels(compose);
  }
  draw_through_overlay(bitmap, overlay);
}
