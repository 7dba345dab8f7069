// Interrupts, vertical blank and watchdog.
//
// The frame is divided into `multiplier` ticks, a common multiple of every
// CPU's frame interrupts, so one periodic timer serves them all; each CPU takes
// its interrupt every `divider` ticks. The vertical blank begins at the last
// tick of a frame, one vblank duration before the frame period ends, and ends
// exactly on it; the frame-position timer restarts there, so the time in the
// frame counts from the first visible line.
#include "core/interrupts.h"

#include <cmath>

#include "core/errorlog.h"
#include "core/memory.h"
#include "core/profiler.h"
#include "core/services.h"
#include "core/timer.h"

// Indexed by CPU number. `state` keeps the last state given to each line, and acknowledge looks
// there for LINE_STATE_HOLD.
CpuLines cpu_lines[MAX_CPU];
FrameTiming frame_timing;

namespace {

const CpuSlot& slot(int cpu) { return Machine->setup->cpus[cpu]; }
const CpuCore& core(int cpu) { return *cpu_core_of(cpu); }
CpuRun& run(int cpu) { return *cpu_run_record(cpu); }
bool in_use(int cpu) { return cpu >= 0 && cpu < cpu_count(); }
// Stricter than in_use: a stopped CPU fails too, so requests made for it are dropped rather than
// kept for later.
bool takes_requests(int cpu) { return cpu >= 0 && cpu < MAX_CPU && cpu_is_running(cpu); }
int current_cpu() { return cpu_current(); }

void discard(TimerRecord*& t) {
  if (t) timer_discard(t);
  t = nullptr;
}

// Packed timer parameters: CPU in bits 0-2 (NMI, code, reset), or line in bits
// 0-2 and CPU in bits 3-5 (IRQ); the value above them, signed.
int pack(int low, int value, int shift) { return int(unsigned(low) + (unsigned(value) << shift)); }

// The limit of 8 holds whatever the core claims, because the packed timer parameters leave three
// bits for the line.
bool line_ok(int cpu, int line) {
  if (line >= 0 && line < core(cpu).irq_lines && line < 8) return true;
  logerror("CPU #%d: interrupt line %d ignored (the CPU has %d)\n", cpu, line, core(cpu).irq_lines);
  return false;
}

void fire_interrupt_trigger(int cpu, int state) {
  if (state != LINE_STATE_CLEAR) timer_fire_trigger(TRIGGER_ON_INTERRUPT_BASE + cpu);
}

// The core is driven between cpu_enter and cpu_leave, so that `cpu` is the current CPU meanwhile;
// `previous` lets calls nest. No NMI state is recorded, so HOLD acts like ASSERT here and lasts
// until a CLEAR.
void nmi_change(int cpu, int state) {
  int previous = cpu_enter(cpu);
  const CpuCore& c = core(cpu);
  switch (state) {
    case LINE_STATE_CLEAR: c.drive_nmi(0); break;
    case LINE_STATE_ASSERT:
    case LINE_STATE_HOLD: c.drive_nmi(1); break;
    case LINE_STATE_PULSE:
      c.drive_nmi(1);
      c.drive_nmi(0);
      break;
    default: logerror("cpu_manualnmicallback cpu #%d unknown state %d\n", cpu, state);
  }
  cpu_leave(cpu, previous);
  fire_interrupt_trigger(cpu, state);
}

void irq_change(int cpu, int line, int state) {
  if (!line_ok(cpu, line)) return;
  int previous = cpu_enter(cpu);
  const CpuCore& c = core(cpu);
  // Recorded before the core is driven, so that an acknowledge arriving from inside drive_irq
  // would already find the HOLD.
  cpu_lines[cpu].state[line] = state;
  switch (state) {
    case LINE_STATE_CLEAR: c.drive_irq(line, 0); break;
    case LINE_STATE_ASSERT:
    case LINE_STATE_HOLD: c.drive_irq(line, 1); break;
    case LINE_STATE_PULSE:
      c.drive_irq(line, 1);
      c.drive_irq(line, 0);
      break;
    default: logerror("cpu_manualirqcallback cpu #%d, line %d, unknown state %d\n", cpu, line, state);
  }
  cpu_leave(cpu, previous);
  fire_interrupt_trigger(cpu, state);
}

void raise_code_cb(int param) {
  // The signed shift restores negative codes: CPU 2 with code -1 packs to -6, and -6 & 7 is 2, -6
  // >> 3 is -1.
  int cpu = param & 7;
  cpu_take_interrupt_code(cpu, nullptr, param >> 3);
}

void clear_lines_cb(int cpu) { cpu_clear_all_lines(cpu); }


void internal_interrupt_cb(int param) {
  int cpu = param & 7, type = param >> 3;
  if (!in_use(cpu)) return;
  int previous = cpu_enter(cpu);
  if (core(cpu).internal_interrupt) core(cpu).internal_interrupt(type);
  cpu_leave(cpu, previous);
  // The trigger fires even when the core has no internal_interrupt function.
  timer_fire_trigger(TRIGGER_ON_INTERRUPT_BASE + cpu);
}

void reset_line_cb(int param) {
  int cpu = param & 7, state = param >> 3;
  if (!in_use(cpu)) return;
  // (cpu_set_running leaves a sound CPU without sound output as it is.)
  switch (state) {
    case LINE_STATE_PULSE: cpu_reset_one(cpu); break;
    case LINE_STATE_ASSERT:
      cpu_reset_one(cpu);
      cpu_set_running(cpu, 0);
      break;
    case LINE_STATE_CLEAR:
      // A running CPU is not held in reset, so releasing the line must not restart its program.
      if (cpu_is_running(cpu)) break;
      cpu_reset_one(cpu);
      cpu_set_running(cpu, 1);
      break;
    default: break;
  }
}

void slice_cb(int) { timer_fire_trigger(TRIGGER_ON_SLICE); }

// Called through cpu_irq_acks with the line being taken. A held line is released here, while an
// asserted one stays up until it is cleared. The result is the line's stored vector, or 0 for a
// line out of range.
int acknowledge(int cpu, int line) {
  if (line < 0 || line >= 8) return 0;
  CpuLines& l = cpu_lines[cpu];
  if (l.state[line] == LINE_STATE_HOLD) {
    core(cpu).drive_irq(line, 0);
    l.state[line] = LINE_STATE_CLEAR;
  }
  return l.vector[line];
}

void store_vector(int cpu, int line, int vector) {
  if (cpu >= 0 && cpu < MAX_CPU && line >= 0 && line < core(cpu).irq_lines && line < 8)
    cpu_lines[cpu].vector[line] = vector;
}

// An interrupt code other than none_code as a line change of the current CPU.
[[gnu::noinline]] void deliver_code(int cpu, int code);

// cpu_take_interrupt_code for a CPU in use; inline in the frame tick.
inline void take_code(int cpu, InterruptRoutine routine, int code) {
  // An interrupt that meets a stopped CPU is lost: its routine is not called and nothing is
  // queued.
  if (!cpu_live::running[cpu]) return;
  const int previous = cpu_enter(cpu);
  // The routine has to run after cpu_enter, because generators such as intgen_irq look up the
  // current CPU to find their enable flag.
  if (routine) code = routine();
  // Most line interrupts of a frame ask for nothing.
  if (code != cpu_live::runs[cpu].core->none_code) deliver_code(cpu, code);
  cpu_leave(cpu, previous);
}

void daisy_state_cb(int param) {
  const int cpu = param & 7, device = (param >> 3) & 3, state = (param >> 5) & 3;
  if (!in_use(cpu)) return;
  store_vector(cpu, 0, device << 8 | state);
  irq_change(cpu, 0, LINE_STATE_ASSERT);
}

// Interrupts still due this frame: none while the CPU sleeps.
void count_due_interrupts() {
  // One less than the count, because the tick lowers the value after a routine has run, not
  // before.
  for (int i = 0; i < cpu_count(); ++i)
    run(i).interrupts_due = timer_cpu_is_sleeping(i) ? -1 : slot(i).frame_interrupts - 1;
}

// Runs once a frame until the driver's restore returns nonzero; a 0 means another try at the next
// frame. cpu_store_hiscores clears the flag and so starts the tries again.
void poll_hiscores() {
  const SystemDriver* game = Machine->game;
  if (frame_timing.hiscores_restored || !game || !game->hiscore_restore) return;
  prof_mark(PROFILER_HISCORE);
  frame_timing.hiscores_restored = game->hiscore_restore() ? 1 : 0;
  prof_mark(PROFILER_END);
}

double time_in_frame() { return timer_elapsed(frame_timing.frame_position_timer); }
double clock_of(int cpu) { return cpu_sec_to_cycles[cpu]; }

}  // namespace

