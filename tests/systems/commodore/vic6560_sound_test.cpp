// The VIC 6560/6561 sound: the period table (P = 0 used as 1), the sizes of
// the sine and noise tables, tones measured from the rendered samples, a
// frequency change waiting for the end of the period, and volume 0.
#include "systems/commodore/vic6560_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/timer.h"
#include "harness/tone_meter.h"
#include "sound/frame_clock.h"
#include "vic20_fixture.h"

namespace {

// Checks the sound code by writing voice registers, rendering samples directly into a buffer and
// measuring them, with no CPU running and the frame clock fixed at 0. The fixture puts a driver
// and an output rate into Machine before the sound system starts, since the table sizes and
// periods depend on both. Each render moves the voices on, so the order and length of renders
// matter.
double no_time() { return 0; }

class Vic6560Sound : public Vic20Fixture {
 protected:
  void SetUp() override {
    Vic20Fixture::SetUp();
    timer_system_reset_cpus(0, nullptr, nullptr);
    snd_frame_clock_override(no_time);
  }
  void TearDown() override {
    snd_system_stop();
    snd_frame_clock_override(nullptr);
    Vic20Fixture::TearDown();
  }
  // The sound of the machine `driver` started at `rate`.
  void start(const SystemDriver& driver, int rate) {
    Machine->game = &driver;
    Machine->setup = driver.setup;
    Machine->audio_rate = rate;
    Machine->audio_bits = 16;
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_EQ(snd_system_start(), 0);
  }
  std::vector<int> render(int count) {
    std::vector<int8_t> out(static_cast<size_t>(count));
    vic6560_stream_update(0, out.data(), count);
    return {out.begin(), out.end()};
  }
};

TEST(Vic6560Periods, PeriodsFromTheBaseTableWithZeroUsedAsOne) {
  // All divisions are integer ones: d = 128 and d = 127 both give 3995 / d = 31, hence the same
  // period, 44100 / 31 = 1422.
  const struct {
    int voice, setting, rate;
    bool pal;
    int period;
  } cases[] = {
      {0, 127, 44100, false, 44100 / (3995 / 128)},  // d = 128
      {0, 0, 44100, false, 44100 / (3995 / 127)},
      {2, 95, 44100, false, 88},
      {2, 95, 44100, true, 81},
      {3, 95, 44100, true, 44100 / (34637 / 32)},
      {2, 126, 11025, true, 1},  // d = 1: 11025 / 17318 = 0
      {1, 126, 11025, false, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vic6560_period_of(c.voice, c.setting, c.rate, c.pal), c.period) << c.voice << " " << c.setting;
}

TEST_F(Vic6560Sound, TableSizesFollowTheRateAndStandard) {
  start(driver_vic20, 22050);
  EXPECT_EQ(vic6560_sine_length(), 22050 / 31);
  EXPECT_EQ(vic6560_noise_length(), 22050 / 31 / 4);
  // The second machine needs its own start; TearDown stops that one.
  snd_system_stop();
  start(driver_vc20, 22050);
  EXPECT_EQ(vic6560_sine_length(), 22050 / 33);
  EXPECT_EQ(vic6560_noise_length(), 22050 / 33 / 4);
  EXPECT_NE(log_.text().find("vic6560 rate:22050 bits:16 size:668\n"), std::string::npos);
}

TEST_F(Vic6560Sound, EachToneVoicePlaysRateOverItsPeriod) {
  start(driver_vc20, 44100);
  vic6560_sound_register_w(14, 0x0f);
  for (int voice = 0; voice < 3; ++voice) {
    SCOPED_TRACE(voice);
    // Silences the previous voice so that the meter hears a single tone.
    for (int r = 10; r < 14; ++r) vic6560_sound_register_w(r, 0);
    vic6560_sound_register_w(10 + voice, 0x80 | 100);
    const int p = vic6560_period_of(voice, 100, 44100, true);
    // A voice that was off takes its period at once, without a render.
    EXPECT_EQ(vic6560_voice_period(voice), p);
    EXPECT_NEAR(tone_frequency(render(44100), 44100), 44100.0 / p, 44100.0 / p * 0.005);
  }
}

TEST_F(Vic6560Sound, ANewSettingWaitsForTheEndOfThePeriodAndVolumeZeroIsSilent) {
  start(driver_vic20, 44100);
  vic6560_sound_register_w(14, 0x0f);
  vic6560_sound_register_w(12, 0x80 | 95);  // P = 88
  render(10);
  vic6560_sound_register_w(12, 0x80 | 111);  // d = 16: P = 44
  EXPECT_EQ(vic6560_voice_period(2), 88);
  // 10 + 77 = 87 samples, one short of the period of 88; the next sample completes it.
  render(77);
  EXPECT_EQ(vic6560_voice_period(2), 88);
  render(1);
  EXPECT_EQ(vic6560_voice_period(2), 44);

  vic6560_sound_register_w(13, 0x80 | 64);  // noise too
  std::vector<int> loud = render(1000);
  EXPECT_GT(*std::max_element(loud.begin(), loud.end()), 60);
  // Both voices stay switched on, so the silence comes from the low four bits alone.
  vic6560_sound_register_w(14, 0xf0);  // volume 0 (the auxiliary colour bits do not count)
  for (int s : render(1000)) ASSERT_EQ(s, 0);
}

}  // namespace
