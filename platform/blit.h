// Screen blitters: copy the displayed part of the screen bitmap into video
// memory once per shown frame. Four VGA register-mode blitters (chained or
// unchained, all or changed cells) and tables of VESA blitters by colour
// depth, horizontal and vertical multiplier, scanlines and changed cells.
#pragma once
#include <array>
#include <cstdint>

using Blitter = void (*)();

inline constexpr int VESA8_SLOTS = 48;   // ((xm-1)*3 + (ym-1))*4 + scanlines*2 + changed
inline constexpr int VESA16_SLOTS = 32;  // ((xm-1)*2 + (ym-1))*4 + scanlines*2 + changed
extern const std::array<Blitter, VESA8_SLOTS> vesa8_blitters;
extern const std::array<Blitter, VESA16_SLOTS> vesa16_blitters;
int vesa8_slot(int xm, int ym, int scanlines, int changed);
int vesa16_slot(int xm, int ym, int scanlines, int changed);

// The window's own pixels as the VESA blitters' destination. While a window
// shows a VESA mode, the blitters write the frame straight into the window's
// texture (locked for the blit), turning every pen into its colour as they
// enlarge it: the frame reaches the window in one copy, and the model's VESA
// frame buffer is left alone. With no window (headless runs, the blitter
// tests) and in the VGA register modes, whose planes and page flips the window
// reads back, the blitters write the display model.
struct WindowFrame {
  uint32_t* pixels = nullptr;  // ARGB8888, line after line; null: write the model
  int pitch = 0;               // pixels from one line to the next
  int width = 0, height = 0;   // the mode's visible size; nothing lands outside it
  uint32_t colour[256] = {};   // 8-bit pens through the DAC
  int rgb_depth = 16;          // 15 or 16: the layout of 16-bit pixels
  bool redraw_all = false;     // the colours changed: changed-cells forms draw every cell
};
extern WindowFrame window_frame;

void blitscreen_missing();
void blitscreen_dirty0_vga();
void blitscreen_dirty1_vga();
void blitscreen_dirty0_unchained_vga();
void blitscreen_dirty1_unchained_vga();

// Unchained page state.
struct UnchainedPages {
  int page = -1;  // -1: not set up
  int page_size = 32768;
  int page_count = 2;
};
extern UnchainedPages unchained_pages;

// Chooses `update_screen` for the mode and geometry (a multiplier pair
// without a blitter steps down to the nearest pair that has one).
void display_select_blitter();