// --- deferred requests ---

void cpu_drive_nmi_line(int cpu, int state) {
  // The change itself is left to a zero-delay timer. Whether the CPU runs is asked now; the
  // callback asks only whether it is in use, so a CPU stopped in between still gets the change.
  if (!takes_requests(cpu)) return;
  timer_add_oneshot(0, pack(cpu, state, 3), cpu_manualnmicallback);
}

void cpu_drive_irq_line(int cpu, int line, int state) {
  if (!takes_requests(cpu) || !line_ok(cpu, line)) return;
  timer_add_oneshot(0, pack(line + cpu * 8, state, 6), cpu_manualirqcallback);
}

void cpu_drive_daisy_state(int cpu, int device, int state) {
  // Device and state get two bits each in the parameter, so a device above 3 would spill into the
  // state.
  if (!takes_requests(cpu) || device < 0 || device > 3) return;
  timer_add_oneshot(0, cpu | device << 3 | (state & 3) << 5, daisy_state_cb);
}

void cpu_raise_interrupt(int cpu, int code) {
  if (!takes_requests(cpu)) return;
  timer_add_oneshot(0, pack(cpu, code, 3), raise_code_cb);
}

void cpu_clear_interrupts(int cpu) {
  if (in_use(cpu)) timer_add_oneshot(0, cpu, clear_lines_cb);
}

