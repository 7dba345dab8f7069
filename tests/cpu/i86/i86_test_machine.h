// A machine of one 8086 with 1 MB of RAM over the whole 20-bit space, built
// through the memory system's own set-up, for the core's tests and the
// benchmark. Ports read 0xFF (as on the bench the public vectors were taken
// on); reads and writes are recorded.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/driver.h"
#include "core/memory.h"
#include "cpu/cpu_table.h"
#include "cpu/i86/i86.h"

class I86TestMachine {
 public:
  I86TestMachine() : ram_(0x100000, 0), saved_(Machine), saved_table_(cpu_core_table()) {
    cpu_set_core_table(cpu_cores);  // the row's 20-bit lookup geometry
    setup_.cpus[0].type = CPU_I86;
    setup_.cpus[0].read_map = ram_read_map;
    setup_.cpus[0].write_map = ram_write_map;
    setup_.cpus[0].port_read_map = port_read_map;
    setup_.cpus[0].port_write_map = port_write_map;
    driver_.name = "i86test";
    driver_.setup = &setup_;
    machine_.game = &driver_;
    machine_.setup = &setup_;
    machine_.region_base[0] = ram_.data();
    machine_.region_size[0] = int(ram_.size());
    Machine = &machine_;
    port_writes().clear();
    port_reads().clear();
    ok_ = mem_setup_cpus();
    mem_switch_to_cpu(ok_ ? 0 : -1);
    i86_reset_core(&mask_);
  }
  ~I86TestMachine() {
    mem_release();
    Machine = saved_;
    cpu_set_core_table(saved_table_);
  }
  I86TestMachine(const I86TestMachine&) = delete;
  I86TestMachine& operator=(const I86TestMachine&) = delete;

  bool ok() const { return ok_; }
  uint8_t* ram() { return ram_.data(); }
  uint8_t& at(unsigned linear) { return ram_[linear & 0xfffff]; }
  void load(unsigned linear, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) at(linear++) = b;
  }
  unsigned word(unsigned linear) { return at(linear) | at(linear + 1) << 8; }
  void set_word(unsigned linear, unsigned v) {
    at(linear) = uint8_t(v);
    at(linear + 1) = uint8_t(v >> 8);
  }
  // Resets with the PC's 1 MB mask and puts CS:IP at cs:ip.
  void reset_at(unsigned cs, unsigned ip) {
    i86_reset_core(&mask_);
    i86.sregs[I86_CS] = uint16_t(cs);
    i86.ip = ip;
    i86_write_context(nullptr);
  }
  // One instruction at CS:IP, outside the run loop; the cycles it charged.
  int step() {
    i86_cycles_left = 0;
    i86_seg_override = 0;
    i86_handlers[mem_opcode_base[(i86.seg_base[I86_CS] + i86.ip++) & i86.address_mask]]();
    return -i86_cycles_left;
  }

  static std::vector<int>& port_reads() {
    static std::vector<int> reads;
    return reads;
  }
  static std::vector<std::pair<int, int>>& port_writes() {
    static std::vector<std::pair<int, int>> writes;
    return writes;
  }

 private:
  static int read_port(int port) {
    port_reads().push_back(port);
    return 0xff;
  }
  static void record_port(int port, int data) { port_writes().push_back({port, data}); }
  static constexpr MemReadRange ram_read_map[] = {{0x00000, 0xfffff, MAP_RAM}, {}};
  static constexpr MemWriteRange ram_write_map[] = {{0x00000, 0xfffff, MAP_RAM}, {}};
  static constexpr PortReadRange port_read_map[] = {{0x0000, 0xffff, read_port}, {}};
  static constexpr PortWriteRange port_write_map[] = {{0x0000, 0xffff, record_port}, {}};

  static constexpr uint32_t mask_ = 0xfffff;
  std::vector<uint8_t> ram_;
  MachineSetup setup_;
  SystemDriver driver_;
  MachineInstance machine_;
  MachineInstance* saved_;
  const CpuCore* const* saved_table_;
  bool ok_ = false;
};
