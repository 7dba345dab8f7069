// Intel 8255 PPI in mode 0.
#include "chips/ppi8255.h"

#include "core/errorlog.h"

namespace {

// Only the pointer is held, so the caller's configuration must stay valid while attached. Null
// means no chip is mapped.
const Ppi8255Config* config = nullptr;
Ppi8255State chips[PPI8255_MAX_CHIPS];

// The chip, or null after the log line for an unmapped chip or register.
Ppi8255State* checked(int chip, int reg, const char* access) {
  // The limit is the configured count, not the array size: with chip_count 2, chip 2 is refused.
  if (!config || chip < 0 || chip >= config->chip_count) {
    logerror("Attempting to %s an unmapped 8255 chip\n", access);
    return nullptr;
  }
  if (reg < 0 || reg > 3) {
    logerror("Attempting to %s an invalid 8255 register\n", access);
    return nullptr;
  }
  return &chips[chip];
}

int read_full_port(int chip, int io, int latch, int (*read)(int), char letter) {
  // An output port reads back its own latch and the callback is not asked.
  if (io == 0) return latch;
  if (read) return read(chip);
  logerror("8255 chip %d: Port %c is being read but has no handler", chip, letter);
  return 0;
}

}  // namespace

void ppi8255_attach(const Ppi8255Config* c) {
  if (c && c->chip_count > PPI8255_MAX_CHIPS) {
    logerror("8255: %d chips asked for, %d exist; not attached\n", c->chip_count, PPI8255_MAX_CHIPS);
    return;
  }
  // A null configuration detaches, and later accesses are logged and ignored. Otherwise only the
  // chips in use go back to their defaults, with no port callback.
  config = c;
  for (int i = 0; c && i < c->chip_count; ++i) chips[i] = Ppi8255State{};
}

const Ppi8255State& ppi8255_state(int chip) {
  static const Ppi8255State none{};
  return chip >= 0 && chip < PPI8255_MAX_CHIPS ? chips[chip] : none;
}

int ppi8255_reg_read(int chip, int reg) {
  Ppi8255State* p = checked(chip, reg, "read");
  if (!p) return 0;
  switch (reg) {
    case 0: return read_full_port(chip, p->io_a, p->latch_a, config->port_a_r, 'A');
    case 1: return read_full_port(chip, p->io_b, p->latch_b, config->port_b_r, 'B');
    case 2: {
      if (p->io_c == 0) return p->latch_c;
      const int input = config->port_c_r ? config->port_c_r(chip) : 0;
      // Each bit follows its half's direction: io_c 0xf0, input 0x5a and latch 0x03 read as 0x50 |
      // 0x03 = 0x53.
      return ((input & p->io_c) | (p->latch_c & ~p->io_c)) & 0xff;
    }
    default: return p->control;
  }
}

void ppi8255_reg_write(int chip, int reg, int data) {
  Ppi8255State* p = checked(chip, reg, "write");
  if (!p) return;
  data &= 0xff;
  switch (reg) {
    case 0:
      if (p->io_a) break;  // an input port neither latches nor passes the write
      p->latch_a = data;
      if (config->port_a_w) config->port_a_w(chip, data);
      break;
    case 1:
      if (p->io_b) break;
      p->latch_b = data;
      if (config->port_b_w) config->port_b_w(chip, data);
      break;
    case 2:
      // Both halves are inputs, so there is nothing to latch or pass on.
      if (p->io_c == 0xff) break;
      // Only the output bits change; the callback sees the input bits as 0.
      p->latch_c = (p->latch_c & p->io_c) | (data & ~p->io_c);
      if (config->port_c_w) config->port_c_w(chip, data & ~p->io_c & 0xff);
      break;
    default:
      p->control = data;
      if (data & 0x80) {
        // The modes are recorded and logged, but the port code never consults them.
        p->group_a_mode = (data >> 5) & 3;
        p->group_b_mode = (data >> 2) & 1;
        if (p->group_a_mode || p->group_b_mode) logerror("8255 chip %d: Setting an unsupported mode!\n", chip);
      }
      // Directions change without touching the latches or calling a write callback. For example
      // 0x8a makes port B and upper C inputs (io_b 0xff, io_c 0xf0), leaving port A and lower C as
      // outputs.
      p->io_a = data & 0x10 ? 0xff : 0;
      p->io_b = data & 0x02 ? 0xff : 0;
      p->io_c = (data & 0x08 ? 0xf0 : 0) | (data & 0x01 ? 0x0f : 0);
      break;
  }
}
