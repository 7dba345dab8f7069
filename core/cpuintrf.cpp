// The CPU interface: binds each CPU slot of the running system to its CpuCore
// row, runs the reset sequence and the main loop, and answers the per-CPU
// queries. CPUs that share one core (two Z80s) keep their registers in their
// own context buffers and swap them in and out of the core around each use.
#include "core/cpuintrf.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/cpu_dummy.h"
#include "core/errorlog.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/memory_internal.h"
#include "core/profiler.h"
#include "core/services.h"
#include "core/timer.h"

namespace {

// Every type bound to the dummy core until a table is installed.
const CpuCore* const* dummy_table() {
  // Built on the first call, which comes from the initialiser of cpu_live::table. Row i carries
  // type number i, so the dummy table passes the index check in cpu_setup_all.
  static const std::array<CpuCore, CPU_TYPE_COUNT> rows = [] {
    std::array<CpuCore, CPU_TYPE_COUNT> r{};
    for (int i = 0; i < CPU_TYPE_COUNT; ++i) r[i] = cpu_dummy_row(i, 1, 0, 0, -1, -1, bus16_spec, 16, 0, 1, 1);
    return r;
  }();
  // Holds pointers into `rows`, so it has to be built after it; both live until the program ends.
  static const std::array<const CpuCore*, CPU_TYPE_COUNT> table = [] {
    std::array<const CpuCore*, CPU_TYPE_COUNT> t{};
    for (int i = 0; i < CPU_TYPE_COUNT; ++i) t[i] = &rows[i];
    return t;
  }();
  return table.data();
}

using cpu_live::runs;
// Aliases of the cpu_live records, so that the inline queries of the header and the code here work
// on the same variables.
int& total_cpus = cpu_live::total;
int& current = cpu_live::current;
int* const running_flag = cpu_live::running;
const CpuCore* const*& core_table = cpu_live::table;
// Cycles granted to the slice now running, 0 between slices; cpu_slice_cycles_run measures
// progress against it.
int slice_budget = 0;
int sleep_trigger_n = 0, hold_trigger_n = 0;

constexpr int REGISTER_TEXT_SIZE = 1024;
char register_text[REGISTER_TEXT_SIZE + 1];
char register_text_copy[REGISTER_TEXT_SIZE + 1];

// Outside a slice the queries fall back to CPU 0, since `current` is -1 there and cannot index
// `runs`.
int cur() { return current < 0 ? 0 : current; }
// Before the first set-up every slot answers with the dummy row.
const CpuCore& core(int cpu) { return runs[cpu].core ? *runs[cpu].core : *core_table[0]; }
const CpuSlot& slot(int cpu) { return Machine->setup->cpus[cpu]; }
// With the audio rate at 0 a sound-only CPU is suspended by the reset sequence, and
// cpu_set_running refuses to start it again.
bool sound_cpu_silenced(int cpu) {
  return cpu < total_cpus && (slot(cpu).type & CPU_SOUND_ONLY) && Machine->audio_rate == 0;
}
// Turns a null text into "", so callers can compare, measure and walk the result without a check.
const char* text(const char* s) { return s ? s : ""; }
const char* describe(const CpuCore& c, int request) { return text(c.describe(nullptr, request)); }

// The registers of a CPU that keeps context go into its buffer only when
// another CPU of the same core is about to use the core (or the buffer is
// asked for); until then they stay live in the core.
void save_registers(int cpu) {
  CpuRun& r = runs[cpu];
  // When the registers are not in the core, the core may hold those of a sharer, and copying them
  // out would overwrite this CPU's good context.
  if (!r.registers_in_core) return;
  core(cpu).read_context(r.context);
  r.registers_in_core = 0;
}
void load_registers(int cpu) {
  CpuRun& r = runs[cpu];
  if (!r.keeps_context || r.registers_in_core) return;
  // A sharer whose registers are still live must be saved before write_context replaces them. At
  // most the one flagged registers_in_core does any work; the others return at once.
  for (int j = 0; j < total_cpus; ++j)
    if (r.sharers >> j & 1) save_registers(j);
  core(cpu).write_context(r.context);
  r.registers_in_core = 1;
}

// Runs `fn` on `cpu`: directly when it is current, else switched in and out.
template <typename Fn>
auto on_cpu(int cpu, Fn fn) {
  // The result is taken before cpu_leave brings the previous CPU back, as `fn` reads the registers
  // live in the core. A void `fn` has no result to keep, hence the two branches.
  int previous = cpu_enter(cpu);
  if constexpr (std::is_void_v<decltype(fn())>) {
    fn();
    cpu_leave(cpu, previous);
  } else {
    auto result = fn();
    cpu_leave(cpu, previous);
    return result;
  }
}

// Tests against the slots in use, not MAX_CPU. It also rejects -1, which the switching code relies
// on to recognise that no CPU was current.
bool valid(int cpu) { return cpu >= 0 && cpu < total_cpus; }

// A text appended into a fixed buffer; what does not fit is cut off.
struct Appender {
  char* buffer;
  int size;
  int length = 0;
  // The buffer needs size + 1 bytes, the last for the terminator. With size 1024 and length 1020,
  // a text of 10 characters is cut to 4; snprintf still returns 10, so length is clamped to 1024
  // and later calls add nothing.
  void add(const char* fmt, auto... args) {
    if (length >= size) return;
    int n = std::snprintf(buffer + length, size + 1 - length, fmt, args...);
    if (n > 0) length = length + n > size ? size : length + n;
  }
};

void reset_sequence() {
  cpu_start_timing();
  frame_timing.watchdog = -1;
  core_services.sound_reset();
  for (int i = 0; i < total_cpus; ++i) {
    if (sound_cpu_silenced(i)) {
      timer_cpu_suspend(i, 1);
      running_flag[i] = 0;
    } else {
      timer_cpu_suspend(i, 0);
      running_flag[i] = 1;
    }
  }
  frame_timing.reset_requested = 0;
  frame_timing.hiscores_restored = 0;
  frame_timing.in_vblank = 0;
  logerror("Machine reset\n");
  // Interrupt enables and vector bytes get their defaults before init_machine runs, so values that
  // a driver's hook sets are not overwritten.
  for (auto& l : cpu_lines) {
    l.enable = 1;
    l.vector_byte = 0xff;
  }
  if (Machine->setup->init_machine) Machine->setup->init_machine();
  for (int i = 0; i < total_cpus; ++i) {
    // Each reset needs its own CPU's memory view, registers and number in place, because CPUs may
    // share one core and bus handlers may ask which CPU is current. On the first pass the loaded
    // context is zero-filled.
    mem_switch_to_cpu(i);
    load_registers(i);
    current = i;
    core(i).reset(slot(i).reset_arg);
    core(i).install_irq_ack(cpu_irq_acks[i]);
    runs[i].total_cycles = 0;
  }
  // Back to "no CPU current": the slice loop and cpu_enter take -1 to mean that no slice is
  // running.
  current = -1;
  cpu_frame_begin_updates();
  frame_timing.frame_count = 0;
  frame_timing.quit = 0;
}

// Rows of one core (the same source, or one live register record behind one
// cycle counter, as the 6502 family's three rows) swap registers.
bool shares_core(const CpuCore& a, const CpuCore& b) {
  // The cheap pointer tests come first; the source texts are compared only when both fail.
  return &a == &b || a.cycles_left == b.cycles_left ||
         std::strcmp(describe(a, CORE_INFO_SOURCE), describe(b, CORE_INFO_SOURCE)) == 0;
}

void allocate_contexts() {
  for (int i = 0; i < total_cpus; ++i) {
    CpuRun& r = runs[i];
    // A null buffer asks for the size only. The returns after raise matter just when SIGABRT is
    // ignored or its handler comes back.
    int size = r.core->read_context(nullptr);
    if (size <= 0) {
      std::fprintf(stderr, "CPU #%d claims to need no context buffer!\n", i);
      std::raise(SIGABRT);
      return;
    }
    r.context = static_cast<uint8_t*>(std::calloc(size, 1));
    if (!r.context) {
      std::fprintf(stderr, "CPU #%d failed to allocate context buffer (%d bytes)!\n", i, size);
      std::raise(SIGABRT);
      return;
    }
    r.context_size = size;
    r.keeps_context = 0;
    r.registers_in_core = 0;
    r.sharers = 0;
    // Bit j stands for CPU j: if CPUs 0 and 2 share a core, CPU 0 gets sharers 4 and CPU 2 gets 1.
    // A CPU with no sharer keeps no context, so load_registers leaves its core alone. The cores of
    // all slots must be bound by now, which cpu_setup_all does.
    for (int j = 0; j < total_cpus; ++j)
      if (j != i && shares_core(*runs[j].core, *r.core)) r.sharers |= 1u << j;
    r.keeps_context = r.sharers != 0;
  }
  // Covers unused slots too; this works because cpu_setup_all binds those to row 0.
  for (int i = 0; i < MAX_CPU; ++i)
    for (int line = 0; line < 8; ++line) {
      cpu_lines[i].state[line] = LINE_STATE_CLEAR;
      cpu_lines[i].vector[line] = runs[i].core->default_irq_vector;
    }
}

void free_contexts() {
  // Goes through all slots, not just those in use, as total_cpus may already have changed since
  // the buffers were allocated. Freeing a null context does nothing, so repeated calls are
  // harmless.
  for (auto& r : runs) {
    std::free(r.context);
    r.context = nullptr;
    r.context_size = 0;
    r.keeps_context = 0;
    r.registers_in_core = 0;
    r.sharers = 0;
  }
}

}  // namespace

