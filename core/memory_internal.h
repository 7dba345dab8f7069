// Shared between the set-up side (memory.cpp) and the bus routines
// (memory_bus.cpp) of the memory-map dispatch; outside them only the slice
// loop uses it, for the inline start and end of a slice.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/memory.h"

struct CpuCore;

namespace mem_detail {

// One CPU's memory context.
struct CpuMemory {
  const CpuCore* core = nullptr;
  std::unique_ptr<uint8_t[]> read_table, write_table;  // first level, 1 << high bits
  int high_bits = 0, low_bits = 0, skip_bits = 0;  // lookup geometry of the core's bus
  unsigned address_mask = 0;                       // the bus's address space
  int region = 0;
  uint8_t* memory_base = nullptr;
  int memory_size = 0;
  uint8_t* opcode_image = nullptr;
  std::vector<PortReadRange> port_read;
  std::vector<PortWriteRange> port_write;
  int port_mask = 0xffff;
  OpcodeHook opcode_hook = nullptr;
};

extern CpuMemory cpus[8];
extern int set_up_cpus;  // CPUs set up by mem_setup_cpus

// The current CPU's copies beside the public ones.
extern OpcodeHook current_hook;
extern void (*current_set_opcode_base)(int pc);

// mem_resume_cpu, inline for the slice loop: a slice of the CPU whose view is
// live starts with its saved bases set back and a hook set since the last
// switch in effect (the tables and ports stand: run-time installs keep the
// live view up to date); any other CPU's view is switched in.
inline void resume_view(int cpu) {
  if (cpu != current_cpu || cpu < 0 || cpu >= set_up_cpus) {
    mem_switch_to_cpu(cpu);
    return;
  }
  const CpuMemory& c = cpus[cpu];
  current_hook = c.opcode_hook;
  mem_opcode_element = 0;
  mem_ram_base = mem_bank_base[0] = mem_operand_base = c.memory_base;
  mem_rom_base = mem_opcode_base = c.opcode_image;
}
// mem_save_cpu_bases, inline: a slice ends with the bases it left saved.
inline void save_live_bases(int cpu) {
  if (cpu < 0 || cpu >= set_up_cpus) return;
  cpus[cpu].memory_base = mem_ram_base;
  cpus[cpu].opcode_image = mem_rom_base;
}

// The lookup of a CPU that is not set up (every address unmapped) and the
// function tables' start state (wide: the unmapped functions of buses over 20 bits).
const uint8_t* unmapped_lookup();
void reset_function_tables(bool wide_unmapped);

// Element functions (elements 0-12 of the function tables).
int read_ram(int offset);
void write_ram(int offset, int data);
int read_nothing(int offset);
void write_nothing(int offset, int data);
void write_ram_rom(int offset, int data);
void write_rom(int offset, int data);
extern const MemReadFn bank_read[9];
extern const MemWriteFn bank_write[9];

// "CPU #%d PC %04x: " with the running CPU and its program counter.
int log_cpu();
unsigned log_pc();

}  // namespace mem_detail
