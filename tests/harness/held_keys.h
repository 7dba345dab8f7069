// A scripted input host for the system tests: keys are held by standard
// code, no joysticks, no analog controls, key waits answer at once.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "input/inptport.h"
#include "input/input.h"
#include "platform/input_devices.h"

class HeldKeys final : public InputHost {
 public:
  std::set<int> held;  // raw codes
  void hold(int std_code) { held.insert(raw(std_code)); }
  // The raw code of a standard key code, or of an input type's default key.
  static int raw(int std_code) {
    for (const KeyCodeRow* r = osd_key_code_table(); r->name; r++)
      if (r->standard_code == std_code) return r->code;
    ADD_FAILURE() << "no key for " << std_code;
    return -1;
  }
  static int key_of(uint32_t input_type) { return raw(inputtype_default_key(input_type)); }
  void release_all() { held.clear(); }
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
