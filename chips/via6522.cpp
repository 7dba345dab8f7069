// MOS 6522 VIA: registers, control lines, timers and the interrupt output.
#include "chips/via6522.h"

#include "core/errorlog.h"

namespace {

// Emulates the sixteen registers of the VIA for two template instances, each with its own array of
// chips. Register accesses and control-line edges change a Via6522State; events gather as bits in
// ifr, and raise and clear_flags report the interrupt level through the config. Timers are not
// counted down: writing the high count byte schedules a one-shot entry, reads derive the count
// from the time left, and t1_done or t2_done sets the flag on expiry. The attached config supplies
// the callbacks, each tested for null before use, and reset_all keeps it.
constexpr Via6522Config no_config{};

// Interrupt flag bits.
constexpr int IFR_CA2 = 0x01, IFR_CA1 = 0x02, IFR_CB2 = 0x08, IFR_CB1 = 0x10, IFR_T2 = 0x20, IFR_T1 = 0x40,
              IFR_ANY = 0x80;

// ACR and PCR fields.
bool pa_latching(const Via6522State& v) { return v.acr & 0x01; }
bool pb_latching(const Via6522State& v) { return v.acr & 0x02; }
// ACR bits 4-2 equal to 110.
bool shift_out_by_clock(const Via6522State& v) { return (v.acr & 0x1c) == 0x18; }
bool t2_counts_pulses(const Via6522State& v) { return v.acr & 0x20; }
bool t1_free_running(const Via6522State& v) { return v.acr & 0x40; }
bool t1_drives_pb7(const Via6522State& v) { return v.acr & 0x80; }
// In this mode a port A access pulls CA2 low and the next active CA1 edge returns it high.
bool ca2_handshake(const Via6522State& v) { return (v.pcr & 0x0c) == 0x08; }
bool cb2_handshake(const Via6522State& v) { return (v.pcr & 0xc0) == 0x80; }
// CA2 (CB2) as an input that interrupts independently of port accesses.
bool ca2_independent_input(const Via6522State& v) { return (v.pcr & 0x0a) == 0x02; }
bool cb2_independent_input(const Via6522State& v) { return (v.pcr & 0xa0) == 0x20; }

// Both conversions use the CPU 0 clock, so timer lengths are in CPU 0 cycles whichever CPU
// accesses the chip.
double cycles_to_sec(int cycles) { return cycles * cpu_cycles_to_sec[0]; }

// The count left on a running timer, in CPU 0 cycles, truncated. The 16-bit
// counter never holds more than 0xFFFF, though the entry runs for the count
// plus 3. Time advances in whole cycles, so a thousandth of a cycle only
// absorbs the rounding of the seconds in between.
int remaining_count(const ChipTimer& t) {
  const double cycles = t.remaining() * cpu_sec_to_cycles[0] + 1e-3;
  if (cycles <= 0) return 0;
  // A count of 0xFFFF is scheduled as 0x10002 cycles, so without this limit the first reads would
  // return a high byte of 0x100.
  return cycles >= 0xffff ? 0xffff : int(cycles);
}

}  // namespace

template <int I>
struct Via6522Impl {
  using Via = Via6522<I>;
  // A static member of a template exists once per I, so chip 0 of the first instance and chip 0 of
  // the second share nothing.
  static inline Via6522State chips[VIA_MAX_CHIPS];

  // Logs and returns null for a chip number out of range; callers must test the result before
  // using it.
  static Via6522State* chip_at(int chip, const char* what) {
    if (chip >= 0 && chip < VIA_MAX_CHIPS) return &chips[chip];
    logerror("6522 VIA: %s of chip %d ignored (chips 0-%d)\n", what, chip, VIA_MAX_CHIPS - 1);
    return nullptr;
  }
  // Gives a chip without a config the empty one, so callers test only the single callback and not
  // the config pointer too.
  static const Via6522Config& cfg(const Via6522State& v) { return v.config ? *v.config : no_config; }

  // ---- interrupt output ----

