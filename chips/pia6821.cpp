// Motorola 6821 PIA: ports, control lines and the wired-OR interrupt outputs.
#include "chips/pia6821.h"

#include "core/errorlog.h"

namespace {

constexpr Pia6821Config no_config{};
Pia6821State chips[PIA_MAX_CHIPS];

// Stands in no_config for a null configuration, so side_a and side_b can copy the callbacks
// without a null test of their own.
const Pia6821Config& cfg(const Pia6821State& p) { return p.config ? *p.config : no_config; }

Pia6821State* chip_at(int chip, const char* what) {
  if (chip >= 0 && chip < PIA_MAX_CHIPS) return &chips[chip];
  logerror("6821 PIA: %s of chip %d ignored (chips 0-%d)\n", what, chip, PIA_MAX_CHIPS - 1);
  return nullptr;
}

// One port with its control register and lines: A and B work alike.
struct Side {
  // References into one chip's state: a Side passed by value still changes the chip. The callbacks
  // are copies, and may be null.
  uint8_t &in, &l1_in, &l2_in, &out, &l2_out, &ddr, &ctl, &irq1, &irq2, &irq_out;
  MemReadFn in_fn, l1_fn, l2_fn;
  MemWriteFn out_fn, l2_out_fn;
  void (*irq_fn)(int);
};
// The initialiser is positional, so its order must follow Side's members; a swapped pair of
// uint8_t fields would still compile.
Side side_a(Pia6821State& p) {
  const Pia6821Config& c = cfg(p);
  return {p.port_a_in, p.ca1_in, p.ca2_in, p.port_a_out, p.ca2_out, p.ddr_a, p.ctl_a, p.irq_a1, p.irq_a2,
          p.irq_a_out, c.in_a, c.in_ca1, c.in_ca2, c.out_a, c.out_ca2, c.irq_a};
}
Side side_b(Pia6821State& p) {
  const Pia6821Config& c = cfg(p);
  return {p.port_b_in, p.cb1_in, p.cb2_in, p.port_b_out, p.cb2_out, p.ddr_b, p.ctl_b, p.irq_b1, p.irq_b2,
          p.irq_b_out, c.in_b, c.in_cb1, c.in_cb2, c.out_b, c.out_cb2, c.irq_b};
}

bool line2_output(const Side& s) { return s.ctl & 0x20; }
bool line2_handshake(const Side& s) { return (s.ctl & 0x30) == 0x20; }

// Reports changes only. The callback runs before the new level is stored, so pia6821_state still
// shows the old one during it.
void drive_line2(Side& s, int level) {
  if (s.l2_out != level && s.l2_out_fn) s.l2_out_fn(0, level);
  s.l2_out = uint8_t(level);
}

// The level of the wire `f`: the OR of every attached chip's output on it.
int wired_level(void (*f)(int)) {
  // Scans both sides of all chips: if chip 0 releases a shared line while chip 1 still holds it,
  // the result stays 1.
  for (const Pia6821State& p : chips) {
    if (!p.config) continue;
    if ((p.config->irq_a == f && p.irq_a_out) || (p.config->irq_b == f && p.irq_b_out)) return 1;
  }
  return 0;
}

void update_output(Side& s) {
  const int level = ((s.irq1 && (s.ctl & 0x01)) || (s.irq2 && (s.ctl & 0x08))) ? 1 : 0;
  if (level == s.irq_out) return;
  // Stored before the call, because wired_level reads this output back from the chip table.
  s.irq_out = uint8_t(level);
  if (s.irq_fn) s.irq_fn(wired_level(s.irq_fn));
}

void eval(Pia6821State& p) {
  Side a = side_a(p), b = side_b(p);
  update_output(a);
  update_output(b);
}

void line1_edge(Pia6821State& p, Side s, int level) {
  level = level ? 1 : 0;
  // The active edge is a change whose new level equals control bit 1: with control 0x06, 0 to 1
  // sets the flag and 1 to 0 is only recorded.
  if (level != s.l1_in && level == ((s.ctl >> 1) & 1)) {
    s.irq1 = 1;
    eval(p);
    if ((s.ctl & 0x38) == 0x20) drive_line2(s, 1);  // handshake (not pulse): line 2 back high
  }
  s.l1_in = uint8_t(level);
}

void line2_edge(Pia6821State& p, Side s, int level) {
  level = level ? 1 : 0;
  if (!line2_output(s) && level != s.l2_in && level == ((s.ctl >> 4) & 1)) {
    s.irq2 = 1;
    eval(p);
  }
  s.l2_in = uint8_t(level);
}

int read_port(Pia6821State& p, Side s) {
  // With control bit 2 clear the address shows the DDR, and reading it leaves the interrupt flags
  // alone.
  if (!(s.ctl & 0x04)) return s.ddr;
  if (s.in_fn) s.in = uint8_t(s.in_fn(0));
  // Output bits come from the latch and input bits from the pins: DDR 0xf0, latch 0xa5 and input
  // 0x3c give 0xa0 | 0x0c = 0xac.
  const int value = (s.out & s.ddr) | (s.in & ~s.ddr);
  // A data read acknowledges both interrupts; eval then lets the output fall. The value is already
  // fixed, so an interrupt callback can't alter it.
  s.irq1 = s.irq2 = 0;
  eval(p);
  return value;
}

int read_control(Pia6821State& p, Side s) {
  // Polled before the flags are put together, so an edge found now shows in this same read. The
  // flags are not cleared here; read_port does that.
  if (s.l1_fn) line1_edge(p, s, s.l1_fn(0));
  if (s.l2_fn) line2_edge(p, s, s.l2_fn(0));
  return s.ctl | (s.irq1 ? 0x80 : 0) | (s.irq2 && !line2_output(s) ? 0x40 : 0);
}

void write_port(Side s, int data) {
  if (s.ctl & 0x04) {
    s.out = uint8_t(data);
    if (s.out_fn && s.ddr) s.out_fn(0, data & s.ddr);
  } else if (data != s.ddr) {
    s.ddr = uint8_t(data);
    // New output bits expose what the latch already holds: latch 0xff with DDR going from 0x00 to
    // 0x0f sends 0x0f.
    if (s.out_fn && data) s.out_fn(0, s.out & data);
  }
}

// A data access in handshake mode drives line 2 low; the pulse variant brings
// it back high at once.
void handshake_access(Side s) {
  if (!(s.ctl & 0x04) || !line2_handshake(s)) return;
  drive_line2(s, 0);
  if (s.ctl & 0x08) drive_line2(s, 1);
}

void write_control(Pia6821State& p, Side s, int data) {
  if (data & 0x20) drive_line2(s, (data >> 3) & 1);
  s.ctl = uint8_t(data);
  eval(p);
}

// Offset -> register: 0 port A, 1 control A, 2 port B, 3 control B.
int register_of(const Pia6821State& p, int offset) {
  // Halved before the swap: on a swapped 16-bit bus, offset 2 becomes 1 and selects port B.
  if (p.bus_mode & PIA_BUS_16BIT) offset >>= 1;
  offset &= 3;
  if (p.bus_mode & PIA_BUS_SWAPPED) {
    static constexpr int swapped[4] = {0, 2, 1, 3};
    return swapped[offset];
  }
  return offset;
}

}  // namespace

