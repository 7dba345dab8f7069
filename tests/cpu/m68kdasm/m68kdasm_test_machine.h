// A 68000 address space of 1 MB of RAM at 0x000000, built through the memory
// system's own set-up, for the disassembler's tests and benchmark: words are
// placed with the 24-bit bus and read back by the disassembler through it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/driver.h"
#include "core/memory.h"
#include "cpu/cpu_table.h"
#include "cpu/m68kdasm/m68kdasm.h"

class M68kDasmMachine {
 public:
  static constexpr int kSize = 0x100000;

  M68kDasmMachine() : ram_(size_t(kSize), 0), saved_(Machine), saved_table_(cpu_core_table()) {
    cpu_set_core_table(cpu_cores);
    setup_.cpus[0].type = CPU_68000;
    setup_.cpus[0].read_map = read_map;
    setup_.cpus[0].write_map = write_map;
    driver_.name = "m68kdasm";
    driver_.setup = &setup_;
    machine_.game = &driver_;
    machine_.setup = &setup_;
    machine_.region_base[0] = ram_.data();
    machine_.region_size[0] = kSize;
    Machine = &machine_;
    ok_ = mem_setup_cpus();
    mem_switch_to_cpu(ok_ ? 0 : -1);
  }
  ~M68kDasmMachine() {
    mem_release();
    Machine = saved_;
    cpu_set_core_table(saved_table_);
  }
  M68kDasmMachine(const M68kDasmMachine&) = delete;
  M68kDasmMachine& operator=(const M68kDasmMachine&) = delete;

  bool ok() const { return ok_; }
  void place(uint32_t at, std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) bus24_write_word(int(at), w), at += 2;
  }
  void place(uint32_t at, const std::vector<uint16_t>& words) {
    for (uint16_t w : words) bus24_write_word(int(at), w), at += 2;
  }
  // The line at `at` and the instruction's length.
  std::pair<std::string, int> line(uint32_t at) {
    char text[256];
    const int length = m68kdasm_disassemble(text, sizeof text, at);
    return {text, length};
  }

 private:
  static constexpr MemReadRange read_map[] = {{0x000000, kSize - 1, MAP_RAM}, {}};
  static constexpr MemWriteRange write_map[] = {{0x000000, kSize - 1, MAP_RAM}, {}};

  std::vector<uint8_t> ram_;
  MachineSetup setup_;
  SystemDriver driver_;
  MachineInstance machine_;
  MachineInstance* saved_;
  const CpuCore* const* saved_table_;
  bool ok_ = false;
};
