// A bare Apple II for the machine, Disk II and video tests: the machine
// record of a chosen driver with a cleared region 0 (and a guard byte after
// it) and a video region, the ROM path in a temporary directory, the input
// ports copied as the core does with keys from a script, and the error log
// captured. No CPU runs; the memory map is built where a test asks for it and
// driven through the bus.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/memory.h"
#include "harness/port_inputs.h"
#include "log_capture.h"
#include "platform/input_devices.h"
#include "systems/apple/apple2.h"
#include "systems/apple/apple2_disk2.h"
#include "systems/apple/apple2_images.h"
#include "temp_dir.h"

class Apple2Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Machine;
    saved_options_ = run_options;
    use(driver_apple2c);
  }
  void TearDown() override {
    input_set_host(nullptr);
    apple2_disk2 = Disk2Controller{};  // the selected drive would outlive the test
    mem_release();
    fileio_reset();
    run_options = saved_options_;
    Machine = saved_;
  }
  void use(const SystemDriver& driver) {
    mem_release();
    machine_ = MachineInstance{};
    Machine = &machine_;
    Machine->game = &driver;
    Machine->setup = driver.setup;
    region_.assign(size_t(APPLE2_REGION) + 1, 0);
    region_[APPLE2_REGION] = 0xee;  // a guard byte past the region shows an overrun
    Machine->region_base[0] = region_.data();
    Machine->region_size[0] = APPLE2_REGION;
    fileio_reset();
    decompose_rom_sample_path(dir_.path().c_str(), "");
    for (auto& n : run_options.floppy_names) n.clear();
    apple2_disk2 = Disk2Controller{};
    apple2_keyboard = Apple2Keyboard{};
  }
  void floppy(int drive, const std::string& name, const std::vector<uint8_t>& bytes) {
    dir_.write(name, bytes);
    run_options.floppy_names[drive] = name;
  }
  // The memory map built, CPU 0's view switched in and the machine started.
  void start() {
    ASSERT_TRUE(mem_setup_cpus());
    mem_switch_to_cpu(0);
    apple2_init_machine();
  }
  int r(int a) { return bus16_read_byte(a); }
  void w(int a, int d) { bus16_write_byte(a, d); }
  void use_inputs() { inputs_.use(apple2_input_ports); }
  void input_frame() { inputs_.frame(); }
  uint8_t* region() { return region_.data(); }
  bool guard_intact() const { return region_.back() == 0xee; }

  TempDir dir_;
  PortInputs inputs_;
  HeldKeys& keys_ = inputs_.keys;
  MachineInstance machine_{};
  MachineInstance* saved_ = nullptr;
  RunOptions saved_options_;
  std::vector<uint8_t> region_;
  LogCapture log_;
};