CpuRun cpu_live::runs[MAX_CPU];
int cpu_live::total = 0;
int cpu_live::current = -1;
int cpu_live::running[MAX_CPU];
const CpuCore* const* cpu_live::table = dummy_table();

// Only the table is exchanged. Slots stay bound to rows of the old one until the next
// cpu_setup_all, so the old rows must outlive that binding.
void cpu_set_core_table(const CpuCore* const* table) { core_table = table ? table : dummy_table(); }
const CpuCore* const* cpu_core_table() { return core_table; }


void cpu_setup_all() {
  // Rows are looked up by index alone, so a misplaced row would give a machine the wrong CPU; the
  // check covers the entire table, not just the types this machine uses.
  for (int i = 0; i < CPU_TYPE_COUNT; ++i)
    if (core_table[i]->type_id != i) {
      std::fprintf(stderr, "CPU #%d [%s] wrong ID %d: check the CPU type table!\n", i,
                   describe(*core_table[i], CORE_INFO_NAME), core_table[i]->type_id);
      std::exit(1);
    }
  total_cpus = 0;
  const MachineSetup* setup = Machine->setup;
  // The first slot of type 0 ends the list, even if later slots are filled: types 1, 7, 0, 1 give
  // two CPUs. The mask strips flags such as CPU_SOUND_ONLY from the type.
  while (setup && total_cpus < MAX_CPU && (setup->cpus[total_cpus].type & CPU_TYPE_MASK) != 0) {
    int type = setup->cpus[total_cpus].type & CPU_TYPE_MASK;
    if (type >= CPU_TYPE_COUNT) {
      std::fprintf(stderr, "CPU #%d: unknown CPU type %d\n", total_cpus, type);
      std::exit(1);
    }
    ++total_cpus;
  }
  // Must come before the records are cleared below, which would lose the context pointers.
  free_contexts();
  for (int i = 0; i < MAX_CPU; ++i) {
    runs[i] = CpuRun{};
    runs[i].core = core_table[i < total_cpus ? setup->cpus[i].type & CPU_TYPE_MASK : 0];
    running_flag[i] = 0;
  }
  current = -1;
  timer_system_reset();
  cpu_forget_timers();
}

