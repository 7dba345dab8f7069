// A scripted input host shared by the input and user-interface tests: keys
// and joystick inputs are held by raw code, analog sticks and mouse movement
// are set per player, and key waits take their answers from a queue.
#pragma once
#include <deque>
#include <set>
#include <vector>

#include "core/driver.h"
#include "input/inptport.h"
#include "input/input.h"
#include "platform/input_devices.h"
#include "platform/keycodes.h"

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
  // The mouse's first button and joystick 1's stick and two buttons.
  const KeyCodeRow* joy_table() override {
    static const KeyCodeRow rows[] = {
        {"MOUSE B1", JOYCODE_MOUSE_BUTTON1, STDJOY_OTHER},
        {"J1 Stick 1 X -", uint16_t(joycode_axis(1, 1, 1, 1)), stdjoy_left(1)},
        {"J1 Stick 1 X +", uint16_t(joycode_axis(1, 1, 1, 2)), stdjoy_right(1)},
        {"J1 Stick 1 Y -", uint16_t(joycode_axis(1, 1, 2, 1)), stdjoy_up(1)},
        {"J1 Stick 1 Y +", uint16_t(joycode_axis(1, 1, 2, 2)), stdjoy_down(1)},
        {"J1 B1", uint16_t(joycode_button(1, 1)), stdjoy_button(1, 1)},
        {"J1 B2", uint16_t(joycode_button(1, 2)), stdjoy_button(1, 2)},
        {nullptr, 0, 0},
    };
    return rows;
  }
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

// Makes `rows` (ended by IPT_ROWS_END) the driver's table and, through a copy
// in `ports`, the running machine's ports.
inline void use_port_rows(std::vector<InputPort>& ports, SystemDriver& driver, const InputPort* rows) {
  int n = 0;
  while ((rows[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
  ports.assign(rows, rows + n + 1);
  driver.port_rows = rows;
  Machine->ports = ports.data();
}
