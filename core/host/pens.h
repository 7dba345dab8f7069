// The display's pen operations that the video core calls: mapping emulated
// colours to display pens (with the display's gamma and brightness), changing
// one pen of an 8-bit display, reading a pen's colour back, and marking the
// changed areas of the screen for the dirty-cell blitters.
#pragma once
#include <cstdint>

// Fills pens[i] with the display pen of each of `count` colours, rgb holding
// count byte triples. count 32768 (16-bit display): index (r5 << 10 | g5 << 5 | b5).
// count <= 254: colour i gets pen 255 - i. count >= 255: colour i gets pen i
// (the darkest colour swapped onto pen 0).
void osd_assign_pens(int count, const uint8_t* rgb, uint16_t* pens);
// 8-bit displays: loads one pen with a new colour (components 0-255).
void osd_modify_pen(int pen, int red, int green, int blue);
// The colour a pen shows, components 0-255.
void osd_read_pen_rgb(int pen, uint8_t* red, uint8_t* green, uint8_t* blue);
// Marks an inclusive rectangle of the screen bitmap as changed.
void osd_flag_dirty_area(int xmin, int ymin, int xmax, int ymax);

// The current dirty grid: DIRTY_GRID_ROWS rows of DIRTY_GRID_COLUMNS cells, one
// byte per 16x16-pixel cell of the screen bitmap (index (y / 16) * 256 + x / 16);
// the vector display sets its cells directly. Null while there is none.
inline constexpr int DIRTY_GRID_ROWS = 100;
inline constexpr int DIRTY_GRID_COLUMNS = 256;
uint8_t* osd_dirty_grid();