void cpu_main_loop() {
  // Needs the bindings of cpu_setup_all. Contexts come first because the reset sequence already
  // loads registers from them.
  allocate_contexts();
  reset_sequence();
  while (!frame_timing.quit) {
    // A reset is carried out only here, between slices, when no CPU is current. The machine is
    // stopped before it is initialised again, and `continue` tests the quit flag anew.
    if (frame_timing.reset_requested) {
      if (Machine->setup->stop_machine) Machine->setup->stop_machine();
      reset_sequence();
      continue;
    }
    prof_mark(PROFILER_EXTRA);
    int cpu, cycles;
    if (timer_next_cpu_slice(&cpu, &cycles)) {
      CpuRun& r = runs[cpu];
      const CpuCore& c = *r.core;
      current = cpu;
      slice_budget = cycles;
      mem_detail::resume_view(cpu);  // the CPU that ran last: only its bases set back
      // Registers must be loaded before read_pc, or the opcode base would be set from the PC of
      // another CPU on the same core.
      load_registers(cpu);
      c.bus_set_opcode_base(int(c.read_pc()));
      // Code under a handler is read through it for the bases, and a read
      // there (a status register that drops an interrupt line) may cut the
      // slice before it starts: the core runs what is left, and the part cut
      // off is booked as run and lost, as a cut during the run is.
      const int left = c.cycles_left ? std::min(*c.cycles_left, cycles) : cycles;
      prof_mark(PROFILER_CPU1 + cpu);
      int ran = (cycles - left) + c.run(left);
      prof_mark(PROFILER_END);
      // The cycles are booked while the slice closes, so cpu_total_cycles counts them once: during
      // a slice it adds the running part, afterwards that part is 0.
      r.total_cycles += ran;
      mem_detail::save_live_bases(cpu);
      // Cleared before timer_cpu_ran, so that the timer code is entered with no CPU current and
      // cpu_enter sees a previous CPU of -1.
      current = -1;
      slice_budget = 0;
      timer_cpu_ran(cpu, ran);
    }
    prof_mark(PROFILER_END);
  }
  // High scores and the driver's stop hook come while the CPUs are still bound and their contexts
  // exist. Shutdown is then called once per slot, so a core shared by two CPUs must accept it
  // twice.
  cpu_store_hiscores();
  if (Machine->setup->stop_machine) Machine->setup->stop_machine();
  for (int i = 0; i < total_cpus; ++i)
    if (core(i).shutdown) core(i).shutdown();
  free_contexts();
  total_cpus = 0;
}

