// The two 8520 CIAs. CIA-A sits on the odd bytes of 0xBFE001-0xBFEF01 (its
// registers on the low byte of the word), CIA-B on the even bytes of
// 0xBFD000-0xBFDF00 (the high byte); the register number is address bits
// 8-11, and an address with any of bits 1-7 set reaches no register.
// Each chip has two 16-bit timers counting the 715,909 Hz E clock, a
// time-of-day counter (CIA-A counts frames, CIA-B scan lines) with an alarm,
// and an interrupt control register whose data bits are set whether or not
// the mask lets them through to INTREQ (bit 3 for CIA-A, bit 13 for CIA-B).
//
// Wiring: CIA-A port A reads the selected drive's status (bits 2-5) and two
// keys (Z on bit 6, X on bit 7, 0 while held), its bit 1 drives keyboard LED
// 0; CIA-A port B is the parallel port (logged only); CIA-B port B drives the
// floppy control lines; its FLAG input is the disk index pulse.
#include <algorithm>

#include "core/errorlog.h"
#include "core/host/input.h"
#include "input/input.h"
#include "systems/amiga/amiga.h"

AmigaCia amiga_cia[2];

namespace {

constexpr int cia_interrupt[2] = {AMIGA_INT_CIA_A, AMIGA_INT_CIA_B};

int cia_a_port_a_r() {
  int v = amiga_disk_status_r() & 0x3c;
  if (!key_is_down(STDKEY_Z)) v |= 0x40;
  if (!key_is_down(STDKEY_X)) v |= 0x80;
  return v;
}
void cia_a_port_a_w(int v) { osd_keyboard_led(0, !(v & 2)); }
int cia_a_port_b_r() {
  logerror("Program read from the parallel port\n");
  return 0;
}
void cia_a_port_b_w(int) { logerror("Program wrote to the parallel port\n"); }
int cia_b_port_r() { return 0; }
void cia_b_port_a_w(int) {}
void amiga_cia_b_portb_w(int v) { amiga_drive_control_w(v); }

void raise(int cia, int data_bits, int mask_bit) {
  AmigaCia& c = amiga_cia[cia];
  c.icr_data = uint8_t(c.icr_data | data_bits);
  if (c.icr_mask & mask_bit) amiga_post_interrupt(cia_interrupt[cia]);
}

// The count of a timer now: the loaded counter less the E-clock periods since
// it started, while it runs.
int timer_value(const AmigaCiaTimer& t) {
  if (!t.running.live()) return t.counter;
  return (int(t.counter) - int(t.running.elapsed() * 715909)) & 0xffff;
}

int read_register(int cia, int reg) {
  AmigaCia& c = amiga_cia[cia];
  switch (reg) {
    case 0: return (c.latch_a & c.ddra) | ((c.port_a_r ? c.port_a_r() : 0) & ~c.ddra & 0xff);
    case 1: return (c.latch_b & c.ddrb) | ((c.port_b_r ? c.port_b_r() : 0) & ~c.ddrb & 0xff);
    case 2: return c.ddra;
    case 3: return c.ddrb;
    case 4: return timer_value(c.timer[0]) & 0xff;
    case 5: return timer_value(c.timer[0]) >> 8;
    case 6: return timer_value(c.timer[1]) & 0xff;
    case 7: return timer_value(c.timer[1]) >> 8;
    case 8: case 9: case 10: return (c.tod >> (8 * (reg - 8))) & 0xff;
    case 13: {
      const int data = c.icr_data;
      c.icr_data = 0;
      return data;
    }
    case 14: return c.timer[0].control;
    case 15: return c.timer[1].control;
    default: return 0;
  }
}

void write_control(int cia, int t, int v) {
  AmigaCiaTimer& timer = amiga_cia[cia].timer[t];
  if (v & 0x10) {
    timer.counter = timer.latch;
    timer.running.discard();
  }
  if (!(v & 1))
    timer.running.discard();
  else if (!timer.running.live())
    amiga_cia_timer_start(cia, t);
  timer.control = uint8_t(v & ~0x10);
}

void write_register(int cia, int reg, int v) {
  AmigaCia& c = amiga_cia[cia];
  switch (reg) {
    case 0:
      c.latch_a = uint8_t(v);
      if (c.port_a_w) c.port_a_w(v & c.ddra);
      break;
    case 1:
      c.latch_b = uint8_t(v);
      if (c.port_b_w) c.port_b_w(v & c.ddrb);
      break;
    case 2: c.ddra = uint8_t(v); break;
    case 3: c.ddrb = uint8_t(v); break;
    case 4: case 6: {
      AmigaCiaTimer& t = c.timer[(reg - 4) >> 1];
      t.latch = uint16_t((t.latch & 0xff00) | v);
      break;
    }
    case 5: case 7: {
      const int n = (reg - 5) >> 1;
      AmigaCiaTimer& t = c.timer[n];
      t.latch = uint16_t((t.latch & 0x00ff) | v << 8);
      if (t.control & 0x08) {  // one-shot: the write loads and starts it
        t.counter = t.latch;
        t.control |= 1;
        if (!t.running.live()) amiga_cia_timer_start(cia, n);
      }
      break;
    }
    case 8: case 9: case 10: {
      const int shift = 8 * (reg - 8);
      uint32_t& target = (c.timer[1].control & 0x80) ? c.alarm : c.tod;
      target = (target & ~(0xffu << shift)) | uint32_t(v) << shift;
      if (!(c.timer[1].control & 0x80)) c.tod_running = reg == 8;
      break;
    }
    case 13:
      if (v & 0x80)
        c.icr_mask = uint8_t(c.icr_mask | (v & 0x7f));
      else
        c.icr_mask = uint8_t(c.icr_mask & ~(v & 0x7f));
      break;
    case 14: write_control(cia, 0, v); break;
    case 15: write_control(cia, 1, v); break;
    default: break;
  }
}

// The chip and register an offset of 0xBFD000-0xBFEFFF reaches; false when
// it reaches none.
bool decode(int offset, int* cia, int* reg) {
  if (offset & 0xfe) return false;
  *cia = offset < 0x1000 ? AMIGA_CIA_B : AMIGA_CIA_A;
  *reg = (offset >> 8) & 0xf;
  return true;
}

}  // namespace

