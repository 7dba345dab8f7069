// drawgfx: one tile into a bitmap. Everything that does not change from pixel
// to pixel (wrapping, the pen-usage short cut, orientation, clipping, the pen
// table) is settled once per call; the loops are instantiated per pixel type,
// transparency mode and horizontal direction so that each pixel only runs the
// mode's own test.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "core/host/pens.h"
#include "core/services.h"
#include "video/orientation.h"
#include "video/palette.h"
#include "video/tiles.h"

namespace {

// One clipped tile, ready to draw.
struct TileSpan {
  PixelBitmap* dest;
  int ox, oy, w, h;        // destination rectangle
  const uint8_t* src;      // source pixel for (ox, oy)
  int src_row_step;        // +/- line_modulo (bottom to top when flipped)
  const uint16_t* pal;     // pens of the colour code
  const uint16_t* lut;     // TRANSPARENCY_TABLE_COLOR: the entries compared with arg
  int arg;                 // transparent pen, mask or display pen of the mode
  uint16_t shadow_mask;    // 16-bit PENMODE arithmetic: the top bit of each gun
};

template <typename P>
inline P pen_mode_pixel(uint8_t mode, P d, uint16_t pen, uint16_t m) {
  if constexpr (sizeof(P) == 1) {
    // An 8-bit pen is read as fields of 3, 3 and 2 bits.
    switch (mode) {
      case PENMODE_DRAW: return static_cast<P>(pen);
      case PENMODE_SHADOW: return static_cast<P>((d >> 1) & 0x6d);
      case PENMODE_HIGHLIGHT: return static_cast<P>((d & 0x92) | ((d & 0x6d) << 1));
      case PENMODE_BLEND: return static_cast<P>(((d >> 1) & 0x6d) + ((pen >> 1) & 0x6d));
      default: return d;
    }
  } else {
    const uint16_t low = static_cast<uint16_t>(~m);
    switch (mode) {
      case PENMODE_DRAW: return pen;
      case PENMODE_SHADOW: return static_cast<P>((d >> 1) & low);
      case PENMODE_HIGHLIGHT: return static_cast<P>((d & m) | ((d & low) << 1));
      case PENMODE_BLEND: return static_cast<P>(((d >> 1) & low) + ((pen >> 1) & low));
      default: return d;
    }
  }
}

template <typename P, int Mode>
inline void put(P& d, uint8_t p, const TileSpan& t) {
  if constexpr (Mode == TRANSPARENCY_OPAQUE) {
    d = static_cast<P>(t.pal[p]);
  } else if constexpr (Mode == TRANSPARENCY_ONE_PEN) {
    if (p != t.arg) d = static_cast<P>(t.pal[p]);
  } else if constexpr (Mode == TRANSPARENCY_TABLE_COLOR) {
    if (t.lut[p] != t.arg) d = static_cast<P>(t.pal[p]);
  } else if constexpr (Mode == TRANSPARENCY_THROUGH) {
    if (d == static_cast<P>(t.arg)) d = static_cast<P>(t.pal[p]);
  } else if constexpr (Mode == TRANSPARENCY_PEN_MASK) {
    if (!((static_cast<uint32_t>(t.arg) >> (p & 31)) & 1)) d = static_cast<P>(t.pal[p]);
  } else {
    if (p != t.arg) d = pen_mode_pixel<P>(pen_mode_table[p], d, t.pal[p], t.shadow_mask);
  }
}

template <typename P, int Mode, bool FlipX>
void draw_span(const TileSpan& span) {
  // A local copy: byte stores cannot alias it, so its fields stay in registers.
  const TileSpan t = span;
  for (int y = 0; y < t.h; ++y) {
    const uint8_t* s = t.src + static_cast<long>(y) * t.src_row_step;
    P* d = static_cast<P*>(t.dest->line[t.oy + y]) + t.ox;
    int x = 0;
    if constexpr (Mode == TRANSPARENCY_ONE_PEN && !FlipX) {
      // Groups of four transparent source pixels are skipped whole.
      const uint32_t four = 0x01010101u * static_cast<uint8_t>(t.arg);
      const bool pen_fits = t.arg >= 0 && t.arg < 256;
      for (; x < t.w && (reinterpret_cast<uintptr_t>(s + x) & 3); ++x) put<P, Mode>(d[x], s[x], t);
      if (pen_fits) {
        for (; x + 4 <= t.w; x += 4) {
          uint32_t group;
          std::memcpy(&group, s + x, 4);
          if (group == four) continue;
          put<P, Mode>(d[x], s[x], t);
          put<P, Mode>(d[x + 1], s[x + 1], t);
          put<P, Mode>(d[x + 2], s[x + 2], t);
          put<P, Mode>(d[x + 3], s[x + 3], t);
        }
      }
    }
    for (; x < t.w; ++x) put<P, Mode>(d[x], FlipX ? s[-x] : s[x], t);
  }
}

using SpanFn = void (*)(const TileSpan&);

template <typename P, int... M>
constexpr std::array<std::array<SpanFn, 2>, 6> span_row(std::integer_sequence<int, M...>) {
  return {{{draw_span<P, M, false>, draw_span<P, M, true>}...}};
}
// [depth 8/16][mode][flipx]
constexpr std::array<std::array<std::array<SpanFn, 2>, 6>, 2> span_fns = {
    span_row<uint8_t>(std::make_integer_sequence<int, 6>{}),
    span_row<uint16_t>(std::make_integer_sequence<int, 6>{})};

// The colour-table entries behind the pens `pal` (pal points into the remapped
// colour table); null when pal lies elsewhere (a driver's own table).
const uint16_t* color_entries_behind(const uint16_t* pal, uint32_t count) {
  const uint16_t* remapped = Machine->remapped_colortable;
  const uint16_t* entries = Machine->game_colortable;
  const int length = Machine->setup ? Machine->setup->color_table_size : 0;
  if (!remapped || !entries || pal < remapped || pal + count > remapped + length) return nullptr;
  return entries + (pal - remapped);
}

}  // namespace

