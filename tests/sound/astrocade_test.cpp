/*
 * Writes sound registers and compares the dividers and samples that result. Tests on the fixture
 * start one chip, then move the time within the frame and make a write that brings the buffer up
 * to it. Positions count from the start of the current frame, so a test that runs past one frame
 * must call the frame update in between.
 */
#include "sound/astrocade.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "sound/sound_fixture.h"

namespace {

constexpr int RATE = 44100;
constexpr int FRAME = RATE / 60;  // 735 samples
constexpr int FACTOR = 1789773 / RATE;  // 40

class AstrocadeTest : public SoundMachineTest {
 protected:
  // A failed assertion here ends only this helper; the calling test goes on.
  void start_chip(int bits = 16) { ASSERT_EQ(start({{SOUND_ASTROCADE, &config_}}, RATE, bits), 0); }
  // The samples of the frame up to `samples` (rendered by a write there).
  template <typename T = int16_t>
  std::vector<int> frame_to(int samples) {
    // The extra half sample keeps the time clear of a sample boundary, where floating-point
    // rounding could yield a neighbouring count.
    set_frame_time((samples + 0.5) / RATE);
    astrocade_sound_0_reg_write(9, 0);  // no register: the write only catches up
    const T* b = static_cast<const T*>(astrocade_frame_buffer(0));
    // Returns everything since the frame began, including samples already seen by an earlier call.
    return std::vector<int>(b, b + astrocade_buffer_position(0));
  }
  AstrocadeConfig config_{.count = 1, .clock = 1789773, .levels = {255}};
};

TEST_F(AstrocadeTest, ToneFollowsMasterTimesFrequencyOverTheFactor) {
  start_chip();
  astrocade_sound_0_reg_write(0, 0x7f);  // master 128
  astrocade_sound_0_reg_write(1, 0x0f);  // tone A 16
  astrocade_sound_0_reg_write(6, 0x0f);  // volume A 15
  const std::vector<int> out = frame_to(FRAME);
  ASSERT_EQ(out.size(), size_t(FRAME));
  EXPECT_EQ(astrocade_divider(0, 0), 128 * 16 / FACTOR);
  EXPECT_EQ(std::set<int>(out.begin(), out.end()), (std::set<int>{-15 * 256, 15 * 256}));
  // The divider is 2048 / 40 = 51 and a half wave lasts one sample more, 52, which gives about 424
  // Hz.
  const double expected = double(RATE) / (2 * (128 * 16 / FACTOR + 1));
  EXPECT_NEAR(tone_frequency(out, RATE), expected, expected * 0.01);
}

TEST_F(AstrocadeTest, RegistersOf255CountAs256) {
  start_chip();
  struct Case {
    int master, tone, divider;
  };
  for (const Case& c : {Case{0xff, 0xff, 256 * 256 / FACTOR}, Case{0x00, 0xff, 256 / FACTOR},
                        Case{0x1f, 0x03, 32 * 4 / FACTOR}}) {
    astrocade_sound_0_reg_write(0, c.master);
    astrocade_sound_0_reg_write(2, c.tone);
    // Renders one sample beyond the current position, so that the divider read next reflects both
    // writes and the time never runs backwards.
    frame_to(astrocade_buffer_position(0) + 1);
    EXPECT_EQ(astrocade_divider(0, 1), c.divider) << c.master << " " << c.tone;
  }
}

TEST_F(AstrocadeTest, VibratoLowersTheMasterWhileItsOutputIsLow) {
  start_chip();
  astrocade_sound_0_reg_write(0, 0x7f);  // master 128
  astrocade_sound_0_reg_write(1, 0x0f);
  astrocade_sound_0_reg_write(4, 0x20);  // depth 32, speed 1
  frame_to(1);
  EXPECT_EQ(astrocade_divider(0, 3), (1 << 15) / FACTOR);
  EXPECT_EQ(astrocade_divider(0, 0), 128 * 16 / FACTOR);
  astrocade_frame_update();
  // The vibrato's half wave is 32768 / 40 = 819 samples. One frame covers 735, and 87 more reach
  // 822, where the master has dropped from 128 to 96 and the divider from 51 to 38.
  frame_to((1 << 15) / FACTOR - FRAME + 3);  // past the vibrato's first half wave
  EXPECT_EQ(astrocade_divider(0, 0), 96 * 16 / FACTOR);
}

TEST_F(AstrocadeTest, SilentWithoutVolumeAndNoiseIsZeroOrItsVolume) {
  start_chip();
  for (int v : frame_to(FRAME / 2)) ASSERT_EQ(v, 0);
  astrocade_sound_0_reg_write(5, 0x20);  // noise output on
  astrocade_sound_0_reg_write(7, 0xf0);  // noise volume 15
  std::vector<int> out = frame_to(FRAME);
  // Drops the silent first half, so that the zeros found below come from the noise itself.
  out.erase(out.begin(), out.begin() + FRAME / 2 + 1);
  EXPECT_EQ(std::set<int>(out.begin(), out.end()), (std::set<int>{0, 15 * 256}));
}

TEST_F(AstrocadeTest, NoiseModulationTakesTheMaskedRandomByteOffTheMaster) {
  start_chip();
  astrocade_sound_0_reg_write(0, 0xff);  // master 256
  astrocade_sound_0_reg_write(1, 0x00);  // tone A 1
  astrocade_sound_0_reg_write(7, 0x00);  // mask 0: m = 256 & 0xFF = 0
  astrocade_sound_0_reg_write(5, 0x10);
  frame_to(2);
  EXPECT_EQ(astrocade_divider(0, 0), 0);
  EXPECT_EQ(astrocade_divider(0, 4), 0);
}

TEST_F(AstrocadeTest, EightBitBuffersHoldTheSampleItself) {
  start_chip(8);
  astrocade_sound_0_reg_write(6, 0x0f);
  // The element type must match the 8 bits given at the start, or the buffer is read at the wrong
  // width.
  const std::vector<int> out = frame_to<int8_t>(10);
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(out[0], 15);
}

TEST(AstrocadeRegister8, TakesItsRegisterFromBitsEightToElevenOfBC) {
  struct Case {
    unsigned bc;
    int reg;
  };
  // Values 1 to 8 of the four bits select registers 0 to 7, and others give -1. The bits above
  // them don't count: 0x1318 has 3 there and selects register 2.
  for (const Case& c : {Case{0x0018, -1}, Case{0x0118, 0}, Case{0x0818, 7}, Case{0x0918, -1}, Case{0x0f18, -1},
                        Case{0x1318, 2}, Case{0xf018, -1}})
    EXPECT_EQ(astrocade_reg8_target(c.bc), c.reg) << std::hex << c.bc;
}

TEST_F(AstrocadeTest, OutputRateZeroSetsNothingUp) {
  // Starts directly because the helper fixes the rate. The start still succeeds, and later writes
  // and updates must do nothing.
  ASSERT_EQ(start({{SOUND_ASTROCADE, &config_}}, 0, 16), 0);
  EXPECT_EQ(astrocade_frame_length(), 0);
  EXPECT_EQ(astrocade_frame_buffer(0), nullptr);
  astrocade_sound_0_reg_write(0, 0x12);
  astrocade_frame_update();
  EXPECT_TRUE(voice_calls.empty());
}

TEST_F(AstrocadeTest, MoreThanTwoChipsFailTheStart) {
  AstrocadeConfig three{.count = 3, .clock = 1789773, .levels = {255, 255}};
  EXPECT_EQ(start({{SOUND_ASTROCADE, &three}}, RATE, 16), 1);
}

}  // namespace
