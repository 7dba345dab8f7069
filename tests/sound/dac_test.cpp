/*
 * Checks when DAC writes take effect within a frame, and which sample value each kind of write
 * produces.
 */
#include "sound/dac.h"

#include <gtest/gtest.h>

#include "sound/sndintrf.h"
#include "sound/sound_fixture.h"
#include "sound/streams.h"

namespace {

class DacTest : public SoundMachineTest {
 protected:
  void SetUp() override {
    SoundMachineTest::SetUp();
    config_.count = 1;
    config_.levels[0] = 50;
    ASSERT_EQ(start({{SOUND_DAC, &config_}}), 0);
  }

  int16_t sample(int i) { return static_cast<int16_t*>(snd_stream_buffer(0))[i]; }

  DacConfig config_{};
};

TEST_F(DacTest, EdgesFallOnTheSamplesOfTheWrites) {
  // The added nanosecond keeps rounding from placing the write on sample 99. Samples before it are
  // rendered at the old level.
  set_frame_time(100.0 / 44100 + 1e-9);
  dac_level_write(0, 255);
  set_frame_time(300.0 / 44100 + 1e-9);
  dac_level_write(0, 0);
  snd_system_update();
  EXPECT_EQ(sample(99), 0);
  EXPECT_EQ(sample(100), 32767);
  EXPECT_EQ(sample(299), 32767);
  EXPECT_EQ(sample(300), 0);
  EXPECT_EQ(sample(734), 0);
}

TEST_F(DacTest, SameLevelRendersNothing) {
  dac_level_write(0, 128);
  // Half a frame on, a changed level would have to render the samples up to here first.
  set_frame_time(0.5 / 60);
  dac_level_write(0, 128);
  EXPECT_EQ(snd_stream_position(0), 0);
}

TEST_F(DacTest, LevelForms) {
  // Eight-bit values scale by 257: signed 0x80 gives 32896 - 32768 = 128, while unsigned 1 gives
  // 257 / 2 = 128.
  struct { void (*write)(int, int); int value, output; } cases[] = {
      {dac_signed_level_write, 0, -32768},  {dac_signed_level_write, 255, 32767},
      {dac_signed_level_write, 0x80, 128},  {dac_level_write, 1, 128},
      {dac_level16_write, 0xffff, 32767},   {dac_signed_level16_write, 0, -32768},
      {dac_signed_level16_write, 0x8000, 0}};
  for (auto c : cases) {
    c.write(0, c.value);
    int16_t out[2];
    dac_fill_stream(0, out, 2);
    EXPECT_EQ(out[1], c.output) << c.value;
  }
}

}  // namespace
