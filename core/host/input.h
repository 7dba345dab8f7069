// What the input codes ask of the host's input devices: the lists of keys and
// joystick controls it has, whether one is held, a key wait, mouse and analog
// movement, joystick calibration, its changes to the default key table, and
// the keyboard LEDs. The platform layer implements it.
#pragma once
#include <cstdint>

// One row of a host's list of keys or joystick controls; a null name ends it.
struct KeyCodeRow {
  const char* name;
  uint16_t code;           // the platform's raw code
  uint16_t standard_code;  // STDKEY_* / STDJOY_*
};

struct DefaultInput;

// Mouse buttons 1-3 in the joystick list, ahead of any joystick decoding.
inline constexpr int JOYCODE_MOUSE_BUTTON1 = 0x4101;
inline constexpr int JOYCODE_MOUSE_BUTTON2 = 0x4201;
inline constexpr int JOYCODE_MOUSE_BUTTON3 = 0x4301;

// The joystick code of an axis direction (dir 1 minus, 2 plus) or a button.
constexpr int joycode_axis(int joy, int stick, int axis, int dir) {
  return (joy & 7) | (stick & 31) << 3 | (axis & 63) << 8 | (dir & 3) << 14;
}
constexpr int joycode_button(int joy, int button) { return (joy & 7) | (button & 63) << 8; }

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
