// The Colecovision end to end, headless: the test BIOS (whose CRC is not the
// listed one, so the loader warns and waits for a key, which the test gives)
// boots the test cartridge; the test checks the frame it draws, the tone it
// plays and the keypad code it shows.
#include <gtest/gtest.h>

#include <vector>

#include "coleco_boot.h"

namespace {

class ColecoRun : public ::testing::Test {
 protected:
  uint32_t frame_hash() const {
    uint32_t h = 2166136261u;
    for (int y = 0; y < 192; y++)
      for (int x = 0; x < 256; x++) h = (h ^ uint32_t(m.colour_at(x, y))) * 16777619u;
    return h;
  }
  ColecoMachine m;
};

// Frequency of a square wave from its rising crossings of the mean.
double measured_frequency(const std::vector<int16_t>& s, int rate) {
  double mean = 0;
  for (int16_t v : s) mean += v;
  mean /= double(s.size());
  int first = -1, last = -1, cycles = 0;
  for (size_t i = 1; i < s.size(); i++) {
    if (s[i - 1] < mean && s[i] >= mean) {
      if (first < 0)
        first = int(i);
      else
        cycles++;
      last = int(i);
    }
  }
  return cycles > 0 ? double(cycles) * rate / double(last - first) : 0;
}

TEST_F(ColecoRun, BootsTheCartridgeDrawsItsScreenAndPlaysItsTone) {
  ASSERT_TRUE(m.boot("test.rom", 120));
  EXPECT_EQ(coleco_run.key_waits, 1) << "the BIOS's CRC differs: the loader waits for a key once";
  // The cartridge counts its NMIs: one per frame once it has started.
  EXPECT_GT(coleco_ram[0], 90);
  EXPECT_LE(coleco_ram[0], 120);
  // Border of boxes (red on the white backdrop), checks in rows 8-15, the
  // magnified smiley at (120, 80).
  EXPECT_EQ(m.colour_at(0, 0), 8);
  EXPECT_EQ(m.colour_at(1, 1), 15);
  EXPECT_EQ(m.colour_at(0, 64), 8);
  EXPECT_EQ(m.colour_at(1, 64), 15);
  EXPECT_EQ(m.colour_at(10, 30), 15);
  EXPECT_EQ(m.colour_at(124, 80), 11);
  EXPECT_EQ(frame_hash(), 0x11c77c9du);  // the golden frame (checked by eye once)
  // 3579545 / (32 x 254) = 440.4 Hz, measured over the last second.
  const std::vector<int16_t>& s = coleco_run.sound;
  ASSERT_GT(coleco_run.sound_rate, 0);
  ASSERT_GT(s.size(), size_t(coleco_run.sound_rate));
  const std::vector<int16_t> last_second(s.end() - coleco_run.sound_rate, s.end());
  EXPECT_NEAR(measured_frequency(last_second, coleco_run.sound_rate), 440.4, 2.0);
}

TEST_F(ColecoRun, KeypadCodeShowsAsTheBackdrop) {
  coleco_run.on_frame = [this](int frame) {
    if (frame == 60) m.keys.hold(STDKEY_1);  // keypad code 0x0D: magenta
  };
  ASSERT_TRUE(m.boot("test.rom", 70));
  EXPECT_EQ(m.colour_at(10, 30), 13);
  EXPECT_EQ(m.colour_at(0, 0), 8);
}

TEST_F(ColecoRun, BiosAloneShowsItsBackdrop) {
  ASSERT_TRUE(m.boot("", 10));
  EXPECT_EQ(m.colour_at(100, 100), 6);
}

}  // namespace
