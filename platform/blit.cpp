#include "platform/blit.h"

#include <algorithm>
#include <cstring>

#include "core/errorlog.h"
#include "core/host/options.h"
#include "platform/display.h"
#include "platform/present.h"
#include "platform/vga_model.h"

UnchainedPages unchained_pages;
WindowFrame window_frame;

namespace {

// Calls `run(y, x, end)` for every line y < lines of each run of changed
// 16 x 16 cells, x..end (end limited to cols); a cell counts as changed when
// either dirty grid has it set.
template <typename Run>
void for_each_changed_run(int lines, int cols, Run run) {
  const uint8_t* cur = display.dirty_current;
  const uint8_t* prev = display.dirty_previous;
  for (int y = 0; y < lines; y += 16) {
    const int row = (y / 16) * DIRTY_COLUMNS;
    auto changed = [&](int x) { return cur[row + x / 16] || prev[row + x / 16]; };
    for (int x = 0; x < cols; x += 16) {
      if (!changed(x)) continue;
      int end = x + 16;
      while (end < cols && changed(end)) end += 16;
      if (end > cols) end = cols;
      for (int i = 0; i < 16 && y + i < lines; ++i) run(y + i, x, end);
      x = end;
    }
  }
}

// Calls `copy(y, x, width, source)` for every displayed line piece that must
// reach the screen: all lines (Changed = false) or the runs of changed cells.
template <bool Changed, typename Copy>
void for_each_piece(Copy copy) {
  const PixelBitmap* bm = display.screen;
  const int bytes = bm->depth == 16 ? 2 : 1;
  const int cols = display.gfx_display_columns, lines = display.gfx_display_lines;
  auto source = [&](int y, int x) {
    return static_cast<const uint8_t*>(bm->line[display.skiplines + y]) + (display.skipcolumns + x) * bytes;
  };
  if constexpr (Changed)
    for_each_changed_run(lines, cols, [&](int y, int x, int end) { copy(y, x, end - x, source(y, x)); });
  else
    for (int y = 0; y < lines; ++y) copy(y, 0, cols, source(y, 0));
}

// Writes `count` source pixels W times each.
template <typename P, int W>
void widen(P* d, const P* s, int count) {
  if constexpr (W == 1) {
    std::memcpy(d, s, count * sizeof(P));
  } else if constexpr (sizeof(P) == 1 && W == 2) {
    auto* d16 = reinterpret_cast<uint8_t*>(d);
    for (int i = 0; i < count; ++i) std::memcpy(d16 + 2 * i, &display.double8[s[i]], 2);
  } else if constexpr (sizeof(P) == 1 && W == 4) {
    for (int i = 0; i < count; ++i) std::memcpy(d + 4 * i, &display.quad8[s[i]], 4);
  } else if constexpr (sizeof(P) == 1 && W == 3) {
    for (int i = 0; i < count; ++i) std::memcpy(d + 3 * i, &display.quad8[s[i]], 3);
  } else {
    for (int i = 0; i < count; ++i)
      for (int k = 0; k < W; ++k) d[W * i + k] = s[i];
  }
}

// The VESA blitter family: each source line becomes H destination lines (only
// the first with scanlines, so the others stay black), each pixel W wide.
// The displayed columns are rounded up to a multiple of 4, so an enlarged
// line can reach past the screen's line (266 columns three times wide in 800
// pixels come to 804): what does not fit is cut, the last pixel to its part.
template <typename P, int W, int H, bool Scanlines, bool Changed>
void blit_vesa_model() {
  VesaScreen& screen = display_hardware().vesa;
  const int page_x = Changed ? 0 : display.page_x;
  const int line_pixels = screen.pitch / static_cast<int>(sizeof(P));
  for_each_piece<Changed>([&](int y, int x, int width, const uint8_t* src) {
    const int x0 = display.gfx_xoffset + page_x + x * W;
    const int room = line_pixels - x0;
    if (room <= 0) return;
    const P* s = reinterpret_cast<const P*>(src);
    P* first = reinterpret_cast<P*>(screen.line(display.gfx_yoffset + y * H)) + x0;
    const int whole = std::min(width, room / W);
    widen<P, W>(first, s, whole);
    if (whole < width) std::fill_n(first + W * whole, room - W * whole, s[whole]);
    if constexpr (!Scanlines)
      for (int k = 1; k < H; ++k)
        std::memcpy(reinterpret_cast<P*>(screen.line(display.gfx_yoffset + y * H + k)) + x0, first,
                    static_cast<size_t>(std::min(width * W, room)) * sizeof(P));
  });
}

// Writes `count` source pixels W times each as colours into a window line
// with `room` pixels left; a pixel at the right edge is cut to what fits.
template <int W, typename P, typename Colour>
void widen_into_window(uint32_t* d, const P* s, int count, int room, Colour colour) {
  const int whole = std::min(count, room / W);
  for (int i = 0; i < whole; ++i) {
    const uint32_t c = colour(s[i]);
    for (int k = 0; k < W; ++k) d[W * i + k] = c;
  }
  if (whole < count) std::fill_n(d + W * whole, room - W * whole, colour(s[whole]));
}

// The same family writing the window: its texture shows the page being drawn,
// so the triple-buffering page offset does not apply; the palette changing
// redraws every cell, as the DAC recolours the whole screen.
template <typename P, int W, int H, bool Scanlines, bool Changed, typename Colour>
void blit_vesa_window(Colour colour) {
  const WindowFrame& f = window_frame;
  auto copy = [&](int y, int x, int width, const uint8_t* src) {
    const int x0 = display.gfx_xoffset + x * W, y0 = display.gfx_yoffset + y * H;
    const int room = f.width - x0;
    if (room <= 0 || y0 >= f.height) return;
    uint32_t* first = f.pixels + static_cast<size_t>(y0) * f.pitch + x0;
    widen_into_window<W>(first, reinterpret_cast<const P*>(src), width, room, colour);
    if constexpr (!Scanlines)
      for (int k = 1; k < H && y0 + k < f.height; ++k)
        std::memcpy(first + static_cast<size_t>(k) * f.pitch, first,
                    static_cast<size_t>(std::min(width * W, room)) * sizeof(uint32_t));
  };
  if (Changed && !f.redraw_all)
    for_each_piece<true>(copy);
  else
    for_each_piece<false>(copy);
}

template <typename P, int W, int H, bool Scanlines, bool Changed>
void blit_vesa() {
  if (!window_frame.pixels)
    blit_vesa_model<P, W, H, Scanlines, Changed>();
  else if constexpr (sizeof(P) == 1)
    blit_vesa_window<P, W, H, Scanlines, Changed>([](uint8_t pen) { return window_frame.colour[pen]; });
  else if (window_frame.rgb_depth == 15)
    blit_vesa_window<P, W, H, Scanlines, Changed>([](uint16_t p) { return 0xff000000u | rgb16_to_rgb<15>(p); });
  else
    blit_vesa_window<P, W, H, Scanlines, Changed>([](uint16_t p) { return 0xff000000u | rgb16_to_rgb<16>(p); });
  ++present.frame_copies;
  if (!Changed && platform_options.triplebuffer) {
    // Show the page just drawn (VESA 4F07h) and draw the next frame beside it.
    display_hardware().set_display_start(display.page_x);
    display.page_x = (display.page_x + display.page_width) % (3 * display.page_width);
  }
}

template <typename P, int W, int H, bool Scanlines>
constexpr Blitter pair[2] = {blit_vesa<P, W, H, Scanlines, false>, blit_vesa<P, W, H, Scanlines, true>};

// Four slots of one multiplier pair: plain all, plain changed, scanline all,
// scanline changed.
struct Quad {
  Blitter b[4];
};
template <typename P, int W, int H, int Form>  // Form 0 missing, 1 plain only, 2 plain and scanline
constexpr Quad quad() {
  if constexpr (Form == 0)
    return {{blitscreen_missing, blitscreen_missing, blitscreen_missing, blitscreen_missing}};
  else if constexpr (Form == 1)
    return {{pair<P, W, H, false>[0], pair<P, W, H, false>[1], pair<P, W, H, false>[0], pair<P, W, H, false>[1]}};
  else
    return {{pair<P, W, H, false>[0], pair<P, W, H, false>[1], pair<P, W, H, true>[0], pair<P, W, H, true>[1]}};
}
// W3H1 has no scanline form: those two slots stay missing.
template <typename P>
constexpr Quad w3h1() {
  return {{pair<P, 3, 1, false>[0], pair<P, 3, 1, false>[1], blitscreen_missing, blitscreen_missing}};
}

template <int N>
constexpr std::array<Blitter, N * 4> flatten(const Quad (&q)[N]) {
  std::array<Blitter, N * 4> out{};
  for (int i = 0; i < N; ++i)
    for (int k = 0; k < 4; ++k) out[i * 4 + k] = q[i].b[k];
  return out;
}

constexpr Quad vesa8_quads[12] = {
    quad<uint8_t, 1, 1, 1>(), quad<uint8_t, 1, 2, 2>(), quad<uint8_t, 1, 3, 0>(),  // W1
    quad<uint8_t, 2, 1, 1>(), quad<uint8_t, 2, 2, 2>(), quad<uint8_t, 2, 3, 2>(),  // W2
    w3h1<uint8_t>(),          quad<uint8_t, 3, 2, 2>(), quad<uint8_t, 3, 3, 2>(),  // W3
    quad<uint8_t, 4, 1, 0>(), quad<uint8_t, 4, 2, 2>(), quad<uint8_t, 4, 3, 2>(),  // W4
};
constexpr Quad vesa16_quads[8] = {
    quad<uint16_t, 1, 1, 1>(), quad<uint16_t, 1, 2, 2>(),  // W1
    quad<uint16_t, 2, 1, 1>(), quad<uint16_t, 2, 2, 2>(),  // W2
    w3h1<uint16_t>(),          quad<uint16_t, 3, 2, 2>(),  // W3
    quad<uint16_t, 4, 1, 0>(), quad<uint16_t, 4, 2, 2>(),  // W4
};

// --- VGA register modes ---

VgaModel& vga() { return display_hardware().vga; }

template <bool Changed>
void blit_chained() {
  for_each_piece<Changed>([](int y, int x, int width, const uint8_t* src) {
    const uint32_t dst = display.gfx_width * (display.gfx_yoffset + y) + display.gfx_xoffset + x;
    vga().write_chained(dst, src, width);
  });
  ++present.frame_copies;
}

// Unchained: plane p holds pixels p, p+4, p+8, ... of each line.
struct UnchainedGeometry {
  int lines;       // plane lines to draw
  int line_bytes;  // plane bytes per display line
  int step;        // source lines per plane line (2 with `half`)
  uint32_t base;   // offset of the picture within a page
};

UnchainedGeometry unchained_setup() {
  if (unchained_pages.page < 0) unchained_pages.page = 1;
  return {display.gfx_display_lines >> display.half, display.gfx_width / 4, 1 << display.half,
          static_cast<uint32_t>(display.gfx_xoffset / 4 + (display.gfx_yoffset >> display.half) * display.gfx_width / 4)};
}

void select_plane(int p) {
  vga().out(VGA_SEQ, 0x02);
  vga().out(VGA_SEQ + 1, static_cast<uint8_t>(1 << p));
}

// Plane bytes of `quads` 4-pixel groups starting at source column x of line y.
void unchained_line(uint32_t dst, int p, const uint8_t* src, int quads) {
  VgaModel& v = vga();
  for (int q = 0; q < quads; ++q) v.write_planar(dst + q, src[4 * q + p]);
}

void flip() {
  const uint32_t offset = unchained_pages.page * unchained_pages.page_size;
  unchained_pages.page = (unchained_pages.page + 1) % unchained_pages.page_count;
  // The new start address takes effect at the next retrace; set it while the
  // display is blanked so that the two bytes never mix.
  while (!(vga().in(VGA_STATUS) & 1)) {
  }
  vga().out(VGA_CRTC, 0x0c);
  vga().out(VGA_CRTC + 1, static_cast<uint8_t>(offset >> 8));
  vga().out(VGA_CRTC, 0x0d);
  vga().out(VGA_CRTC + 1, static_cast<uint8_t>(offset));
}

// Draws the changed runs into one page.
void unchained_runs_into(int page, const UnchainedGeometry& g) {
  const PixelBitmap* bm = display.screen;
  const uint32_t page_base = page * unchained_pages.page_size + g.base;
  for (int p = 0; p < 4; ++p) {
    select_plane(p);
    for_each_changed_run(g.lines, display.gfx_display_columns, [&](int y, int x, int end) {
      const auto* src = static_cast<const uint8_t*>(bm->line[display.skiplines + y * g.step]) + display.skipcolumns + x;
      unchained_line(page_base + y * g.line_bytes + x / 4, p, src, (end - x) / 4);
    });
  }
}

}  // namespace

