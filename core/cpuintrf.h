// The CPU interface: one CpuCore row per CPU type, the per-CPU run records,
// the main loop and the queries drivers use (PC, cycles, beam position, sleeping
// and holding). Interrupt delivery and the frame rhythm are in interrupts.h.
#pragma once
#include <cstdint>

#include "core/driver.h"
#include "core/memory.h"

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
  CPU_N2A03 = 11,
  CPU_TYPE_COUNT = 12,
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
  // The bus slots are filled from the row's bus by cpu_row_on.
  int (*bus_read)(int a) = nullptr;
  void (*bus_write)(int a, int d) = nullptr;
  void (*bus_set_opcode_base)(int pc) = nullptr;
  int address_shift, address_bits, big_endian, align_unit, max_instruction_bytes;
  int lookup_high_bits = 0, lookup_low_bits = 0, lookup_skip_bits = 0;
};

// `row` on `bus`: its bus routines and lookup bits are those of the bus.
constexpr CpuCore cpu_row_on(const CpuBusSpec& bus, CpuCore row) {
  row.bus_read = bus.read;
  row.bus_write = bus.write;
  row.bus_set_opcode_base = bus.set_opcode_base;
  row.lookup_high_bits = bus.high_bits;
  row.lookup_low_bits = bus.low_bits;
  row.lookup_skip_bits = bus.skip_bits;
  return row;
}

// The CPU-core table that machines bind their CPUs from, indexed by CPU type;
// each row carries its own type number. The CPU layer's table (cpu/cpu_table.h)
// is installed by the machine lifecycle and the front end, a test's own by the
// test; null (and the start) gives the dummy core under every type number.
void cpu_set_core_table(const CpuCore* const* table);
const CpuCore* const* cpu_core_table();

struct TimerRecord;

// One per CPU slot in use.
struct CpuRun {
  const CpuCore* core = nullptr;
  int interrupts_due = 0;  // frame interrupts still due in this frame; -1 while it sleeps
  int64_t total_cycles = 0;
  int frame_countdown = 0;
  int frame_divider = -1;  // ticks per frame interrupt; -1 without frame interrupts
  InterruptRoutine frame_routine = nullptr;  // its slot's frame interrupt, as timing started
  double frame_marked_at = 0;  // timer_now() at its last frame interrupt
  double frame_period = 0;              // between its frame interrupts
  TimerRecord* periodic_timer = nullptr;
  double periodic_period = 0;
  uint8_t* context = nullptr;
  int context_size = 0;
  int keeps_context = 0;  // shares its core with another CPU: registers swap through `context`
  // Its registers are the ones in the shared core (`context` is behind until
  // another CPU of the core needs it), so a CPU that runs slice after slice
  // is neither saved nor loaded in between.
  int registers_in_core = 0;
  unsigned sharers = 0;  // bit j: CPU j shares its core
};

// The live records of the CPU interface, read inline on the slice loop's
// hot paths (the queries below); only cpuintrf.cpp writes them.
namespace cpu_live {
extern CpuRun runs[MAX_CPU];
extern int total;    // CPU slots in use
extern int current;  // the CPU running a slice or entered; -1 outside
extern int running[MAX_CPU];
extern const CpuCore* const* table;
}  // namespace cpu_live

// The run record of a CPU slot (0-7).
inline CpuRun* cpu_run_record(int cpu) { return cpu >= 0 && cpu < MAX_CPU ? &cpu_live::runs[cpu] : nullptr; }

// Binds the CPU slots of Machine->setup to their cores and resets the timers.
// A table row whose type number differs from its index ends the program.
void cpu_setup_all();
// Reset sequence, then slices until a frame asks to quit; frees the contexts.
void cpu_main_loop();
// Resets one CPU (registers, acknowledge callback); its total cycles stay.
void cpu_reset_one(int cpu);

// Makes `cpu` current for a call into its core (memory context, registers
// loaded when it keeps context); returns the CPU that was current. cpu_leave
// restores that CPU, its memory context and its registers. Registers go back
// into a buffer only when another CPU of the same core takes the core.
// Inline for the common call between slices (a timer's interrupt routine for
// the CPU that ran last): its view is live and its registers are in its core.
int cpu_enter_switching(int cpu);
void cpu_leave_switching(int cpu, int previous);
inline int cpu_enter(int cpu) {
  const int previous = cpu_live::current;
  if (cpu == previous) return previous;
  if (previous < 0 && cpu == mem_view_cpu()) {  // (a live view is a CPU in use)
    const CpuRun& r = cpu_live::runs[cpu];
    if (!r.keeps_context || r.registers_in_core) {
      cpu_live::current = cpu;
      return previous;
    }
  }
  return cpu_enter_switching(cpu);
}
inline void cpu_leave(int cpu, int previous) {
  if (cpu == previous) return;
  if (previous < 0) {
    cpu_live::current = previous;
    return;
  }
  cpu_leave_switching(cpu, previous);
}

