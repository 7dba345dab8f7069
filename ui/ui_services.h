// Services of the input and user-interface subsystem that the loaders, the
// core and the display call.
// The key queries are the input codes' (input.h): before a window exists a
// key wait takes a terminal's Return, and with no terminal it returns at once,
// so a headless run never hangs. The message line is the user interface's
// (ui.cpp).
#pragma once

#include "input/input.h"  // key_is_down, key_wait_code, STDKEY_*

// Shows a printf-style text on the on-screen message line.
void ui_show_message(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Sets the area of the screen bitmap that the user interface may use.
void ui_orient_rect(int left, int top, int right, int bottom);
// One line of text in the UI font at x, y of the UI area.
void ui_draw_string(const char* text, int x, int y);

// The key source of the ROM loader and its progress line. It starts as the
// two services above; tests and headless front ends put their own here.
struct LoaderKeys {
  int (*is_down)(int code);
  int (*wait_code)();
};
extern LoaderKeys loader_keys;
// True when left Control and C are both held (abort of a loading step).
bool loader_abort_requested();
