// 6522 VIA on a manual clock: timer 1 and 2 counts and expiries, PB7, the
// flag and enable rules, the control lines and handshakes, the four points
// where the two instances differ, and bad input.
#include "chips/via6522.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "log_capture.h"
#include "manual_clock.h"

namespace {

using Calls = std::vector<std::string>;
constexpr int kClock = 1500000;

void out_a(int, int d) { record("out_a", d); }
void out_b(int, int d) { record("out_b", d); }
void out_ca2(int, int d) { record("out_ca2", d); }
void out_cb2(int, int d) { record("out_cb2", d); }
void irq(int level) { record("irq", level); }
void out_shift(int v) { record("out_shift", v); }
std::vector<double> t2_seconds;
void t2_hook(double s) { t2_seconds.push_back(s); }
int port_a_value = 0x5a;
int in_a(int) { return port_a_value; }

constexpr Via6522Config config = {.in_a = in_a,
                                  .out_a = out_a,
                                  .out_b = out_b,
                                  .out_ca2 = out_ca2,
                                  .out_cb2 = out_cb2,
                                  .irq = irq,
                                  .out_shift = out_shift,
                                  .t2_hook = t2_hook};

template <int I>
struct Chip {
  using Via = Via6522<I>;
  ManualClock clock{kClock};
  Chip() {
    Via::attach(0, &config);
    Via::reset_all();
    calls.clear();
    t2_seconds.clear();
  }
  ~Chip() { Via::reset_all(); }
  int rd(int reg) { return Via::reg_read(0, reg); }
  void wr(int reg, int data) { Via::reg_write(0, reg, data); }
  const Via6522State& st() { return Via::state(0); }
  void load_t1(int count) {
    wr(4, count & 0xff);
    wr(5, count >> 8);
  }
};
using First = Chip<VIA6522_FIRST>;
using Second = Chip<VIA6522_SECOND>;

TEST(Via6522, TimerOneCountsDownFromTheLoadPlusThreeCycles) {
  // (count loaded, cycles run, register 4, register 5)
  struct Case {
    int count, run, lo, hi;
  };
  constexpr Case cases[] = {
      {0x1234, 0, 0x37, 0x12},      {0x1234, 0x37, 0x00, 0x12}, {0x1234, 0x38, 0xff, 0x11},
      {0x1234, 0x1230, 0x07, 0x00},
      {0xffff, 0, 0xff, 0xff},  // the counter holds 16 bits: never 0x100 in register 5
      {0xffff, 3, 0xff, 0xff},      {0xffff, 4, 0xfe, 0xff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.count << " after " << c.run);
    First chip;
    chip.load_t1(c.count);
    chip.clock.run(c.run);
    EXPECT_EQ(chip.rd(5), c.hi);
    EXPECT_EQ(chip.rd(4), c.lo);
  }
}

TEST(Via6522, TimerOneOfCountZeroExpiresAfterThreeCycles) {
  First chip;
  chip.wr(14, 0xc0);
  chip.load_t1(0);
  chip.clock.run(2);
  EXPECT_EQ(chip.rd(13) & 0x40, 0);
  chip.clock.run(1);
  EXPECT_EQ(chip.rd(13), 0xc0);
  // The register 14 and 5 writes tell the output it is low; the expiry raises it.
  EXPECT_EQ(take_calls(), (Calls{"irq 0", "irq 0", "irq 1"}));
  EXPECT_EQ(chip.rd(4), 0x00) << "a stopped timer reads back t1cl";
}

TEST(Via6522, FreeRunningTimerKeepsItsPeriodAndRaisesTheFlagOnce) {
  First chip;
  chip.wr(11, 0x40);
  chip.wr(14, 0xc0);
  chip.load_t1(97);  // 100 cycles a period
  chip.wr(4, 0x10);  // a later latch write does not change the period
  chip.wr(7, 0x20);
  take_calls();
  chip.clock.run(350);
  EXPECT_EQ(take_calls(), Calls{"irq 1"}) << "three expiries, one raise";
  EXPECT_EQ(chip.rd(5), 0) << "50 cycles into the fourth period";
  EXPECT_EQ(chip.rd(4), 50);
  EXPECT_EQ(take_calls(), Calls{"irq 0"}) << "reading register 4 cleared the flag";
  chip.clock.run(50);
  EXPECT_EQ(take_calls(), Calls{"irq 1"});
}

TEST(Via6522, TimerOneDrivesPb7) {
  {
    SCOPED_TRACE("free-running, ACR 0xC0: PB7 toggles at each expiry");
    First chip;
    chip.wr(2, 0x80);
    chip.wr(11, 0xc0);
    EXPECT_EQ(take_calls(), Calls{"out_b 80"}) << "PB7 high while no timer runs";
    chip.load_t1(7);
    chip.clock.run(30);
    EXPECT_EQ(take_calls(), (Calls{"irq 0", "out_b 0", "out_b 80", "out_b 0", "out_b 80"}));
    chip.wr(0, 0x00);  // a port write leaves PB7 to the timer
    EXPECT_EQ(chip.st().port_b_out, 0x80);
  }
  {
    SCOPED_TRACE("one-shot, ACR 0x80: low at the load, high at expiry");
    First chip;
    chip.wr(2, 0xff);
    chip.wr(11, 0x80);
    chip.wr(0, 0x01);
    take_calls();
    chip.load_t1(0x0010);
    EXPECT_EQ(take_calls(), (Calls{"irq 0", "out_b 1"}));
    chip.clock.run(0x13);
    EXPECT_EQ(take_calls(), Calls{"out_b 81"});
    chip.clock.run(1000);
    EXPECT_TRUE(take_calls().empty()) << "a one-shot fires once";
    EXPECT_EQ(chip.rd(4), 0x10);
  }
}

TEST(Via6522, TimerTwoReportsItsElapsedTimeAndHoldsInPulseMode) {
  First chip;
  chip.wr(14, 0xa0);
  chip.wr(8, 0x10);
  chip.wr(9, 0x00);  // 0x13 cycles
  chip.clock.run(5);
  chip.wr(9, 0x00);  // restarted: the hook hears the 5 cycles run
  ASSERT_EQ(t2_seconds.size(), 1u);
  EXPECT_NEAR(t2_seconds[0] * kClock, 5, 1e-6);
  chip.clock.run(0x13);
  ASSERT_EQ(t2_seconds.size(), 2u);
  EXPECT_NEAR(t2_seconds[1] * kClock, 0x13, 1e-6);
  EXPECT_EQ(chip.rd(13), 0xa0);
  chip.clock.run(1000);
  EXPECT_EQ(t2_seconds.size(), 2u) << "timer 2 never repeats";

  chip.wr(11, 0x20);  // pulse counting: the count is stored, nothing runs
  chip.wr(8, 0x34);
  chip.wr(9, 0x12);
  EXPECT_EQ(chip.rd(13) & 0x20, 0) << "the write cleared the flag";
  chip.clock.run(100000);
  EXPECT_EQ(chip.rd(9), 0x12);
  EXPECT_EQ(chip.rd(8), 0x34);
  EXPECT_EQ(chip.rd(13) & 0x20, 0);
}

TEST(Via6522, FlagAndEnableRules) {
  First chip;
  chip.wr(12, 0x01);  // CA1 active on the rising edge
  Via6522<VIA6522_FIRST>::ca1_edge(0, 1);
  EXPECT_EQ(chip.rd(13), 0x02) << "a disabled flag does not set bit 7";
  EXPECT_TRUE(take_calls().empty());
  chip.wr(14, 0x82);
  EXPECT_EQ(chip.rd(13), 0x82);
  EXPECT_EQ(chip.rd(14), 0x82);
  EXPECT_TRUE(take_calls().empty()) << "enabling a set flag raises nothing";
  chip.wr(14, 0x02);
  EXPECT_EQ(chip.rd(13), 0x02);
  EXPECT_EQ(take_calls(), Calls{"irq 0"});
  chip.wr(14, 0x82);
  chip.wr(13, 0x80);  // bit 7 of the data clears nothing
  EXPECT_EQ(chip.rd(13), 0x82);
  take_calls();
  chip.wr(13, 0x02);
  EXPECT_EQ(chip.rd(13), 0x00);
  EXPECT_EQ(take_calls(), Calls{"irq 0"});
}

TEST(Via6522, ControlLineEdges) {
  First chip;
  using Via = Via6522<VIA6522_FIRST>;
  chip.wr(14, 0x9b);  // CA2, CA1, CB2, CB1
  take_calls();
  Via::ca1_edge(0, 1);  // PCR 0: the falling edge is active
  EXPECT_EQ(chip.rd(13), 0x00);
  EXPECT_EQ(chip.st().ca1_in, 1);
  Via::ca1_edge(0, 5);  // the same level again
  EXPECT_TRUE(take_calls().empty());
  Via::ca1_edge(0, 0);
  EXPECT_EQ(chip.rd(13), 0x82);
  EXPECT_EQ(take_calls(), Calls{"irq 1"});
  chip.wr(13, 0x7f);
  chip.wr(12, 0x44);  // CA2 rising, CB2 rising
  take_calls();
  Via::ca2_edge(0, 1);
  Via::cb2_edge(0, 1);
  EXPECT_EQ(chip.rd(13), 0x89);
  chip.wr(13, 0x7f);
  chip.wr(12, 0x0c);  // CA2 a manual output: its input is ignored
  Via::ca2_edge(0, 0);
  Via::ca2_edge(0, 1);
  EXPECT_EQ(chip.rd(13), 0x00);
}

TEST(Via6522, HandshakeAndManualOutputs) {
  First chip;
  using Via = Via6522<VIA6522_FIRST>;
  chip.wr(12, 0x08);  // CA2 handshake output, CA1 falling edge
  Via::ca1_edge(0, 1);
  Via::ca1_edge(0, 0);
  EXPECT_EQ(take_calls(), Calls{"out_ca2 1"});
  chip.rd(1);
  chip.rd(1);
  EXPECT_EQ(take_calls_but("irq"), Calls{"out_ca2 0"}) << "the second read finds CA2 low already";
  chip.rd(15);  // no handshake through register 15
  chip.wr(15, 0);
  EXPECT_TRUE(take_calls().empty());
  Via::ca1_edge(0, 1);
  Via::ca1_edge(0, 0);
  EXPECT_EQ(take_calls(), Calls{"out_ca2 1"});
  chip.wr(1, 0);
  EXPECT_EQ(take_calls_but("irq"), Calls{"out_ca2 0"}) << "a write of register 1 too";

  chip.wr(12, 0x80);  // CB2 handshake: low at a port B write, high at CB1
  Via::cb1_edge(0, 1);
  Via::cb1_edge(0, 0);
  chip.wr(0, 0x12);
  EXPECT_EQ(take_calls_but("irq"), (Calls{"out_cb2 1", "out_cb2 0"}));
  chip.wr(12, 0xee);  // both manual, high
  chip.wr(12, 0xee);
  chip.wr(12, 0xcc);
  EXPECT_EQ(take_calls(), (Calls{"out_ca2 1", "out_cb2 1", "out_ca2 0", "out_cb2 0"}));
}

TEST(Via6522, PortsMergeOutputsAndInputsAndCallOnlyThroughTheDdr) {
  First chip;
  chip.wr(1, 0xff);
  chip.wr(0, 0xff);
  chip.wr(3, 0xf0);
  EXPECT_TRUE(take_calls_but("irq").empty()) << "DDR 0 silences the outputs, DDR writes call nothing";
  port_a_value = 0x5a;
  EXPECT_EQ(chip.rd(15), 0xfa);
  chip.wr(15, 0x3c);
  EXPECT_EQ(take_calls(), Calls{"out_a 30"});
  chip.wr(11, 0x01);  // latching: the value of the last active CA1 edge
  port_a_value = 0x01;
  EXPECT_EQ(chip.rd(1) & 0x0f, 0x0a);
  Via6522<VIA6522_FIRST>::ca1_edge(0, 1);
  Via6522<VIA6522_FIRST>::ca1_edge(0, 0);
  EXPECT_EQ(chip.rd(1) & 0x0f, 0x01);
  chip.wr(11, 0x18);
  chip.wr(10, 0x99);
  chip.wr(11, 0x14);
  chip.wr(10, 0x98);
  EXPECT_EQ(take_calls_but("irq"), Calls{"out_shift 99"}) << "only shift mode 110 shifts out";
  EXPECT_EQ(chip.rd(10), 0x98);
}

// The four points where the instances differ, each run on both.
template <typename C>
std::vector<int> instance_points() {
  using Via = typename C::Via;
  std::vector<int> out;
  {
    C chip;  // flags left after a register 0 read with CB1 and CB2 set
    chip.wr(12, 0x00);
    Via::cb1_edge(0, 1), Via::cb1_edge(0, 0), Via::cb2_edge(0, 1), Via::cb2_edge(0, 0);
    chip.rd(0);
    out.push_back(chip.st().ifr);
  }
  {
    C chip;  // flags left after a register 1 write with CA1 and CA2 set
    Via::ca1_edge(0, 1), Via::ca1_edge(0, 0), Via::ca2_edge(0, 1), Via::ca2_edge(0, 0);
    chip.wr(1, 0);
    out.push_back(chip.st().ifr);
  }
  {
    C chip;  // IFR after a register 13 read
    chip.wr(14, 0x82);
    Via::ca1_edge(0, 1), Via::ca1_edge(0, 0);
    out.push_back(chip.rd(13));
    out.push_back(chip.st().ifr);
  }
  {
    C chip;  // ACR bit 6 written: is timer 1 running?
    chip.wr(4, 0x20);
    chip.wr(11, 0x40);
    out.push_back(chip.st().t1_timer.live());
    chip.clock.run(0x23);
    out.push_back(chip.st().ifr & 0x40);
  }
  return out;
}

TEST(Via6522, TheInstancesDifferInFourPoints) {
  // CB flags after reg 0, CA flags after reg 1, reg 13 read and IFR after, T1 on ACR write
  EXPECT_EQ(instance_points<First>(), (std::vector<int>{0x00, 0x00, 0x82, 0x82, 0, 0}));
  EXPECT_EQ(instance_points<Second>(), (std::vector<int>{0x10, 0x02, 0x82, 0x00, 1, 0x40}));
  // The first instance keeps CA2 (CB2) as an independent input when PCR says so.
  First chip;
  chip.wr(12, 0x22);
  using Via = Via6522<VIA6522_FIRST>;
  Via::ca2_edge(0, 1), Via::ca2_edge(0, 0), Via::cb2_edge(0, 1), Via::cb2_edge(0, 0);
  chip.rd(1);
  chip.rd(0);
  EXPECT_EQ(chip.st().ifr, 0x09);
}

TEST(Via6522, ResetCancelsRunningTimersAndKeepsTheConfiguration) {
  First chip;
  chip.wr(14, 0xe0);
  chip.load_t1(100);
  chip.wr(9, 1);
  Via6522<VIA6522_FIRST>::reset_all();
  chip.clock.run(10000);
  EXPECT_EQ(chip.st().ifr, 0);
  EXPECT_EQ(chip.st().config, &config);
  EXPECT_EQ(take_calls(), (Calls{"irq 0", "irq 0", "irq 0"})) << "only the writes' clears, no expiry";
  EXPECT_TRUE(t2_seconds.empty());
}

int other_fired = 0;
void other_timer(int) { ++other_fired; }

TEST(Via6522, AHandleFromAnEarlierRunIsNeverTouched) {
  using Via = Via6522<VIA6522_FIRST>;
  std::optional<ManualClock> clock(std::in_place, kClock);
  Via::attach(0, &config);
  Via::reset_all();
  Via::reg_write(0, 5, 1);  // timer 1 runs
  clock.reset();
  clock.emplace(kClock);  // the next run: the pool starts empty again
  other_fired = 0;
  timer_add_oneshot(10.0 / kClock, 0, other_timer);  // very likely the same record
  EXPECT_EQ(Via::reg_read(0, 5), 1) << "the old handle is no running timer";
  Via::reset_all();
  clock->run(20);
  EXPECT_EQ(other_fired, 1) << "the reset left the new run's timer alone";
}

TEST(Via6522, UnattachedChipsAndBadNumbersAreHarmless) {
  LogCapture log;
  ManualClock clock(kClock);
  using Via = Via6522<VIA6522_SECOND>;
  Via::reset_all();
  Via::reg_write(3, 14, 0xff);  // chip 3 has no configuration
  Via::reg_write(3, 11, 0xc0);
  Via::reg_write(3, 2, 0xff);
  Via::reg_write(3, 5, 0);
  Via::ca1_edge(3, 1), Via::ca1_edge(3, 0);
  Via::reg_read(3, 1);
  clock.run(1000);
  EXPECT_EQ(Via::reg_read(3, 13) & 0x40, 0x40);
  EXPECT_EQ(Via::reg_read(8, 0), 0);
  Via::reg_write(-1, 0, 0);
  Via::ca1_edge(9, 1);
  Via::attach(8, &config);
  Via::reg_write(3, 16, 0x55);  // past the chip's registers
  EXPECT_EQ(Via::reg_read(3, 0x1b), 0xc0) << "a read takes the offset's low 4 bits (register 11)";
  EXPECT_NE(log.text().find("chip 8"), std::string::npos);
  EXPECT_NE(log.text().find("register 16 ignored"), std::string::npos);
  EXPECT_EQ(Via::handlers[3].reg_read(0x0b), 0xc0);
  Via::handlers[3].ca1_set(0x1234, 1);
  EXPECT_EQ(Via::handlers[3].ca1_get(0), 1);
  Via::reset_all();
}

}  // namespace