void cpu_raise_internal_interrupt(int cpu, int type) {
  if (in_use(cpu)) timer_add_oneshot(0, pack(cpu, type, 3), internal_interrupt_cb);
}

void cpu_drive_reset_line(int cpu, int state) {
  // Asks in_use, not takes_requests: a CPU held in reset is stopped, and the CLEAR that starts it
  // again must reach it.
  if (in_use(cpu)) timer_add_oneshot(0, pack(cpu, state, 3), reset_line_cb);
}

void cpu_manualnmicallback(int param) {
  int cpu = param & 7;
  if (in_use(cpu)) nmi_change(cpu, param >> 3);
}

void cpu_manualirqcallback(int param) {
  int line = param & 7, cpu = (param >> 3) & 7;
  if (in_use(cpu)) irq_change(cpu, line, param >> 6);
}

// Acts at once, unlike cpu_clear_interrupts, which queues this same work. Stored vectors and the
// enable flag are kept.
void cpu_clear_all_lines(int cpu) {
  if (!in_use(cpu)) return;
  int previous = cpu_enter(cpu);
  for (int line = 0; line < core(cpu).irq_lines && line < 8; ++line) {
    cpu_lines[cpu].state[line] = LINE_STATE_CLEAR;
    core(cpu).drive_irq(line, 0);
  }
  core(cpu).drive_nmi(0);
  cpu_leave(cpu, previous);
}

void cpu_take_interrupt_code(int cpu, InterruptRoutine routine, int code) {
  if (in_use(cpu)) take_code(cpu, routine, code);
}

