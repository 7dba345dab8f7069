// Zilog Z80 PIO.
#include "chips/z80pio.h"

#include "core/errorlog.h"
#include "cpu/z80/z80.h"

namespace {

// Passes bytes between the CPU side and the device side of two ports through an input and an
// output latch. Data accesses in the handshake modes set or clear a ready flag, from which
// zpio_check_irq derives the pending state; in bit mode it looks at the input pattern instead.
// Changes go through report to the driver's callback, and the acknowledge and RETI hooks set and
// clear the in-service state. zpio_configure comes first, as it installs that callback and resets
// the ports.
constexpr int IC_ENABLE = 0x80, IC_AND = 0x40, IC_HIGH = 0x20, IC_MASK_FOLLOWS = 0x10;

Z80PioState chips[Z80PIO_MAX_CHIPS];

char letter(int port) { return port ? 'B' : 'A'; }

Z80PioPort* port_at(int chip, int port, const char* what) {
  if (chip >= 0 && chip < Z80PIO_MAX_CHIPS && (port == Z80PIO_PORT_A || port == Z80PIO_PORT_B))
    return &chips[chip].port[port];
  logerror("PIO: %s of chip %d port %d ignored\n", what, chip, port);
  return nullptr;
}

// Port B's state, or 2 while it is in service; then port A's the same way.
int combined_state(const Z80PioState& c) {
  const int a = c.port[0].state, b = c.port[1].state;
  const int state = b & Z80_DAISY_IN_SERVICE ? Z80_DAISY_IN_SERVICE : b;
  // Port A in service hides port B altogether. A merely pending is added to B's state, so A can
  // still ask during B's service.
  return a & Z80_DAISY_IN_SERVICE ? Z80_DAISY_IN_SERVICE : state | a;
}

void report(const Z80PioState& c) {
  if (c.interrupt) c.interrupt(combined_state(c));
}

// Input bits come from the device, the others from the CPU's latch: direction 0xF0, input 0xA5 and
// output 0x3C give 0xA0 | 0x0C = 0xAC.
int bit_mode_value(const Z80PioPort& p) { return (p.direction & p.input) | (~p.direction & p.output & 0xff); }

// The vector and the input latch keep their values. The states are cleared before the report, so
// the callback sees earlier requests withdrawn.
void reset(Z80PioState& c) {
  for (Z80PioPort& p : c.port) {
    p.mode = 1;
    p.mask = 0xff;
    p.int_control = 0;
    p.direction = 1;
    p.ready = 0;
    p.output = 0;
    p.state = 0;
  }
  report(c);
}

}  // namespace

void zpio_configure(const Z80PioConfig* config) {
  for (Z80PioState& c : chips) c = Z80PioState{};
  if (!config) return;
  const int count = config->chip_count < Z80PIO_MAX_CHIPS ? config->chip_count : Z80PIO_MAX_CHIPS;
  for (int i = 0; i < count; ++i) {
    chips[i].interrupt = config->interrupt[i];
    chips[i].ready_a = config->ready_a[i];
    chips[i].ready_b = config->ready_b[i];
    reset(chips[i]);
  }
}

void zpio_reset_hook(int chip) {
  if (chip >= 0 && chip < Z80PIO_MAX_CHIPS) reset(chips[chip]);
}
void zpio_0_reset_chip(int) { zpio_reset_hook(0); }

const Z80PioState& zpio_state(int chip) {
  static const Z80PioState none{};
  return chip >= 0 && chip < Z80PIO_MAX_CHIPS ? chips[chip] : none;
}

