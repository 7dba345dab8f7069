#include "sound/nes_psg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sound/sound_fixture.h"

namespace {

constexpr int RATE = 44100;
constexpr int FRAME = RATE / 60;  // 735 samples

class NesPsgTest : public SoundMachineTest {
 protected:
  void start_psg() { ASSERT_EQ(start({{SOUND_NES, &config_}}, RATE, 16), 0); }
  // The samples of the frame up to `samples` (rendered by a write there).
  std::vector<int> frame_to(int samples) {
    set_frame_time((samples + 0.5) / RATE);
    nespsg_0_reg_write(0, 0);  // register 0 is stored only; the write catches up
    const int16_t* b = static_cast<const int16_t*>(nespsg_frame_buffer(0));
    return std::vector<int>(b, b + nespsg_buffer_position(0));
  }
  NesPsgConfig config_{.count = 1, .clock = 28624000, .levels = {100}};
};

TEST_F(NesPsgTest, PeriodFdPlays440HzWhileItsLengthRuns) {
  start_psg();
  nespsg_0_reg_write(2, 0xfd);
  nespsg_0_reg_write(3, 0xf8);  // length index 31, period bits 8-10 0
  const std::vector<int> out = frame_to(FRAME);
  ASSERT_EQ(out.size(), size_t(FRAME));
  // One fixed amplitude: 10922 when the channel is high the whole sample.
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 10922);
  EXPECT_EQ(*std::min_element(out.begin(), out.end()), 0);
  EXPECT_NEAR(tone_frequency(out, RATE), 440.0, 440.0 * 0.01);
  // Length index 31: update step x 31 / 4 samples, over two seconds.
  EXPECT_GT(nespsg_length_counter(0, 0), unsigned(2 * RATE));
}

TEST_F(NesPsgTest, LengthIndexZeroSilencesAtOnce) {
  start_psg();
  nespsg_0_reg_write(6, 0x20);
  nespsg_0_reg_write(7, 0x00);
  for (int v : frame_to(FRAME)) ASSERT_EQ(v, 0);
  EXPECT_EQ(nespsg_length_counter(0, 1), 0u);
}

TEST_F(NesPsgTest, WritesWithinNineSamplesOfTheLastCatchUpDoNotRender) {
  start_psg();
  EXPECT_EQ(frame_to(100).size(), 100u);
  EXPECT_EQ(frame_to(109).size(), 100u);  // 9 samples on: no render
  EXPECT_EQ(frame_to(110).size(), 110u);  // 10: the chip catches up
}

TEST_F(NesPsgTest, EveryWriteAndEveryBadAccessIsLogged) {
  LogCapture log;
  start_psg();
  const std::string reset = log.take();
  // The reset writes registers 0-21 with 0, one line each.
  int lines = 0;
  for (int r = 0; r < 22; ++r)
    if (reset.find("write 00 to NES PSG #0 register " + std::to_string(r) + "\n") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 22) << reset;
  nespsg_1_reg_write(3, 0x12);
  nespsg_0_reg_write(24, 0x34);
  EXPECT_EQ(nespsg_1_reg_read(3), 0);
  nespsg_0_reg_write(5, 0x56);
  EXPECT_EQ(nespsg_0_reg_read(5), 0x56);
  EXPECT_EQ(log.take(),
            "error: write to NES PSG #1, allocated only 1\n"
            "error: write to NES PSG #0 register #24\n"
            "error: read from NES PSG #1, allocated only 1\n"
            "write 56 to NES PSG #0 register 5\n");
}

TEST_F(NesPsgTest, FrameUpdateHandsTheWholeFrameToTheMixer) {
  start_psg();
  voice_calls.clear();
  nespsg_frame_update();
  ASSERT_EQ(voice_calls.size(), 1u);
  EXPECT_EQ(voice_calls[0].op, "queue16");
  EXPECT_EQ(voice_calls[0].length, FRAME * 2);
  EXPECT_EQ(voice_calls[0].rate, FRAME * 60);
  EXPECT_EQ(nespsg_buffer_position(0), 0);
}

TEST_F(NesPsgTest, MoreThanTwoChipsDoNotStart) {
  config_.count = 3;
  EXPECT_NE(start({{SOUND_NES, &config_}}, RATE, 16), 0);
}

}  // namespace