void cpu_reset_one(int cpu) {
  if (!valid(cpu)) return;
  on_cpu(cpu, [cpu] {
    core(cpu).reset(slot(cpu).reset_arg);
    core(cpu).install_irq_ack(cpu_irq_acks[cpu]);
  });
}

// The outgoing CPU's bases are saved before mem_resume_cpu replaces the view. Registers are
// swapped only if the new CPU's are not in its core already.
int cpu_enter_switching(int cpu) {
  int previous = current;
  if (cpu == previous) return previous;
  if (valid(previous)) mem_save_cpu_bases(previous);
  // Between slices the view of the CPU that ran last is still live (its
  // bases as the slice left them): a callback for it uses it as it is.
  if (valid(previous) || mem_view_cpu() != cpu) mem_resume_cpu(cpu);
  load_registers(cpu);
  current = cpu;
  return previous;
}

void cpu_leave_switching(int cpu, int previous) {
  if (cpu == previous) return;
  current = previous;
  // With no previous CPU the view and registers are left as they are, and the next slice or
  // cpu_enter switches if it has to.
  if (valid(previous)) {
    mem_resume_cpu(previous);
    load_registers(previous);
    // Comes after load_registers, because the base is derived from the PC just restored.
    core(previous).bus_set_opcode_base(int(core(previous).read_pc()));
  }
}

// Changes the number only: neither the memory view nor the registers follow, unlike cpu_enter.
void cpu_set_current(int cpu) { current = cpu; }

// These work on the registers the core holds at the moment and load nothing first. Outside a slice
// they address CPU 0's core, which may hold a sharer's registers; the _of forms switch to the
// right CPU.
unsigned cpu_read_pc() { return core(cur()).read_pc(); }
void cpu_write_pc(unsigned pc) { core(cur()).write_pc(pc); }
unsigned cpu_read_sp() { return core(cur()).read_sp(); }
void cpu_write_sp(unsigned sp) { core(cur()).write_sp(sp); }
int cpu_read_context(void* buffer) { return core(cur()).read_context(buffer); }
void cpu_write_context(const void* buffer) { core(cur()).write_context(buffer); }
unsigned cpu_read_register(int n) { return core(cur()).read_register(n); }
void cpu_write_register(int n, unsigned value) { core(cur()).write_register(n, value); }

// With a budget of 1000 and 400 cycles left on the core's counter, 600 have been run.
int cpu_slice_cycles_run() { return current >= 0 ? slice_budget - *core(current).cycles_left : 0; }
int cpu_slice_cycles_left() { return *core(cur()).cycles_left; }
int64_t cpu_total_cycles() { return runs[cur()].total_cycles + cpu_slice_cycles_run(); }

void cpu_trigger_after(double delay, int trigger) { timer_add_oneshot(delay, trigger, timer_fire_trigger); }
void cpu_fire_trigger(int trigger) { timer_fire_trigger(trigger); }
void cpu_sleep_until_trigger(int trigger) { timer_cpu_sleep_until(cur(), trigger); }
void cpu_hold_until_trigger(int trigger) { timer_cpu_hold_until(cur(), trigger); }
// Each CPU has an interrupt trigger of its own: CPU 2 waits for -2000 + 2 = -1998.
void cpu_sleep_until_interrupt() { cpu_sleep_until_trigger(TRIGGER_ON_INTERRUPT_BASE + cur()); }
void cpu_hold_until_interrupt() { cpu_hold_until_trigger(TRIGGER_ON_INTERRUPT_BASE + cur()); }
void cpu_sleep_one_slice() { cpu_sleep_until_trigger(TRIGGER_ON_SLICE); }
void cpu_hold_one_slice() { cpu_hold_until_trigger(TRIGGER_ON_SLICE); }

