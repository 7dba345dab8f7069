// The input host of scripted runs: a set of held raw key codes, a mouse
// that moves and presses its buttons as the script says, no joysticks, no
// analog controls, key waits answer at once.
#pragma once
#include <set>
#include <utility>

#include "input/input.h"
#include "platform/input_devices.h"

class HeldKeyHost : public InputHost {
 public:
  std::set<int> held;  // raw codes
  int mouse_dx = 0, mouse_dy = 0;  // movement not yet taken by the machine
  int mouse_buttons = 0;           // bit 0 the first button, bit 1 the second
  const KeyCodeRow* key_table() override { return osd_key_code_table(); }
  int key_active(int raw_code) override { return held.count(raw_code) ? 1 : 0; }
  int await_key() override { return 0; }
  const KeyCodeRow* joy_table() override { return mouse_joys; }
  int joy_active(int raw_code) override {
    if (raw_code == JOYCODE_MOUSE_BUTTON1) return mouse_buttons & 1;
    if (raw_code == JOYCODE_MOUSE_BUTTON2) return mouse_buttons >> 1 & 1;
    return 0;
  }
  void sample_joysticks() override {}
  void analog_position(int, int* x, int* y) override { *x = *y = 0; }
  // The first player's mouse gives the whole movement since it was last asked.
  void mouse_delta(int player, int* dx, int* dy) override {
    *dx = *dy = 0;
    if (player != 0) return;
    std::swap(*dx, mouse_dx);
    std::swap(*dy, mouse_dy);
  }

 private:
  // The mouse's buttons are the only joystick inputs: each stands for that
  // button of joysticks 1 and 2, the standard codes through which systems
  // read a mouse's buttons.
  static constexpr KeyCodeRow mouse_joys[] = {
      {"MOUSE B1", JOYCODE_MOUSE_BUTTON1, stdjoy_button(1, 1)},
      {"MOUSE B1", JOYCODE_MOUSE_BUTTON1, stdjoy_button(2, 1)},
      {"MOUSE B2", JOYCODE_MOUSE_BUTTON2, stdjoy_button(1, 2)},
      {"MOUSE B2", JOYCODE_MOUSE_BUTTON2, stdjoy_button(2, 2)},
      {nullptr, 0, 0},
  };
};
