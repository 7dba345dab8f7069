/*
 * Points the global machine at a private record for each test and puts the former machine and
 * options back afterwards, from file-level variables that hold the saved state of one fixture at a
 * time.
 */
#include "input/input_fixture.h"

#include "core/host/options.h"
#include "core/romload.h"
#include "input/settings.h"

namespace {
MachineInstance* saved_machine = nullptr;
MachineInstance test_machine;
RunOptions saved_run_options;
PlatformOptions saved_platform_options;
}  // namespace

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
  for (int i = 0; i < DEFAULT_INPUT_ROWS; i++) default_inputs[i] = builtin_default_inputs[i];
  for (unsigned int& c : coin_count) c = 0;
  dispensed_tickets = 0;
  run_options.record = run_options.playback = nullptr;
  inports_reset();
}

void InputFixture::TearDown() {
  // The host is a member of the fixture and dies with it, so the input code must let go of its
  // pointer here.
  input_set_host(nullptr);
  run_options = saved_run_options;
  platform_options = saved_platform_options;
  Machine = saved_machine;
}
