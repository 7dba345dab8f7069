// Screen blitters: copy the displayed part of the screen bitmap into video
// memory once per shown frame. Four VGA register-mode blitters (chained or
// unchained, all or changed cells) and tables of VESA blitters by colour
// depth, horizontal and vertical multiplier, scanlines and changed cells.
#pragma once
#include <array>

using Blitter = void (*)();

inline constexpr int VESA8_SLOTS = 48;   // ((xm-1)*3 + (ym-1))*4 + scanlines*2 + changed
inline constexpr int VESA16_SLOTS = 32;  // ((xm-1)*2 + (ym-1))*4 + scanlines*2 + changed
extern const std::array<Blitter, VESA8_SLOTS> vesa8_blitters;
extern const std::array<Blitter, VESA16_SLOTS> vesa16_blitters;
int vesa8_slot(int xm, int ym, int scanlines, int changed);
int vesa16_slot(int xm, int ym, int scanlines, int changed);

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
