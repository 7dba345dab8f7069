// Interrupt delivery and the frame rhythm. Line changes that drivers request
// are deferred through zero-delay timers so that they take effect between
// slices; held lines are released when the CPU acknowledges them; frame and
// periodic interrupt routines run from timers; the vertical blank drives the
// screen update, input polling, the watchdog and the frame counter.
#pragma once
#include "core/cpuintrf.h"

// Interrupt state of one CPU.
struct CpuLines {
  int state[8];   // LINE_STATE_* of each IRQ line
  int vector[8];  // returned when the line is acknowledged
  int enable;     // frame interrupts enabled (irq_enable_w)
  int vector_byte;  // irq_vector_w; the Z80's data-bus value
};
extern CpuLines cpu_lines[MAX_CPU];

// Run-wide frame timing and requests.
struct FrameTiming {
  int multiplier = 1;  // frame-interrupt ticks per frame
  int countdown = 1;   // ticks left to the vertical blank
  double frame_interrupt_period = 0;  // between ticks
  double scanline_period = 0;
  double frame_period = 0;
  int in_vblank = 0;
  int frame_count = 0;
  int watchdog = -1;  // frames left before a reset; -1 off
  int reset_requested = 0;
  int hiscores_restored = 0;
  int quit = 0;  // the last frame's quit request
  TimerRecord* slice_timer = nullptr;
  TimerRecord* frame_position_timer = nullptr;  // never fires; restarted at each vblank end
  TimerRecord* frame_interrupt_timer = nullptr;
};
extern FrameTiming frame_timing;

// --- deferred requests (between slices, through zero-delay timers) ---
void cpu_drive_nmi_line(int cpu, int state);
void cpu_drive_irq_line(int cpu, int line, int state);
void cpu_raise_interrupt(int cpu, int code);
void cpu_clear_interrupts(int cpu);
void cpu_raise_internal_interrupt(int cpu, int type);
void cpu_drive_reset_line(int cpu, int state);
// A device of a Z80 interrupt daisy chain (device 0-3 of the CPU's list) has
// the new state `state` (Z80_DAISY_* bits). Deferred like a line change, with
// the value carried along so that several devices changing before it takes
// effect each arrive: line 0's vector becomes (device << 8) | state, the form
// the Z80 core's acknowledge callback reports, and line 0 is asserted.
void cpu_drive_daisy_state(int cpu, int device, int state);

// Their timer callbacks.
void cpu_manualnmicallback(int param);
void cpu_manualirqcallback(int param);
void cpu_clear_all_lines(int cpu);

// Turns an interrupt routine's result (or `code` without a routine) into a
// line change of the CPU.
void cpu_take_interrupt_code(int cpu, InterruptRoutine routine, int code);

// Acknowledge callbacks, one per CPU: a held line is released; the line's
// vector is returned.
int cpu0_irq_ack(int line);
int cpu1_irq_ack(int line);
int cpu2_irq_ack(int line);
int cpu3_irq_ack(int line);
int cpu4_irq_ack(int line);
int cpu5_irq_ack(int line);
int cpu6_irq_ack(int line);
int cpu7_irq_ack(int line);
extern const IrqAckCallback cpu_irq_acks[MAX_CPU];

void cpu_set_irq_vector(int cpu, int line, int vector);
void cpu0_irq_vector_w(int offset, int data);
void cpu1_irq_vector_w(int offset, int data);
void cpu2_irq_vector_w(int offset, int data);
void cpu3_irq_vector_w(int offset, int data);

// Write handlers for the current CPU.
void irq_enable_w(int offset, int data);
void irq_vector_w(int offset, int data);

// Interrupt routines for CpuSlot.frame_interrupt and periodic_interrupt.
int intgen_irq();
int intgen_nmi();
int intgen_level1();
int intgen_level2();
int intgen_level3();
int intgen_level4();
int intgen_level5();
int intgen_level6();
int intgen_level7();
int intgen_none();

void watchdog_refresh_w(int offset, int data);
int watchdog_refresh_r(int offset);
// The driver's hiscore_store when its hiscores were restored; clears that flag.
void cpu_store_hiscores();
// Stores the hiscores when they were restored and resets at the next loop turn.
void machine_request_reset();

// --- frame rhythm (the reset sequence calls these) ---
void cpu_start_timing();
void cpu_frame_begin_updates();
void cpu_frame_interrupt_tick(int param);
void cpu_first_vblank_cb(int param);
void cpu_vblank_end_cb(int param);
void cpu_periodic_interrupt_cb(int cpu);
// Forgets the timers of a previous run (their records belong to an old pool).
void cpu_forget_timers();
