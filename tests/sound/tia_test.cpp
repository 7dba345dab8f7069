#include "sound/tia.h"

#include <gtest/gtest.h>

#include <vector>

#include "sound/sound_fixture.h"

namespace {

constexpr int CLOCK = 31400;  // the Atari 7800's TIA

class TiaTest : public SoundMachineTest {
 protected:
  void start_tia(int rate) {
    config_ = {CLOCK, 100, 16};
    ASSERT_EQ(start({{SOUND_TIA, &config_}}, rate, 8), 0);
  }
  std::vector<int> render(int count) {
    std::vector<int8_t> out(count);
    tia_fill_buffer(out.data(), count);
    return {out.begin(), out.end()};
  }
  TiaConfig config_{};
};

TEST_F(TiaTest, DividedTonesAtEveryOutputRate) {
  struct {
    int audc, audf, rate;
    double hz;
  } cases[] = {
      {4, 31, 22050, CLOCK / 64.0},   // 490.6 Hz
      {4, 31, 44100, CLOCK / 64.0},   // output faster than the TIA clock
      {12, 9, 22050, CLOCK / 60.0},   // bits 2 and 3: three times AUDF + 1
  };
  for (const auto& c : cases) {
    start_tia(c.rate);
    tia_audio_reg_write(TIA_AUDC0, c.audc);
    tia_audio_reg_write(TIA_AUDF0, c.audf);
    tia_audio_reg_write(TIA_AUDV0, 15);
    EXPECT_NEAR(tone_frequency(render(c.rate), c.rate), c.hz, c.hz * 0.005) << c.audc << " at " << c.rate;
  }
}

TEST_F(TiaTest, ControlZeroIsTheVolumeItself) {
  start_tia(22050);
  tia_audio_reg_write(TIA_AUDC1, 0);
  tia_audio_reg_write(TIA_AUDV1, 15);
  tia_audio_reg_write(TIA_AUDV1, 5);  // only the last value of a frame is heard
  for (int v : render(1000)) ASSERT_EQ(v, 20);
}

TEST_F(TiaTest, RunningCountCompletesBeforeANewDivider) {
  start_tia(CLOCK);  // one sample a tick
  tia_audio_reg_write(TIA_AUDF0, 19);
  tia_audio_reg_write(TIA_AUDV0, 1);
  tia_audio_reg_write(TIA_AUDC0, 4);  // counts 20 ticks a half wave from now
  std::vector<int> out = render(5);
  tia_audio_reg_write(TIA_AUDF0, 1);  // 2 ticks, once the running count ends
  const std::vector<int> rest = render(60);
  out.insert(out.end(), rest.begin(), rest.end());
  // The first count of 20 completes at tick 20 (sample 19), then every 2 ticks.
  std::vector<int> edges;
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i] != out[i - 1]) edges.push_back(int(i));
  ASSERT_GE(edges.size(), 3u);
  EXPECT_EQ(edges[0], 19);
  EXPECT_EQ(edges[1] - edges[0], 2);
  EXPECT_EQ(edges[2] - edges[1], 2);
}

TEST_F(TiaTest, NinePolynomialRepeatsForASeed) {
  auto run = [this](uint32_t seed) {
    tia_seed_random(seed);
    start_tia(22050);
    tia_audio_reg_write(TIA_AUDC0, 8);
    tia_audio_reg_write(TIA_AUDV0, 15);
    return render(2000);
  };
  const std::vector<int> a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
