// Bitmap copy, zoom, scroll and fill.
#include "video/bitmap_ops.h"

#include <algorithm>
#include <cstring>

#include "core/host/pens.h"
#include "core/services.h"
#include "video/orientation.h"
#include "video/palette.h"
#include "video/tiles.h"

namespace {

// Copies, zooms, scrolls and fills bitmaps in logical coordinates, which the orientation helpers
// turn into physical ones before a row is touched. bitmap_blit cuts the copy to the clip and
// passes it through copy_mode to a row loop compiled for the pixel size, mode and mirroring, while
// copybitmapzoom steps through the source in fixed point. bitmap_blit_scrolled builds wrapped
// pictures from several clipped bitmap_blit calls. Sources and destinations must have the same
// depth, or nothing is drawn.
template <typename P, int Mode, bool FlipX>
void copy_rows(PixelBitmap* dest, const PixelBitmap* src, int ox, int oy, int w, int h, int col,
               int row, int row_step, int pen) {
  const P key = static_cast<P>(pen);
  for (int y = 0; y < h; ++y) {
    // s points at the source pixel for the leftmost destination pixel, which is the right end of
    // the run when mirrored; row_step of -1 walks the source upwards. The caller has already cut w
    // and h, so nothing is checked here.
    const P* s = static_cast<const P*>(src->line[row + y * row_step]) + col;
    P* d = static_cast<P*>(dest->line[oy + y]) + ox;
    if constexpr (Mode == TRANSPARENCY_OPAQUE && !FlipX) {
      // Only an unmirrored opaque row is one plain block. Source and destination must not overlap.
      std::memcpy(d, s, sizeof(P) * w);
    } else {
      for (int x = 0; x < w; ++x) {
        const P v = FlipX ? s[-x] : s[x];
        if constexpr (Mode == TRANSPARENCY_OPAQUE) {
          d[x] = v;
        } else if constexpr (Mode == TRANSPARENCY_THROUGH) {
          // Here the key is looked for in the destination: the source shows only where the key pen
          // already lies.
          if (d[x] == key) d[x] = v;
        } else {
          if (v != key) d[x] = v;
        }
      }
    }
  }
}

// Packs mode and mirroring into one case number, so mode 1 mirrored is case 3. A mode without a
// case draws nothing.
template <typename P>
void copy_mode(int mode, bool flipx, PixelBitmap* dest, const PixelBitmap* src, int ox, int oy,
               int w, int h, int col, int row, int row_step, int pen) {
  // TRANSPARENCY_TABLE_COLOR has already become TRANSPARENCY_ONE_PEN on a display pen.
  switch (mode * 2 + flipx) {
    case 0: return copy_rows<P, 0, false>(dest, src, ox, oy, w, h, col, row, row_step, pen);
    case 1: return copy_rows<P, 0, true>(dest, src, ox, oy, w, h, col, row, row_step, pen);
    case 2: return copy_rows<P, 1, false>(dest, src, ox, oy, w, h, col, row, row_step, pen);
    case 3: return copy_rows<P, 1, true>(dest, src, ox, oy, w, h, col, row, row_step, pen);
    case 6: return copy_rows<P, 3, false>(dest, src, ox, oy, w, h, col, row, row_step, pen);
    case 7: return copy_rows<P, 3, true>(dest, src, ox, oy, w, h, col, row, row_step, pen);
    default: return;
  }
}

template <typename P>
void zoom_rows(PixelBitmap* dest, const PixelBitmap* src, const ScaledSpan& span, bool opaque,
               int pen) {
  const P key = static_cast<P>(pen);
  int yi = span.yi;
  // yi and xi are 16.16 source positions. A dx of 0x8000, double size, reads columns 0, 0, 1, 1
  // and so on. The span must keep both positions inside the source, as nothing is checked here.
  for (int y = span.y0; y < span.y1; ++y, yi += span.dy) {
    const P* s = static_cast<const P*>(src->line[yi >> 16]);
    P* d = static_cast<P*>(dest->line[y]);
    int xi = span.xi;
    for (int x = span.x0; x < span.x1; ++x, xi += span.dx) {
      const P v = s[xi >> 16];
      if (opaque || v != key) d[x] = v;
    }
  }
}

// A scroll value brought into [0, n] (a negative multiple of n gives n).
int wrap(int v, int n) { return v >= 0 ? v % n : n - ((-v) % n); }

}  // namespace

