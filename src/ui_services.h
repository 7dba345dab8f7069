// Services of the input and user-interface subsystem that the loaders call.
// Weak defaults (ui_services.cpp) stand in until that subsystem links its
// own: no key is ever down, and a key wait returns at once unless a terminal
// is attached, so a headless run never hangs.
#pragma once

// 1 while the key with this standard (0xff01-0xff66) or raw code is held.
int key_is_down(int code);
// Waits for a key and returns its code.
int key_wait_code();
// Shows a printf-style text on the on-screen message line.
void ui_show_message(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// 1 once for each press of the key or joystick code assigned to a
// user-interface input type since the last poll.
int ui_key_pressed(int input_type);
// Draws one line of text in the UI font at x, y of the screen bitmap.
void ui_draw_string(const char* text, int x, int y);
// Sets the area of the screen bitmap that the user interface may use.
void ui_orient_rect(int left, int top, int right, int bottom);

inline constexpr int STDKEY_C = 0xff03;
inline constexpr int STDKEY_LCONTROL = 0xff60;

// The key source of the ROM loader and its progress line. It starts as the
// two services above; tests and headless front ends put their own here.
struct LoaderKeys {
  int (*is_down)(int code);
  int (*wait_code)();
};
extern LoaderKeys loader_keys;
// True when left Control and C are both held (abort of a loading step).
bool loader_abort_requested();