// Keeps the pointer, not a copy, so the configuration must outlive its use. Registers and latches
// are left as they were.
void pia6821_attach(int chip, int bus_mode, const Pia6821Config* config) {
  if (chip < 0 || chip >= PIA_MAX_CHIPS) return;
  chips[chip].bus_mode = bus_mode;
  chips[chip].config = config;
}

// Zeroed control and direction registers mean all port bits are inputs and the DDRs are addressed
// first. No callback runs.
void pia6821_reset_all() {
  for (Pia6821State& p : chips) {
    const Pia6821State kept = p;
    p = Pia6821State{};
    p.config = kept.config;
    p.bus_mode = kept.bus_mode;
  }
}

void pia6821_clear_all() {
  for (Pia6821State& p : chips) p = Pia6821State{};
}

const Pia6821State& pia6821_state(int chip) {
  static const Pia6821State none{};
  return chip >= 0 && chip < PIA_MAX_CHIPS ? chips[chip] : none;
}

int pia6821_reg_read(int chip, int offset) {
  Pia6821State* pp = chip_at(chip, "register read");
  if (!pp) return 0;
  Pia6821State& p = *pp;
  int r = 0;
  switch (register_of(p, offset)) {
    case 0: {
      Side a = side_a(p);
      r = read_port(p, a);
      handshake_access(a);
      break;
    }
    case 1: r = read_control(p, side_a(p)); break;
    case 2: r = read_port(p, side_b(p)); break;
    default: r = read_control(p, side_b(p)); break;
  }
  if (!(p.bus_mode & PIA_BUS_16BIT)) return r;
  // PIA_BUS_BOTH is tested first and so wins over PIA_BUS_UPPER: 0x5a reads as 0x5a5a, or as
  // 0x5a00 on the upper byte alone.
  if (p.bus_mode & PIA_BUS_BOTH) return r | r << 8;
  return p.bus_mode & PIA_BUS_UPPER ? r << 8 : r;
}

