// The machine orientation applied to a drawing call: drivers work in the
// emulated screen's logical coordinates while bitmaps are stored in display
// orientation. Transposition comes first, then the mirrors.
#pragma once
#include <algorithm>
#include <utility>

#include "core/bitmap.h"
#include "core/driver.h"

struct Placement {
  int sx, sy;        // top-left corner, physical
  int flipx, flipy;
  PixelRect clip;    // physical, already limited to the bitmap
};

// Position, flips and clip of an object placed at logical (sx, sy) whose
// physical size is w x h (the size the mirrors use). A null clip is the whole
// bitmap. invert_flips: a tile is mirrored with the screen; a bitmap copied
// from another bitmap is already stored mirrored, so only its place moves.
inline Placement orient_place(const PixelBitmap* dest, int orientation, int sx, int sy, int w,
                              int h, int flipx, int flipy, const PixelRect* clip,
                              bool invert_flips) {
  Placement p{sx, sy, flipx ? 1 : 0, flipy ? 1 : 0, {0, dest->width - 1, 0, dest->height - 1}};
  if (clip) p.clip = *clip;
  if (orientation & ORIENT_TRANSPOSE) {
    std::swap(p.sx, p.sy);
    std::swap(p.flipx, p.flipy);
    if (clip) p.clip = {clip->min_y, clip->max_y, clip->min_x, clip->max_x};
  }
  if (orientation & ORIENT_MIRROR_X) {
    p.sx = dest->width - w - p.sx;
    if (clip) p.clip = {dest->width - 1 - p.clip.max_x, dest->width - 1 - p.clip.min_x,
                        p.clip.min_y, p.clip.max_y};
    if (invert_flips) p.flipx ^= 1;
  }
  if (orientation & ORIENT_MIRROR_Y) {
    p.sy = dest->height - h - p.sy;
    if (clip) p.clip = {p.clip.min_x, p.clip.max_x, dest->height - 1 - p.clip.max_y,
                        dest->height - 1 - p.clip.min_y};
    if (invert_flips) p.flipy ^= 1;
  }
  p.clip.min_x = std::max(p.clip.min_x, 0);
  p.clip.min_y = std::max(p.clip.min_y, 0);
  p.clip.max_x = std::min(p.clip.max_x, dest->width - 1);
  p.clip.max_y = std::min(p.clip.max_y, dest->height - 1);
  return p;
}

// The part of a w x h object placed by p that lies inside p's clip; false
// when nothing does.
inline bool placed_area(const Placement& p, int w, int h, PixelRect& area) {
  area = {std::max(p.sx, p.clip.min_x), std::min(p.sx + w - 1, p.clip.max_x),
          std::max(p.sy, p.clip.min_y), std::min(p.sy + h - 1, p.clip.max_y)};
  return area.min_x <= area.max_x && area.min_y <= area.max_y;
}

// The screen's size in logical coordinates.
inline int logical_width(const PixelBitmap* b, int orientation) {
  return orientation & ORIENT_TRANSPOSE ? b->height : b->width;
}
inline int logical_height(const PixelBitmap* b, int orientation) {
  return orientation & ORIENT_TRANSPOSE ? b->width : b->height;
}

// A scaled copy of a w x h (stored) source placed at logical (sx, sy) with
// 16.16 scale factors: the destination span and the source indices.
struct ScaledSpan {
  int x0, x1, y0, y1;  // destination, end exclusive
  int xi, dx, yi, dy;  // 16.16 source index at (x0, y0) and steps
};

// False when nothing is drawn: scaled to nothing, or wholly clipped. The span
// is always cut to the clip, itself limited to the bitmap. invert_flips as in
// orient_place.
inline bool scaled_span(const PixelBitmap* dest, int orientation, int sx, int sy, int w, int h,
                        int flipx, int flipy, const PixelRect* clip, int scale_x, int scale_y,
                        bool invert_flips, ScaledSpan& s) {
  if (orientation & ORIENT_TRANSPOSE) std::swap(scale_x, scale_y);
  const long long sw = static_cast<long long>(scale_x) * w;
  const long long sh = static_cast<long long>(scale_y) * h;
  // The mirrors place the copy by its size rounded down from a half.
  const Placement p = orient_place(dest, orientation, sx, sy, static_cast<int>((sw + 0x7fff) >> 16),
                                   static_cast<int>((sh + 0x7fff) >> 16), flipx, flipy, clip,
                                   invert_flips);
  const long long sw_px = (sw + 0x8000) >> 16, sh_px = (sh + 0x8000) >> 16;
  if (sw_px <= 0 || sh_px <= 0 || sw_px > (1 << 20) || sh_px > (1 << 20)) return false;
  s.dx = static_cast<int>((static_cast<long long>(w) << 16) / sw_px);
  s.dy = static_cast<int>((static_cast<long long>(h) << 16) / sh_px);
  s.xi = s.yi = 0;
  if (p.flipx) {
    s.xi = static_cast<int>((sw_px - 1) * s.dx);
    s.dx = -s.dx;
  }
  if (p.flipy) {
    s.yi = static_cast<int>((sh_px - 1) * s.dy);
    s.dy = -s.dy;
  }
  long long x0 = p.sx, y0 = p.sy, x1 = p.sx + sw_px, y1 = p.sy + sh_px;
  if (x0 < p.clip.min_x) {
    s.xi += static_cast<int>((p.clip.min_x - x0) * s.dx);
    x0 = p.clip.min_x;
  }
  if (y0 < p.clip.min_y) {
    s.yi += static_cast<int>((p.clip.min_y - y0) * s.dy);
    y0 = p.clip.min_y;
  }
  x1 = std::min<long long>(x1, p.clip.max_x + 1);
  y1 = std::min<long long>(y1, p.clip.max_y + 1);
  if (x0 >= x1 || y0 >= y1) return false;
  s.x0 = static_cast<int>(x0);
  s.x1 = static_cast<int>(x1);
  s.y0 = static_cast<int>(y0);
  s.y1 = static_cast<int>(y1);
  return true;
}
