// The Colecovision end to end, headless: the test BIOS (whose CRC is not the
// listed one, so the loader warns and waits for a key, which the test gives)
// boots the test cartridge; the test checks the frame it draws, the tone it
// plays and the keypad code it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>

#include "harness/frame_check.h"
#include "harness/tone_meter.h"
#include "systems/coleco/coleco_boot.h"

namespace {

class ColecoRun : public ::testing::Test {
 protected:
  uint32_t frame_hash() const {
    return colour_frame_hash([this](int x, int y) { return m.colour_at(x, y); });
  }
  ColecoMachine m;
};

// A 16-bit PCM WAV file as the WAV device writes it (44-byte header).
struct Wav {
  int channels = 0, rate = 0;
  std::vector<int16_t> samples;
};
Wav read_wav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav w;
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return w;
  w.channels = b[22] | b[23] << 8;
  w.rate = int(b[24] | b[25] << 8 | b[26] << 16 | uint32_t(b[27]) << 24);
  for (size_t i = 44; i + 1 < b.size(); i += 2) w.samples.push_back(int16_t(b[i] | b[i + 1] << 8));
  return w;
}

TEST_F(ColecoRun, BootsTheCartridgeDrawsItsScreenAndPlaysItsTone) {
  ASSERT_EQ(m.boot("test.rom", 120), 0);
  EXPECT_EQ(program_run.key_waits, 1) << "the BIOS's CRC differs: the loader waits for a key once";
  // The cartridge counts its NMIs: one per frame once it has started.
  EXPECT_GT(coleco_run.frame_counter, 90);
  EXPECT_LE(coleco_run.frame_counter, 120);
  // Border of boxes (red on the white backdrop), checks in rows 8-15, the
  // magnified smiley at (120, 80).
  EXPECT_EQ(m.colour_at(0, 0), 8);
  EXPECT_EQ(m.colour_at(1, 1), 15);
  EXPECT_EQ(m.colour_at(0, 64), 8);
  EXPECT_EQ(m.colour_at(1, 64), 15);
  EXPECT_EQ(m.colour_at(10, 30), 15);
  EXPECT_EQ(m.colour_at(124, 80), 11);
  EXPECT_EQ(frame_hash(), 0x11c77c9du);  // the golden frame (checked by eye once)
  // 3579545 / (32 x 254) = 440.4 Hz, measured over the last second of what
  // the WAV device wrote.
  const Wav wav = read_wav(m.file("orvo.wav"));
  ASSERT_EQ(wav.channels, 1);
  ASSERT_EQ(wav.rate, 44100);
  ASSERT_GT(wav.samples.size(), size_t(wav.rate));
  const std::vector<int16_t> last_second(wav.samples.end() - wav.rate, wav.samples.end());
  EXPECT_NEAR(tone_frequency(last_second, wav.rate), 440.4, 2.0);
}

TEST_F(ColecoRun, KeypadCodeShowsAsTheBackdrop) {
  program_run.on_frame = [this](int frame) {
    if (frame == 60) m.keys.hold(STDKEY_1);  // keypad code 0x0D: magenta
  };
  ASSERT_EQ(m.boot("test.rom", 70), 0);
  EXPECT_EQ(m.colour_at(10, 30), 13);
  EXPECT_EQ(m.colour_at(0, 0), 8);
}

TEST_F(ColecoRun, BiosAloneShowsItsBackdrop) {
  ASSERT_EQ(m.boot("", 10), 0);
  EXPECT_EQ(m.colour_at(100, 100), 6);
}

// The same run shown in a window: SDL's dummy video driver here, a real X11
// window under Xvfb through the coleco_xvfb test (which also keeps the
// screenshot). The picture is found in the window as the box of its
// non-black pixels, then sampled at picture coordinates.
class ColecoWindow : public ColecoRun {
 protected:
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  void check_window(const char* screenshot) {
    const int w = program_run.window_width, h = program_run.window_height;
    const std::vector<uint32_t>& px = program_run.window_pixels;
    ASSERT_EQ(px.size(), size_t(w) * size_t(h));
    ASSERT_GT(w, 0) << "no window was read";
    if (screenshot) {
      std::vector<uint8_t> rgb;
      for (uint32_t p : px) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
      write_ppm(screenshot, rgb, w, h);
    }
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        if (px[size_t(y) * w + x] & 0xffffff) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    ASSERT_GT(x1, x0);
    EXPECT_NEAR(double(x1 - x0 + 1) / (y1 - y0 + 1), 256.0 / 192.0, 0.05);
    auto at = [&](int x, int y) {
      const int wx = x0 + int((x + 0.5) * (x1 - x0 + 1) / 256);
      const int wy = y0 + int((y + 0.5) * (y1 - y0 + 1) / 192);
      return px[size_t(wy) * w + wx] & 0xffffff;
    };
    // The display's DAC keeps 6 bits a gun: colours match within 4 steps.
    auto near = [](uint32_t a, uint32_t b) {
      for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)) > 4) return false;
      return true;
    };
    EXPECT_PRED2(near, at(0, 0), 0xe02020u);     // a red box
    EXPECT_PRED2(near, at(128, 40), 0xe0e0e0u);  // the white backdrop
    EXPECT_PRED2(near, at(128, 81), 0xc0c080u);  // the light yellow smiley
    EXPECT_PRED2(near, at(3, 188), 0xe0e0e0u);   // inside a box of the bottom row
    EXPECT_PRED2(near, at(3, 191), 0xe02020u);
  }
};

TEST_F(ColecoWindow, DummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(m.boot("test.rom", 90, true), 0);
  check_window(nullptr);
}

TEST_F(ColecoWindow, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the coleco_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_EQ(m.boot("test.rom", 90, true), 0);
  if (program_run.window_pixels.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
  check_window(ORVO_SCREENSHOT_DIR "/coleco_window.ppm");
}

}  // namespace
