/*
 * Drives the POKEY emulation through its register interface and checks tables, counter divisors,
 * rendered tones, interrupts and logging. Tests start one or more chips through the fixture, write
 * registers, then read back divisors or status, or render samples whose frequency is measured.
 * Interrupts arrive through a plain callback that appends to file-level vectors, so these are
 * emptied before each test. Expected tones and intervals derive from the clock and the divisor: a
 * counter expiry interrupts, and two expiries make one wave.
 */
#include "sound/pokey.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/timer.h"
#include "log_capture.h"
#include "sound/sound_fixture.h"

namespace {

constexpr int CLOCK = 1790000;  // the Atari 7800's POKEY
constexpr int RATE = 44100;

std::vector<int> interrupts;
std::vector<double> interrupt_times;
// A free function with file-level state, because the chip configuration holds plain callbacks.
// Both vectors grow together, so entry i of one belongs to entry i of the other.
void record_interrupt(int mask) {
  interrupts.push_back(mask);
  interrupt_times.push_back(timer_now());
}

class PokeyTest : public SoundMachineTest {
 protected:
  void SetUp() override {
    SoundMachineTest::SetUp();
    interrupts.clear();
    interrupt_times.clear();
  }
  // Returns the machine's start result, 0 on success. The levels are filled up to POKEY_MAX_CHIPS,
  // not `count`, so an invalid count such as 5 cannot write past the array. Without
  // with_interrupts the callbacks stay null from the reset of config_.
  int start_chips(int count, bool with_interrupts = false) {
    config_ = {};
    config_.count = count;
    config_.clock = CLOCK;
    for (int i = 0; i < POKEY_MAX_CHIPS; ++i) config_.levels[i] = 100;
    config_.gain = 3;
    config_.clip = 1;
    if (with_interrupts)
      for (auto& cb : config_.interrupt) cb = record_interrupt;
    return start({{SOUND_POKEY, &config_}}, RATE, 8);
  }
  // Widens the 8-bit samples to int, so that comparisons and failure messages show numbers, not
  // characters.
  std::vector<int> render(int chip, int count) {
    std::vector<int8_t> out(count);
    Pokey_process(chip, out.data(), count);
    return {out.begin(), out.end()};
  }
  PokeyConfig config_{};
};

TEST_F(PokeyTest, PolynomialTablesFollowTheirRule) {
  ASSERT_EQ(start_chips(1), 0);
  // An n-bit shift register of maximal length visits every state but all zeros, so it has 2^n - 1
  // steps with 2^(n-1) ones: 15 and 8 for 4 bits.
  struct {
    int bits, length, ones;
  } polys[] = {{4, 15, 8}, {5, 31, 15}, {9, 511, 256}, {17, 131071, 65536}};
  for (const auto& p : polys) {
    EXPECT_EQ(pokey_poly_length(p.bits), p.length) << p.bits;
    int ones = 0;
    for (int i = 0; i < p.length; ++i) ones += pokey_poly_entry(p.bits, i);
    EXPECT_EQ(ones, p.ones) << p.bits << "-bit polynomial";
  }
  // The random table runs the 17-bit sequence and keeps bits 3-10 of it.
  EXPECT_EQ(pokey_poly_length(0), 131071);
  EXPECT_EQ(pokey_poly_entry(0, 0), 0);
}

TEST_F(PokeyTest, DivisorsForEveryClockBase) {
  // On a divided base the divisor is (AUDF + 1) x 28 or x 114; at the full clock it is AUDF + 4,
  // or + 7 for a joined pair. In a pair channel 1 gives the low byte: 0x1234 + 1 = 4661, x 28 =
  // 130508.
  struct {
    int audctl, audf1, audf2, channel;
    uint32_t divisor;
  } cases[] = {
      {0x00, 0, 0, 0, 28},         // 64 kHz base
      {0x01, 0, 0, 0, 114},        // 15 kHz base
      {0x40, 0, 0, 0, 4},          // channel 1 at the full clock
      {0x50, 0, 0, 1, 7},          // channels 1+2 joined at the full clock
      {0x10, 0x34, 0x12, 1, (0x12 * 256 + 0x34 + 1) * 28},
      {0x00, 71, 0, 0, 72 * 28},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(start_chips(1), 0);
    pokey_write(0, POKEY_AUDCTL, c.audctl);
    pokey_write(0, POKEY_AUDF1, c.audf1);
    pokey_write(0, POKEY_AUDF2, c.audf2);
    pokey_write(0, POKEY_AUDC1, 0xa8);  // pure tone, volume 8: counting
    pokey_write(0, POKEY_AUDC2, 0xa8);
    EXPECT_EQ(pokey_channel_divisor(0, c.channel), c.divisor) << "AUDCTL " << c.audctl;
  }
}

TEST_F(PokeyTest, PureToneAt64kHzBase) {
  ASSERT_EQ(start_chips(1), 0);
  pokey_write(0, POKEY_AUDC1, 0xa8);
  pokey_write(0, POKEY_AUDF1, 71);
  const double f = tone_frequency(render(0, RATE), RATE);
  // The output flips at each expiry, so a wave lasts 2 x 28 x 72 = 4032 ticks.
  EXPECT_NEAR(f, CLOCK / (2.0 * 28 * 72), CLOCK / (2.0 * 28 * 72) * 0.005);  // 443.9 Hz
}

TEST_F(PokeyTest, VolumeOnlyChannelsHoldTheirLevelUnlessTheyClockAFilter) {
  ASSERT_EQ(start_chips(1), 0);
  pokey_write(0, POKEY_AUDF1, 10);
  pokey_write(0, POKEY_AUDC1, 0x18);  // volume only, volume 8: output 1 for good
  EXPECT_EQ(pokey_channel_divisor(0, 0), 0x7fffffffu);
  // Volume 8 times the configured gain 3 is 24, halved to 12; another gain in start_chips changes
  // this value.
  for (int v : render(0, 500)) ASSERT_EQ(v, 8 * 3 / 2);
  // Channel 3 with volume 0 still clocks channel 1's high-pass filter.
  pokey_write(0, POKEY_AUDCTL, 0x04);
  pokey_write(0, POKEY_AUDF3, 5);
  pokey_write(0, POKEY_AUDC3, 0xa0);
  EXPECT_EQ(pokey_channel_divisor(0, 2), 6u * 28);
}

TEST_F(PokeyTest, InterruptStatusKeyboardAndSerialRegisters) {
  ASSERT_EQ(start_chips(1, true), 0);
  EXPECT_EQ(pokey_read(0, POKEY_IRQST), 0xff);  // nothing pending
  EXPECT_EQ(pokey_read(0, POKEY_SKSTAT), 0xff);
  EXPECT_EQ(pokey_read(0, POKEY_KBCODE), 9);

  pokey_write(0, POKEY_IRQEN, POKEY_IRQ_KEYBOARD | POKEY_IRQ_SEROUT_NEEDED);
  pokey_key_code_chip(0, 0x52, 1);  // shifted key
  EXPECT_EQ(interrupts, std::vector<int>{POKEY_IRQ_KEYBOARD});
  EXPECT_EQ(pokey_read(0, POKEY_KBCODE), 0x52);
  // Status bits are active low: 0x04 key down, 0x08 shift, 0x20 overrun. Code 0x52 is key 0x12
  // with the shift bit 0x40.
  EXPECT_EQ(pokey_read(0, POKEY_SKSTAT), 0xff ^ 0x0c);  // key down, shift
  pokey_key_code_chip(0, 0x12, 1);                        // still pending: overrun
  EXPECT_EQ(pokey_read(0, POKEY_SKSTAT), 0xff ^ 0x24);  // overrun, key down, no shift
  EXPECT_EQ(pokey_read(0, POKEY_IRQST), 0xff ^ POKEY_IRQ_KEYBOARD);

  pokey_write(0, POKEY_SEROUT, 0x55);  // wants the next byte
  EXPECT_EQ(interrupts.back(), POKEY_IRQ_SEROUT_NEEDED);

  // SKCTL with bits 0-1 clear: IRQEN, the pending bits and SKSTAT 5-7 clear.
  pokey_write(0, POKEY_SKCTL, 0);
  EXPECT_EQ(pokey_read(0, POKEY_IRQST), 0xff);
  EXPECT_EQ(pokey_read(0, POKEY_SKSTAT) & 0xe0, 0xe0);
  pokey_key_code_chip(0, 0x12, 1);
  // The three are the first key, the overrun key and the SEROUT write.
  EXPECT_EQ(interrupts.size(), 3u);  // the keyboard interrupt is off now
}

// After the last byte of a frame an OS answers "output needed" and asks for
// "output done" in one IRQEN write: "done" fires then. While "needed" stays
// enabled and pending, "done" waits.
TEST_F(PokeyTest, OutputDoneFiresWhenTheSameWriteAnswersOutputNeeded) {
  ASSERT_EQ(start_chips(1, true), 0);
  pokey_write(0, POKEY_IRQEN, POKEY_IRQ_SEROUT_NEEDED);
  pokey_write(0, POKEY_SEROUT, 0x31);
  ASSERT_EQ(interrupts, std::vector<int>{POKEY_IRQ_SEROUT_NEEDED});
  pokey_write(0, POKEY_IRQEN, POKEY_IRQ_SEROUT_NEEDED | POKEY_IRQ_SEROUT_DONE);
  EXPECT_EQ(interrupts.size(), 1u) << "output needed is still pending";
  // Leaving "needed" out of the mask also clears its pending bit, so IRQST below shows "done"
  // alone.
  pokey_write(0, POKEY_IRQEN, POKEY_IRQ_SEROUT_DONE);
  EXPECT_EQ(interrupts, (std::vector<int>{POKEY_IRQ_SEROUT_NEEDED, POKEY_IRQ_SEROUT_DONE}));
  EXPECT_EQ(pokey_read(0, POKEY_IRQST), 0xff ^ POKEY_IRQ_SEROUT_DONE);
}

TEST_F(PokeyTest, UnhandledPotsAreLoggedAndReadZero) {
  ASSERT_EQ(start_chips(1), 0);
  LogCapture log;
  EXPECT_EQ(pokey_read(0, 3), 0);
  EXPECT_EQ(pokey_read(0, POKEY_ALLPOT), 0);
  EXPECT_NE(log.text().find("warning - read POKEY #0 POT3\n"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("warning - read POKEY #0 ALLPOT\n"), std::string::npos);
}

TEST_F(PokeyTest, IntervalTimersInterruptEveryDivisorTicks) {
  int left = 0;
  int* counters[1] = {&left};
  int clocks[1] = {CLOCK};
  timer_system_reset_cpus(1, counters, clocks);
  timer_cpu_suspend(0, 0);
  ASSERT_EQ(start_chips(1, true), 0);
  pokey_write(0, POKEY_AUDF1, 99);  // 100 x 28 = 2800 ticks
  pokey_write(0, POKEY_AUDC1, 0xa8);
  pokey_write(0, POKEY_IRQEN, POKEY_IRQ_TIMER1);
  pokey_write(0, POKEY_STIMER, 0);
  const double start = timer_now();
  // Emulated time advances only as slices are reported run, here always the whole budget. Three
  // expiries take about 4.7 ms, so the 0.1 s limit stops a loop whose interrupts never come.
  while (interrupts.size() < 3) {
    int cpu = -1, budget = 0;
    ASSERT_TRUE(timer_next_cpu_slice(&cpu, &budget));
    left = 0;
    timer_cpu_ran(cpu, budget);
    ASSERT_LT(timer_now() - start, 0.1);
  }
  EXPECT_EQ(interrupts, (std::vector<int>{1, 1, 1}));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(interrupt_times[i] - start, (i + 1) * 2800.0 / CLOCK, 1e-6);
}

TEST_F(PokeyTest, TwoChipsRenderTheirOwnTones) {
  ASSERT_EQ(start_chips(2), 0);
  pokey_write(0, POKEY_AUDC1, 0xa8);
  pokey_write(0, POKEY_AUDF1, 71);
  // Bits 3 and up of the shared address select the chip, the low bits the register.
  pokey_multi_write(0x08 | POKEY_AUDC1, 0xa8);  // chip 1 through the shared range
  pokey_multi_write(0x08 | POKEY_AUDF1, 35);
  // Interleaved frames, as the streams render them.
  std::vector<int> a, b;
  for (int frame = 0; frame < 60; ++frame) {
    std::vector<int> fa = render(0, RATE / 60), fb = render(1, RATE / 60);
    a.insert(a.end(), fa.begin(), fa.end());
    b.insert(b.end(), fb.begin(), fb.end());
  }
  EXPECT_NEAR(tone_frequency(a, RATE), CLOCK / (2.0 * 28 * 72), 2.5);
  EXPECT_NEAR(tone_frequency(b, RATE), CLOCK / (2.0 * 28 * 36), 5.0);
  // An idle chip answers 9 for KBCODE, so 0 shows that the read did not wrap round to an existing
  // chip.
  EXPECT_EQ(pokey_multi_read(0x40 | POKEY_KBCODE), 0);  // chip 8 does not exist
}

TEST_F(PokeyTest, ChipCountOutsideOneToFourFailsTheStart) {
  for (int count : {0, 5}) {
    LogCapture log;
    EXPECT_EQ(start_chips(count), 1) << count;
    EXPECT_NE(log.text().find("Pokey: "), std::string::npos);
  }
}

}  // namespace