void cpu_sleep_for(double seconds) {
  // Numbers cycle through -4000 to -3745, so up to 256 pending sleeps have distinct triggers; the
  // third call uses -3998. cpu_hold_for has its own range, -3000 to -2745, which stays clear of
  // the interrupt triggers from -2000 up.
  int trigger = -4000 + sleep_trigger_n;
  sleep_trigger_n = (sleep_trigger_n + 1) & 0xff;
  cpu_trigger_after(seconds, trigger);
  cpu_sleep_until_trigger(trigger);
}

void cpu_hold_for(double seconds) {
  int trigger = -3000 + hold_trigger_n;
  hold_trigger_n = (hold_trigger_n + 1) & 0xff;
  cpu_trigger_after(seconds, trigger);
  cpu_hold_until_trigger(trigger);
}

void cpu_set_running(int cpu, int on) {
  // The range test comes first, as sound_cpu_silenced indexes the setup's slots. A refused call
  // leaves the running flag unchanged.
  if (cpu < 0 || cpu >= MAX_CPU || sound_cpu_silenced(cpu)) return;
  running_flag[cpu] = on ? 1 : 0;
  if (on)
    timer_cpu_suspend(cpu, 0);
  else
    timer_cpu_sleep_until(cpu, 0);
}


unsigned cpu_read_register_of(int cpu, int n) {
  if (!valid(cpu)) return 0;
  return on_cpu(cpu, [&] { return core(cpu).read_register(n); });
}

void cpu_write_register_of(int cpu, int n, unsigned value) {
  if (valid(cpu)) on_cpu(cpu, [&] { core(cpu).write_register(n, value); });
}

unsigned cpu_disassemble_on(int cpu, char* buffer, unsigned pc) {
  if (!valid(cpu)) return 0;
  return on_cpu(cpu, [&] { return core(cpu).disassemble(buffer, pc); });
}

const char* cpu_describe_of(int cpu, int request) {
  if (!valid(cpu)) return "";
  return on_cpu(cpu, [&] { return describe(core(cpu), request); });
}

const char* cpu_flags_text_of(int cpu) { return cpu_describe_of(cpu, CORE_INFO_FLAGS); }

const char* cpu_source() { return cpu_describe(CORE_INFO_SOURCE); }
void* cpu_context_buffer() {
  // The buffer stays owned by this interface: it is null before the main loop allocates it and
  // freed when the loop ends, so the pointer must not be kept beyond that.
  CpuRun& r = runs[cur()];
  if (r.registers_in_core) core(cur()).read_context(r.context);  // brought up to date; still live
  return r.context;
}
int cpu_has_context_buffer() { return runs[cur()].keeps_context; }
// The row of slot 0 stays bound after the main loop ends, so this and the queries below test
// total_cpus to give 0 or "" once no CPU is in use.
int cpu_address_shift() { return total_cpus ? core(cur()).address_shift : 0; }
int cpu_address_bits() { return total_cpus ? core(cur()).address_bits : 0; }
int cpu_big_endian() { return total_cpus ? core(cur()).big_endian : 0; }
int cpu_align_unit() { return total_cpus ? core(cur()).align_unit : 0; }
int cpu_max_instruction_bytes() { return total_cpus ? core(cur()).max_instruction_bytes : 0; }
const char* cpu_describe(int request) { return total_cpus ? describe(core(cur()), request) : ""; }
const char* cpu_name() { return cpu_describe(CORE_INFO_NAME); }
const char* cpu_family() { return cpu_describe(CORE_INFO_FAMILY); }
const char* cpu_version() { return cpu_describe(CORE_INFO_VERSION); }
const char* cpu_credits() { return cpu_describe(CORE_INFO_CREDITS); }
const char* cpu_register_layout() { return cpu_describe(CORE_INFO_REGISTER_LAYOUT); }
const char* cpu_window_layout() { return cpu_describe(CORE_INFO_WINDOW_LAYOUT); }
const char* cpu_flags_text() { return cpu_describe(CORE_INFO_FLAGS); }

