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
//
// Joysticks come from a joystick driver: SDL's, or one a test installs. A
// plain joystick with axes needs calibration (JOYFLAG_CALIBRATE) until its
// centre and range are measured through the setup menu or read back from
// the [joystick] section of orvo.cfg; a game controller needs none.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/host/input.h"
#include "input/input.h"

inline constexpr int JOY_TABLE_ROWS = 256;  // storage of the joystick list, end row included
inline constexpr int JOY_NAME_LENGTH = 20;

inline constexpr int JOYFLAG_CALIBRATE = 0x10;  // the joystick waits for calibration

// Hat positions as bits.
inline constexpr int JOY_HAT_UP = 1, JOY_HAT_RIGHT = 2, JOY_HAT_DOWN = 4, JOY_HAT_LEFT = 8;
// A game controller numbers its axes and buttons in SDL's controller layout.
enum PadAxis { PAD_LEFT_X, PAD_LEFT_Y, PAD_RIGHT_X, PAD_RIGHT_Y, PAD_TRIGGER_LEFT, PAD_TRIGGER_RIGHT, PAD_AXES };
inline constexpr int PAD_BUTTONS = 11;  // A .. RB; the d-pad follows as 11-14
enum PadDpad { PAD_DPAD_UP = 11, PAD_DPAD_DOWN, PAD_DPAD_LEFT, PAD_DPAD_RIGHT };

// One joystick as a driver offers it. Axis positions are -32768..32767.
class JoystickDevice {
 public:
  virtual ~JoystickDevice() = default;
  virtual std::string name() const = 0;
  virtual std::string id() const = 0;  // the same device has the same id at the next start
  virtual bool controller() const = 0;
  virtual int axes() const = 0;
  virtual int hats() const = 0;
  virtual int buttons() const = 0;
  virtual int axis(int i) const = 0;
  virtual int hat(int i) const = 0;  // JOY_HAT_* bits
  virtual bool button(int i) const = 0;
};

class JoystickDriver {
 public:
  virtual ~JoystickDriver() = default;
  virtual const char* name() const = 0;
  virtual const char* description() const = 0;
  // Opens every device; an empty list is a failed installation.
  virtual std::vector<std::unique_ptr<JoystickDevice>> install() = 0;
  virtual void remove() {}  // after its devices are gone
  virtual void poll() {}
};

// The driver joysticks are opened through at the next installation: SDL's,
// or `driver` (null: SDL's again).
void input_use_joystick_driver(JoystickDriver* driver);
JoystickDriver& sdl_joystick_driver();

void input_open_devices();
void input_close_devices();
// The input update has taken the keys: presses seen since the previous one
// (held or not) are forgotten, keys still down stay held. The display calls it
// as it pumps the next frame's events.
void input_keys_next_update();


// The LED bits as the host keyboard would show them (0x200 num, 0x400 caps,
// 0x100 scroll) and how many times they were sent to it.
int input_led_bits();
int input_led_updates();