void pia6821_reg_write(int chip, int offset, int data) {
  Pia6821State* pp = chip_at(chip, "register write");
  if (!pp) return;
  Pia6821State& p = *pp;
  if (p.bus_mode & PIA_BUS_16BIT) {
    // Bits 16-23 mask the low byte, bits 24-31 the high byte (set: not written).
    const bool low_masked = data & 0x00ff0000, high_masked = data & 0xff000000;
    if (p.bus_mode & PIA_BUS_BOTH) {
      // Takes the low byte unless it is masked: 0x00ff1234 writes 0x12, 0xff000034 writes 0x34.
      data = low_masked ? data >> 8 : data;
    } else if (p.bus_mode & PIA_BUS_UPPER) {
      if (high_masked) return;
      data >>= 8;
    } else if (low_masked) {
      return;
    }
  }
  // Removes the lane masks and the other byte; write_port relies on this when it compares the
  // value with the 8-bit DDR.
  data &= 0xff;
  switch (register_of(p, offset)) {
    case 0: write_port(side_a(p), data); break;
    case 1: write_control(p, side_a(p), data); break;
    case 2: {
      Side b = side_b(p);
      write_port(b, data);
      handshake_access(b);
      break;
    }
    default: write_control(p, side_b(p), data); break;
  }
}

// Only stores the value for later reads; a configured in_a callback replaces it at the next data
// read.
void pia6821_in_a_set(int chip, int value) {
  if (Pia6821State* p = chip_at(chip, "port A input")) p->port_a_in = uint8_t(value);
}
void pia6821_in_b_set(int chip, int value) {
  if (Pia6821State* p = chip_at(chip, "port B input")) p->port_b_in = uint8_t(value);
}
void pia6821_ca1_edge(int chip, int level) {
  if (Pia6821State* p = chip_at(chip, "CA1")) line1_edge(*p, side_a(*p), level);
}
void pia6821_ca2_edge(int chip, int level) {
  if (Pia6821State* p = chip_at(chip, "CA2")) line2_edge(*p, side_a(*p), level);
}
void pia6821_cb1_edge(int chip, int level) {
  if (Pia6821State* p = chip_at(chip, "CB1")) line1_edge(*p, side_b(*p), level);
}
void pia6821_cb2_edge(int chip, int level) {
  if (Pia6821State* p = chip_at(chip, "CB2")) line2_edge(*p, side_b(*p), level);
}
void pia6821_eval_irq(int chip) {
  if (Pia6821State* p = chip_at(chip, "interrupt update")) eval(*p);
}
