// The YM2612 interface in a running sound system: its streams, the catch-up
// gate of its register writes and its timers on the core's timers.
#include "sound/ym2612.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/timer.h"
#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "sound/sound_fixture.h"
#include "sound/streams.h"

namespace {

constexpr int CLOCK = 7670442;
constexpr double STEP = 144.0 / CLOCK;  // one timer step

std::vector<double> raised_at;  // times the interrupt line went up
void irq_handler(int state) {
  if (state) raised_at.push_back(timer_now());
}

class Ym2612Test : public SoundMachineTest {
 protected:
  void SetUp() override {
    SoundMachineTest::SetUp();
    raised_at.clear();
  }
  void start_chips(int count = 1) {
    config_.count = count;
    ASSERT_EQ(start({{SOUND_YM2612, &config_}}), 0);
  }
  void write(int r, int v) {
    ym2612_0_write_a0(0, r);
    ym2612_0_write_a1(0, v);
  }
  // Fires the next due core timers (no CPU runs).
  void next_timers() {
    int cpu, cycles;
    timer_next_cpu_slice(&cpu, &cycles);
  }

  Ym2612Config config_{.count = 1, .clock = CLOCK, .levels = {0x7fffffff, 0x7fffffff}, .irq_handler = {irq_handler}};
};

TEST_F(Ym2612Test, EachChipOpensAStereoStreamPannedLeftAndRight) {
  start_chips(2);
  const char* names[4] = {"YM2612(FM) #0 (Lt)", "YM2612(FM) #0 (Rt)", "YM2612(FM) #1 (Lt)", "YM2612(FM) #1 (Rt)"};
  for (int ch = 0; ch < 4; ++ch) {
    ASSERT_NE(mix_channel_get_name(ch), nullptr) << ch;
    EXPECT_EQ(std::string(mix_channel_get_name(ch)), names[ch]);
    EXPECT_EQ(mix_channel_get_pan(ch), 1 + ch % 2) << ch;    // the all-ones word's pan byte is no pan
    EXPECT_EQ(mix_channel_get_default_level(ch), 25) << ch;  // level byte 255
  }
  EXPECT_EQ(ym2612_stream(1), 2);
}

TEST_F(Ym2612Test, MoreThanTwoChipsFailTheStart) {
  config_.count = 3;
  EXPECT_NE(start({{SOUND_YM2612, &config_}}), 0);
  EXPECT_EQ(mix_channel_get_name(0), nullptr);  // before any stream is opened
}

TEST_F(Ym2612Test, WritesRenderOnlyPast100Microseconds) {
  start_chips();
  const int stream = ym2612_stream(0);
  struct Case {
    int reg, due;
    int rendered;  // samples rendered by the write
  };
  // At 44.1 kHz a sample lasts 22 us: 4 pending samples (88 us) wait, 5 render.
  const Case cases[] = {{0x2a, 4, 0}, {0x2a, 5, 5}, {0x40, 9, 0}, {0x40, 10, 5}, {0x2b, 20, 0}, {0x28, 20, 10}};
  for (const Case& c : cases) {
    set_frame_time((c.due + 0.5) / 44100.0);
    int before = snd_stream_position(stream);
    write(c.reg, 0x80);
    EXPECT_EQ(snd_stream_position(stream) - before, c.rendered) << std::hex << c.reg << " " << std::dec << c.due;
  }
}

TEST_F(Ym2612Test, TimerStepsAre144ClocksLong) {
  start_chips();
  write(0x24, 0);
  write(0x25, 0);
  write(0x27, 0x05);  // run A, flag A: 1,024 steps
  next_timers();
  ASSERT_EQ(raised_at.size(), 1u);
  EXPECT_NEAR(raised_at[0], 1024 * STEP, 1e-9);
  EXPECT_EQ(ym2612_0_read_a0(0), 1);
  write(0x27, 0x3a);  // reset both flags; A stops, B runs with flag B: 4,096 steps
  const double t0 = timer_now();
  next_timers();
  ASSERT_EQ(raised_at.size(), 2u);
  EXPECT_NEAR(raised_at[1] - t0, 4096 * STEP, 1e-9);
  EXPECT_EQ(ym2612_0_read_a0(0), 2);
}

// A timer restarted some time after its last expiry: the period less that
// time when it lies between 50 us and the period, else the whole period.
double restart_delay;
void restart_timer_a(int) {
  ym2612_0_write_a0(0, 0x27);
  ym2612_0_write_a1(0, 0x15);  // reset flag A, run A
}
void stop_timer_a(int) {
  ym2612_0_write_a0(0, 0x27);
  ym2612_0_write_a1(0, 0x04);
  timer_add_oneshot(restart_delay - 1e-6, 0, restart_timer_a);
}

TEST_F(Ym2612Test, RestartAfterAnExpiryIsShortenedOnlyWithinThePeriod) {
  const double period = 1024 * STEP;
  struct Case {
    double restart_after;
    double next_expiry_after;  // from the restart
  };
  const Case cases[] = {
      {30e-6, period},               // within 50 us: the full period
      {1e-3, period - 1e-3},         // the period less 1 ms
      {3 * period, period},          // longer than a period ago: never a negative delay
  };
  for (const Case& c : cases) {
    snd_system_stop();
    timer_system_reset_cpus(0, nullptr, nullptr);
    raised_at.clear();
    start_chips();
    write(0x27, 0x05);
    next_timers();  // the first expiry
    ASSERT_EQ(raised_at.size(), 1u);
    const double expiry = raised_at[0];
    restart_delay = c.restart_after;
    timer_add_oneshot(1e-6, 0, stop_timer_a);
    for (int i = 0; i < 4 && raised_at.size() < 2; ++i) next_timers();
    ASSERT_EQ(raised_at.size(), 2u) << c.restart_after;
    EXPECT_NEAR(raised_at[1] - (expiry + c.restart_after), c.next_expiry_after, 1e-8) << c.restart_after;
  }
}

TEST_F(Ym2612Test, ResetSilencesAndStopsTheTimers) {
  start_chips();
  write(0x27, 0x05);
  snd_system_reset();
  next_timers();
  EXPECT_TRUE(raised_at.empty());
  EXPECT_EQ(ym2612_0_read_a0(0), 0);
}

}  // namespace
