// Motorola 6821 Peripheral Interface Adapter, up to eight chips.
//
// Two 8-bit ports, each with a data direction register and a control register
// that share one address (control bit 2 selects the data register, else the
// DDR), the control lines CA1/CA2 and CB1/CB2, and two interrupt outputs per
// chip. Control register bits (A and B alike):
//   bit 0  line 1 (CA1/CB1) interrupt onto IRQ      bit 1  line 1 active edge (1 rising)
//   bit 2  data register (1) or DDR (0)             bit 5  line 2 is an output
//   line 2 input:  bit 3 its interrupt enable, bit 4 its active edge
//   line 2 output: bit 4 manual (1) or handshake (0); bit 3 the manual level,
//                  or in handshake the pulse variant (back high at once)
//   read: bit 7 = line 1 flag, bit 6 = line 2 flag while line 2 is an input.
//
// The interrupt outputs are wired OR: every output that shares one callback
// drives one line, so a change is reported as the OR of all of them.
//
// Addressing (bus_mode): bit 0 swapped order (A data, B data, A control, B
// control); bit 1 a 16-bit bus (registers on even offsets; a write carries the
// byte-lane masks in bits 16-31); bit 2 data on the upper byte; bit 3 on both.
//
// A chip with no configuration acts as one whose callbacks are all null;
// chip numbers outside 0-7 are logged and ignored.
#pragma once
#include <cstdint>

#include "core/memory.h"

inline constexpr int PIA_MAX_CHIPS = 8;

inline constexpr int PIA_BUS_SWAPPED = 0x01;
inline constexpr int PIA_BUS_16BIT = 0x02;
inline constexpr int PIA_BUS_UPPER = 0x04;
inline constexpr int PIA_BUS_BOTH = 0x08;

struct Pia6821Config {
  MemReadFn in_a = nullptr, in_b = nullptr;      // port inputs (offset 0)
  MemReadFn in_ca1 = nullptr, in_cb1 = nullptr;  // polled at a control-register read
  MemReadFn in_ca2 = nullptr, in_cb2 = nullptr;
  MemWriteFn out_a = nullptr, out_b = nullptr;      // (0, output AND DDR)
  MemWriteFn out_ca2 = nullptr, out_cb2 = nullptr;  // (0, level)
  void (*irq_a)(int level) = nullptr;
  void (*irq_b)(int level) = nullptr;
};

struct Pia6821State {
  const Pia6821Config* config = nullptr;  // kept by reset
  int bus_mode = 0;                       // kept by reset
  uint8_t port_a_in = 0, ca1_in = 0, ca2_in = 0, port_a_out = 0, ca2_out = 0, ddr_a = 0, ctl_a = 0;
  uint8_t irq_a1 = 0, irq_a2 = 0, irq_a_out = 0;
  uint8_t port_b_in = 0, cb1_in = 0, cb2_in = 0, port_b_out = 0, cb2_out = 0, ddr_b = 0, ctl_b = 0;
  uint8_t irq_b1 = 0, irq_b2 = 0, irq_b_out = 0;
};

void pia6821_attach(int chip, int bus_mode, const Pia6821Config* config);
void pia6821_reset_all();  // keeps configurations and bus modes
void pia6821_clear_all();  // clears everything
int pia6821_reg_read(int chip, int offset);
void pia6821_reg_write(int chip, int offset, int data);
void pia6821_in_a_set(int chip, int value);
void pia6821_in_b_set(int chip, int value);
void pia6821_ca1_edge(int chip, int level);
void pia6821_ca2_edge(int chip, int level);
void pia6821_cb1_edge(int chip, int level);
void pia6821_cb2_edge(int chip, int level);
void pia6821_eval_irq(int chip);
const Pia6821State& pia6821_state(int chip);

// The per-chip wrappers in the shapes of memory handlers; the set/get wrappers
// ignore their offset. pia6821_N_reg_read is pia6821_handlers[N].reg_read.
struct Pia6821Handlers {
  MemReadFn reg_read;
  MemWriteFn reg_write;
  MemWriteFn in_a_set, in_b_set;
  MemReadFn in_a_get, in_b_get;
  MemWriteFn ca1_set, ca2_set, cb1_set, cb2_set;
  MemReadFn ca1_get, ca2_get, cb1_get, cb2_get;
};

template <int N>
struct Pia6821Wrap {
  static int reg_read(int offset) { return pia6821_reg_read(N, offset); }
  static void reg_write(int offset, int data) { pia6821_reg_write(N, offset, data); }
  static void in_a_set(int, int data) { pia6821_in_a_set(N, data); }
  static void in_b_set(int, int data) { pia6821_in_b_set(N, data); }
  static int in_a_get(int) { return pia6821_state(N).port_a_in; }
  static int in_b_get(int) { return pia6821_state(N).port_b_in; }
  static void ca1_set(int, int data) { pia6821_ca1_edge(N, data); }
  static void ca2_set(int, int data) { pia6821_ca2_edge(N, data); }
  static void cb1_set(int, int data) { pia6821_cb1_edge(N, data); }
  static void cb2_set(int, int data) { pia6821_cb2_edge(N, data); }
  static int ca1_get(int) { return pia6821_state(N).ca1_in; }
  static int ca2_get(int) { return pia6821_state(N).ca2_in; }
  static int cb1_get(int) { return pia6821_state(N).cb1_in; }
  static int cb2_get(int) { return pia6821_state(N).cb2_in; }
  static constexpr Pia6821Handlers handlers = {reg_read, reg_write, in_a_set, in_b_set, in_a_get, in_b_get, ca1_set,
                                               ca2_set,  cb1_set,   cb2_set,  ca1_get,  ca2_get,  cb1_get,  cb2_get};
};

inline constexpr Pia6821Handlers pia6821_handlers[PIA_MAX_CHIPS] = {
    Pia6821Wrap<0>::handlers, Pia6821Wrap<1>::handlers, Pia6821Wrap<2>::handlers, Pia6821Wrap<3>::handlers,
    Pia6821Wrap<4>::handlers, Pia6821Wrap<5>::handlers, Pia6821Wrap<6>::handlers, Pia6821Wrap<7>::handlers};
