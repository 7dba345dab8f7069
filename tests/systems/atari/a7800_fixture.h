// A bare Atari 7800 for the driver's and MARIA's unit tests: the machine
// record with a cleared 64 KB region 0 (and a guard byte after it), the
// driver's tables, the ROM path in a temporary directory, the input ports
// copied as the core does with keys from a script, and the error log
// captured. No CPU runs; the memory map is built where a test asks for it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/memory.h"
#include "harness/held_keys.h"
#include "input/inptport.h"
#include "log_capture.h"
#include "platform/input_devices.h"
#include "systems/atari/a7800.h"
#include "systems/atari/a7800_video.h"
#include "temp_dir.h"

class A7800Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Machine;
    machine_ = MachineInstance{};
    Machine = &machine_;
    Machine->game = &driver_a7800;
    Machine->setup = driver_a7800.setup;
    region_.assign(0x10000 + 1, 0);
    region_[0x10000] = 0xee;  // a guard byte past the region shows an overrun
    Machine->region_base[0] = region_.data();
    Machine->region_size[0] = 0x10000;
    saved_options_ = run_options;
    fileio_reset();
    decompose_rom_sample_path(dir_.path().c_str(), "");
    a7800_state = A7800State{};
  }
  void TearDown() override {
    a7800_vh_stop();
    input_set_host(nullptr);
    mem_release();
    fileio_reset();
    run_options = saved_options_;
    Machine = saved_;
  }
  uint8_t* rom() { return region_.data(); }
  // Ports copied as the core does, inputs from `keys_`.
  void use_inputs() {
    int n = 0;
    while ((a7800_input_ports[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
    ports_.assign(a7800_input_ports, a7800_input_ports + n + 1);
    Machine->ports = ports_.data();
    input_set_host(&keys_);
    inports_reset();
  }
  void input_frame() {
    inports_update();
    inports_vblank_done();
  }

  TempDir dir_;
  HeldKeys keys_;
  MachineInstance machine_{};
  MachineInstance* saved_ = nullptr;
  RunOptions saved_options_;
  std::vector<uint8_t> region_;
  std::vector<InputPort> ports_;
  LogCapture log_;
};
