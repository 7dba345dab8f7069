// Host input devices on SDL2: the keyboard (raw codes in the numbering of
// keycodes.h), joysticks (axes paired into sticks, hats as sticks, buttons)
// and game controllers (left stick with the d-pad, right stick, triggers, 11
// buttons), the mouse (buttons and relative movement) and the keyboard LEDs,
// which are kept as state only. The options `joystick`, `mouse` and `hotrod`
// come from platform_options; opening clears the first two when the device
// is missing.
//
// SDL delivers input as events. An event watch sees every event as it enters
// SDL's queue, whoever drains the queue afterwards, and keeps the held state
// of every key and mouse button, so the queries below are plain lookups. The
// display's frame loop pumps SDL's events; `osd_await_key` pumps them itself.
#pragma once
#include <cstdint>

#include "input/input.h"

struct DefaultInput;

// Mouse buttons 1-3 in the joystick list, ahead of any joystick decoding.
inline constexpr int JOYCODE_MOUSE_BUTTON1 = 0x4101;
inline constexpr int JOYCODE_MOUSE_BUTTON2 = 0x4201;
inline constexpr int JOYCODE_MOUSE_BUTTON3 = 0x4301;
inline constexpr int JOY_TABLE_ROWS = 256;  // storage of the joystick list, end row included
inline constexpr int JOY_NAME_LENGTH = 20;

// The joystick code of an axis direction (dir 1 minus, 2 plus) or a button.
constexpr int joycode_axis(int joy, int stick, int axis, int dir) {
  return (joy & 7) | (stick & 31) << 3 | (axis & 63) << 8 | (dir & 3) << 14;
}
constexpr int joycode_button(int joy, int button) { return (joy & 7) | (button & 63) << 8; }

void input_open_devices();
void input_close_devices();

const KeyCodeRow* osd_key_code_table();
int osd_key_code_active(int scancode);
int osd_await_key();
const KeyCodeRow* osd_joy_code_table();
int osd_joy_code_active(int joycode);
void osd_sample_joysticks();
int osd_joy_calibration_wanted();
int osd_joy_calibration_begin();
const char* osd_joy_calibration_prompt();
int osd_joy_calibration_step();
void osd_joy_calibration_finish();
void osd_mouse_delta(int player, int* dx, int* dy);
void osd_joy_analog_position(int player, int* x, int* y);
void osd_adjust_default_keys(DefaultInput* table);
void osd_keyboard_led(int led, int on);

// The LED bits as the host keyboard would show them (0x200 num, 0x400 caps,
// 0x100 scroll) and how many times they were sent to it.
int input_led_bits();
int input_led_updates();