unsigned cpu_disassemble(char* buffer, unsigned pc) {
  if (!total_cpus) {
    buffer[0] = 0;
    return 0;
  }
  return core(cur()).disassemble(buffer, pc);
}

namespace {
// Reads the table installed now, not the rows bound to slots. The range test also catches the -1
// that slot_type returns for an unused slot, which becomes "".
const char* coreinfo(int type, int request) {
  return type >= 0 && type < CPU_TYPE_COUNT ? describe(*core_table[type], request) : "";
}
int slot_type(int cpu) { return valid(cpu) ? slot(cpu).type & CPU_TYPE_MASK : -1; }
}  // namespace

const char* coreinfo_name(int type) { return coreinfo(type, CORE_INFO_NAME); }
const char* coreinfo_family(int type) { return coreinfo(type, CORE_INFO_FAMILY); }
const char* coreinfo_version(int type) { return coreinfo(type, CORE_INFO_VERSION); }
const char* coreinfo_source(int type) { return coreinfo(type, CORE_INFO_SOURCE); }
const char* coreinfo_credits(int type) { return coreinfo(type, CORE_INFO_CREDITS); }
int coreinfo_address_bits(int type) {
  return type >= 0 && type < CPU_TYPE_COUNT ? core_table[type]->address_bits : 0;
}
const char* slotinfo_name(int cpu) { return coreinfo_name(slot_type(cpu)); }
const char* slotinfo_family(int cpu) { return coreinfo_family(slot_type(cpu)); }
const char* slotinfo_version(int cpu) { return coreinfo_version(slot_type(cpu)); }
const char* slotinfo_source(int cpu) { return coreinfo_source(slot_type(cpu)); }
const char* slotinfo_credits(int cpu) { return coreinfo_credits(slot_type(cpu)); }
int slotinfo_address_bits(int cpu) { return coreinfo_address_bits(slot_type(cpu)); }

const char* cpu_register_text() {
  Appender out{register_text, REGISTER_TEXT_SIZE};
  register_text[0] = 0;
  if (!total_cpus) return register_text;
  int cpu = cur();
  const CpuCore& c = core(cpu);
  out.add("CPU #%d [%s]\n", cpu, describe(c, CORE_INFO_NAME));
  // The layout lists register numbers; -1 starts a new line.
  int line_length = 0;
  for (const char* p = describe(c, CORE_INFO_REGISTER_LAYOUT); *p; ++p) {
    // The cast is needed where plain char is unsigned: there the byte 0xff would read as 255 and
    // never match -1. A byte of 0 ends the layout.
    int n = static_cast<signed char>(*p);
    if (n == -1) {
      out.add("\n");
      line_length = 0;
      continue;
    }
    const char* reg = describe(c, n);
    // Counts the space printed after the text, so a width of 1 means an empty text, which is
    // skipped. At column 75 a text of 6 characters would reach 82, past 79, and starts a new line.
    int width = int(std::strlen(reg)) + 1;
    if (width == 1) continue;
    if (line_length + width > 79) {
      out.add("\n");
      line_length = 0;
    }
    out.add("%s ", reg);
    line_length += width;
  }
  // The core is not told the buffer's size, so its text has to fit in 256 bytes.
  char disassembly[256] = {};
  unsigned pc = c.read_pc();
  c.disassemble(disassembly, pc);
  disassembly[sizeof disassembly - 1] = 0;
  // One hex digit per four address bits, rounded up: 16 bits give 4 digits, 21 bits give 6.
  out.add("\n%0*X: ", (c.address_bits + 3) / 4, pc);
  out.add("%s", disassembly);
  out.add("\n\n");
  return register_text;
}

const char* cpu_register_text_of(int cpu) {
  register_text_copy[0] = 0;
  if (!valid(cpu)) return register_text_copy;
  // The dump is made and copied while `cpu` is current, since cpu_register_text describes the
  // current CPU. register_text is overwritten as well.
  on_cpu(cpu, [] { std::memcpy(register_text_copy, cpu_register_text(), sizeof register_text_copy); });
  return register_text_copy;
}

void cpu_log_all_registers() {
  // Each dump is written out before the next call reuses the buffer.
  for (int i = 0; i < total_cpus; ++i) std::fputs(cpu_register_text_of(i), stderr);
  std::fflush(stderr);
}
