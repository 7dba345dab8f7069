// The input host of scripted runs: a set of held raw key codes, a mouse
// that moves as the script says, no joysticks, no analog controls, key waits
// answer at once.
#pragma once
#include <set>
#include <utility>

#include "input/input.h"
#include "platform/input_devices.h"

class HeldKeyHost : public InputHost {
 public:
  std::set<int> held;  // raw codes
  int mouse_dx = 0, mouse_dy = 0;  // movement not yet taken by the machine
  const KeyCodeRow* key_table() override { return osd_key_code_table(); }
  int key_active(int raw_code) override { return held.count(raw_code) ? 1 : 0; }
  int await_key() override { return 0; }
  const KeyCodeRow* joy_table() override { return no_joys; }
  int joy_active(int) override { return 0; }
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
  static constexpr KeyCodeRow no_joys[] = {{nullptr, 0, 0}};
};