  static void irq(const Via6522State& v, int level) {
    if (cfg(v).irq) cfg(v).irq(level);
  }
  // Bit 7 is a summary of the other flags, so it is dropped first and set again only if an enabled
  // flag is still pending. Otherwise the callback gets level 0, even if the line was low already.
  static void clear_flags(Via6522State& v, int bits) {
    v.ifr &= uint8_t(~(bits | IFR_ANY));
    if (v.ifr & v.ier)
      v.ifr |= IFR_ANY;
    else
      irq(v, 0);
  }
  static void raise(Via6522State& v) {
    if (!(v.ifr & v.ier)) return;
    v.ifr |= IFR_ANY;
    irq(v, 1);
  }
  static void set_edge_flag(Via6522State& v, int bit) {
    v.ifr |= uint8_t(bit);
    raise(v);
  }
  // Unlike set_edge_flag, a flag that is still pending ends the call here, so a free-running timer
  // nobody acknowledges does not call the interrupt callback on every period.
  static void set_timer_flag(Via6522State& v, int bit) {
    if (v.ifr & bit) return;
    v.ifr |= uint8_t(bit);
    raise(v);
  }

  // The flags a port access clears: the instances differ here.
  static int cb_flags(const Via6522State& v) {
    // On the second instance a port B access leaves the CB1 flag pending; it goes when register 13
    // is read or written with that bit set.
    if constexpr (I == VIA6522_SECOND) return IFR_CB2;
    return IFR_CB1 | (cb2_independent_input(v) ? 0 : IFR_CB2);
  }
  static int ca_flags(const Via6522State& v) {
    if constexpr (I == VIA6522_SECOND) return IFR_CA2;
    return IFR_CA1 | (ca2_independent_input(v) ? 0 : IFR_CA2);
  }

  // ---- ports and control-line outputs ----

  static void out_b(const Via6522State& v) {
    // Only bits set as outputs are passed on: a latch of 0xF5 with ddr_b 0x0F sends 0x05. With no
    // output bits the callback is not called.
    if (cfg(v).out_b && v.ddr_b) cfg(v).out_b(0, v.port_b_out & v.ddr_b);
  }
  static void set_ca2(Via6522State& v, int level) {
    if (v.ca2_out == level) return;
    v.ca2_out = uint8_t(level);
    if (cfg(v).out_ca2) cfg(v).out_ca2(0, level);
  }
  static void set_cb2(Via6522State& v, int level) {
    if (v.cb2_out == level) return;
    v.cb2_out = uint8_t(level);
    if (cfg(v).out_cb2) cfg(v).out_cb2(0, level);
  }
  // Output bits come from the latch, input bits from the pins. With latching on, the pins keep the
  // value ca1_edge captured; without a callback they keep the last in_a_set value. For example,
  // latch 0xAA, ddr_a 0xF0 and pins 0x3C read as 0xAC.
  static int port_a(Via6522State& v) {
    if (!pa_latching(v) && cfg(v).in_a) v.port_a_in = uint8_t(cfg(v).in_a(0));
    return (v.port_a_out & v.ddr_a) | (v.port_a_in & ~v.ddr_a);
  }
  static int port_b(Via6522State& v) {
    if (!pb_latching(v) && cfg(v).in_b) v.port_b_in = uint8_t(cfg(v).in_b(0));
    return (v.port_b_out & v.ddr_b) | (v.port_b_in & ~v.ddr_b);
  }

  // ---- timers ----

  static int t1_count(const Via6522State& v) { return v.t1ch * 256 + v.t1cl + 3; }
  static int t2_count(const Via6522State& v) { return v.t2ch * 256 + v.t2cl + 3; }

  // A live entry is rescheduled in place, so a timer never owns two entries and an old one cannot
  // expire early.
  static void start(ChipTimer& t, int chip, int cycles, TimerCallback done) {
    if (t.live())
      timer_restart(t.record, cycles_to_sec(cycles));
    else
      t.take(timer_add_oneshot(cycles_to_sec(cycles), chip, done));
  }
  static void start_t1(Via6522State& v, int chip) { start(v.t1_timer, chip, t1_count(v), Via::t1_done); }
};

