// Input codes: every question "is this host key or joystick input down?" goes
// through here. A code is either a standard code (STDKEY_*, STDJOY_*: the same
// for every host) or the platform's raw code; both select a row of the
// platform's key or joystick list, and the platform is asked with the row's
// raw code. Each row has a seen-down flag so that a press is reported once,
// and the user interface gets auto-repeat scaled to real time.
#pragma once
#include <cstdint>

#include "core/host/input.h"  // KeyCodeRow: a row of the platform's key or joystick list

// Standard key codes, in the order of the platform key list.
enum StdKey : uint16_t {
  STDKEY_A = 0xff01, STDKEY_B, STDKEY_C, STDKEY_D, STDKEY_E, STDKEY_F, STDKEY_G, STDKEY_H,
  STDKEY_I, STDKEY_J, STDKEY_K, STDKEY_L, STDKEY_M, STDKEY_N, STDKEY_O, STDKEY_P, STDKEY_Q,
  STDKEY_R, STDKEY_S, STDKEY_T, STDKEY_U, STDKEY_V, STDKEY_W, STDKEY_X, STDKEY_Y, STDKEY_Z,
  STDKEY_0, STDKEY_1, STDKEY_2, STDKEY_3, STDKEY_4, STDKEY_5, STDKEY_6, STDKEY_7, STDKEY_8,
  STDKEY_9,
  STDKEY_0_PAD, STDKEY_1_PAD, STDKEY_2_PAD, STDKEY_3_PAD, STDKEY_4_PAD, STDKEY_5_PAD,
  STDKEY_6_PAD, STDKEY_7_PAD, STDKEY_8_PAD, STDKEY_9_PAD,
  STDKEY_F1, STDKEY_F2, STDKEY_F3, STDKEY_F4, STDKEY_F5, STDKEY_F6, STDKEY_F7, STDKEY_F8,
  STDKEY_F9, STDKEY_F10, STDKEY_F11, STDKEY_F12,
  STDKEY_ESC, STDKEY_TILDE, STDKEY_MINUS, STDKEY_EQUALS, STDKEY_BACKSPACE, STDKEY_TAB,
  STDKEY_OPENBRACE, STDKEY_CLOSEBRACE, STDKEY_ENTER, STDKEY_COLON, STDKEY_QUOTE,
  STDKEY_BACKSLASH, STDKEY_BACKSLASH2, STDKEY_COMMA, STDKEY_STOP, STDKEY_SLASH, STDKEY_SPACE,
  STDKEY_INSERT, STDKEY_DEL, STDKEY_HOME, STDKEY_END, STDKEY_PGUP, STDKEY_PGDN, STDKEY_LEFT,
  STDKEY_RIGHT, STDKEY_UP, STDKEY_DOWN, STDKEY_SLASH_PAD, STDKEY_ASTERISK, STDKEY_MINUS_PAD,
  STDKEY_PLUS_PAD, STDKEY_DEL_PAD, STDKEY_ENTER_PAD, STDKEY_PRTSCR, STDKEY_PAUSE,
  STDKEY_LSHIFT, STDKEY_RSHIFT, STDKEY_LCONTROL, STDKEY_RCONTROL, STDKEY_ALT, STDKEY_ALTGR,
  STDKEY_SCRLOCK, STDKEY_NUMLOCK, STDKEY_CAPSLOCK,
  STDKEY_OTHER,  // a key without a standard code
  STDKEY_NONE,   // no key
};
static_assert(STDKEY_ALTGR == 0xff63 && STDKEY_CAPSLOCK == 0xff66 && STDKEY_NONE == 0xff68);

// Standard joystick codes: joystick n (1-4) has STDJOY_BASE + 10 (n - 1) + k,
// k = 0 left, 1 right, 2 up, 3 down, 4-9 buttons 1-6.
inline constexpr uint16_t STDJOY_BASE = 0xff01;
inline constexpr uint16_t STDJOY_OTHER = 0xff29;
inline constexpr uint16_t STDJOY_NONE = 0xff2a;
constexpr uint16_t stdjoy_left(int n) { return uint16_t(STDJOY_BASE + 10 * (n - 1)); }
constexpr uint16_t stdjoy_right(int n) { return uint16_t(stdjoy_left(n) + 1); }
constexpr uint16_t stdjoy_up(int n) { return uint16_t(stdjoy_left(n) + 2); }
constexpr uint16_t stdjoy_down(int n) { return uint16_t(stdjoy_left(n) + 3); }
constexpr uint16_t stdjoy_button(int n, int k) { return uint16_t(stdjoy_left(n) + 3 + k); }

// Where the input codes get the host's state: the platform's devices by
// default; tests install a scripted host.
class InputHost {
 public:
  virtual ~InputHost() = default;
  virtual const KeyCodeRow* key_table() = 0;
  virtual int key_active(int raw_code) = 0;
  virtual int await_key() = 0;  // empties the key buffer, waits, gives the raw code
  virtual const KeyCodeRow* joy_table() = 0;
  virtual int joy_active(int raw_code) = 0;
  virtual void sample_joysticks() = 0;
  virtual void analog_position(int player, int* x, int* y) = 0;
  virtual void mouse_delta(int player, int* dx, int* dy) = 0;
};
// Installs a host (null: the platform's devices) and clears every seen flag.
void input_set_host(InputHost* host);
InputHost& input_host();
// Clears the seen-down flags and the repeat state (a new machine).
void input_codes_reset();

int key_is_down(int code);
int key_pressed_once(int code);
int key_pressed_repeat(int code, int speed);
int key_poll_new();
int key_wait_code();
const char* key_code_name(int code);

int joy_is_down(int code);
int joy_pressed_once(int code);
int joy_pressed_repeat(int code, int speed);
int joy_poll_new();
const char* joy_code_name(int code);

// The user interface's keys: the default key and joystick of an input type.
int ui_key_pressed(int input_type);
int ui_key_pressed_repeat(int input_type, int speed);
