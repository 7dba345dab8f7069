// A scripted host for the input tests: keys and joystick inputs are held by
// raw code, analog sticks and mouse movement are set per player, and key
// waits take their answers from a queue. The fixture gives each test a fresh
// machine record whose ports are a copy of the test's table.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

#include "platform/input_devices.h"
#include "platform/keycodes.h"
#include "platform/options.h"
#include "src/driver.h"
#include "src/inptport.h"
#include "src/input.h"

class ScriptedHost final : public InputHost {
 public:
  std::set<int> keys, joys;
  int stick_x[4] = {}, stick_y[4] = {};
  int mouse_x[4] = {}, mouse_y[4] = {};
  std::deque<int> awaited;  // raw codes osd_await_key would give; empty: no keyboard
  int samples = 0;

  const KeyCodeRow* key_table() override { return osd_key_code_table(); }
  int key_active(int raw) override { return keys.count(raw) ? 1 : 0; }
  int await_key() override {
    if (awaited.empty()) return 0;
    int k = awaited.front();
    awaited.pop_front();
    return k;
  }
  const KeyCodeRow* joy_table() override;
  int joy_active(int raw) override { return joys.count(raw) ? 1 : 0; }
  void sample_joysticks() override { samples++; }
  void analog_position(int player, int* x, int* y) override {
    *x = stick_x[player];
    *y = stick_y[player];
  }
  void mouse_delta(int player, int* dx, int* dy) override {
    *dx = mouse_x[player];
    *dy = mouse_y[player];
  }
};

class InputFixture : public ::testing::Test {
 protected:
  ScriptedHost host;
  MachineSetup setup;
  SystemDriver driver;
  std::vector<InputPort> ports;

  void SetUp() override;
  void TearDown() override;
  // Makes `rows` (ended by IPT_ROWS_END) the driver's table and the machine's ports.
  void use_ports(const InputPort* rows);
  // One emulated frame: the start and the end of the vertical blank.
  void frame() {
    inports_update();
    inports_vblank_done();
  }
  void hold(int raw) { host.keys.insert(raw); }
  void release(int raw) { host.keys.erase(raw); }
};
