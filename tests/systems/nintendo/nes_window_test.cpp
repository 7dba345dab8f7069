// The mapper-0 cartridge run of nes_cart_test in a real SDL window: the
// program's own display, presentation and window. The frame must still be the
// golden one and the window must show the cartridge's colours (read back
// from the window, within the display's rounding). It runs under Xvfb
// through the nes_window_xvfb test (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/frame_check.h"
#include "harness/program_run.h"
#include "harness/system_run.h"

namespace {

constexpr int FRAMES = 30;

bool window_shows(uint32_t r, uint32_t g, uint32_t b) {
  for (uint32_t p : program_run.window_pixels) {
    const int dr = int((p >> 16) & 0xff) - int(r), dg = int((p >> 8) & 0xff) - int(g), db = int(p & 0xff) - int(b);
    if (std::abs(dr) <= 8 && std::abs(dg) <= 8 && std::abs(db) <= 8) return true;
  }
  return false;
}

TEST(NesWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the nes_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ProgramRun run;
  std::vector<uint8_t> picture;
  bool window_open = false;
  program_run.at_last_frame = [&] {
    picture = screen_frame().rgb;
    window_open = sdl_window_is_open();
  };
  testing::internal::CaptureStdout();
  const int status = run.run({"nes", "test.nes", "-rompath", NES_CART_DIR, "-ignorecfg", "-frameskip", "0",
                              "-soundcard", std::to_string(AUDIO_DEVICE_NULL)},
                             FRAMES);
  const std::string out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(program_run.frames, FRAMES) << out;
  EXPECT_EQ(fnv1a(picture), 0x8de586923040f2b5u) << out;
  EXPECT_TRUE(window_open);
  ASSERT_FALSE(program_run.window_pixels.empty());
  // The background's red, green, white and light blue.
  EXPECT_TRUE(window_shows(0xd8, 0x28, 0x00));
  EXPECT_TRUE(window_shows(0x4c, 0xdc, 0x48));
  EXPECT_TRUE(window_shows(0xfc, 0xfc, 0xfc));
  EXPECT_TRUE(window_shows(0x3c, 0xbc, 0xfc));
}

}  // namespace
