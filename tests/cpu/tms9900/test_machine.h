// A machine of one TMS9900 with 64 KiB of RAM on the big-endian word bus and
// recording I/O ports (CRU bits and external codes written, CRU bytes read
// from a table), built through the memory system's own set-up, for the core's
// tests and the benchmark.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/driver.h"
#include "core/memory.h"
#include "cpu/tms9900/tms9900.h"

namespace tms9900_test {

// Port writes in order (port, value) and the CRU bytes io_port_read answers.
inline std::vector<std::pair<int, int>> port_writes;
inline uint8_t cru_bytes[0x200];
inline std::vector<int> port_reads;
inline int cru_read(int port) {
  port_reads.push_back(port);
  return cru_bytes[port & 0x1ff];
}
inline void port_write(int port, int data) { port_writes.emplace_back(port, data); }

inline constexpr MemReadRange ram_read_map[] = {{0x0000, 0xffff, MAP_RAM}, {}};
inline constexpr MemWriteRange ram_write_map[] = {{0x0000, 0xffff, MAP_RAM}, {}};
inline constexpr PortReadRange port_read_map[] = {{0x0000, 0x01ff, cru_read}, {}};
inline constexpr PortWriteRange port_write_map[] = {{0x0000, 0xffff, port_write}, {}};

}  // namespace tms9900_test

class Tms9900TestMachine {
 public:
  Tms9900TestMachine() : ram_(0x10000, 0), saved_(Machine) {
    setup_.cpus[0].type = CPU_TMS9900;
    setup_.cpus[0].read_map = tms9900_test::ram_read_map;
    setup_.cpus[0].write_map = tms9900_test::ram_write_map;
    setup_.cpus[0].port_read_map = tms9900_test::port_read_map;
    setup_.cpus[0].port_write_map = tms9900_test::port_write_map;
    driver_.name = "tms9900test";
    driver_.setup = &setup_;
    machine_.game = &driver_;
    machine_.setup = &setup_;
    machine_.region_base[0] = ram_.data();
    machine_.region_size[0] = int(ram_.size());
    Machine = &machine_;
    ok_ = mem_setup_cpus();
    mem_switch_to_cpu(0);
    std::memset(&tms9900, 0, sizeof tms9900);
    tms9900.irq_level = TMS9900_NO_LEVEL;
    tms9900_parity_byte = 0;
    tms9900_test::port_writes.clear();
    tms9900_test::port_reads.clear();
    std::memset(tms9900_test::cru_bytes, 0, sizeof tms9900_test::cru_bytes);
  }
  ~Tms9900TestMachine() {
    mem_release();
    Machine = saved_;
  }
  Tms9900TestMachine(const Tms9900TestMachine&) = delete;
  Tms9900TestMachine& operator=(const Tms9900TestMachine&) = delete;

  bool ok() const { return ok_; }
  uint8_t* ram() { return ram_.data(); }
  // Words in host 16-bit order, as the word bus keeps them.
  unsigned word(unsigned a) const { return ram_[a & 0xfffe] | ram_[(a & 0xfffe) + 1] << 8; }
  void set_word(unsigned a, unsigned w) {
    ram_[a & 0xfffe] = uint8_t(w);
    ram_[(a & 0xfffe) + 1] = uint8_t(w >> 8);
  }
  unsigned byte(unsigned a) const { return ram_[(a & 0xffff) ^ 1]; }
  void load(unsigned a, std::initializer_list<unsigned> words) {
    for (unsigned w : words) set_word(a, w), a += 2;
  }
  unsigned reg(int n) const { return word(tms9900.wp + 2 * n); }
  void set_reg(int n, unsigned w) { set_word(tms9900.wp + 2 * n, w); }
  // Reset vector WP/PC, then the core's reset.
  void reset_at(unsigned wp, unsigned pc) {
    set_word(0, wp);
    set_word(2, pc);
    tms9900_reset_core(nullptr);
  }

 private:
  std::vector<uint8_t> ram_;
  MachineSetup setup_;
  SystemDriver driver_;
  MachineInstance machine_;
  MachineInstance* saved_;
  bool ok_ = false;
};