namespace {
// Turns a code into an NMI pulse or into a line and a vector. The line is raised as HOLD, so it
// stays up until the core acknowledges it. take_code has already filtered out none_code.
void deliver_code(int cpu, int code) {
  const CpuCore& c = core(cpu);
  if (code == c.nmi_code) {
    nmi_change(cpu, LINE_STATE_PULSE);
    return;
  }
  int line = 0, vector = code;
  switch (c.type_id) {
    case CPU_H6280: line = code == 2 ? 2 : code == 4 ? 1 : 0; break;
    case CPU_M6809: line = code == 2 ? 1 : 0; break;
    case CPU_68000:
      line = code >= 1 && code <= 7 ? code : 0;
      vector = -1;  // autovector
      break;
    default: break;
  }
  if (line_ok(cpu, line)) {
    // INT_CODE_USE_VECTOR keeps the vector the driver stored for the line.
    if (code != INT_CODE_USE_VECTOR) cpu_lines[cpu].vector[line] = vector;
    irq_change(cpu, line, LINE_STATE_HOLD);
  }
}
}  // namespace

// The callback receives the line but no CPU number, so each CPU has its own function, and the
// table below is indexed by CPU.
int cpu0_irq_ack(int line) { return acknowledge(0, line); }
int cpu1_irq_ack(int line) { return acknowledge(1, line); }
int cpu2_irq_ack(int line) { return acknowledge(2, line); }
int cpu3_irq_ack(int line) { return acknowledge(3, line); }
int cpu4_irq_ack(int line) { return acknowledge(4, line); }
int cpu5_irq_ack(int line) { return acknowledge(5, line); }
int cpu6_irq_ack(int line) { return acknowledge(6, line); }
int cpu7_irq_ack(int line) { return acknowledge(7, line); }
const IrqAckCallback cpu_irq_acks[MAX_CPU] = {cpu0_irq_ack, cpu1_irq_ack, cpu2_irq_ack, cpu3_irq_ack,
                                              cpu4_irq_ack, cpu5_irq_ack, cpu6_irq_ack, cpu7_irq_ack};

void cpu_set_irq_vector(int cpu, int line, int vector) { store_vector(cpu, line, vector); }
void cpu0_irq_vector_w(int offset, int data) { store_vector(0, offset, data); }
void cpu1_irq_vector_w(int offset, int data) { store_vector(1, offset, data); }
void cpu2_irq_vector_w(int offset, int data) { store_vector(2, offset, data); }
void cpu3_irq_vector_w(int offset, int data) { store_vector(3, offset, data); }

void irq_enable_w(int, int data) {
  int cpu = current_cpu();
  cpu_lines[cpu].enable = data;
  // Disabling also drops interrupts already raised but not yet taken, not just the coming ones.
  if (!data) cpu_clear_interrupts(cpu);
}

void irq_vector_w(int, int data) {
  int cpu = current_cpu();
  // Writing the same byte again must not wipe an interrupt that is still waiting, so lines are
  // cleared only on a change.
  if (cpu_lines[cpu].vector_byte == data) return;
  cpu_lines[cpu].vector_byte = data;
  cpu_clear_interrupts(cpu);
}

// When the core's irq_code is INT_CODE_USE_VECTOR, the byte last written through irq_vector_w
// becomes the code, which deliver_code then uses as the vector.
int intgen_irq() {
  int cpu = current_cpu();
  const CpuCore& c = core(cpu);
  if (!cpu_lines[cpu].enable) return c.none_code;
  return c.irq_code == INT_CODE_USE_VECTOR ? cpu_lines[cpu].vector_byte : c.irq_code;
}

int intgen_nmi() {
  int cpu = current_cpu();
  return cpu_lines[cpu].enable ? core(cpu).nmi_code : core(cpu).none_code;
}

namespace {
// The level comes back as the interrupt code; on a CPU_68000, deliver_code takes it as the line.
// Disabled gives 0.
template <int Level>
int level() {
  return cpu_lines[current_cpu()].enable ? Level : 0;
}
}  // namespace

