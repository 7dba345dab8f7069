// A machine of one 6809 with 64 KiB of RAM (or the maps a test gives), built
// through the memory system's own set-up, for the core's tests, the program
// runner and the benchmark.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/driver.h"
#include "core/memory.h"
#include "cpu/cpu_table.h"
#include "cpu/m6809/m6809.h"

class M6809TestMachine {
 public:
  explicit M6809TestMachine(const MemReadRange* read_map = ram_read_map, const MemWriteRange* write_map = ram_write_map)
      : ram_(0x10000, 0), saved_(Machine) {
    setup_.cpus[0].type = CPU_M6809;
    setup_.cpus[0].read_map = read_map;
    setup_.cpus[0].write_map = write_map;
    driver_.name = "m6809test";
    driver_.setup = &setup_;
    machine_.game = &driver_;
    machine_.setup = &setup_;
    machine_.region_base[0] = ram_.data();
    machine_.region_size[0] = int(ram_.size());
    Machine = &machine_;
    ok_ = mem_setup_cpus();
    mem_switch_to_cpu(0);
    std::memset(&m6809, 0, sizeof m6809);
  }
  ~M6809TestMachine() {
    mem_release();
    Machine = saved_;
  }
  M6809TestMachine(const M6809TestMachine&) = delete;
  M6809TestMachine& operator=(const M6809TestMachine&) = delete;

  bool ok() const { return ok_; }
  uint8_t* ram() { return ram_.data(); }
  void load(unsigned address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) ram_[address++ & 0xffff] = b;
  }
  void vector(unsigned address, unsigned target) {
    ram_[address & 0xffff] = uint8_t(target >> 8);
    ram_[(address + 1) & 0xffff] = uint8_t(target);
  }
  // Points the reset vector at `start` and resets the CPU.
  void reset_at(unsigned start) {
    vector(0xfffe, start);
    cpu_cores[CPU_M6809]->reset(nullptr);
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