template <int I>
void Via6522<I>::attach(int chip, const Via6522Config* config) {
  // Only the pointer is stored, so the config must outlive its use by the chip. A chip number out
  // of range is ignored without a log line.
  if (chip >= 0 && chip < VIA_MAX_CHIPS) Via6522Impl<I>::chips[chip].config = config;
}

template <int I>
void Via6522<I>::reset_all() {
  for (Via6522State& v : Via6522Impl<I>::chips) {
    // A timer left running would fire into the cleared chip.
    v.t1_timer.discard();
    v.t2_timer.discard();
    // The assignment below clears every field, so the wiring is saved around it. No output
    // callback runs during a reset.
    const Via6522Config* config = v.config;
    v = Via6522State{};
    v.config = config;
  }
}

template <int I>
const Via6522State& Via6522<I>::state(int chip) {
  static const Via6522State none{};
  return chip >= 0 && chip < VIA_MAX_CHIPS ? Via6522Impl<I>::chips[chip] : none;
}

template <int I>
int Via6522<I>::reg_read(int chip, int offset) {
  using V = Via6522Impl<I>;
  Via6522State* p = V::chip_at(chip, "register read");
  if (!p) return 0;
  Via6522State& v = *p;
  switch (offset & 15) {
    case 0: {
      // The port is sampled before the flags are cleared, so a flag that in_b raises on this chip
      // during the read is cleared with the rest.
      const int value = V::port_b(v);
      V::clear_flags(v, V::cb_flags(v));
      return value;
    }
    case 1:
      // CA2 drops before the port is sampled, so a device that answers in out_ca2 can supply its
      // data for this same read.
      if (ca2_handshake(v)) V::set_ca2(v, 0);
      V::clear_flags(v, V::ca_flags(v));
      return V::port_a(v);
    case 2: return v.ddr_b;
    case 3: return v.ddr_a;
    case 4:
      V::clear_flags(v, IFR_T1);
      // Once the entry is gone, the count last loaded is returned, not zero.
      return v.t1_timer.live() ? remaining_count(v.t1_timer) & 0xff : v.t1cl;
    case 5: return v.t1_timer.live() ? remaining_count(v.t1_timer) >> 8 : v.t1ch;
    case 6: return v.t1ll;
    case 7: return v.t1lh;
    case 8:
      V::clear_flags(v, IFR_T2);
      return v.t2_timer.live() ? remaining_count(v.t2_timer) & 0xff : v.t2cl;
    case 9: return v.t2_timer.live() ? remaining_count(v.t2_timer) >> 8 : v.t2ch;
    case 10: return v.sr;
    case 11: return v.acr;
    case 12: return v.pcr;
    case 13: {
      const int value = v.ifr;
      // On the second instance reading the flags acknowledges them all; the value was saved first,
      // so the caller still sees them.
      if constexpr (I == VIA6522_SECOND) V::clear_flags(v, 0x7f);
      return value;
    }
    case 14: return v.ier | 0x80;
    // Register 15 reads port A without touching the flags or CA2.
    default: return V::port_a(v);  // 15
  }
}