int intgen_level1() { return level<1>(); }
int intgen_level2() { return level<2>(); }
int intgen_level3() { return level<3>(); }
int intgen_level4() { return level<4>(); }
int intgen_level5() { return level<5>(); }
int intgen_level6() { return level<6>(); }
int intgen_level7() { return level<7>(); }
int intgen_none() { return core(current_cpu()).none_code; }

// The watchdog counts frames: a frame rate of 60 allows 60 vertical blank ends, about a second,
// before the reset.
void watchdog_refresh_w(int, int) { frame_timing.watchdog = Machine->setup->frame_rate; }
int watchdog_refresh_r(int) {
  frame_timing.watchdog = Machine->setup->frame_rate;
  return 0;
}

void cpu_store_hiscores() {
  // Scores that were never restored are not stored, so a run that ends early does not save a table
  // the driver had not yet filled in.
  if (frame_timing.hiscores_restored && Machine->game && Machine->game->hiscore_store)
    Machine->game->hiscore_store();
  frame_timing.hiscores_restored = 0;
}

void machine_request_reset() {
  cpu_store_hiscores();
  frame_timing.reset_requested = 1;
}

// --- frame rhythm ---

void cpu_forget_timers() {
  // Drops the pointers without discarding the timers, so that cpu_start_timing will not hand
  // timers that are already gone to timer_discard.
  frame_timing.slice_timer = nullptr;
  frame_timing.frame_position_timer = nullptr;
  frame_timing.frame_interrupt_timer = nullptr;
}

// Sets up slices, scanlines, the tick grid, the CPUs' periodic timers and the first tick, in that
// order. Old timers are discarded first, so a restart does not leave two sets running.
void cpu_start_timing() {
  FrameTiming& f = frame_timing;
  const MachineSetup& setup = *Machine->setup;
  discard(f.slice_timer);
  discard(f.frame_position_timer);
  discard(f.frame_interrupt_timer);

  int slices = setup.slices_per_frame > 0 ? setup.slices_per_frame : 1;
  f.slice_timer = timer_add_periodic(1.0 / (slices * setup.frame_rate), 0, slice_cb);

  f.frame_period = 1.0 / setup.frame_rate;
  // Serves as a stopwatch: it has no callback, and time_in_frame reads how long it has been
  // running.
  f.frame_position_timer = timer_add_oneshot(TIME_FOREVER, 0, nullptr);

  const PixelRect& visible = setup.visible_rect;
  int visible_lines = visible.max_y - visible.min_y + 1;
  // The visible lines share the frame without its blank: at 60 Hz with a 2500 us blank and 224
  // lines, (16,667 - 2500) / 224 is about 63.2 us. With no blank, the whole frame is divided by
  // the bitmap height.
  if (setup.vblank_duration && visible_lines > 0)
    f.scanline_period = (f.frame_period - setup.vblank_duration * 1e-6) / visible_lines;
  else
    f.scanline_period = setup.bitmap_height > 0 ? f.frame_period / setup.bitmap_height : f.frame_period;

  // The smallest multiple of the largest count that every count divides.
  int largest = 1;
  for (int i = 0; i < cpu_count(); ++i)
    if (slot(i).frame_interrupts > largest) largest = slot(i).frame_interrupts;
  int multiplier = largest;
  // Counts 2 and 3 start at 3, which 2 does not divide, and go on to 6. The search ends because
  // the counts have a common multiple.
  for (bool divides = false; !divides; ) {
    divides = true;
    for (int i = 0; i < cpu_count(); ++i)
      if (slot(i).frame_interrupts > 0 && multiplier % slot(i).frame_interrupts) divides = false;
    if (!divides) multiplier += largest;
  }
  f.multiplier = multiplier;
  for (int i = 0; i < cpu_count(); ++i) {
    int count = slot(i).frame_interrupts;
    // With 6 ticks, a count of 2 gives a divider of 3. The -1 keeps a CPU without frame interrupts
    // out of the tick's countdown.
    run(i).frame_divider = count > 0 ? multiplier / count : -1;
    run(i).frame_countdown = run(i).frame_divider;
    run(i).frame_routine = slot(i).frame_interrupt;
  }
  f.frame_interrupt_period = 1.0 / (setup.frame_rate * multiplier);
  f.countdown = multiplier;

  for (int i = 0; i < cpu_count(); ++i) {
    CpuRun& r = run(i);
    discard(r.periodic_timer);
    int count = slot(i).frame_interrupts;
    r.frame_marked_at = timer_now();
    // The time between two of the CPU's interrupts, or the whole frame when it has none or one.
    r.frame_period = 1.0 / (setup.frame_rate * (count > 1 ? count : 1));
    int rate = slot(i).periodic_rate;
    if (rate) {
      // Rates from 50000 up are periods in nanoseconds, lower ones are in Hz: 2,000,000 means 2
      // ms, and 400 means 2.5 ms.
      r.periodic_period = rate >= 50000 ? rate * 1e-9 : 1.0 / rate;
      r.periodic_timer = timer_add_periodic(r.periodic_period, i, cpu_periodic_interrupt_cb);
    }
  }

  // Ticks that fall before the start of time run at once, without interrupts.
  double t = f.frame_interrupt_period - setup.vblank_duration * 1e-6;
  while (t < 0) {
    cpu_frame_interrupt_tick(-1);
    t += f.frame_interrupt_period;
  }
  // Until it fires, the one-shot stands for the tick timer, so that a reset
  // before it discards it.
  f.frame_interrupt_timer = timer_add_oneshot(t, 0, cpu_first_vblank_cb);
}

