// The VIC-20 and VC-20 end to end through the system harness, as `orvo vic20
// test.a0` runs headless: the stand-in KERNAL (whose CRC, like the other
// stand-ins', is not the listed one, so the loader waits for a key once,
// which the harness counts) starts the test cartridge; the test checks the
// frame it draws (golden hash, and pixels by meaning: border, background,
// digit colours, multicolour bands), voice 3's tone in the WAV capture, the
// rate of VIA 1's timer interrupts, and a key read through VIA 1 that shows
// on the screen. Then a missing image, and the same run in a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/frame_check.h"
#include "harness/program_run.h"
#include "harness/system_run.h"
#include "platform/audio_kit.h"
#include "systems/commodore/vic20.h"
#include "systems/commodore/vic6560.h"
#include "systems/commodore/vic6560_sound.h"

namespace {

constexpr uint32_t TICKS = 0x10;      // the cartridge's timer interrupt count
constexpr uint32_t KEY_CELLS = 0x1e84;  // row 6: column, space, row byte in hex
constexpr int X0 = 20, Y0 = 22;       // the cartridge's text window
constexpr int PERIOD = 0x1000 + 3;    // timer 1 latch, plus the 6522's 3 cycles of reload

uint32_t colour(int n) {
  uint8_t rgb[VIC6560_COLOURS * 3];
  uint16_t table[VIC6560_COLOURS];
  vc20_build_palette(rgb, table, nullptr);
  return uint32_t(rgb[3 * n]) << 16 | uint32_t(rgb[3 * n + 1]) << 8 | rgb[3 * n + 2];
}

struct Standard {
  const char* system;
  uint32_t golden;  // crc32 of the visible frame after 60 frames
  int width, height, clock, fps;
  bool pal;
};
constexpr Standard kStandards[] = {
    {"vic20", 0x44457de4, 210, 233, 1022727, 60, false},
    {"vc20", 0x74465eda, 253, 284, 1108404, 50, true},
};

std::string cart() { return std::string(ORVO_VIC20_ROMS) + "/vic20/test.a0"; }

TEST(Vic20Run, BootsTheCartridgeDrawsItsScreenAndPlaysVoiceThree) {
  for (const Standard& s : kStandards) {
    SCOPED_TRACE(s.system);
    SystemRun run(s.system);
    int ticks_at_20 = -1, ticks_at_60 = -1;
    run.rompath(ORVO_VIC20_ROMS).image(cart()).each_frame([&](int n) {
      const int ticks = SystemRun::peek(TICKS) | SystemRun::peek(TICKS + 1) << 8;
      if (n == 20) ticks_at_20 = ticks;
      if (n == 60) ticks_at_60 = ticks;
    });
    ASSERT_TRUE(run.run(60)) << run.output();
    EXPECT_EQ(run.key_waits(), 1);

    const RunFrame& f = run.frame();
    ASSERT_EQ(f.width, s.width);
    ASSERT_EQ(f.height, s.height);
    EXPECT_EQ(f.at(0, 0), colour(3));                  // cyan border
    EXPECT_EQ(f.at(s.width - 1, s.height - 1), colour(3));
    EXPECT_EQ(f.at(X0, Y0 + 100), colour(1));          // white background
    EXPECT_EQ(f.at(X0 + 2 * 8 + 2, Y0), colour(2));    // '2' in red: its top row 0x38
    EXPECT_EQ(f.at(X0 + 5 * 8 + 1, Y0), colour(5));    // '5' in green
    // Row 2: multicolour cell 6 (colour blue): background, border, blue, auxiliary red.
    const int mx = X0 + 6 * 8, my = Y0 + 16;
    EXPECT_EQ(f.at(mx, my), colour(1));
    EXPECT_EQ(f.at(mx + 2, my), colour(3));
    EXPECT_EQ(f.at(mx + 4, my), colour(6));
    EXPECT_EQ(f.at(mx + 6, my), colour(2));
    if (f.crc32() != s.golden) {
      f.write_png(std::string(s.system) + "_frame.png");
      ADD_FAILURE() << "frame crc32 " << std::hex << f.crc32() << " differs; picture written";
    }

    // Voice 3 at setting 95: d = 32, P = rate / (base / 32).
    const RunSound& snd = run.sound();
    ASSERT_EQ(snd.rate, 44100);
    const double expected = double(snd.rate) / vic6560_period_of(2, 95, snd.rate, s.pal);
    EXPECT_NEAR(snd.tone(0.5), expected, expected * 0.005);

    // Timer 1 free-running: one interrupt every PERIOD cycles.
    const double per_frame = double(s.clock) / s.fps / PERIOD;
    EXPECT_NEAR(ticks_at_60 - ticks_at_20, 40 * per_frame, 40 * per_frame * 0.01);
  }
}

TEST(Vic20Run, AKeyReadThroughVia1ShowsOnTheScreen) {
  SystemRun run("vic20");
  std::vector<int> shown;
  run.rompath(ORVO_VIC20_ROMS).image(cart()).press("A", 20, 40).each_frame([&](int n) {
    if (n != 10 && n != 30) return;
    for (int i = 0; i < 4; ++i) shown.push_back(SystemRun::peek(KEY_CELLS + uint32_t(i)));
  });
  ASSERT_TRUE(run.run(40)) << run.output();
  // "F FF" before, then "2 FD": column 2, row 1 (the A key).
  EXPECT_EQ(shown, (std::vector<int>{0x06, 0x20, 0x06, 0x06, 0x32, 0x20, 0x06, 0x04}));
  // The '2' glyph's second row has its pixel 5 set, the 'F' glyph's has not.
  EXPECT_EQ(run.frame().at(X0 + 5, Y0 + 6 * 8 + 1), colour(6));
}

TEST(Vic20Run, AMissingImageFailsWithTheLoadersMessage) {
  SystemRun run("vic20");
  EXPECT_FALSE(run.rompath(ORVO_VIC20_ROMS).image("nothere.a0").run(5));
  EXPECT_EQ(run.frames_run(), 0);
  EXPECT_NE(run.output().find("nothere.a0: no such file"), std::string::npos) << run.output();
}

// The same run in a window: SDL's dummy video driver here, a real X11 window
// under Xvfb through the vic20_xvfb test (which keeps the screenshot).
class Vic20Window : public ::testing::Test {
 protected:
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  void boot_and_check(const char* screenshot) {
    std::vector<uint8_t> picture;
    program_run.at_last_frame = [&] { picture = screen_frame().rgb; };
    const int status = program.run({"vic20", cart(), "-rompath", ORVO_VIC20_ROMS, "-frameskip", "0",
                                    "-soundcard", std::to_string(AUDIO_DEVICE_NULL)},
                                   60);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(program_run.frames, 60);
    RunFrame f;
    f.width = 210, f.height = 233, f.rgb = picture;
    EXPECT_EQ(f.crc32(), kStandards[0].golden);
    const int w = program_run.window_width, h = program_run.window_height;
    const std::vector<uint32_t>& px = program_run.window_pixels;
    if (px.empty()) return;
    ASSERT_EQ(px.size(), size_t(w) * size_t(h));
    if (screenshot) write_window_ppm(screenshot);
    // The window shows the border's cyan and the background's white (within
    // the display's rounding).
    EXPECT_TRUE(window_shows(colour(3)));
    EXPECT_TRUE(window_shows(colour(1)));
  }
  ProgramRun program;
};

TEST_F(Vic20Window, DummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  boot_and_check(nullptr);
}

TEST_F(Vic20Window, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the vic20_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  boot_and_check(ORVO_SCREENSHOT_DIR "/vic20_window.ppm");
  if (program_run.window_pixels.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
}

}  // namespace