const std::array<Blitter, VESA8_SLOTS> vesa8_blitters = flatten(vesa8_quads);
const std::array<Blitter, VESA16_SLOTS> vesa16_blitters = flatten(vesa16_quads);

int vesa8_slot(int xm, int ym, int scanlines, int changed) { return ((xm - 1) * 3 + (ym - 1)) * 4 + scanlines * 2 + changed; }
int vesa16_slot(int xm, int ym, int scanlines, int changed) { return ((xm - 1) * 2 + (ym - 1)) * 4 + scanlines * 2 + changed; }

void blitscreen_missing() {
  logerror("msdos/video: undefined update_screen() function for %d x %d!\n", display.xmultiply, display.ymultiply);
}

void blitscreen_dirty0_vga() { blit_chained<false>(); }
void blitscreen_dirty1_vga() { blit_chained<true>(); }

void blitscreen_dirty0_unchained_vga() {
  const UnchainedGeometry g = unchained_setup();
  const PixelBitmap* bm = display.screen;
  const int quads = display.gfx_display_columns / 4;
  const uint32_t dst = unchained_pages.page * unchained_pages.page_size + g.base;
  for (int p = 0; p < 4; ++p) {
    select_plane(p);
    for (int y = 0; y < g.lines; ++y) {
      const auto* src = static_cast<const uint8_t*>(bm->line[display.skiplines + y * g.step]) + display.skipcolumns;
      unchained_line(dst + y * g.line_bytes, p, src, quads);
    }
  }
  ++present.frame_copies;
  flip();
}

