// Z80 CTC on a manual clock: timer periods and expiries, the daisy states
// through acknowledge and return, counter mode, triggered timers, vectors,
// the counter read and bad input.
#include "chips/z80ctc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpu/z80/z80.h"
#include "log_capture.h"
#include "manual_clock.h"

namespace {

using Calls = std::vector<std::string>;
constexpr int kClock = 4000000;

void chip0_state(int s) { record("int0", s); }
void zc0(int, int d) { record("zc0", d); }

constexpr Z80CtcConfig config = {.chip_count = 1,
                                 .clock = {kClock},
                                 .timer_disable = {0x08},
                                 .interrupt = {chip0_state},
                                 .zc0 = {zc0}};

struct Ctc {
  ManualClock clock{kClock};
  Ctc() {
    zctc_configure(&config);
    calls.clear();
  }
  ~Ctc() { zctc_configure(nullptr); }
  const Z80CtcChannel& ch(int n) { return zctc_state(0).ch[n]; }
};

TEST(Z80Ctc, TimerModeExpiresEveryPrescaleTimesConstant) {
  Ctc ctc;
  zctc_0_write_reg(0, 0x40);  // vector 0x40
  zctc_0_write_reg(1, 0x85);  // interrupts on, timer, prescaler 16, constant follows
  zctc_0_write_reg(1, 0x00);  // 256
  EXPECT_DOUBLE_EQ(zctc_period(0, 1), 1.024e-3);
  ctc.clock.run(4095);
  EXPECT_TRUE(take_calls().empty());
  ctc.clock.run(1);
  EXPECT_EQ(take_calls(), Calls{"int0 1"});
  EXPECT_EQ(zctc_ack_hook(0), 0x42) << "vector + 2 x channel";
  EXPECT_EQ(take_calls(), Calls{"int0 2"});
  ctc.clock.run(4096);  // expiry while in service: pending again, reported in service
  EXPECT_EQ(ctc.ch(1).state, Z80_DAISY_PENDING | Z80_DAISY_IN_SERVICE);
  EXPECT_EQ(take_calls(), Calls{"int0 3"});
  zctc_reti_hook(0);
  EXPECT_EQ(take_calls(), Calls{"int0 1"});
  EXPECT_EQ(zctc_ack_hook(0), 0x42);
  zctc_reti_hook(0);
  take_calls();
  zctc_0_write_reg(1, 0x03);  // channel reset: no more expiries
  ctc.clock.run(100000);
  EXPECT_TRUE(take_calls().empty());
  EXPECT_EQ(zctc_period(0, 1), 0);
}

TEST(Z80Ctc, PrescalerCounterReadAndDisabledTimer) {
  Ctc ctc;
  zctc_0_write_reg(2, 0x25);  // no interrupt, prescaler 256
  zctc_0_write_reg(2, 10);
  EXPECT_DOUBLE_EQ(zctc_period(0, 2), 256.0 * 10 / kClock);
  ctc.clock.run(256 * 3 + 10);
  EXPECT_EQ(zctc_0_read_counter(2), 7) << "whole prescaler periods left, plus one";
  ctc.clock.run(256 * 7);
  EXPECT_TRUE(take_calls().empty()) << "no interrupt enabled, channel 2 has no zero-count callback";
  zctc_0_write_reg(3, 0x85);
  zctc_0_write_reg(3, 1);
  ctc.clock.run(100000);
  EXPECT_FALSE(ctc.ch(3).timer.live()) << "channel 3 is in the timer-disable mask";
  EXPECT_EQ(zctc_0_read_counter(3), 0);
}

TEST(Z80Ctc, CounterModeFiresOnTheThirdEdgeAndReloads) {
  Ctc ctc;
  zctc_0_write_reg(0, 0xd5);  // interrupts, counter mode, rising edge, constant follows
  zctc_0_write_reg(0, 3);
  EXPECT_EQ(zctc_period(0, 0), 0);
  for (int i = 0; i < 2; ++i) zctc_triggers[0][0](1), zctc_triggers[0][0](0);
  EXPECT_EQ(zctc_0_read_counter(0), 1);
  zctc_trigger_input(0, 0, 5);  // any nonzero level is high
  EXPECT_EQ(take_calls(), (Calls{"int0 1", "zc0 1", "zc0 0"}));
  EXPECT_EQ(zctc_0_read_counter(0), 3);
  zctc_trigger_input(0, 0, 1);  // unchanged level: no edge
  zctc_trigger_input(0, 0, 0);  // falling: not selected
  EXPECT_EQ(zctc_0_read_counter(0), 3);
}

TEST(Z80Ctc, TriggeredTimerWaitsForItsEdge) {
  Ctc ctc;
  zctc_0_write_reg(0, 0x8d);  // timer started by a falling trigger edge
  zctc_0_write_reg(0, 1);     // 16 cycles
  ctc.clock.run(1000);
  EXPECT_TRUE(take_calls().empty());
  zctc_trigger_input(0, 0, 1);
  zctc_trigger_input(0, 0, 0);
  ctc.clock.run(16);
  EXPECT_EQ(take_calls(), (Calls{"int0 1", "zc0 1", "zc0 0"}));
}

TEST(Z80Ctc, VectorOnlyThroughChannelZeroAndAckOrder) {
  LogCapture log;
  Ctc ctc;
  zctc_0_write_reg(0, 0x16);  // bits 2-0 are not kept
  zctc_0_write_reg(2, 0x60);  // a vector through channel 2 does nothing
  EXPECT_EQ(zctc_state(0).vector, 0x10);
  EXPECT_EQ(zctc_ack_hook(0), 0x10) << "no request: channel 0";
  EXPECT_NE(log.text().find("CTC entry INT : non IRQ\n"), std::string::npos);
  for (int n : {2, 1}) {
    zctc_0_write_reg(n, 0x85);
    zctc_0_write_reg(n, 1);
  }
  ctc.clock.run(16);
  EXPECT_EQ(zctc_ack_hook(0), 0x12) << "channel 1 before channel 2";
  zctc_reti_hook(0);
  EXPECT_EQ(zctc_ack_hook(0), 0x14);
}

TEST(Z80Ctc, BadChipsAndChannelsAreIgnored) {
  LogCapture log;
  Ctc ctc;
  zctc_write_reg(2, 0, 0x85);
  zctc_write_reg(0, 4, 0x85);
  zctc_trigger_input(-1, 0, 1);
  EXPECT_EQ(zctc_read_counter(0, 7), 0);
  EXPECT_EQ(zctc_period(5, 0), 0);
  EXPECT_EQ(zctc_ack_hook(3), 0xff);
  zctc_reti_hook(3);
  zctc_reset_chip(9);
  EXPECT_NE(log.text().find("chip 2 channel 0 ignored"), std::string::npos);
  EXPECT_NE(log.text().find("chip 0 channel 4 ignored"), std::string::npos);
}

}  // namespace
