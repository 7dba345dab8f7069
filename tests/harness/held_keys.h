// A scripted input host for the system tests: keys are held by standard
// code, no joysticks, no analog controls, key waits answer at once.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "harness/key_host.h"
#include "input/inptport.h"

class HeldKeys final : public HeldKeyHost {
 public:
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
};
