// The input host of scripted runs: a set of held raw key codes, no
// joysticks, no analog controls, key waits answer at once.
#pragma once
#include <set>

#include "input/input.h"
#include "platform/input_devices.h"

class HeldKeyHost : public InputHost {
 public:
  std::set<int> held;  // raw codes
  const KeyCodeRow* key_table() override { return osd_key_code_table(); }
  int key_active(int raw_code) override { return held.count(raw_code) ? 1 : 0; }
  int await_key() override { return 0; }
  const KeyCodeRow* joy_table() override { return no_joys; }
  int joy_active(int) override { return 0; }
  void sample_joysticks() override {}
  void analog_position(int, int* x, int* y) override { *x = *y = 0; }
  void mouse_delta(int, int* dx, int* dy) override { *dx = *dy = 0; }

 private:
  static constexpr KeyCodeRow no_joys[] = {{nullptr, 0, 0}};
};