template <int I>
void Via6522<I>::reg_write(int chip, int offset, int data) {
  using V = Via6522Impl<I>;
  Via6522State* p = V::chip_at(chip, "register write");
  if (!p) return;
  // Reads wrap the offset to four bits, but writes outside 0-15 are refused.
  if (offset < 0 || offset > 15) {
    logerror("6522 VIA %d: write %02x to register %d ignored\n", chip, data & 0xff, offset);
    return;
  }
  Via6522State& v = *p;
  const uint8_t d = uint8_t(data);
  switch (offset) {
    case 0:
      // While timer 1 drives PB7, the CPU cannot change that bit: with 0x80 in the latch, writing
      // 0x05 stores 0x85.
      v.port_b_out = t1_drives_pb7(v) ? uint8_t((v.port_b_out & 0x80) | (d & 0x7f)) : d;
      V::out_b(v);
      V::clear_flags(v, V::cb_flags(v));
      if (cb2_handshake(v)) V::set_cb2(v, 0);
      break;
    case 1:
    case 15:
      if (offset == 1) {
        if (ca2_handshake(v)) V::set_ca2(v, 0);
        V::clear_flags(v, V::ca_flags(v));
      }
      v.port_a_out = d;
      if (V::cfg(v).out_a && v.ddr_a) V::cfg(v).out_a(0, d & v.ddr_a);
      break;
    case 2: v.ddr_b = d; break;
    case 3: v.ddr_a = d; break;
    case 4:
    // Registers 4 and 6 only fill the low latch; a running count is unaffected until register 5 is
    // written.
    case 6: v.t1ll = d; break;
    case 7: v.t1lh = d; break;
    case 5:
      v.t1lh = d;
      // The count must be loaded from the latch before start_t1, which computes the run length
      // from t1cl and t1ch.
      v.t1cl = v.t1ll;
      v.t1ch = d;
      V::clear_flags(v, IFR_T1);
      if (t1_drives_pb7(v)) {
        // PB7 goes low for the length of the run; t1_done changes it again.
        v.port_b_out &= 0x7f;
        V::out_b(v);
      }
      V::start_t1(v, chip);
      break;
    case 8: v.t2ll = d; break;
    case 9:
      v.t2lh = d;
      v.t2cl = v.t2ll;
      v.t2ch = d;
      V::clear_flags(v, IFR_T2);
      // When timer 2 counts pulses, the count is loaded but no timed entry is started.
      if (t2_counts_pulses(v)) break;
      // The hook needs the time the previous run lasted, so it is called before the restart begins
      // a new one.
      if (v.t2_timer.live() && V::cfg(v).t2_hook) V::cfg(v).t2_hook(v.t2_timer.elapsed());
      V::start(v.t2_timer, chip, V::t2_count(v), t2_done);
      break;
    case 10:
      v.sr = d;
      if (shift_out_by_clock(v) && V::cfg(v).out_shift) V::cfg(v).out_shift(d);
      break;
    case 11:
      v.acr = d;
      if (t1_drives_pb7(v)) {
        // When the timer takes over PB7, the pin shows its state: low while it runs, high while it
        // is idle.
        v.port_b_out = uint8_t((v.port_b_out & 0x7f) | (v.t1_timer.live() ? 0 : 0x80));
        V::out_b(v);
      }
      // On the second instance each ACR write with the free-running bit set starts timer 1 again
      // from its full count, even if it is already running.
      if constexpr (I == VIA6522_SECOND)
        if (t1_free_running(v)) V::start_t1(v, chip);
      break;
    case 12:
      v.pcr = d;
      // With bits 3-2 both set, CA2 follows bit 1 directly: 0x0C drives it low, 0x0E high. CB2
      // does the same with bits 7-5.
      if ((d & 0x0c) == 0x0c) V::set_ca2(v, (d >> 1) & 1);
      if ((d & 0xc0) == 0xc0) V::set_cb2(v, (d >> 5) & 1);
      break;
    case 13: V::clear_flags(v, d & 0x7f); break;
    case 14:
      // Bit 7 chooses between setting and clearing, and zero bits leave their enables alone: 0xC0
      // enables the timer 1 interrupt, 0x40 disables it.
      if (d & 0x80)
        v.ier |= d & 0x7f;
      else
        v.ier &= uint8_t(~(d & 0x7f));
      // Clearing no flags still works out bit 7 again under the new enables and drops the line if
      // nothing enabled is pending.
      V::clear_flags(v, 0);
      break;
  }
}

template <int I>
void Via6522<I>::in_a_set(int chip, int value) {
  if (Via6522State* v = Via6522Impl<I>::chip_at(chip, "port A input")) v->port_a_in = uint8_t(value);
}

template <int I>
void Via6522<I>::in_b_set(int chip, int value) {
  if (Via6522State* v = Via6522Impl<I>::chip_at(chip, "port B input")) v->port_b_in = uint8_t(value);
}