void bitmap_blit(PixelBitmap* dest, const PixelBitmap* src, int flipx, int flipy, int sx, int sy,
                 const PixelRect* clip, int transparency, int transparent_color) {
  if (!dest || !src || dest->depth != src->depth) return;
  if (transparency == TRANSPARENCY_TABLE_COLOR) {
    // The row loops compare display pens, so the palette entry is translated once here.
    transparent_color = palette_display_pen(transparent_color);
    transparency = TRANSPARENCY_ONE_PEN;
  }
  const Placement p = orient_place(dest, Machine->orientation, sx, sy, src->width, src->height,
                                   flipx, flipy, clip, false);
  // Cuts the placed picture to the clip; ox, ex, oy and ey are inclusive, hence the + 1 in the
  // sizes passed on.
  const int ox = std::max(p.sx, p.clip.min_x), ex = std::min(p.sx + src->width - 1, p.clip.max_x);
  const int oy = std::max(p.sy, p.clip.min_y), ey = std::min(p.sy + src->height - 1, p.clip.max_y);
  if (ox > ex || oy > ey) return;
  // Skips the source pixels cut off at the left. A 16 wide picture at -3 starts with column 3, or
  // with 15 - 3 = 12 when mirrored.
  const int col = p.flipx ? src->width - 1 - (ox - p.sx) : ox - p.sx;
  const int row = p.flipy ? src->height - 1 - (oy - p.sy) : oy - p.sy;
  const int step = p.flipy ? -1 : 1;
  if (dest->depth == 16)
    copy_mode<uint16_t>(transparency, p.flipx, dest, src, ox, oy, ex - ox + 1, ey - oy + 1, col,
                        row, step, transparent_color);
  else
    copy_mode<uint8_t>(transparency, p.flipx, dest, src, ox, oy, ex - ox + 1, ey - oy + 1, col,
                       row, step, transparent_color);
}

void copybitmapzoom(PixelBitmap* dest, const PixelBitmap* src, int flipx, int flipy, int sx,
                    int sy, const PixelRect* clip, int transparency, int transparent_color,
                    int scale_x, int scale_y) {
  if (!dest || !src || dest->depth != src->depth) return;
  // The mode keeps its name here, but zoom_rows only asks whether the copy is opaque, so from now
  // on it acts as a single transparent pen.
  if (transparency == TRANSPARENCY_TABLE_COLOR) transparent_color = palette_display_pen(transparent_color);
  if (transparency == TRANSPARENCY_THROUGH) {
    core_services.show_message("copybitmapzoom() TRANSPARENCY_THROUGH");
    return;
  }
  if (transparency < TRANSPARENCY_OPAQUE || transparency > TRANSPARENCY_TABLE_COLOR) return;
  // A copy scaled down to nothing draws nothing; a copy is always cut to the destination.
  ScaledSpan span;
  // False means nothing is left to draw, and the span must not be used then.
  if (!scaled_span(dest, Machine->orientation, sx, sy, src->width, src->height, flipx, flipy,
                   clip, scale_x, scale_y, false, span))
    return;
  const bool opaque = transparency == TRANSPARENCY_OPAQUE;
  if (dest->depth == 16)
    zoom_rows<uint16_t>(dest, src, span, opaque, transparent_color);
  else
    zoom_rows<uint8_t>(dest, src, span, opaque, transparent_color);
}