void drawgfx(PixelBitmap* dest, const TileSet* gfx, unsigned code, unsigned color, int flipx,
             int flipy, int sx, int sy, const PixelRect* clip, int transparency,
             int transparent_color) {
  if (!gfx) {
    core_services.show_message("drawgfx() gfx == 0");
    return;
  }
  if (!gfx->colortable) {
    core_services.show_message("drawgfx() gfx->colortable == 0");
    return;
  }
  // An empty set or one without colour codes has nothing to draw.
  if (!dest || gfx->total_elements == 0 || gfx->total_colors == 0) return;
  // Codes and colours wrap; a division only when they need it.
  if (code >= gfx->total_elements) code %= gfx->total_elements;
  if (color >= gfx->total_colors) color %= gfx->total_colors;

  if (gfx->pen_usage &&
      (transparency == TRANSPARENCY_ONE_PEN || transparency == TRANSPARENCY_PEN_MASK)) {
    const uint32_t skip = transparency == TRANSPARENCY_ONE_PEN
                              ? 1u << (transparent_color & 31)
                              : static_cast<uint32_t>(transparent_color);
    const uint32_t used = gfx->pen_usage[code];
    if ((used & ~skip) == 0) return;  // wholly transparent
    if ((used & skip) == 0) transparency = TRANSPARENCY_OPAQUE;
  }

  const Placement p = orient_place(dest, Machine->orientation, sx, sy, gfx->width, gfx->height,
                                   flipx, flipy, clip, true);
  const int ox = std::max(p.sx, p.clip.min_x), ex = std::min(p.sx + gfx->width - 1, p.clip.max_x);
  const int oy = std::max(p.sy, p.clip.min_y), ey = std::min(p.sy + gfx->height - 1, p.clip.max_y);
  if (ox > ex || oy > ey) return;
  osd_flag_dirty_area(ox, oy, ex, ey);
  if (transparency < TRANSPARENCY_OPAQUE || transparency > TRANSPARENCY_MODE_TABLE) return;

  TileSpan t{};
  t.dest = dest;
  t.ox = ox;
  t.oy = oy;
  t.w = ex - ox + 1;
  t.h = ey - oy + 1;
  t.pal = gfx->colortable + static_cast<std::size_t>(color) * gfx->color_granularity;
  t.arg = transparent_color;
  const int col = p.flipx ? gfx->width - 1 - (ox - p.sx) : ox - p.sx;
  const int row = p.flipy ? gfx->height - 1 - (oy - p.sy) : oy - p.sy;
  t.src = gfx->gfxdata + static_cast<std::size_t>(code) * gfx->char_modulo +
          static_cast<long>(row) * gfx->line_modulo + col;
  t.src_row_step = p.flipy ? -gfx->line_modulo : gfx->line_modulo;
  if (transparency == TRANSPARENCY_TABLE_COLOR) {
    t.lut = color_entries_behind(t.pal, gfx->color_granularity);
    if (!t.lut) {
      // Without the driver's entries, compare the pens themselves.
      t.lut = t.pal;
      t.arg = palette_display_pen(transparent_color);
    }
  }
  if (transparency == TRANSPARENCY_MODE_TABLE) t.shadow_mask = palette_rgb15_pen(0x4210);
  span_fns[dest->depth == 16][transparency][p.flipx](t);
}