void cpu_first_vblank_cb(int) {
  // The periodic timer first fires one period from now, so the tick due at this moment is called
  // directly below. This happens on the first tick, which need not be the one that begins the
  // blank.
  frame_timing.frame_interrupt_timer =
      timer_add_periodic(frame_timing.frame_interrupt_period, 0, cpu_frame_interrupt_tick);
  cpu_frame_interrupt_tick(0);
}

namespace {
// The last tick of a frame: the vertical blank begins.
[[gnu::noinline]] void begin_vblank() {
  FrameTiming& f = frame_timing;
  const MachineSetup& setup = *Machine->setup;
  // The flag picks one of two places to draw, here or in cpu_vblank_end_cb, so a frame is drawn
  // once.
  if (!(setup.video_flags & VIDEO_DRAWS_AFTER_VBLANK)) f.quit = core_services.draw_frame();
  timer_add_oneshot(setup.vblank_duration * 1e-6, 0, cpu_vblank_end_cb);
  f.in_vblank = 1;
  poll_hiscores();
  core_services.inputs_update();
  count_due_interrupts();
  f.countdown = f.multiplier;
}
}  // namespace

// One tick for all CPUs. A `param` of -1 runs no interrupt routines but still moves the
// countdowns, which keeps later ticks in step.
void cpu_frame_interrupt_tick(int param) {
  FrameTiming& f = frame_timing;
  for (int i = 0; i < cpu_count(); ++i) {
    CpuRun& r = cpu_live::runs[i];
    if (r.frame_divider > 0) {
      if (--r.frame_countdown == 0) {
        if (InterruptRoutine routine = r.frame_routine; routine && param != -1) {
          take_code(i, routine, r.core->none_code);
          // Lowered after the routine, so the routine still sees its own index.
          --r.interrupts_due;
        }
        r.frame_countdown = r.frame_divider;
        r.frame_marked_at = timer_now();
      }
    } else if (f.countdown == 1) {
      // Without frame interrupts, the mark moves once a frame, on the tick that begins the
      // vertical blank.
      r.frame_marked_at = timer_now();
    }
  }
  // Comes after the CPU loop, so the frame's last interrupts run before the due counts are
  // refilled and the inputs read.
  if (--f.countdown == 0) begin_vblank();
}

