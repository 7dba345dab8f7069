// A bare VIC-20 for the driver's, the VIC's and the sound's unit tests: the
// machine record of `vic20` with a cleared 64 KB region 0 (and a guard byte
// after it), the ROM path in a temporary directory, the input ports copied as
// the core does with keys from a script (and settings chosen by the test),
// and the error log captured. No CPU runs; the memory map is built where a
// test asks for it.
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
#include "systems/commodore/vic20.h"
#include "systems/commodore/vic6560.h"
#include "temp_dir.h"

class Vic20Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Machine;
    machine_ = MachineInstance{};
    Machine = &machine_;
    Machine->game = &driver_vic20;
    Machine->setup = driver_vic20.setup;
    region_.assign(0x10000 + 1, 0);
    region_[0x10000] = 0xee;  // a guard byte past the region shows an overrun
    Machine->region_base[0] = region_.data();
    Machine->region_size[0] = 0x10000;
    saved_options_ = run_options;
    for (std::string& name : run_options.rom_names) name.clear();
    fileio_reset();
    decompose_rom_sample_path(dir_.path().c_str(), "");
    vic6560 = Vic6560{};
    vc20_state = Vc20State{};
    use_inputs();
  }
  void TearDown() override {
    vic6560_vh_stop();
    input_set_host(nullptr);
    mem_release();
    fileio_reset();
    run_options = saved_options_;
    Machine = saved_;
  }
  uint8_t* ram() { return region_.data(); }
  // Ports copied as the core does, inputs from `keys_`; the settings rows of
  // `port` (13 or 14) default to `value`.
  void use_inputs(int port = -1, int value = 0) {
    int n = 0;
    while ((vc20_input_ports[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
    ports_.assign(vc20_input_ports, vc20_input_ports + n + 1);
    int current = -1;
    for (InputPort& row : ports_) {
      if ((row.type & IPT_TYPE_MASK) == PORT_START) current++;
      if (current == port && (row.type & IPT_TYPE_MASK) == IPT_DIP_NAME)
        row.default_value = uint16_t(value & row.mask);
    }
    Machine->ports = ports_.data();
    input_set_host(&keys_);
    inports_reset();
    input_frame();
  }
  void input_frame() {
    inports_update();
    inports_vblank_done();
  }
  // The memory map built and a machine start as at a reset.
  void start() {
    ASSERT_TRUE(mem_setup_cpus());
    mem_switch_to_cpu(0);
    vic20_init_machine();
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
