// A bare TI-99/4A for the driver's unit tests: the machine record with
// cleared 64 KB regions 0 (CPU) and 1 (GROM), each with a guard byte after
// it, the driver's tables, the ROM path in a temporary directory, the input
// ports with keys from a script, the core's timers on a manual 3 MHz clock
// and the error log captured. No CPU runs; the handlers are called directly.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chips/wd179x.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "harness/held_keys.h"
#include "input/inptport.h"
#include "log_capture.h"
#include "chips/manual_clock.h"
#include "platform/input_devices.h"
#include "systems/ti99/ti99_4x.h"
#include "systems/ti99/ti99_disk.h"
#include "systems/ti99/ti99_tms9901.h"
#include "temp_dir.h"

class Ti99Fixture : public ::testing::Test {
 protected:
  static constexpr size_t kRegion = 0x10000;
  static constexpr uint8_t kGuard = 0xee;

  void SetUp() override {
    saved_ = Machine;
    machine_ = MachineInstance{};
    Machine = &machine_;
    Machine->game = &driver_ti994a;
    Machine->setup = driver_ti994a.setup;
    for (int r = 0; r < 2; r++) {
      regions_[r].assign(kRegion + 1, 0);
      regions_[r][kRegion] = kGuard;  // a guard byte past the region shows an overrun
      Machine->region_base[r] = regions_[r].data();
      Machine->region_size[r] = int(kRegion);
    }
    saved_options_ = run_options;
    for (auto& n : run_options.rom_names) n.clear();
    for (auto& n : run_options.floppy_names) n.clear();
    fileio_reset();
    decompose_rom_sample_path(dir_.path().c_str(), "");
    clock_ = std::make_unique<ManualClock>(3000000);
    ti99_state = Ti99State{};
    ti99_9901 = Ti99Tms9901{};
    ti99_tms9901_reset();
  }
  void TearDown() override {
    wd179x_stop();
    ti99_stop_machine();
    clock_.reset();
    input_set_host(nullptr);
    fileio_reset();
    run_options = saved_options_;
    Machine = saved_;
  }
  uint8_t* cpu() { return regions_[0].data(); }
  uint8_t* grom() { return regions_[1].data(); }
  // A big-endian word of the CPU's region (kept in host order there).
  int cpu_word(int address) { return cpu()[address] | cpu()[address + 1] << 8; }
  // Ports copied as the core does, inputs from `keys_`.
  void use_inputs() {
    int n = 0;
    while ((ti99_input_ports[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
    ports_.assign(ti99_input_ports, ti99_input_ports + n + 1);
    Machine->ports = ports_.data();
    input_set_host(&keys_);
    inports_reset();
  }
  void input_frame() {
    inports_update();
    inports_vblank_done();
  }
  // One CRU bit written as the TMS9900 writes it: to the port of its number.
  static void cru(int bit, int value);
  // Eight CRU bits from bit 8 x port.
  static int cru_read(int port);

  TempDir dir_;
  HeldKeys keys_;
  MachineInstance machine_{};
  MachineInstance* saved_ = nullptr;
  RunOptions saved_options_;
  std::vector<uint8_t> regions_[2];
  std::vector<InputPort> ports_;
  std::unique_ptr<ManualClock> clock_;
  LogCapture log_;
};