// Works out the request afresh from the port's present state, so a call can withdraw a pending
// request as well as raise one. It has to follow each change of a ready flag.
void zpio_check_irq(int chip, int port) {
  Z80PioPort* pp = port_at(chip, port, "interrupt check");
  if (!pp) return;
  Z80PioState& c = chips[chip];
  Z80PioPort& p = *pp;
  bool request = false;
  if (p.int_control & IC_ENABLE) {
    if (p.mode == 3) {
      int value = p.input & p.direction & ~p.mask & 0xff;
      if (!(p.int_control & IC_HIGH)) value ^= p.mask;
      request = p.int_control & IC_AND ? value == p.mask : value == 0;
      // A bidirectional port A borrows port B's ready flag for its input half, so a byte from the
      // device is requested through B even while B itself is in bit mode.
      if (port == Z80PIO_PORT_B && c.port[0].mode == 2 && p.ready == 0) request = true;
    } else {
      // Ready is 0 after a reset, so enabling interrupts in a handshake mode requests one at once,
      // before any byte has moved.
      request = p.ready == 0;
    }
  }
  // Only the pending bit changes here; a service in progress lasts until zpio_reti_hook.
  const int state = request ? p.state | Z80_DAISY_PENDING : p.state & ~Z80_DAISY_PENDING;
  if (state == p.state) return;
  p.state = state;
  report(c);
}

void zpio_control_write(int chip, int port, int data) {
  Z80PioPort* pp = port_at(chip, port, "control write");
  if (!pp) return;
  Z80PioPort& p = *pp;
  data &= 0xff;
  // A direction or mask word that is due is taken before decoding, because it may hold any value:
  // 0x0F here means four input bits, not a mode change.
  if (p.mode == Z80PIO_MODE_BIT_DIRECTION) {
    p.direction = data;
    p.mode = 3;
    return;
  }
  if (p.int_control & IC_MASK_FOLLOWS) {
    p.mask = data;
    p.int_control &= ~IC_MASK_FOLLOWS;
    logerror("PIO-%c interrupt mask %02x\n", letter(port), data);
    return;
  }
  switch (data & 0x0f) {
    case 0x0f:
      p.mode = data >> 6;
      // 0xCF selects mode 3, but the port waits in the interim mode until the next control word
      // brings the directions.
      if (p.mode == 3) p.mode = Z80PIO_MODE_BIT_DIRECTION;
      logerror("PIO-%c Mode %x\n", letter(port), data >> 6);
      break;
    case 0x07:
      // For example, 0xB7 leaves 0xB0: enabled, OR, active high, mask follows. The mask is 0 until
      // that word arrives.
      p.int_control = data & 0xf0;
      p.mask = 0;
      logerror("PIO-%c Controll %02x\n", letter(port), data);
      break;
    case 0x03:
      // Touches bit 7 alone, so 0x83 and 0x03 switch interrupts on and off without losing the
      // pattern settings.
      p.int_control = (p.int_control & ~IC_ENABLE) | (data & IC_ENABLE);
      logerror("PIO-%c enable %02x\n", letter(port), data);
      break;
    default:
      if (data & 1) {
        logerror("PIO-%c illegal command %02x\n", letter(port), data);
      } else {
        p.vector = data;
        logerror("PIO-%c vector %02x\n", letter(port), data);
      }
      break;
  }
  zpio_check_irq(chip, port);
}

int zpio_control_read(int chip, int port) {
  if (!port_at(chip, port, "control read")) return 0;
  logerror("PIO-%c controll read\n", letter(port));
  return 0;
}

void zpio_cpu_data_write(int chip, int port, int data) {
  Z80PioPort* pp = port_at(chip, port, "data write");
  if (!pp) return;
  Z80PioPort& p = *pp;
  p.output = data & 0xff;
  switch (p.mode) {
    case 0:
    case 2:
      // Marks the latch as full, which withdraws the request for another byte; zpio_dev_read
      // empties it and raises the request again.
      p.ready = 1;
      zpio_check_irq(chip, port);
      break;
    case 1:
    case 3: break;
    default: logerror("PIO-%c data write,bad mode\n", letter(port)); break;
  }
}

int zpio_cpu_data_read(int chip, int port) {
  Z80PioPort* pp = port_at(chip, port, "data read");
  if (!pp) return 0;
  Z80PioPort& p = *pp;
  switch (p.mode) {
    case 0: return p.output;
    case 1:
      // Taking the byte makes the port ready for the next one and withdraws the request that
      // zpio_dev_write raised.
      p.ready = 1;
      zpio_check_irq(chip, port);
      return p.input;
    case 2:
      if (port == Z80PIO_PORT_B) logerror("PIO-B mode 2 \n");
      // Port A's own flag tracks its output half in mode 2, so the input half is acknowledged on
      // port B.
      chips[chip].port[1].ready = 1;
      zpio_check_irq(chip, Z80PIO_PORT_B);
      return p.input;
    case 3: return bit_mode_value(p);
    default: logerror("PIO-%c data read,bad mode\n", letter(port)); return 0;
  }
}

