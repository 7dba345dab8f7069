// Services of the user interface that the display and the lifecycle call:
// the message line, the UI area and its text. The key queries are the input
// codes' (input.h).
#pragma once

#include "input/input.h"  // key_is_down, key_wait_code, STDKEY_*

// Shows a printf-style text on the on-screen message line.
void ui_show_message(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Sets the area of the screen bitmap that the user interface may use.
void ui_orient_rect(int left, int top, int right, int bottom);
// One line of text in the UI font at x, y of the UI area.
void ui_draw_string(const char* text, int x, int y);
// Nonzero while the tile and palette viewer runs (the emulation is stopped).
int ui_gfx_viewer_is_open();
