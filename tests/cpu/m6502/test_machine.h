// A machine of one 6502-family CPU with 64 KiB of RAM (or the maps a test
// gives), built through the memory system's own set-up, for the core's tests,
// the program runner and the benchmark.
#pragma once
#include "cpu/cpu_table.h"
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/driver.h"
#include "core/memory.h"
#include "cpu/m6502/m6502.h"

class M6502TestMachine {
 public:
  explicit M6502TestMachine(int cpu_type, const MemReadRange* read_map = ram_read_map,
                            const MemWriteRange* write_map = ram_write_map)
      : ram_(0x10000, 0), saved_(Machine) {
    setup_.cpus[0].type = cpu_type;
    setup_.cpus[0].read_map = read_map;
    setup_.cpus[0].write_map = write_map;
    driver_.name = "m6502test";
    driver_.setup = &setup_;
    machine_.game = &driver_;
    machine_.setup = &setup_;
    machine_.region_base[0] = ram_.data();
    machine_.region_size[0] = int(ram_.size());
    Machine = &machine_;
    ok_ = mem_setup_cpus();
    mem_switch_to_cpu(0);
    std::memset(&m6502, 0, sizeof m6502);
  }
  ~M6502TestMachine() {
    mem_release();
    Machine = saved_;
  }
  M6502TestMachine(const M6502TestMachine&) = delete;
  M6502TestMachine& operator=(const M6502TestMachine&) = delete;

  bool ok() const { return ok_; }
  uint8_t* ram() { return ram_.data(); }
  void load(unsigned address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) ram_[address++ & 0xffff] = b;
  }
  // Points the reset vector at `start` and resets with the machine's CPU type.
  void reset_at(unsigned start) {
    ram_[0xfffc] = uint8_t(start);
    ram_[0xfffd] = uint8_t(start >> 8);
    cpu_cores[setup_.cpus[0].type]->reset(nullptr);
  }

  static constexpr MemReadRange ram_read_map[] = {{0x0000, 0xffff, MAP_RAM}, {}};
  static constexpr MemWriteRange ram_write_map[] = {{0x0000, 0xffff, MAP_RAM}, {}};

 private:
  std::vector<uint8_t> ram_;
  MachineSetup setup_;
  SystemDriver driver_;
  MachineInstance machine_;
  MachineInstance* saved_;
  bool ok_ = false;
};
