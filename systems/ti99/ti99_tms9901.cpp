// The TI-99/4A's TMS9901: interrupt mask and output, the clock register and
// its timer, the decrementer latch, the keyboard and joystick scan and the
// CRU bits the console hangs on its outputs (column select, alpha lock, the
// DAC bits).
#include "systems/ti99/ti99_tms9901.h"

#include <cmath>

#include "core/interrupts.h"
#include "input/inptport.h"
#include "sound/dac.h"

Ti99Tms9901 ti99_9901;

namespace {

Ti99Tms9901& t = ti99_9901;

void update_output() {
  unsigned pending = t.pending;
  if (t.clock_register) pending = (pending & ~TI99_PENDING_TIMER) | (t.timer_interrupt ? TI99_PENDING_TIMER : 0);
  const int on = (pending & t.mask) ? 1 : 0;
  // The line is driven on a change only: every request is a deferred timer.
  if (on == t.output) return;
  t.output = on;
  if (on) {
    cpu0_irq_vector_w(0, 1);  // interrupt level 1
    cpu_drive_irq_line(0, 0, LINE_STATE_ASSERT);
  } else {
    cpu_drive_irq_line(0, 0, LINE_STATE_CLEAR);
  }
}

void restart_timer() {
  t.timer.discard();
  if (t.clock_register) {
    t.timer.take(timer_add_periodic(t.clock_register / TI99_TMS9901_COUNT_RATE, 0, ti99_tms9901_timer));
  }
}

void leave_clock_mode() {
  if (!t.clock_mode) return;
  t.clock_mode = 0;
  if (t.clock_written) restart_timer();
}

// The input port of the selected column: keyboard columns 0-5, joysticks 6-7.
int column_lines() { return inport_read(t.column) & 0xff; }

bool alpha_lock_down() {
  return t.alpha_select == 0 && (inport_read(TI99_ALPHA_LOCK_PORT) & TI99_ALPHA_LOCK_BIT) != 0;
}

}  // namespace

void ti99_tms9901_reset() {
  t.pending = 0;
  t.timer_interrupt = 0;
  t.mask = 0;
  t.output = -1;  // not known: the line is cleared
  update_output();
  t.clock_mode = 0;
  t.clock_register = 0;
  t.clock_written = 0;
  t.latch = 0;
  restart_timer();  // discards a timer of this run (one of an earlier run is only forgotten)
}

void ti99_vdp_interrupt(int level) {
  t.pending = level ? uint16_t(t.pending | TI99_PENDING_VIDEO) : uint16_t(t.pending & ~TI99_PENDING_VIDEO);
  update_output();
}

void ti99_tms9901_timer(int) {
  t.timer_interrupt = 1;
  update_output();
}

// --- reads ---

int ti99_cru_0_r(int) {
  if (t.clock_mode) return ((t.latch & 0x7f) << 1) | 1;
  int value = 0;
  if (!(t.pending & 1)) value |= 0x02;
  if (!(t.pending & TI99_PENDING_VIDEO)) value |= 0x04;
  value |= (column_lines() & 0x1f) << 3;
  if (alpha_lock_down()) value &= ~0x80;
  return value;
}

int ti99_cru_1_r(int) {
  if (t.clock_mode) return ((t.latch >> 7) & 0x7f) | (t.output ? 0 : 0x80);
  return (column_lines() >> 5) & 0x07;
}

int ti99_cru_2_r(int) {
  leave_clock_mode();
  // The outputs read back: column select on bits 18-20; bit 21 reads 1
  // while the alpha-lock select is 0.
  const int value = (t.column << 2) & 0xff;
  return t.alpha_select ? value : value | 0x20;
}

int ti99_cru_3_r(int) {
  leave_clock_mode();
  return 0;
}

// --- writes ---

void ti99_cru_0_w(int, int data) {
  const int clock = data & 1;
  if (clock == t.clock_mode) return;
  if (clock) {
    t.clock_mode = 1;
    // The decrementer is latched on entering clock mode.
    t.latch = int(std::ceil(t.timer.remaining() * TI99_TMS9901_COUNT_RATE)) & 0x3fff;
    t.clock_written = 0;
  } else {
    leave_clock_mode();
  }
}

void ti99_cru_mask_w(int offset, int data) {
  const int bit = offset & 0x0f;  // CRU bit offset + 1
  if (t.clock_mode) {
    if (data & 1)
      t.clock_register |= 1 << bit;
    else
      t.clock_register &= ~(1 << bit);
    t.clock_written = 1;
    return;
  }
  if (data & 1)
    t.mask = uint16_t(t.mask | (1u << bit));
  else
    t.mask = uint16_t(t.mask & ~(1u << bit));
  if (bit == 2) t.timer_interrupt = 0;
  update_output();
}

void ti99_cru_15_w(int, int data) {
  if (t.clock_mode) return;
  t.mask = (data & 1) ? uint16_t(t.mask | 0x4000) : uint16_t(t.mask & ~0x4000);
  update_output();
}

void ti99_cru_bit_w(int offset, int data) {
  leave_clock_mode();
  const int bit = 1 << (offset & 3);
  t.column = (data & 1) ? (t.column | bit) : (t.column & ~bit);
}

void ti99_cru_alpha_w(int, int data) {
  leave_clock_mode();
  t.alpha_select = data & 1;
}

void ti99_cru_motor_w(int, int) { leave_clock_mode(); }

void ti99_cru_dac1_w(int, int data) {
  leave_clock_mode();
  dac_level_write(1, (data & 1) ? 255 : 0);
}

void ti99_cru_dac0_w(int, int data) {
  leave_clock_mode();
  dac_level_write(0, (data & 1) ? 255 : 0);
}