void zpio_dev_write(int chip, int port, int data) {
  Z80PioPort* pp = port_at(chip, port, "device write");
  if (!pp) return;
  Z80PioPort& p = *pp;
  p.input = data & 0xff;
  switch (p.mode) {
    case 0: logerror("PIO-%c OUTPUT mode and data write\n", letter(port)); break;
    case 1:
      p.ready = 0;
      zpio_check_irq(chip, port);
      break;
    case 2:
      chips[chip].port[1].ready = 0;
      zpio_check_irq(chip, Z80PIO_PORT_B);
      break;
    case 3: zpio_check_irq(chip, port); break;
    default: break;
  }
}

int zpio_dev_read(int chip, int port) {
  Z80PioPort* pp = port_at(chip, port, "device read");
  if (!pp) return 0;
  Z80PioPort& p = *pp;
  switch (p.mode) {
    case 0:
    case 2:
      // The device has taken the byte, so the CPU is asked for the next one.
      p.ready = 0;
      zpio_check_irq(chip, port);
      return p.output;
    case 1: logerror("PIO-%c INPUT mode and data read\n", letter(port)); return p.output;
    case 3: return bit_mode_value(p);
    default: return p.output;
  }
}

// Port A wins when both ports ask, and its vector is also the answer when neither does. The
// pending bit stays set during service; it goes when a data access or control word makes
// zpio_check_irq find no cause.
int zpio_ack_hook(int chip) {
  if (chip < 0 || chip >= Z80PIO_MAX_CHIPS) return 0xff;
  Z80PioState& c = chips[chip];
  Z80PioPort *a = &c.port[0], *b = &c.port[1], *taken = a;
  if (a->state) {
    if (a->state == Z80_DAISY_PENDING) a->state |= Z80_DAISY_IN_SERVICE;
  } else if (b->state == Z80_DAISY_PENDING) {
    b->state |= Z80_DAISY_IN_SERVICE;
    taken = b;
  } else {
    logerror("PIO entry INT : non IRQ\n");
  }
  report(c);
  return taken->vector;
}

void zpio_reti_hook(int chip) {
  if (chip < 0 || chip >= Z80PIO_MAX_CHIPS) return;
  Z80PioState& c = chips[chip];
  // Port A's service ends before port B's. A pending bit that is still set shows again in the
  // report, so an unanswered request interrupts anew.
  if (c.port[0].state & Z80_DAISY_IN_SERVICE)
    c.port[0].state &= ~Z80_DAISY_IN_SERVICE;
  else
    c.port[1].state &= ~Z80_DAISY_IN_SERVICE;
  report(c);
}

void zpio_0_cpu_write(int offset, int data) {
  // Offsets 0 to 3 are A data, A control, B data and B control; higher bits are ignored, so 7 acts
  // as 3.
  const int port = (offset >> 1) & 1;
  if (offset & 1)
    zpio_control_write(0, port, data);
  else
    zpio_cpu_data_write(0, port, data);
}
int zpio_0_cpu_read(int offset) {
  const int port = (offset >> 1) & 1;
  return offset & 1 ? zpio_control_read(0, port) : zpio_cpu_data_read(0, port);
}
void zpio_0_dev_write_a(int, int data) { zpio_dev_write(0, Z80PIO_PORT_A, data); }
void zpio_0_dev_write_b(int, int data) { zpio_dev_write(0, Z80PIO_PORT_B, data); }
int zpio_0_dev_read_a(int) { return zpio_dev_read(0, Z80PIO_PORT_A); }
int zpio_0_dev_read_b(int) { return zpio_dev_read(0, Z80PIO_PORT_B); }