// --- queries on the current CPU (the one running a slice; 0 outside) ---
inline int cpu_count() { return cpu_live::total; }
inline int cpu_current() { return cpu_live::current < 0 ? 0 : cpu_live::current; }
void cpu_set_current(int cpu);
// The CpuCore row bound to a CPU slot (the dummy row for a slot not in use).
inline const CpuCore* cpu_core_of(int cpu) {
  return cpu >= 0 && cpu < MAX_CPU && cpu_live::runs[cpu].core ? cpu_live::runs[cpu].core : cpu_live::table[0];
}
unsigned cpu_read_pc();
void cpu_write_pc(unsigned pc);
unsigned cpu_read_sp();
void cpu_write_sp(unsigned sp);
int cpu_read_context(void* buffer);
void cpu_write_context(const void* buffer);
unsigned cpu_read_register(int n);
void cpu_write_register(int n, unsigned value);

int cpu_slice_cycles_run();
int cpu_slice_cycles_left();
int64_t cpu_total_cycles();

// Frame position (the frame-position timer counts from the first visible line);
// these live with the frame timing in interrupts.cpp.
int cpu_cycles_to_frame_interrupt();
int cpu_cycles_left_in_frame();
int cpu_cycles_per_frame();
int cpu_scale_by_frame_position(int value);
int cpu_current_scanline();
double cpu_time_until_scanline(int line);
double cpu_scanline_period();
int cpu_cycles_per_scanline();
int cpu_cycles_since_frame_start();
int cpu_beam_x();
int cpu_frame_interrupt_index();
int cpu_in_vblank();
int cpu_frame_count();

// Triggers, sleeping and holding (the current CPU).
void cpu_trigger_after(double delay, int trigger);
void cpu_fire_trigger(int trigger);
void cpu_sleep_until_trigger(int trigger);
void cpu_hold_until_trigger(int trigger);
void cpu_sleep_until_interrupt();
void cpu_hold_until_interrupt();
void cpu_sleep_one_slice();
void cpu_hold_one_slice();
void cpu_sleep_for(double seconds);
void cpu_hold_for(double seconds);
void cpu_set_running(int cpu, int running);
inline int cpu_is_running(int cpu) { return cpu >= 0 && cpu < MAX_CPU ? cpu_live::running[cpu] : 0; }

// The same operations on a given CPU (switching to it and back when needed).
unsigned cpu_read_register_of(int cpu, int n);
void cpu_write_register_of(int cpu, int n, unsigned value);
unsigned cpu_disassemble_on(int cpu, char* buffer, unsigned pc);
const char* cpu_flags_text_of(int cpu);
const char* cpu_describe_of(int cpu, int request);

// The current CPU's core texts and bus values ("" or 0 when no CPU is in use).
const char* cpu_source();
void* cpu_context_buffer();
int cpu_has_context_buffer();
int cpu_address_shift();
int cpu_address_bits();
int cpu_big_endian();
int cpu_align_unit();
int cpu_max_instruction_bytes();
const char* cpu_name();
const char* cpu_family();
const char* cpu_version();
const char* cpu_credits();
const char* cpu_register_layout();
const char* cpu_window_layout();
const char* cpu_flags_text();
const char* cpu_describe(int request);
unsigned cpu_disassemble(char* buffer, unsigned pc);

// By CPU type ("" beyond the last type) and by CPU slot.
const char* coreinfo_name(int type);
const char* coreinfo_family(int type);
const char* coreinfo_version(int type);
const char* coreinfo_source(int type);
const char* coreinfo_credits(int type);
int coreinfo_address_bits(int type);
const char* slotinfo_name(int cpu);
const char* slotinfo_family(int cpu);
const char* slotinfo_version(int cpu);
const char* slotinfo_source(int cpu);
const char* slotinfo_credits(int cpu);
int slotinfo_address_bits(int cpu);

// Register dump: "CPU #n [name]", the register lines, the PC and its
// disassembly. Static buffers of 1,024 characters, overwritten by each call.
const char* cpu_register_text();
const char* cpu_register_text_of(int cpu);
// Every CPU's dump to the standard error stream.
void cpu_log_all_registers();
