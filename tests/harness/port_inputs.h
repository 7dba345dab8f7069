// A driver's input ports copied as the core copies them at a machine start,
// read through a scripted key host, for tests that run no machine.
#pragma once
#include <vector>

#include "harness/held_keys.h"
#include "input/inptport.h"
#include "input/input.h"

class PortInputs {
 public:
  ~PortInputs() { input_set_host(nullptr); }
  void use(const InputPort* rows) {
    int n = 0;
    while ((rows[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
    ports_.assign(rows, rows + n + 1);
    Machine->ports = ports_.data();
    input_set_host(&keys);
    inports_reset();
  }
  // One frame's port update, as the core does it.
  void frame() {
    inports_update();
    inports_vblank_done();
  }
  HeldKeys keys;

 private:
  std::vector<InputPort> ports_;
};
