// A machine of one 68000 with the whole 16 MB address space as RAM (or the
// maps a test gives over the 16 MB region), built through the memory
// system's own set-up, for the core's tests and the benchmark. Memory is
// held as the 24-bit bus keeps it: 16-bit words in host order, so the byte
// at 68000 address a is host byte a ^ 1.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/driver.h"
#include "core/memory.h"
#include "cpu/cpu_table.h"
#include "cpu/m68000/m68000.h"

class M68000TestMachine {
 public:
  static constexpr uint32_t SIZE = 0x1000000;

  explicit M68000TestMachine(const MemReadRange* reads = read_map, const MemWriteRange* writes = write_map)
      : ram_(SIZE, 0), saved_(Machine) {
    cpu_set_core_table(cpu_cores);
    setup_.cpus[0].type = CPU_68000;
    setup_.cpus[0].read_map = reads;
    setup_.cpus[0].write_map = writes;
    driver_.name = "m68000test";
    driver_.setup = &setup_;
    machine_.game = &driver_;
    machine_.setup = &setup_;
    machine_.region_base[0] = ram_.data();
    machine_.region_size[0] = int(ram_.size());
    Machine = &machine_;
    ok_ = mem_setup_cpus();
    mem_switch_to_cpu(0);
    m68000_build_dispatch_table();
    std::memset(&m68000, 0, sizeof m68000);
  }
  ~M68000TestMachine() {
    mem_release();
    Machine = saved_;
  }
  M68000TestMachine(const M68000TestMachine&) = delete;
  M68000TestMachine& operator=(const M68000TestMachine&) = delete;

  bool ok() const { return ok_; }
  uint8_t& byte(uint32_t a) { return ram_[(a & 0xffffff) ^ 1]; }
  uint16_t word(uint32_t a) { return uint16_t(byte(a) << 8 | byte(a + 1)); }
  uint32_t lng(uint32_t a) { return uint32_t(word(a)) << 16 | word(a + 2); }
  void set_word(uint32_t a, unsigned w) {
    byte(a) = uint8_t(w >> 8);
    byte(a + 1) = uint8_t(w);
  }
  void set_long(uint32_t a, uint32_t v) {
    set_word(a, v >> 16);
    set_word(a + 2, v);
  }
  void words(uint32_t a, std::initializer_list<unsigned> ws) {
    for (unsigned w : ws) set_word(a, w), a += 2;
  }
  // Supervisor mode, mask 7, PC at `pc` (opcode base selected for it), the
  // stacks apart, and every exception vector pointing at 0x8000 + 4 × vector.
  void start(uint32_t pc, uint32_t sr = 0x2700) {
    std::memset(&m68000, 0, sizeof m68000);
    for (unsigned v = 0; v < 256; ++v) set_long(4 * v, 0x8000 + 4 * v);
    m68000.a[7] = m68000.isp = 0x10000;
    m68000.usp = 0x20000;
    m68000.status_byte = 0x27;
    m68000_set_sr(sr);
    place_pc(pc);
  }
  void place_pc(uint32_t pc) {
    m68000.pc = pc;
    m68000.pc_page = pc >> 16;
    bus24_set_opcode_base(int(pc));
  }
  void clear() { std::fill(ram_.begin(), ram_.end(), 0); }
  const std::vector<uint8_t>& ram() const { return ram_; }

  static constexpr MemReadRange read_map[] = {{0x000000, 0xffffff, MAP_RAM}, {}};
  static constexpr MemWriteRange write_map[] = {{0x000000, 0xffffff, MAP_RAM}, {}};

 private:
  std::vector<uint8_t> ram_;
  MachineSetup setup_;
  SystemDriver driver_;
  MachineInstance machine_;
  MachineInstance* saved_;
  bool ok_ = false;
};
