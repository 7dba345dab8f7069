// A machine of one PDP-1 whose memory handlers keep whole 18-bit words, as the
// PDP-1 machine's do: 65,536 words behind the 16-bit bus (the PDP-1's own 4,096
// and every address a PC run past them can reach), built through the memory
// system's own set-up, for the core's tests and the benchmark.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/driver.h"
#include "core/memory.h"
#include "cpu/pdp1/pdp1.h"

namespace pdp1_test {

inline uint32_t words[0x10000];
inline int read_word(int offset) { return int(words[offset & 0xffff]); }
inline void write_word(int offset, int data) { words[offset & 0xffff] = uint32_t(data) & PDP1_WORD_MASK; }

inline constexpr MemReadRange read_map[] = {{0x0000, 0xffff, read_word}, {}};
inline constexpr MemWriteRange write_map[] = {{0x0000, 0xffff, write_word}, {}};
// The PDP-1's own 4,096 words and nothing behind the rest of the bus.
inline constexpr MemReadRange small_read_map[] = {{0x0000, 0x0fff, read_word}, {}};
inline constexpr MemWriteRange small_write_map[] = {{0x0000, 0x0fff, write_word}, {}};

}  // namespace pdp1_test

class Pdp1TestMachine {
 public:
  explicit Pdp1TestMachine(const MemReadRange* read_map = pdp1_test::read_map,
                           const MemWriteRange* write_map = pdp1_test::write_map)
      : region_(0x10000, 0), saved_(Machine) {
    setup_.cpus[0].type = CPU_PDP1;
    setup_.cpus[0].read_map = read_map;
    setup_.cpus[0].write_map = write_map;
    driver_.name = "pdp1test";
    driver_.setup = &setup_;
    machine_.game = &driver_;
    machine_.setup = &setup_;
    machine_.region_base[0] = region_.data();
    machine_.region_size[0] = int(region_.size());
    Machine = &machine_;
    ok_ = mem_setup_cpus();
    mem_switch_to_cpu(0);
    std::memset(pdp1_test::words, 0, sizeof pdp1_test::words);
    pdp1_reset_core(nullptr);
    pdp1_iot_hook = pdp1_iot_missing;
  }
  ~Pdp1TestMachine() {
    mem_release();
    Machine = saved_;
    pdp1_iot_hook = pdp1_iot_missing;
  }
  Pdp1TestMachine(const Pdp1TestMachine&) = delete;
  Pdp1TestMachine& operator=(const Pdp1TestMachine&) = delete;

  bool ok() const { return ok_; }
  uint32_t& operator[](unsigned a) { return pdp1_test::words[a & 0xffff]; }
  void load(unsigned a, std::initializer_list<uint32_t> program) {
    for (uint32_t w : program) pdp1_test::words[a++ & 0xffff] = w;
  }

 private:
  std::vector<uint8_t> region_;
  MachineSetup setup_;
  SystemDriver driver_;
  MachineInstance machine_;
  MachineInstance* saved_;
  bool ok_ = false;
};