int amiga_cia_pair_r(int offset) {
  int cia, reg;
  if (!decode(offset, &cia, &reg)) return 0;
  const int v = read_register(cia, reg);
  return cia == AMIGA_CIA_B ? v << 8 : v;
}

void amiga_cia_pair_w(int offset, int data) {
  int cia, reg;
  if (!decode(offset, &cia, &reg)) return;
  write_register(cia, reg, cia == AMIGA_CIA_B ? (data >> 8) & 0xff : data & 0xff);
}

void amiga_cia_timer_start(int cia, int timer) {
  // A count of 0 still waits one E-clock period: a zero-delay timer that
  // re-arms itself would fire again and again within one timer pass.
  const int periods = std::max<int>(amiga_cia[cia].timer[timer].counter, 1);
  amiga_cia[cia].timer[timer].running.take(
      timer_add_oneshot(periods * AMIGA_E_CLOCK_PERIOD, cia << 8 | timer, amiga_cia_timer_expired));
}

void amiga_cia_timer_expired(int param) {
  const int cia = (param >> 8) & 1, n = param & 1;
  AmigaCiaTimer& t = amiga_cia[cia].timer[n];
  t.running.forget();
  raise(cia, n ? 0x82 : 0x81, n ? 2 : 1);
  t.counter = t.latch;
  if (t.control & 0x08)
    t.control &= uint8_t(~1);
  else
    amiga_cia_timer_start(cia, n);
}

void amiga_cia_tod_tick(int cia) {
  AmigaCia& c = amiga_cia[cia];
  if (!c.tod_running) return;
  if (++c.tod == c.alarm) raise(cia, 0x84, 4);
}

void amiga_cia_flag(int cia) { raise(cia, 0x90, 0x10); }

void amiga_cia_reset() {
  AmigaCia& a = amiga_cia[AMIGA_CIA_A];
  AmigaCia& b = amiga_cia[AMIGA_CIA_B];
  a.port_a_r = cia_a_port_a_r, a.port_b_r = cia_a_port_b_r;
  a.port_a_w = cia_a_port_a_w, a.port_b_w = cia_a_port_b_w;
  a.ddra = 0x03, a.ddrb = 0x00;
  b.port_a_r = cia_b_port_r, b.port_b_r = cia_b_port_r;
  b.port_a_w = cia_b_port_a_w, b.port_b_w = amiga_cia_b_portb_w;
  b.ddra = 0xff, b.ddrb = 0xff;
  for (AmigaCia& c : amiga_cia) {
    c.latch_a = c.latch_b = 0;
    for (AmigaCiaTimer& t : c.timer) {
      t.latch = 0xffff;
      t.counter = 0;
      t.control = 0;
      t.running.discard();
    }
    c.tod = c.alarm = 0;
    c.tod_running = false;
    c.icr_mask = c.icr_data = 0;
  }
}