void cpu_vblank_end_cb(int) {
  FrameTiming& f = frame_timing;
  if (Machine->setup->video_flags & VIDEO_DRAWS_AFTER_VBLANK) f.quit = core_services.draw_frame();
  f.in_vblank = 0;
  core_services.inputs_vblank_done();
  // A count of 0 means the watchdog is off; it starts counting with the first refresh.
  if (f.watchdog > 0 && --f.watchdog == 0) {
    logerror("reset caused by the watchdog\n");
    cpu_store_hiscores();
    f.reset_requested = 1;
  }
  ++f.frame_count;
  // Position 0 is now the first visible line; the frame-position queries all measure from here.
  timer_restart(f.frame_position_timer, TIME_FOREVER);
}

void cpu_periodic_interrupt_cb(int cpu) {
  // Guards the slot lookup below, which comes before cpu_take_interrupt_code checks whether the
  // CPU is in use.
  if (cpu < 0 || cpu >= MAX_CPU) return;
  cpu_take_interrupt_code(cpu, slot(cpu).periodic_interrupt, core(cpu).none_code);
}

// Does the per-frame work of begin_vblank without drawing or starting a blank.
void cpu_frame_begin_updates() {
  poll_hiscores();
  core_services.inputs_update();
  count_due_interrupts();
}

// --- frame-position queries ---

int cpu_cycles_to_frame_interrupt() {
  int cpu = current_cpu();
  const CpuRun& r = run(cpu);
  // With two interrupts a frame at 60 Hz, a 1 MHz CPU that is 3 ms past its mark has (8.333 - 3)
  // ms left, or 5333 cycles.
  double left = (r.frame_period - (timer_now() - r.frame_marked_at)) * clock_of(cpu);
  return left > 0 ? int(left) : 0;
}

int cpu_cycles_left_in_frame() {
  double left = (frame_timing.frame_period - time_in_frame()) * clock_of(current_cpu());
  return left > 0 ? int(left) : 0;
}

int cpu_cycles_per_frame() { return int(frame_timing.frame_period * clock_of(current_cpu())); }

int cpu_scale_by_frame_position(int value) {
  // Without frame timing (no machine running) the frame counts as complete.
  if (!frame_timing.frame_position_timer) return value;
  double scaled = value * time_in_frame() * Machine->setup->frame_rate;
  // Caps the result at the full value once the frame's time is up; comparing magnitudes makes this
  // work for negative values too.
  if (std::fabs(scaled) > std::fabs(double(value))) return value;
  return int(scaled);
}

int cpu_current_scanline() {
  return frame_timing.scanline_period > 0 ? int(time_in_frame() / frame_timing.scanline_period) : 0;
}

double cpu_time_until_scanline(int line) {
  double until = line * frame_timing.scanline_period - time_in_frame();
  if (until <= 0) until += frame_timing.frame_period;
  // A wait this close to zero is the line itself, blurred by rounding. A full frame is returned,
  // so that a callback rearming for its own line does not fire again at once.
  if (until < 1e-9) until = frame_timing.frame_period;
  return until;
}

double cpu_scanline_period() { return frame_timing.scanline_period; }

int cpu_cycles_per_scanline() { return int(frame_timing.scanline_period * clock_of(current_cpu())); }

int cpu_cycles_since_frame_start() { return int(time_in_frame() * clock_of(current_cpu())); }

int cpu_beam_x() {
  double period = frame_timing.scanline_period;
  if (period <= 0) return 0;
  // With 64 us lines, 160 us into the frame is 32 us into a line, fraction 0.5, which is x = 128
  // on a bitmap 256 wide.
  double fraction = std::fmod(time_in_frame(), period) / period;
  return int(fraction * Machine->setup->bitmap_width);
}

// Counts down within a frame: with four interrupts, the routines see 3, 2, 1 and 0, the 0 on the
// tick that begins the vertical blank.
int cpu_frame_interrupt_index() { return run(current_cpu()).interrupts_due; }
int cpu_in_vblank() { return frame_timing.in_vblank; }
int cpu_frame_count() { return frame_timing.frame_count; }
