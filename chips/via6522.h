// MOS 6522 Versatile Interface Adapter, up to eight chips per instance.
//
// Two 8-bit ports with data direction registers, the control lines CA1/CA2
// and CB1/CB2 with their handshake modes, timer 1 (one-shot or free-running,
// optionally driving PB7), timer 2 (one-shot; pulse counting only holds the
// count), the shift register as an output hook, and the flag and enable
// registers behind one interrupt output.
//
//   reg  read                          write
//    0   port B                        port B output (CB2 handshake low)
//    1   port A, CA2 handshake low     port A output, CA2 handshake low
//    2/3 DDR B / DDR A                 DDR B / DDR A
//    4/5 timer 1 counter low / high    latch low / latch high, start timer 1
//    6/7 timer 1 latch low / high      latch low / latch high only
//    8/9 timer 2 counter low / high    latch low / start timer 2
//   10   shift register                shift register (ACR 110: out_shift)
//   11   ACR                           ACR (bit 7: PB7 from timer 1)
//   12   PCR                           PCR (CA2/CB2 manual outputs)
//   13   IFR                           clear the flags named by 1 bits
//   14   IER | 0x80                    bit 7 set: enable bits, clear: disable
//   15   port A without handshake      port A output without handshake
//   IFR/IER bits: 0 CA2, 1 CA1, 2 SR (never set), 3 CB2, 4 CB1, 5 T2, 6 T1;
//   IFR bit 7 is set while an enabled flag is set.
//
// The timers do not count cycle by cycle: a running timer is one entry of the
// core's timer list that fires when its count (+3 cycles) has run out, and a
// counter read computes the count from the time left, in cycles of CPU 0.
//
// Two independent instances exist (Via6522<VIA6522_FIRST> and
// Via6522<VIA6522_SECOND>), each with its own eight chips. They differ in four
// points only: which control-line flags a port access clears, whether a read
// of register 13 clears the flags, and whether writing ACR bit 6 starts timer 1.
//
// A chip with no configuration attached acts as one whose callbacks are all
// null; chip numbers outside 0-7 are logged and ignored.
#pragma once
#include <cstdint>

#include "chips/chip_timer.h"
#include "core/memory.h"

inline constexpr int VIA_MAX_CHIPS = 8;

enum Via6522Instance : int { VIA6522_FIRST = 0, VIA6522_SECOND = 1 };

// The driver's callbacks of one chip; any may be null and is then skipped.
struct Via6522Config {
  MemReadFn in_a = nullptr;  // port A input (offset 0)
  MemReadFn in_b = nullptr;
  MemReadFn in_ca1 = nullptr, in_cb1 = nullptr, in_ca2 = nullptr, in_cb2 = nullptr;  // never called
  MemWriteFn out_a = nullptr;    // (0, port A output AND DDR A), only while DDR A is nonzero
  MemWriteFn out_b = nullptr;    // the same for port B
  MemWriteFn out_ca2 = nullptr;  // (0, level) when CA2 as an output changes
  MemWriteFn out_cb2 = nullptr;
  void (*irq)(int level) = nullptr;
  void (*out_shift)(int value) = nullptr;   // register 10 written in shift mode 110
  void (*t2_hook)(double seconds) = nullptr;  // timer 2's elapsed time at expiry or restart
};

struct Via6522State {
  const Via6522Config* config = nullptr;  // kept by reset
  uint8_t port_a_in = 0, ca1_in = 0, ca2_in = 0, port_a_out = 0, ca2_out = 0, ddr_a = 0;
  uint8_t port_b_in = 0, cb1_in = 0, cb2_in = 0, port_b_out = 0, cb2_out = 0, ddr_b = 0;
  uint8_t t1cl = 0, t1ch = 0, t1ll = 0, t1lh = 0;
  uint8_t t2cl = 0, t2ch = 0, t2ll = 0, t2lh = 0;
  uint8_t sr = 0, pcr = 0, acr = 0;
  uint8_t ier = 0;  // bits 0-6
  uint8_t ifr = 0;
  ChipTimer t1_timer, t2_timer;
};

// The per-chip wrappers in the shapes of memory handlers, for memory maps and
// other chips' callback records; the set/get wrappers ignore their offset.
struct Via6522Handlers {
  MemReadFn reg_read;
  MemWriteFn reg_write;
  MemWriteFn in_a_set, in_b_set;
  MemReadFn in_a_get, in_b_get;
  MemWriteFn ca1_set, ca2_set, cb1_set, cb2_set;
  MemReadFn ca1_get, ca2_get, cb1_get, cb2_get;
};

template <int I>
struct Via6522 {
  static_assert(I == VIA6522_FIRST || I == VIA6522_SECOND);

  static void attach(int chip, const Via6522Config* config);
  // Clears every chip (its pending timers cancelled) and keeps the configurations.
  static void reset_all();
  static int reg_read(int chip, int offset);
  static void reg_write(int chip, int offset, int data);
  static void in_a_set(int chip, int value);
  static void in_b_set(int chip, int value);
  static void ca1_edge(int chip, int level);
  static void ca2_edge(int chip, int level);
  static void cb1_edge(int chip, int level);
  static void cb2_edge(int chip, int level);
  // The timer callbacks (the parameter is the chip number).
  static void t1_done(int chip);
  static void t2_done(int chip);
  static const Via6522State& state(int chip);

  template <int N> struct Wrap {
    static int reg_read(int offset) { return Via6522::reg_read(N, offset); }
    static void reg_write(int offset, int data) { Via6522::reg_write(N, offset, data); }
    static void in_a_set(int, int data) { Via6522::in_a_set(N, data); }
    static void in_b_set(int, int data) { Via6522::in_b_set(N, data); }
    static int in_a_get(int) { return Via6522::state(N).port_a_in; }
    static int in_b_get(int) { return Via6522::state(N).port_b_in; }
    static void ca1_set(int, int data) { Via6522::ca1_edge(N, data); }
    static void ca2_set(int, int data) { Via6522::ca2_edge(N, data); }
    static void cb1_set(int, int data) { Via6522::cb1_edge(N, data); }
    static void cb2_set(int, int data) { Via6522::cb2_edge(N, data); }
    static int ca1_get(int) { return Via6522::state(N).ca1_in; }
    static int ca2_get(int) { return Via6522::state(N).ca2_in; }
    static int cb1_get(int) { return Via6522::state(N).cb1_in; }
    static int cb2_get(int) { return Via6522::state(N).cb2_in; }
    static constexpr Via6522Handlers handlers = {reg_read, reg_write, in_a_set, in_b_set, in_a_get, in_b_get,
                                                 ca1_set,  ca2_set,   cb1_set,  cb2_set,  ca1_get,  ca2_get,
                                                 cb1_get,  cb2_get};
  };
  // handlers[N]: the wrappers of chip N (via6522_N_reg_read is handlers[N].reg_read).
  static constexpr Via6522Handlers handlers[VIA_MAX_CHIPS] = {
      Wrap<0>::handlers, Wrap<1>::handlers, Wrap<2>::handlers, Wrap<3>::handlers,
      Wrap<4>::handlers, Wrap<5>::handlers, Wrap<6>::handlers, Wrap<7>::handlers};
};

extern template struct Via6522<VIA6522_FIRST>;
extern template struct Via6522<VIA6522_SECOND>;