void blitscreen_dirty1_unchained_vga() {
  const UnchainedGeometry g = unchained_setup();
  const int drawn = unchained_pages.page;
  unchained_runs_into(drawn, g);
  if (unchained_pages.page_count == 3) unchained_runs_into((drawn + 1) % 3, g);
  flip();
  // The page shown until now gets the changes too, so every page is current.
  unchained_runs_into((drawn + unchained_pages.page_count - 1) % unchained_pages.page_count, g);
  ++present.frame_copies;
}

void display_select_blitter() {
  unchained_pages.page = -1;
  const bool triple = platform_options.triplebuffer;
  unchained_pages.page_count = triple ? 3 : 2;
  unchained_pages.page_size = triple ? display.gfx_width * display.gfx_height / 4 : 32768;
  const int changed = display.use_dirty ? 1 : 0;
  if (display.use_vesa == 0) {
    static const char* const names[2][2] = {{"blitscreen_dirty0_vga\n", "blitscreen_dirty0_unchained_vga\n"},
                                            {"blitscreen_dirty1_vga\n", "blitscreen_dirty1_unchained_vga\n"}};
    static const Blitter blitters[2][2] = {{blitscreen_dirty0_vga, blitscreen_dirty0_unchained_vga},
                                           {blitscreen_dirty1_vga, blitscreen_dirty1_unchained_vga}};
    logerror("%s", names[changed][display.unchained ? 1 : 0]);
    display.update_screen = blitters[changed][display.unchained ? 1 : 0];
    return;
  }
  const bool deep = display.depth == 16;
  const int sl = platform_options.scanlines ? 1 : 0;
  auto lookup = [&](int xm, int ym) {
    return deep ? vesa16_blitters[vesa16_slot(xm, ym, sl, changed)] : vesa8_blitters[vesa8_slot(xm, ym, sl, changed)];
  };
  Blitter b = lookup(display.xmultiply, display.ymultiply);
  if (b == blitscreen_missing) {
    // No blitter for this pair: take the largest smaller pair that has one,
    // and centre the smaller picture again.
    int best_x = 1, best_y = 1;
    for (int xm = 1; xm <= display.xmultiply; ++xm)
      for (int ym = 1; ym <= display.ymultiply; ++ym)
        if (lookup(xm, ym) != blitscreen_missing && xm * ym >= best_x * best_y) best_x = xm, best_y = ym;
    logerror("no blitter for %d x %d, using %d x %d\n", display.xmultiply, display.ymultiply, best_x, best_y);
    display.gfx_xoffset += ((display.xmultiply - best_x) * display.gfx_display_columns / 2) & ~7;
    display.gfx_yoffset += (display.ymultiply - best_y) * display.gfx_display_lines / 2;
    display.xmultiply = best_x;
    display.ymultiply = best_y;
    b = lookup(best_x, best_y);
  }
  display.update_screen = b;
}
