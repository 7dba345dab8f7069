// The input tests' fixture: a scripted host (scripted_host.h) and, for each
// test, a fresh machine record whose ports are a copy of the test's table.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/host/options.h"
#include "input/scripted_host.h"

class InputFixture : public ::testing::Test {
 protected:
  ScriptedHost host;
  MachineSetup setup;
  SystemDriver driver;
  std::vector<InputPort> ports;

  void SetUp() override;
  void TearDown() override;
  // Makes `rows` (ended by IPT_ROWS_END) the driver's table and the machine's ports.
  void use_ports(const InputPort* rows) { use_port_rows(ports, driver, rows); }
  // One emulated frame: the start and the end of the vertical blank.
  void frame() {
    inports_update();
    inports_vblank_done();
  }
  void hold(int raw) { host.keys.insert(raw); }
  void release(int raw) { host.keys.erase(raw); }
};