// Control-line inputs: nothing happens unless the level changes; line 1 sets
// its flag on the active edge (and latches the port, and ends a handshake);
// line 2 only while it is an input.
template <int I>
void Via6522<I>::ca1_edge(int chip, int level) {
  using V = Via6522Impl<I>;
  Via6522State* p = V::chip_at(chip, "CA1");
  if (!p) return;
  Via6522State& v = *p;
  level = level ? 1 : 0;
  if (level == v.ca1_in) return;
  // PCR bit 0 is the level after the active edge: 1 for rising, 0 for falling.
  if (level == (v.pcr & 0x01)) {
    // The port is captured before the flag is set, because the interrupt callback may read port A
    // at once and must find the new value.
    if (pa_latching(v) && V::cfg(v).in_a) v.port_a_in = uint8_t(V::cfg(v).in_a(0));
    V::set_edge_flag(v, IFR_CA1);
    if (ca2_handshake(v)) V::set_ca2(v, 1);
  }
  v.ca1_in = uint8_t(level);
}

template <int I>
void Via6522<I>::cb1_edge(int chip, int level) {
  using V = Via6522Impl<I>;
  Via6522State* p = V::chip_at(chip, "CB1");
  if (!p) return;
  Via6522State& v = *p;
  level = level ? 1 : 0;
  if (level == v.cb1_in) return;
  if (level == ((v.pcr >> 4) & 0x01)) {
    if (pb_latching(v) && V::cfg(v).in_b) v.port_b_in = uint8_t(V::cfg(v).in_b(0));
    V::set_edge_flag(v, IFR_CB1);
    if (cb2_handshake(v)) V::set_cb2(v, 1);
  }
  v.cb1_in = uint8_t(level);
}

template <int I>
void Via6522<I>::ca2_edge(int chip, int level) {
  using V = Via6522Impl<I>;
  Via6522State* p = V::chip_at(chip, "CA2");
  if (!p) return;
  Via6522State& v = *p;
  level = level ? 1 : 0;
  // PCR bit 3 makes CA2 an output; the input is then ignored and its stored level stays as it was.
  if (level == v.ca2_in || (v.pcr & 0x08)) return;
  // PCR bits 3-2: 01 rising edge, 00 falling edge.
  if (level == ((v.pcr >> 2) & 1)) V::set_edge_flag(v, IFR_CA2);
  v.ca2_in = uint8_t(level);
}

template <int I>
void Via6522<I>::cb2_edge(int chip, int level) {
  using V = Via6522Impl<I>;
  Via6522State* p = V::chip_at(chip, "CB2");
  if (!p) return;
  Via6522State& v = *p;
  level = level ? 1 : 0;
  if (level == v.cb2_in || (v.pcr & 0x80)) return;
  if (level == ((v.pcr >> 6) & 1)) V::set_edge_flag(v, IFR_CB2);
  v.cb2_in = uint8_t(level);
}

template <int I>
void Via6522<I>::t1_done(int chip) {
  using V = Via6522Impl<I>;
  Via6522State* p = V::chip_at(chip, "timer 1");
  if (!p) return;
  Via6522State& v = *p;
  // Free-running: the period is the count of the last register 5 write.
  if (t1_free_running(v))
    timer_restart(v.t1_timer.record, cycles_to_sec(V::t1_count(v)));
  else
    v.t1_timer.forget();
  // The mode bits decide the waveform: free-running flips PB7 on each expiry, giving a square
  // wave, while one-shot raises it to end the low pulse begun by register 5.
  if (t1_drives_pb7(v)) {
    v.port_b_out = t1_free_running(v) ? uint8_t(v.port_b_out ^ 0x80) : uint8_t(v.port_b_out | 0x80);
    V::out_b(v);
  }
  // The flag comes last, so the interrupt callback sees the timer and PB7 already updated.
  V::set_timer_flag(v, IFR_T1);
}

template <int I>
void Via6522<I>::t2_done(int chip) {
  using V = Via6522Impl<I>;
  Via6522State* p = V::chip_at(chip, "timer 2");
  if (!p) return;
  Via6522State& v = *p;
  // The elapsed time is read from the timer entry, so the hook must run before forget.
  if (V::cfg(v).t2_hook) V::cfg(v).t2_hook(v.t2_timer.elapsed());
  v.t2_timer.forget();
  V::set_timer_flag(v, IFR_T2);
}

// The member templates are defined in this source file, so other sources can link only to the
// instances named here.
template struct Via6522<VIA6522_FIRST>;
template struct Via6522<VIA6522_SECOND>;
