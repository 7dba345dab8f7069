// Dave's register file and interrupt latches.
#include "systems/enterp/dave.h"

namespace {

struct Dave {
  uint8_t regs[DAVE_REGISTERS] = {};
  uint8_t inputs = 0;   // bits 0, 2, 4, 6
  uint8_t latches = 0;  // bits 1, 3, 5, 7
  bool pending = false;
  const DaveInterface* intf = nullptr;
};
Dave dave;

// The input bit of each source number (-1: no such source).
constexpr int source_bit[] = {0, -1, 2, 4, 6};

}  // namespace

// Inputs live in the even bits and latches in the odd bits, so the two masked halves never overlap
// in the byte.
int dave_int_status() { return (dave.inputs & DAVE_INPUT_BITS) | (dave.latches & DAVE_LATCH_BITS); }

// Writing 1 to a latch bit clears that latch; a pending interrupt already flagged stays flagged.
void dave_int_control_w(int data) { dave.latches &= uint8_t(~(data & DAVE_LATCH_BITS)); }

void dave_set_reg(int reg, int data) { dave.regs[reg & 0x1f] = uint8_t(data); }

int dave_reg(int reg) { return dave.regs[reg & 0x1f]; }

// The hook runs first because it may store a fresh value with dave_set_reg, as the keyboard
// register does. Each read of 14h also flips all four input bits before the byte is built.
int dave_port_r(int reg) {
  reg &= 0x1f;
  if (dave.intf && dave.intf->reg_read) dave.intf->reg_read(reg);
  if (reg == DAVE_INT_REGISTER) {
    dave.inputs ^= DAVE_INPUT_BITS;
    dave.regs[reg] = uint8_t(dave_int_status());
  }
  return dave.regs[reg];
}

void dave_port_w(int reg, int data) {
  reg &= 0x1f;
  dave.regs[reg] = uint8_t(data);
  if (reg == DAVE_INT_REGISTER) dave_int_control_w(data);
  if (dave.intf && dave.intf->reg_write) dave.intf->reg_write(reg, data);
}

void dave_attach(const DaveInterface* intf) { dave.intf = intf; }

// Sources 0, 2 and 3 flip their input and latch on its fall. From zero, source 3 first sets 0x10;
// the second raise clears it and latches 0x20.
void dave_set_int(int source) {
  if (source < 0 || source > 4 || source_bit[source] < 0) return;
  const uint8_t input = uint8_t(1 << source_bit[source]), latch = uint8_t(input << 1);
  if (source == 4) {
    // Inverted twice: the input keeps its value and latches while it is 1.
    if (dave.inputs & input) dave.latches |= latch;
  } else {
    dave.inputs ^= input;
    if (!(dave.inputs & input)) dave.latches |= latch;
  }
  if (dave.latches & DAVE_LATCH_BITS) dave.pending = true;
}

int dave_take_pending() {
  const int p = dave.pending ? 1 : 0;
  dave.pending = false;
  return p;
}

// The hooks survive the reset.
void dave_clear() {
  const DaveInterface* intf = dave.intf;
  dave = Dave{};
  dave.intf = intf;
}
