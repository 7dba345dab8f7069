/*
 * Gives each input test its own machine record and puts the global state back afterwards. SetUp
 * saves the Machine pointer and both option sets, points Machine at a blank record tied to the
 * fixture's setup and driver, and installs the scripted host. Tests then call use_ports, which
 * needs that record in place, and TearDown restores what was saved.
 */
#include "input_fixture.h"

#include "platform/options.h"
#include "src/romload.h"
#include "src/settings.h"

namespace {
const KeyCodeRow scripted_joys[] = {
    {"MOUSE B1", JOYCODE_MOUSE_BUTTON1, STDJOY_OTHER},
    {"J1 Stick 1 X -", uint16_t(joycode_axis(1, 1, 1, 1)), stdjoy_left(1)},
    {"J1 Stick 1 X +", uint16_t(joycode_axis(1, 1, 1, 2)), stdjoy_right(1)},
    {"J1 Stick 1 Y -", uint16_t(joycode_axis(1, 1, 2, 1)), stdjoy_up(1)},
    {"J1 Stick 1 Y +", uint16_t(joycode_axis(1, 1, 2, 2)), stdjoy_down(1)},
    {"J1 B1", uint16_t(joycode_button(1, 1)), stdjoy_button(1, 1)},
    {"J1 B2", uint16_t(joycode_button(1, 2)), stdjoy_button(1, 2)},
    {nullptr, 0, 0},
};
// One slot for each saved global, so a second SetUp before TearDown would overwrite the values to
// restore.
MachineInstance* saved_machine = nullptr;
MachineInstance test_machine;
RunOptions saved_run_options;
PlatformOptions saved_platform_options;
}  // namespace

const KeyCodeRow* ScriptedHost::joy_table() { return scripted_joys; }

void InputFixture::SetUp() {
  saved_machine = Machine;
  test_machine = MachineInstance{};
  Machine = &test_machine;
  setup.frame_rate = 60;
  setup.vblank_duration = 2500;
  driver.name = "inputtest";
  driver.setup = &setup;
  Machine->setup = &setup;
  Machine->game = &driver;
  saved_run_options = run_options;
  saved_platform_options = platform_options;
  run_options.cheat = 0;
  platform_options.hotrod = 0;
  input_set_host(&host);
  // These globals are reset at the start, so changes left by an earlier test do not carry over.
  for (int i = 0; i < DEFAULT_INPUT_ROWS; i++) default_inputs[i] = builtin_default_inputs[i];
  for (unsigned int& c : coin_count) c = 0;
  dispensed_tickets = 0;
  run_options.record = run_options.playback = nullptr;
  inports_reset();
}

void InputFixture::TearDown() {
  input_set_host(nullptr);
  run_options = saved_run_options;
  platform_options = saved_platform_options;
  Machine = saved_machine;
}

void InputFixture::use_ports(const InputPort* rows) {
  int n = 0;
  while ((rows[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
  // The end row is copied too: three ports and their end row make four. The machine gets this
  // copy, so writes through Machine->ports leave the test's table as it was.
  ports.assign(rows, rows + n + 1);
  driver.port_rows = rows;
  Machine->ports = ports.data();
}
