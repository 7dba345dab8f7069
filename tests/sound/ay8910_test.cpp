#include "sound/ay8910.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "sound/sound_fixture.h"
#include "sound/streams.h"

namespace {

class Ay8910Test : public SoundMachineTest {
 protected:
  // One chip at `clock`, rendering at `rate`.
  void start_chip(int clock, int rate = 44100, Ay8910Config extra = {}) {
    config_ = extra;
    config_.count = 1;
    config_.clock = clock;
    config_.levels[0] = 100;
    ASSERT_EQ(start({{SOUND_AY8910, &config_}}, rate), 0);
  }

  // count samples of the three channels straight from the renderer.
  std::vector<int> render(int count, int channel = 0) {
    std::vector<int16_t> out[3];
    void* buffers[3];
    for (int ch = 0; ch < 3; ++ch) {
      out[ch].resize(count);
      buffers[ch] = out[ch].data();
    }
    ay8910_render16(0, buffers, count);
    return {out[channel].begin(), out[channel].end()};
  }

  void write(int reg, int value) { ay8910_write_indexed(0, reg, value); }

  Ay8910Config config_{};
};

TEST_F(Ay8910Test, VolumeTable) {
  start_chip(1500000);
  const int expected[32] = {0,    184,  218,  260,  309,  367,  436,   519,   617,   733,   871,
                            1036, 1231, 1463, 1739, 2067, 2457, 2920,  3470,  4125,  4902,  5826,
                            6925, 8230, 9782, 11626, 13817, 16422, 19518, 23197, 27569, 32767};
  const int* table = ay8910_volume_table(0);
  ASSERT_NE(table, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(table[i], expected[i]) << i;
}

TEST_F(Ay8910Test, GainRaisesTheTableAndClipsAtFullScale) {
  Ay8910Config cfg{};
  cfg.gain[0] = 40;  // 8 dB
  start_chip(1500000, 44100, cfg);
  const int* table = ay8910_volume_table(0);
  EXPECT_EQ(table[31], 32767);
  EXPECT_EQ(table[30], 32767);
  EXPECT_GT(table[1], 184);
}

TEST_F(Ay8910Test, Period213At1_5MHzIs440Hz) {
  start_chip(1500000);
  write(0, 213);
  write(1, 0);
  write(7, 0x3e);  // tone A only
  write(8, 15);
  double f = tone_frequency(render(44100), 44100);
  EXPECT_NEAR(f, 1500000.0 / (16 * 213), 0.05);  // 440.14 Hz
}

TEST_F(Ay8910Test, PeriodZeroPlaysAsOne) {
  // Two chips at 8 chip clocks a sample, where a period of 1 toggles every sample.
  config_ = {};
  config_.count = 2;
  config_.clock = 352800;
  ASSERT_EQ(start({{SOUND_AY8910, &config_}}), 0);
  for (int chip = 0; chip < 2; ++chip) {
    ay8910_write_indexed(chip, 7, 0x3e);
    ay8910_write_indexed(chip, 8, 15);
    ay8910_write_indexed(chip, 0, 1 - chip);
  }
  std::vector<int16_t> out[2][3];
  for (int chip = 0; chip < 2; ++chip) {
    void* buffers[3];
    for (int ch = 0; ch < 3; ++ch) {
      out[chip][ch].resize(64);
      buffers[ch] = out[chip][ch].data();
    }
    ay8910_render16(chip, buffers, 64);
  }
  EXPECT_EQ(out[1][0], out[0][0]);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(out[0][0][i], i % 2 ? 32767 : 0) << i;
}

TEST_F(Ay8910Test, ChannelWithToneAndNoiseOffHoldsItsLevel) {
  start_chip(1500000);
  write(0, 7);  // a running tone that register 7 switches off
  write(7, 0x3f);
  write(8, 9);
  for (int v : render(200)) ASSERT_EQ(v, ay8910_volume_table(0)[2 * 9 + 1]);
}

// Shapes 0-15 as levels 0-31 over three ramps of 32 steps: an envelope step
// lasts exactly one sample at 8 chip clocks a sample and period 1.
int expected_envelope(int shape, int position) {
  int ramp = position / 32, i = position % 32;
  int fall = 31 - i, rise = i;
  switch (shape) {
    case 8: return fall;
    case 10: return ramp % 2 ? rise : fall;
    case 11: return ramp ? 31 : fall;
    case 12: return rise;
    case 13: return ramp ? 31 : rise;
    case 14: return ramp % 2 ? fall : rise;
    default: return ramp ? 0 : (shape & 4) ? rise : fall;  // 0-7, 9, 15: one ramp, then 0
  }
}

TEST_F(Ay8910Test, AllSixteenEnvelopeShapes) {
  start_chip(352800);  // update step 32768: one period unit per sample
  write(7, 0x3f);
  write(8, 0x10);  // channel A follows the envelope
  write(11, 1);
  write(12, 0);
  const int* table = ay8910_volume_table(0);
  for (int shape = 0; shape < 16; ++shape) {
    write(13, shape);
    std::vector<int> out = render(100);
    for (int j = 0; j < 100; ++j) ASSERT_EQ(out[j], table[expected_envelope(shape, j + 1)]) << "shape " << shape << " sample " << j;
  }
}

TEST_F(Ay8910Test, EnvelopePeriodZeroStepsTwiceAsFast) {
  start_chip(352800);
  write(7, 0x3f);
  write(8, 0x10);
  write(13, 0);  // fall once, envelope period 0
  std::vector<int> out = render(20);
  const int* table = ay8910_volume_table(0);
  for (int j = 0; j < 15; ++j) ASSERT_EQ(out[j], table[31 - 2 * (j + 1)]) << j;
  EXPECT_EQ(out[16], 0);
}

// A clock far above the output rate: the envelope takes about 187 steps in
// one sample (update step 175, period 1), more than a byte counter can hold
// below 0. Every level must still come from the table.
TEST_F(Ay8910Test, EnvelopeManyStepsPerSampleStaysInTheTable) {
  start_chip(65870000);
  write(7, 0x3f);
  write(8, 0x10);
  write(11, 1);
  write(12, 0);
  const int* table = ay8910_volume_table(0);
  for (int shape : {0x08, 0x0a, 0x0c, 0x0e}) {
    write(13, shape);
    const std::vector<int> out = render(200);
    for (int j = 0; j < 200; ++j)
      ASSERT_NE(std::find(table, table + 32, out[j]), table + 32) << "shape " << shape << " sample " << j;
  }
}

TEST_F(Ay8910Test, RewritingRegister13RestartsTheEnvelopeOnItsSample) {
  start_chip(352800, 44100);
  write(7, 0x3f);
  write(8, 0x10);
  write(11, 1);
  write(13, 0);           // falls within 32 samples, then holds 0
  set_frame_time(100.0 / 44100 + 1e-9);
  write(13, 0);           // same value: the stream is caught up and the fall starts over
  EXPECT_EQ(snd_stream_position(0), 100);
  snd_system_update();
  auto* a = static_cast<int16_t*>(snd_stream_buffer(0));
  const int* table = ay8910_volume_table(0);
  EXPECT_EQ(a[99], 0);
  EXPECT_EQ(a[100], table[30]);
  EXPECT_EQ(a[101], table[29]);
}

TEST_F(Ay8910Test, UnchangedRegisterDoesNotCatchUp) {
  start_chip(1500000);
  write(8, 5);
  set_frame_time(0.5 / 60);
  write(8, 5);
  EXPECT_EQ(snd_stream_position(0), 0);
  write(8, 6);
  EXPECT_EQ(snd_stream_position(0), 367);
}

int port_a_written = -1;
void port_a_write(int, int data) { port_a_written = data; }
int port_b_read(int) { return 0x5a; }

TEST_F(Ay8910Test, PortDirectionWarningsAndHandlers) {
  Ay8910Config cfg{};
  cfg.port_a_write[0] = port_a_write;
  cfg.port_b_read[0] = port_b_read;
  start_chip(1500000, 44100, cfg);
  LogCapture log;
  port_a_written = -1;
  ay8910_0_latch_write(0, 14);
  ay8910_0_data_write(0, 0x42);  // port A is an input (register 7 bit 6 clear)
  EXPECT_EQ(port_a_written, 0x42);
  ay8910_0_latch_write(0, 15);
  EXPECT_EQ(ay8910_0_read(0), 0x5a);
  ay8910_0_latch_write(0, 7);
  ay8910_0_data_write(0, 0xc0);
  ay8910_0_latch_write(0, 14);
  ay8910_0_read(0);  // port A now an output without a read handler
  ay8910_0_latch_write(0, 15);
  ay8910_0_data_write(0, 0x11);  // port B without a write handler
  EXPECT_EQ(log.text(),
            "warning: write to 8910 #0 Port A set as input\n"
            "warning: read from 8910 #0 Port A set as output\n"
            "PC 0000: warning - read 8910 #0 Port A\n"
            "PC 0000: warning - write 11 to 8910 #0 Port B\n");
  EXPECT_EQ(ay8910_fetch_reg(0, 16), 0);
}

TEST_F(Ay8910Test, StreamNamesAndSlotInfo) {
  start_chip(1500000);
  EXPECT_STREQ(mix_channel_get_name(0), "AY-8910 #0 Ch A");
  EXPECT_STREQ(mix_channel_get_name(2), "AY-8910 #0 Ch C");
  SoundSlot slot{SOUND_AY8910, &config_};
  EXPECT_EQ(snd_slot_chip_count(&slot), 1);
  EXPECT_EQ(snd_slot_chip_clock(&slot), 1500000);
}

TEST_F(Ay8910Test, OutputRateZeroNeverHangs) {
  start_chip(1500000, 0);
  for (int r = 0; r < 14; ++r) write(r, 0);
  write(7, 0);
  write(8, 0x1f);
  render(4);  // smallest steps: slow but finite
  snd_system_update();
}

}  // namespace