void bitmap_blit_scrolled(PixelBitmap* dest, const PixelBitmap* src, int rows,
                          const int* row_scroll, int cols, const int* col_scroll,
                          const PixelRect* clip, int transparency, int transparent_color) {
  if (!dest || !src) return;
  const int orientation = Machine->orientation;
  // Scroll values and bands count in logical pixels, so the sides are taken as the viewer sees
  // them, not as they are stored.
  const int srcw = logical_width(src, orientation), srch = logical_height(src, orientation);
  const int dstw = logical_width(dest, orientation), dsth = logical_height(dest, orientation);
  // The wrapping below takes remainders by these sides, which must not be zero.
  if (srcw <= 0 || srch <= 0) return;
  // Without a clip the scrolled copies are limited to the whole destination.
  const PixelRect whole{0, dstw - 1, 0, dsth - 1};
  const PixelRect area = clip ? *clip : whole;
  auto blit = [&](int x, int y, const PixelRect& c) {
    bitmap_blit(dest, src, 0, 0, x, y, &c, transparency, transparent_color);
  };
  auto limit = [&](PixelRect c) {
    c.min_x = std::max(c.min_x, area.min_x);
    c.max_x = std::min(c.max_x, area.max_x);
    c.min_y = std::max(c.min_y, area.min_y);
    c.max_y = std::min(c.max_y, area.max_y);
    return c;
  };
  // Calls band(first, count, value) for each run of equal scroll values.
  auto runs = [](int n, const int* values, auto band) {
    // Joins neighbours with the same value to save blits: 5, 5, 5, 9 becomes band(0, 3, 5) and
    // band(3, 1, 9).
    for (int c = 0; c < n;) {
      int k = 1;
      while (c + k < n && values[c + k] == values[c]) ++k;
      band(c, k, values[c]);
      c += k;
    }
  };
  if ((rows > 0 && !row_scroll) || (cols > 0 && !col_scroll)) return;
  if (rows == 0 && cols == 0) {
    bitmap_blit(dest, src, 0, 0, 0, 0, clip, transparency, transparent_color);
  } else if (rows == 0 && cols > 0) {
    const int colw = srcw / cols;
    runs(cols, col_scroll, [&](int c, int k, int value) {
      const int v = wrap(value, srch);
      // Limits the copy to the columns of this run. With 8 pixel columns, a run of 3 from column 2
      // covers 16 to 39.
      const PixelRect band = limit({c * colw, (c + k) * colw - 1, area.min_y, area.max_y});
      blit(0, v, band);
      // The second copy fills the gap above the first. For a height of 256 and a scroll of -10, v
      // is 246, so the copies start at 246 and -10. At v = 256 this copy alone covers the picture.
      blit(0, v - srch, band);
    });
  } else if (cols == 0 && rows > 0) {
    const int rowh = srch / rows;
    runs(rows, row_scroll, [&](int r, int k, int value) {
      const int v = wrap(value, srcw);
      const PixelRect band = limit({area.min_x, area.max_x, r * rowh, (r + k) * rowh - 1});
      blit(v, 0, band);
      blit(v - srcw, 0, band);
    });
  } else if (rows == 1 && cols == 1) {
    // Starts one picture before the wrapped position and tiles to the far edge, which also covers
    // a destination larger than the source. With a 256 wide source, a scroll of 10 and a 320 wide
    // destination, copies start at -246, 10 and 266.
    for (int x = wrap(row_scroll[0], srcw) - srcw; x < dstw; x += srcw)
      for (int y = wrap(col_scroll[0], srch) - srch; y < dsth; y += srch) blit(x, y, area);
  } else if (rows == 1) {
    const int sx = wrap(row_scroll[0], srcw);
    const int colw = srcw / cols;
    runs(cols, col_scroll, [&](int c, int k, int value) {
      const int v = wrap(value, srch);
      // The columns belong to the source and move with the horizontal scroll, so the band is
      // shifted by sx as well.
      const PixelRect band{sx + c * colw, sx + (c + k) * colw - 1, area.min_y, area.max_y};
      blit(sx, v, limit(band));
      blit(sx, v - srch, limit(band));
      // The part pushed out at the right comes back at the left. With sx 200, a width of 256 and 8
      // pixel columns, column 10 covers 280 to 287 and its wrapped band 24 to 31.
      const PixelRect left{band.min_x - srcw, band.max_x - srcw, band.min_y, band.max_y};
      blit(sx - srcw, v, limit(left));
      blit(sx - srcw, v - srch, limit(left));
    });
  } else if (cols == 1) {
    const int sy = wrap(col_scroll[0], srch);
    const int rowh = srch / rows;
    runs(rows, row_scroll, [&](int r, int k, int value) {
      const int v = wrap(value, srcw);
      // The same with the axes exchanged: the row bands move with the vertical scroll sy, and up
      // is their copy one picture higher.
      const PixelRect band{area.min_x, area.max_x, sy + r * rowh, sy + (r + k) * rowh - 1};
      blit(v, sy, limit(band));
      blit(v - srcw, sy, limit(band));
      const PixelRect up{band.min_x, band.max_x, band.min_y - srch, band.max_y - srch};
      blit(v, sy - srch, limit(up));
      blit(v - srcw, sy - srch, limit(up));
    });
  }
  // Both counts above 1: no such layout is drawn.
}

void bitmap_fill(PixelBitmap* dest, int pen, const PixelRect* clip) {
  if (!dest) return;
  // Only the clip of the placement is used, turned into physical coordinates; the picture size of
  // 0 plays no part.
  const Placement p = orient_place(dest, Machine->orientation, 0, 0, 0, 0, 0, 0, clip, false);
  const PixelRect& a = p.clip;
  // An empty area must stop here, as w would be zero or negative and turn into a huge byte count.
  if (a.min_x > a.max_x || a.min_y > a.max_y) return;
  osd_flag_dirty_area(a.min_x, a.min_y, a.max_x, a.max_y);
  const int w = a.max_x - a.min_x + 1;
  if (dest->depth != 16) {
    for (int y = a.min_y; y <= a.max_y; ++y) std::memset(dest->row8(y) + a.min_x, pen & 0xff, w);
    return;
  }
  const uint16_t v = static_cast<uint16_t>(pen);
  // memset repeats one byte, so it can write a 16-bit pen only when both halves are equal, as in 0
  // or 0x0101.
  if ((v >> 8) == (v & 0xff)) {
    for (int y = a.min_y; y <= a.max_y; ++y) std::memset(dest->row16(y) + a.min_x, v & 0xff, 2 * w);
    return;
  }
  // Other pens are written once into the top row, which is then copied to the rows below.
  uint16_t* first = dest->row16(a.min_y) + a.min_x;
  std::fill(first, first + w, v);
  for (int y = a.min_y + 1; y <= a.max_y; ++y) std::memcpy(dest->row16(y) + a.min_x, first, 2 * w);
}
