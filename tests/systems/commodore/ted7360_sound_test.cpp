// The TED 7360 sound: periods (P = 0 used as 1), the tables' length by
// rate and standard, a voice's tone measured from the samples, volume 0,
// setting 1023, a period shortened mid-cycle, and voice 2's tone winning
// over its noise.
#include "systems/commodore/ted7360_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "c16_fixture.h"
#include "core/timer.h"
#include "harness/tone_meter.h"
#include "sound/frame_clock.h"

namespace {

// Each fixture test starts the sound system for one driver and rate, writes the TED's sound
// registers, then pulls samples straight from the stream update, so what it measures does not
// depend on real time. The frame clock is pinned to this zero for the whole test and released only
// after the sound system has stopped. The period test needs none of this and calls the pure
// function.
double no_time() { return 0; }

class Ted7360Sound : public C16Fixture {
 protected:
  void SetUp() override {
    C16Fixture::SetUp();
    timer_system_reset_cpus(0, nullptr, nullptr);
    snd_frame_clock_override(no_time);
  }
  void TearDown() override {
    snd_system_stop();
    snd_frame_clock_override(nullptr);
    C16Fixture::TearDown();
  }
  // Driver and rate must be in place before the system starts: the table length follows from both.
  void start(const SystemDriver& driver, int rate) {
    use_driver(driver);
    Machine->audio_rate = rate;
    Machine->audio_bits = 16;
    ASSERT_EQ(snd_system_start(), 0);
  }
  std::vector<int> render(int count) {
    std::vector<int8_t> out(static_cast<size_t>(count));
    ted7360_stream_update(0, out.data(), count);
    return {out.begin(), out.end()};
  }
  // The 10-bit setting is split over two registers: 924 is 0x39C, so 0x9C goes to register 14 and
  // 3 to 18.
  void voice1(int f) {
    ted7360_sound_register_w(14, f & 0xff);
    ted7360_sound_register_w(18, f >> 8);
  }
};

// The divisor is 1024 minus the setting, and both divisions truncate: 924 on PAL gives 110840 /
// 100 = 1108, then 44100 / 1108 = 39.
TEST(Ted7360Periods, PeriodsFromTheBaseWithZeroUsedAsOne) {
  const struct {
    int setting, rate;
    bool pal;
    int period;
  } cases[] = {
      {924, 44100, true, 44100 / (110840 / 100)},
      {924, 44100, false, 44100 / (111860 / 100)},
      {0, 44100, true, 44100 / (110840 / 1024)},
      {1023, 44100, true, 1},  // 44100 / 110840 = 0
      {1023, 22050, false, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ted7360_period_of(c.setting, c.rate, c.pal), c.period) << c.setting;
}

TEST_F(Ted7360Sound, TablesHoldRateOver108OnPalAnd109OnNtsc) {
  // The length equals the period of setting 0, the longest: 110840 / 1024 = 108 and 22050 / 108 =
  // 204.
  start(driver_c16, 22050);
  EXPECT_EQ(ted7360_table_length(), 204);
  snd_system_stop();
  start(driver_plus4, 22050);
  EXPECT_EQ(ted7360_table_length(), 202);
  EXPECT_NE(log_.text().find("ted7360 rate:22050 bits:16 size:202\n"), std::string::npos);
}

TEST_F(Ted7360Sound, VoiceOnePlaysRateOverItsPeriodAndVolumeZeroIsSilent) {
  start(driver_c16, 44100);
  voice1(924);
  ted7360_sound_register_w(17, 0x1f);
  const int p = ted7360_period_of(924, 44100, true);
  EXPECT_EQ(ted7360_voice_period(0), p);
  const std::vector<int> loud = render(44100);
  // One second of samples at period 39 should measure about 1130.8 Hz, within 0.5%.
  EXPECT_NEAR(tone_frequency(loud, 44100), 44100.0 / p, 44100.0 / p * 0.005);
  EXPECT_GT(*std::max_element(loud.begin(), loud.end()), 100);
  ted7360_sound_register_w(17, 0x70);  // every voice on, volume 0
  for (int s : render(1000)) ASSERT_EQ(s, 0);
}

TEST_F(Ted7360Sound, Setting1023ReadsEntryZeroOnly) {
  start(driver_c16, 44100);
  voice1(1023);
  ted7360_sound_register_w(17, 0x1f);
  EXPECT_EQ(ted7360_voice_period(0), 1);
  // With a period of 1 the count never leaves the sine table's first entry, which is 0, so even a
  // voice switched on is silent.
  for (int s : render(1000)) ASSERT_EQ(s, 0);
}

// Register 18 shortens voice 1's period without restarting its count: a count
// past the new period starts the next cycle at the table's first entry.
TEST_F(Ted7360Sound, PeriodShortenedBelowTheCountStartsTheNextCycle) {
  start(driver_c16, 44100);
  voice1(0);
  ted7360_sound_register_w(17, 0x1f);
  const int long_period = ted7360_voice_period(0);
  // Setting 0 has a period of 408, so 398 samples leave the count far beyond the 102 of setting
  // 0x300.
  render(long_period - 10);
  ted7360_sound_register_w(18, 3);  // setting 0x300
  const int p = ted7360_period_of(0x300, 44100, true);
  ASSERT_LT(p, long_period - 10);
  const std::vector<int> after = render(2 * p);
  EXPECT_EQ(after[0], 0) << "the sine table's first entry";
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + p, after.begin() + p)) << "then whole cycles of the new period";
}

TEST_F(Ted7360Sound, VoiceTwoWithToneAndNoisePlaysTheTone) {
  ted7360_seed_noise(7);
  start(driver_c16, 44100);
  ted7360_sound_register_w(15, 924 & 0xff);
  ted7360_sound_register_w(16, 924 >> 8);
  ted7360_sound_register_w(17, 0x6f);
  // 4410 samples are 113 cycles of 39 plus 3, so a second rendering matches only if the count
  // restarts first.
  const std::vector<int> both = render(4410);
  ted7360_sound_register_w(15, 924 & 0xff);  // restarts the voice's count
  ted7360_sound_register_w(17, 0x2f);
  EXPECT_EQ(render(4410), both);
  ted7360_sound_register_w(15, 924 & 0xff);
  ted7360_sound_register_w(17, 0x4f);
  EXPECT_NE(render(4410), both);
}

}  // namespace
