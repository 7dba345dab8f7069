// A bare C16 for the driver's, the TED's, the sound's and the drives' unit
// tests: the machine record of `c16` (or `plus4`) with a cleared 256 KB
// region 0 (and a guard byte after it), the ROM path in a temporary
// directory, the input ports copied as the core does with keys from a
// script (and the settings chosen by the test), and the error log captured.
// No CPU runs; the memory map is built where a test asks for it.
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
#include "systems/commodore/c1551.h"
#include "systems/commodore/c16.h"
#include "systems/commodore/ted7360.h"
#include "temp_dir.h"

class C16Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Machine;
    machine_ = MachineInstance{};
    Machine = &machine_;
    use_driver(driver_c16);
    region_.assign(C16_REGION_SIZE + 1, 0);
    region_[C16_REGION_SIZE] = 0xee;  // a guard byte past the region shows an overrun
    Machine->region_base[0] = region_.data();
    Machine->region_size[0] = C16_REGION_SIZE;
    saved_options_ = run_options;
    for (std::string& name : run_options.rom_names) name.clear();
    fileio_reset();
    decompose_rom_sample_path(dir_.path().c_str(), "");
    ted7360 = Ted7360{};
    c16_state = C16State{};
    c16_floppy_images_close();
    use_inputs();
  }
  void TearDown() override {
    ted7360_vh_stop();
    c16_floppy_images_close();
    input_set_host(nullptr);
    mem_release();
    fileio_reset();
    run_options = saved_options_;
    Machine = saved_;
  }
  void use_driver(const SystemDriver& d) {
    Machine->game = &d;
    Machine->setup = d.setup;
  }
  uint8_t* region() { return region_.data(); }
  // Ports copied as the core does, inputs from `keys_`; the settings of port
  // 7 default to `settings`.
  void use_inputs(int settings = C16_JOY1_ON | C16_JOY2_ON | C16_DRIVE8_ON | C16_DRIVE9_ON) {
    const InputPort* rows = Machine->game->port_rows;
    int n = 0;
    while ((rows[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
    ports_.assign(rows, rows + n + 1);
    int current = -1;
    for (InputPort& row : ports_) {
      if ((row.type & IPT_TYPE_MASK) == PORT_START) current++;
      if (current == C16_PORT_SETTINGS && (row.type & IPT_TYPE_MASK) == IPT_DIP_NAME)
        row.default_value = uint16_t(settings & row.mask);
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
    Machine->setup->init_machine();
  }
  std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_.path() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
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