namespace {

template <typename P>
void draw_scaled(PixelBitmap* dest, const uint8_t* tile, int line_modulo, const uint16_t* pal,
                 const ScaledSpan& span, bool table, int pen) {
  int yi = span.yi;
  for (int y = span.y0; y < span.y1; ++y, yi += span.dy) {
    const uint8_t* s = tile + static_cast<long>(yi >> 16) * line_modulo;
    P* d = static_cast<P*>(dest->line[y]);
    int xi = span.xi;
    for (int x = span.x0; x < span.x1; ++x, xi += span.dx) {
      const uint8_t c = s[xi >> 16];
      if (table ? pal[c] != pen : c != pen) d[x] = static_cast<P>(pal[c]);
    }
  }
}

}  // namespace

void drawgfx_scaled(PixelBitmap* dest, const TileSet* gfx, unsigned code, unsigned color,
                    int flipx, int flipy, int sx, int sy, const PixelRect* clip,
                    int transparency, int transparent_color, int scale_x, int scale_y) {
  if (transparency != TRANSPARENCY_ONE_PEN && transparency != TRANSPARENCY_TABLE_COLOR) return;
  if (transparency == TRANSPARENCY_TABLE_COLOR) transparent_color = palette_display_pen(transparent_color);
  if (!dest || !gfx || !gfx->colortable || gfx->total_elements == 0 || gfx->total_colors == 0)
    return;
  ScaledSpan span;
  if (!scaled_span(dest, Machine->orientation, sx, sy, gfx->width, gfx->height, flipx, flipy, clip,
                   scale_x, scale_y, true, span))
    return;
  code %= gfx->total_elements;
  color %= gfx->total_colors;
  const uint16_t* pal = gfx->colortable + static_cast<std::size_t>(color) * gfx->color_granularity;
  const uint8_t* tile = gfx->gfxdata + static_cast<std::size_t>(code) * gfx->char_modulo;
  const bool table = transparency == TRANSPARENCY_TABLE_COLOR;
  if (dest->depth == 16)
    draw_scaled<uint16_t>(dest, tile, gfx->line_modulo, pal, span, table, transparent_color);
  else
    draw_scaled<uint8_t>(dest, tile, gfx->line_modulo, pal, span, table, transparent_color);
}
