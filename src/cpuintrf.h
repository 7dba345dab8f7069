// The CPU interface: one CpuCore row per CPU type, the per-CPU run records,
// the main loop and the queries drivers use (PC, cycles, beam position, sleeping
// and holding). Interrupt delivery and the frame rhythm are in interrupts.h.
#pragma once
#include <cstdint>

#include "driver.h"

struct StateFile;

// CPU types: the row of the CPU-core table.
enum CpuType : int {
  CPU_DUMMY = 0,
  CPU_Z80 = 1,
  CPU_M6502 = 2,
  CPU_M65C02 = 3,
  CPU_M6510 = 4,
  CPU_H6280 = 5,
  CPU_I86 = 6,
  CPU_M6809 = 7,
  CPU_68000 = 8,
  CPU_TMS9900 = 9,
  CPU_PDP1 = 10,
  CPU_TYPE_COUNT = 11,
};

// describe() requests; 1.. are the register lines.
inline constexpr int CORE_INFO_FLAGS = 64;
inline constexpr int CORE_INFO_NAME = 65;
inline constexpr int CORE_INFO_FAMILY = 66;
inline constexpr int CORE_INFO_VERSION = 67;
inline constexpr int CORE_INFO_SOURCE = 68;
inline constexpr int CORE_INFO_CREDITS = 69;
inline constexpr int CORE_INFO_REGISTER_LAYOUT = 70;
inline constexpr int CORE_INFO_WINDOW_LAYOUT = 71;

// Register numbers understood by every core.
inline constexpr int CPU_REG_LAST_PC = -1;
inline constexpr int CPU_REG_STACK_BASE = -2;  // -2 - n: the n-th stack word

inline constexpr int INT_CODE_USE_VECTOR = -1000;

// Interrupt line states.
inline constexpr int LINE_STATE_CLEAR = 0;
inline constexpr int LINE_STATE_ASSERT = 1;
inline constexpr int LINE_STATE_HOLD = 2;
inline constexpr int LINE_STATE_PULSE = 3;

// Triggers.
inline constexpr int TRIGGER_ON_SLICE = -1000;
inline constexpr int TRIGGER_ON_INTERRUPT_BASE = -2000;

using IrqAckCallback = int (*)(int line);

struct CpuCore {
  int type_id;
  void (*reset)(const void* arg);
  void (*shutdown)();
  int (*run)(int cycles);
  int (*read_context)(void* buffer);  // context size in bytes; copies out when buffer is set
  void (*write_context)(const void* buffer);
  unsigned (*read_pc)();
  void (*write_pc)(unsigned pc);
  unsigned (*read_sp)();
  void (*write_sp)(unsigned sp);
  unsigned (*read_register)(int n);
  void (*write_register)(int n, unsigned value);
  void (*drive_nmi)(int state);
  void (*drive_irq)(int line, int state);
  void (*install_irq_ack)(IrqAckCallback callback);
  void (*internal_interrupt)(int type);
  void (*save_state)(StateFile* file);
  void (*load_state)(StateFile* file);
  const char* (*describe)(const void* context, int request);
  unsigned (*disassemble)(char* buffer, unsigned pc);
  int irq_lines;
  int default_irq_vector;
  int* cycles_left;
  int none_code, irq_code, nmi_code;
  int (*bus_read)(int a);
  void (*bus_write)(int a, int d);
  void (*bus_set_opcode_base)(int pc);
  int address_shift, address_bits, big_endian, align_unit, max_instruction_bytes;
  int lookup_high_bits, lookup_low_bits, lookup_skip_bits;
};

// The CPU-core table, indexed by CPU type; each row carries its own type number.
extern const CpuCore* const cpu_cores[CPU_TYPE_COUNT];

// Binds the CPU slots of Machine->setup to their cores and resets the timers.
// A table row whose type number differs from its index ends the program.
void cpu_setup_all();
// Reset sequence, then slices until a frame asks to quit; frees the contexts.
void cpu_main_loop();

// --- queries on the current CPU (the one running a slice; 0 outside) ---
int cpu_count();
int cpu_current();
unsigned cpu_read_pc();
void cpu_write_pc(unsigned pc);
unsigned cpu_read_register(int n);
void cpu_write_register(int n, unsigned value);

// By CPU type ("" beyond CPU_PDP1).
const char* coreinfo_name(int type);

// Register dump of a given CPU: "CPU #n [name]", the register lines, the PC
// and its disassembly, in a static buffer that each call overwrites.
const char* cpu_register_text_of(int cpu);
// Every CPU's register dump to the standard error stream.
void cpu_log_all_registers();
