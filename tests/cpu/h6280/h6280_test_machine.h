// A machine of one HuC6280 with 2 MB of RAM over the whole physical space,
// built through the memory system's own set-up, for the core's tests and the
// benchmark. Writes to the I/O ports (ST0, ST1, ST2) are recorded.
#pragma once
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/driver.h"
#include "core/memory.h"
#include "cpu/cpu_table.h"
#include "cpu/h6280/h6280.h"

class H6280TestMachine {
 public:
  explicit H6280TestMachine(int region_size = H6280_SPACE_SIZE)
      : ram_(size_t(region_size), 0), saved_(Machine), saved_table_(cpu_core_table()) {
    cpu_set_core_table(cpu_cores);  // the row's 21-bit lookup geometry
    setup_.cpus[0].type = CPU_H6280;
    setup_.cpus[0].read_map = ram_read_map;
    setup_.cpus[0].write_map = ram_write_map;
    setup_.cpus[0].port_write_map = port_write_map;
    driver_.name = "h6280test";
    driver_.setup = &setup_;
    machine_.game = &driver_;
    machine_.setup = &setup_;
    machine_.region_base[0] = ram_.data();
    machine_.region_size[0] = int(ram_.size());
    Machine = &machine_;
    port_writes().clear();
    ok_ = mem_setup_cpus();
    mem_switch_to_cpu(ok_ ? 0 : -1);
    std::memset(&h6280, 0, sizeof h6280);
  }
  ~H6280TestMachine() {
    mem_release();
    Machine = saved_;
    cpu_set_core_table(saved_table_);
  }
  H6280TestMachine(const H6280TestMachine&) = delete;
  H6280TestMachine& operator=(const H6280TestMachine&) = delete;

  bool ok() const { return ok_; }
  uint8_t* ram() { return ram_.data(); }
  uint8_t& at(unsigned physical) { return ram_[physical & 0x1fffff]; }
  void load(unsigned physical, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) at(physical++) = b;
  }
  // Points the reset vector (physical 0x1FFE) at `start` and resets.
  void reset_at(unsigned start) {
    at(0x1ffe) = uint8_t(start);
    at(0x1fff) = uint8_t(start >> 8);
    h6280_reset_core(nullptr);
  }
  // One instruction at the PC, outside the run loop; the cycles it charged.
  int step() {
    h6280_cycles_left = 0;
    const unsigned pc = h6280.pc;
    h6280.ppc = pc;
    h6280.pc = (pc & 0xffff0000u) | ((pc + 1) & 0xffff);
    h6280_handlers[at(unsigned(h6280.mpr[(pc >> 13) & 7]) << 13 | (pc & 0x1fff))]();
    return -h6280_cycles_left;
  }

  static std::vector<std::pair<int, int>>& port_writes() {
    static std::vector<std::pair<int, int>> writes;
    return writes;
  }

 private:
  static void record_port(int port, int data) { port_writes().push_back({port, data}); }
  static constexpr MemReadRange ram_read_map[] = {{0x000000, 0x1fffff, MAP_RAM}, {}};
  static constexpr MemWriteRange ram_write_map[] = {{0x000000, 0x1fffff, MAP_RAM}, {}};
  static constexpr PortWriteRange port_write_map[] = {{0x0000, 0xffff, record_port}, {}};

  std::vector<uint8_t> ram_;
  MachineSetup setup_;
  SystemDriver driver_;
  MachineInstance machine_;
  MachineInstance* saved_;
  const CpuCore* const* saved_table_;
  bool ok_ = false;
};
