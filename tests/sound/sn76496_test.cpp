#include "sound/sn76496.h"

#include <gtest/gtest.h>

#include <vector>

#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "sound/sound_fixture.h"
#include "sound/streams.h"

namespace {

class Sn76496Test : public SoundMachineTest {
 protected:
  void start_chip(int clock, int rate = 44100, int level = 100) {
    config_ = {};
    config_.count = 1;
    config_.clock[0] = clock;
    config_.levels[0] = level;
    ASSERT_EQ(start({{SOUND_SN76496, &config_}}, rate), 0);
  }

  std::vector<int> render(int count) {
    std::vector<int16_t> out(count);
    sn76496_render16(0, out.data(), count);
    return {out.begin(), out.end()};
  }

  void write(int byte) { sn76496_0_port_write(0, byte); }

  Sn76496Config config_{};
};

TEST_F(Sn76496Test, Period254At3_58MHzIs440_4Hz) {
  start_chip(3579545);
  write(0x80 | (254 & 15));  // latch tone 0, low four bits
  write(254 >> 4);           // data byte: high six bits
  write(0x90);               // attenuation 0
  write(0x9f);               // a volume latch ...
  write(0x3f);               // ... takes no data byte: period and volume stay
  write(0x90);
  double f = tone_frequency(render(44100), 44100);
  EXPECT_NEAR(f, 3579545.0 / (32 * 254), 0.05);  // 440.40 Hz
}

TEST_F(Sn76496Test, AttenuationTable) {
  start_chip(3579545);
  const int expected[16] = {10922, 8675, 6891, 5473, 4348, 3453, 2743, 2179,
                            1731,  1374, 1092, 867,  689,  547,  434,  0};
  const int* table = sn76496_volume_table(0);
  for (int a = 0; a < 16; ++a) EXPECT_EQ(table[a], expected[a]) << a;

  // The longest period holds the output high for many samples: each sample
  // then shows the channel's volume itself.
  write(0x8f);
  write(0x3f);
  for (int a = 0; a < 16; ++a) {
    write(0x90 | a);
    std::vector<int> out = render(5);  // 80 samples in all, within the first 200-sample half wave
    EXPECT_EQ(out[4], expected[a]) << a;
  }
}

TEST_F(Sn76496Test, GainRaisesTheTableAndClips) {
  start_chip(5162798, 44100, 254 | (1 << 8));  // the Genesis' level and gain
  const int* table = sn76496_volume_table(0);
  EXPECT_EQ(table[0], 10922);
  EXPECT_EQ(table[1], static_cast<int>(10922 * 1.023292992 * 0.7943282345944098));
}

TEST_F(Sn76496Test, NoiseControlWriteRestartsTheShiftRegister) {
  // At 512 chip clocks a sample the noise shifts once per sample, at the same
  // point of each sample, so sequences can be compared sample by sample.
  start_chip(8000 * 512, 8000);
  write(0xe4);  // white noise, rate 0
  write(0xf0);  // noise attenuation 0
  std::vector<int> first = render(200);
  render(137);
  std::vector<int> continued = render(200);
  EXPECT_NE(continued, first);
  write(0xe4);  // the same value again restarts the noise
  EXPECT_EQ(render(200), first);
}

TEST_F(Sn76496Test, NoiseRate3FollowsToneChannel2) {
  // Periodic noise at rate 3 shifts at half the rate of channel 2's tone; a
  // new channel 2 period (latch and data) changes the noise pitch.
  start_chip(8000 * 512, 8000);
  write(0xe3);  // periodic, rate 3
  write(0xf0);
  auto transitions = [&](int samples) {
    std::vector<int> out = render(samples);
    int n = 0;
    for (int i = 1; i < samples; ++i) n += out[i] != out[i - 1];
    return n;
  };
  write(0xc0);  // channel 2 period 128 (latch, data): a shift every 8 samples
  write(128 >> 4);
  int slow = transitions(4000);
  write(64 >> 4);  // a data byte alone: period 64, a shift every 4 samples
  int fast = transitions(4000);
  EXPECT_GT(slow, 0);
  EXPECT_NEAR(fast, 2 * slow, slow / 5);
}

TEST_F(Sn76496Test, EveryByteCatchesTheStreamUp) {
  start_chip(3579545);
  set_frame_time(0.5 / 60);
  write(0x9f);  // even a byte that changes nothing
  EXPECT_EQ(snd_stream_position(0), 367);
  EXPECT_STREQ(mix_channel_get_name(0), "SN76496 #0");
  SoundSlot slot{SOUND_SN76496, &config_};
  EXPECT_EQ(snd_slot_chip_clock(&slot), 3579545);
}

TEST_F(Sn76496Test, OutputRateZeroNeverHangs) {
  start_chip(3579545, 0);
  write(0x80);
  write(0x00);
  write(0x90);
  write(0xe7);
  write(0xf0);
  render(4);
  snd_system_update();
}

}  // namespace
