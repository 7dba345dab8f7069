// The display: opens and closes the PC display for the running machine,
// chooses the mode (tweaked VGA, 15.75 kHz arcade-monitor mode or VESA) and
// its geometry (offsets, pixel multipliers, the part of the emulated screen
// that fits), picks the screen blitter, maps emulated colours to pens with
// gamma and brightness, and keeps the dirty grid through which changed 16x16
// cells reach the screen. The hardware itself is the in-memory model of
// vga_model.h; the SDL window shows it.
#pragma once
#include <cstdint>

#include "core/bitmap.h"
#include "core/host/display.h"
#include "core/host/pens.h"

struct Svga15kDriver;

inline constexpr int DIRTY_ROWS = 100;
inline constexpr int DIRTY_COLUMNS = 256;

struct DisplayState {
  int gfx_width = 0, gfx_height = 0;
  int gfx_xoffset = 0, gfx_yoffset = 0;
  int gfx_display_columns = 0, gfx_display_lines = 0;
  int xmultiply = 1, ymultiply = 1;
  int skiplines = 0, skipcolumns = 0;
  int skiplines_min = 0, skiplines_max = 0, skipcolumns_min = 0, skipcolumns_max = 0;
  int use_vesa = -1;  // -1 undecided, 0 VGA registers, 1 VESA
  int unchained = 0;
  int arcade_15khz = 0;
  int auto_sized = 0;
  int is_vector = 0;
  int use_dirty = 0;
  int depth = 8;      // of the screen bitmap
  int half = 0;       // 15.75 kHz: only every other bitmap line is shown
  int clock_select = 0;  // VGA clock (bits 2-3 of the misc register)
  int interlace_wait = 0;      // wait for two retraces per shown frame
  PixelBitmap* screen = nullptr;
  void (*update_screen)() = nullptr;
  int display_open = 0;
  const Svga15kDriver* driver_15k = nullptr;
  int vesa_driver = 3;  // VesaDriver of the working mode
  int page_width = 0;   // VESA triple buffering: pixels per page
  int page_x = 0;

  // Pixel doubling tables of the 8-bit multiplying blitters.
  uint16_t double8[256] = {};
  uint32_t quad8[256] = {};

  uint8_t dirty_grid[2][DIRTY_ROWS * DIRTY_COLUMNS] = {};
  uint8_t* dirty_current = dirty_grid[0];
  uint8_t* dirty_previous = dirty_grid[1];

  uint8_t shadow[256][3] = {};
  uint8_t pen_changed[256] = {};
  int palette_changed = 0;
  float gamma = 1.0f;
  int brightness = 100;
  float dim_factor = 1.0f;
  uint16_t ui_colors[4] = {};  // the UI font's pens: background, text, text, background
};
extern DisplayState display;

// Resets the display state to its start (for a new run and for tests).
void display_reset_state();

// Leaves the mode (back to text) without freeing the screen bitmap.
void osd_release_display_mode();

// The steps of the display opening, exposed for tests.
void display_choose_mode(int depth);
int display_enter_mode(int depth);  // 0 on success
void display_compute_geometry(int xmin, int ymin, int xmax, int ymax, int depth);
// The VESA mode setting with its fallbacks; 0 on success.
int display_set_vesa_mode(int depth);
// Sees every changed area reported to osd_flag_dirty_area before the grid
// does (null: none); for tests of the drawing code.
extern void (*display_dirty_observer)(int xmin, int ymin, int xmax, int ymax);
// Marks the whole current grid changed (the next changed-cells blit copies all).
void display_mark_all_dirty();
// Exchanges the grids and clears the new current one.
void display_swap_dirty_grids();
