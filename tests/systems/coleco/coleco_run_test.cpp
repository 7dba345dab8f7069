// The Colecovision end to end through the system harness, headless: the test
// BIOS (whose CRC is not the listed one, so the loader warns and waits for a
// key, which the harness counts) boots the test cartridge; the test checks the
// frame it draws, the tone it plays and the keypad code it shows. The same run
// in a window follows, through the program run with a window of its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "chips/tms9928a.h"
#include "harness/frame_check.h"
#include "harness/program_run.h"
#include "harness/system_run.h"

namespace {

// The RGB of one of the chip's 16 colours.
uint32_t tms_colour(int n) {
  const uint8_t* c = tms9928a_palette + 3 * n;
  return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

class ColecoRun : public ::testing::Test {
 protected:
  ColecoRun() { run.rompath(ORVO_COLECO_ROMS); }
  SystemRun run{"coleco"};
};

TEST_F(ColecoRun, BootsTheCartridgeDrawsItsScreenAndPlaysItsTone) {
  const size_t counter = run.watch(0x6000, 1);  // the cartridge's NMI count
  ASSERT_TRUE(run.image("test.rom").run(120)) << run.output();
  EXPECT_EQ(run.key_waits(), 1) << "the BIOS's CRC differs: the loader waits for a key once";
  // One NMI per frame once the cartridge has started.
  EXPECT_GT(run.watched(counter)[0], 90);
  EXPECT_LE(run.watched(counter)[0], 120);
  // Border of boxes (red on the white backdrop), checks in rows 8-15, the
  // magnified smiley at (120, 80).
  const RunFrame& f = run.frame();
  ASSERT_EQ(f.width, 256);
  ASSERT_EQ(f.height, 192);
  EXPECT_EQ(f.at(0, 0), tms_colour(8));
  EXPECT_EQ(f.at(1, 1), tms_colour(15));
  EXPECT_EQ(f.at(0, 64), tms_colour(8));
  EXPECT_EQ(f.at(1, 64), tms_colour(15));
  EXPECT_EQ(f.at(10, 30), tms_colour(15));
  EXPECT_EQ(f.at(124, 80), tms_colour(11));
  EXPECT_EQ(f.crc32(), 0x9a35215au);  // the golden frame (checked by eye once)
  // 3579545 / (32 x 254) = 440.4 Hz, measured over the last second of what
  // the WAV device wrote.
  const RunSound& s = run.sound();
  ASSERT_EQ(s.channels, 1);
  ASSERT_EQ(s.rate, 44100);
  ASSERT_GT(s.samples.size(), size_t(s.rate));
  EXPECT_NEAR(s.tone(1.0), 440.4, 2.0);
}

TEST_F(ColecoRun, KeypadCodeShowsAsTheBackdrop) {
  ASSERT_TRUE(run.image("test.rom").press("1", 60, 10).run(70)) << run.output();  // keypad code 0x0D
  EXPECT_EQ(run.frame().at(10, 30), tms_colour(13));  // magenta
  EXPECT_EQ(run.frame().at(0, 0), tms_colour(8));
}

TEST_F(ColecoRun, BiosAloneShowsItsBackdrop) {
  ASSERT_TRUE(run.run(10)) << run.output();
  EXPECT_EQ(run.frame().at(100, 100), tms_colour(6));
}

TEST_F(ColecoRun, MissingBiosFailsWithTheLoadersMessage) {
  SystemRun bare("coleco");
  EXPECT_FALSE(bare.image(std::string(ORVO_COLECO_ROMS) + "/coleco/test.rom").run(10));
  EXPECT_NE(bare.status(), 0);
  EXPECT_EQ(bare.frames_run(), 0);
  EXPECT_NE(bare.output().find("coleco.rom"), std::string::npos) << bare.output();
  EXPECT_NE(bare.output().find("required files are missing"), std::string::npos) << bare.output();
}

// The same run shown in a window: SDL's dummy video driver here, a real X11
// window under Xvfb through the coleco_xvfb test (which also keeps the
// screenshot). The picture is found in the window as the box of its
// non-black pixels, then sampled at picture coordinates.
class ColecoWindow : public ::testing::Test {
 protected:
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  int boot(int frames) {
    return program.run({"coleco", "test.rom", "-rompath", ORVO_COLECO_ROMS, "-frameskip", "0", "-soundcard",
                        std::to_string(AUDIO_DEVICE_NULL)},
                       frames);
  }
  void check_window(const char* screenshot) {
    const int w = program_run.window_width, h = program_run.window_height;
    const std::vector<uint32_t>& px = program_run.window_pixels;
    ASSERT_EQ(px.size(), size_t(w) * size_t(h));
    ASSERT_GT(w, 0) << "no window was read";
    if (screenshot) write_window_ppm(screenshot);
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
  ProgramRun program;
};

TEST_F(ColecoWindow, DummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(boot(90), 0);
  check_window(nullptr);
}

TEST_F(ColecoWindow, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the coleco_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_EQ(boot(90), 0);
  if (program_run.window_pixels.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
  check_window(ORVO_SCREENSHOT_DIR "/coleco_window.ppm");
}

}  // namespace
