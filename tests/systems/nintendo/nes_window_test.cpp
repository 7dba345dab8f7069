// The mapper-0 cartridge run of nes_cart_test in a real SDL window: the
// program's own display, presentation and window. The frame must still be the
// golden one and the window must show the cartridge's colours (read back
// from the window, within the display's rounding). It runs under Xvfb
// through the nes_window_xvfb test (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/frame_check.h"
#include "harness/window_run.h"

namespace {

constexpr int FRAMES = 30;

TEST(NesWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the nes_window_xvfb test";
  const WindowRun r = run_in_window({"nes", "test.nes", "-rompath", NES_CART_DIR}, FRAMES);

  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(program_run.frames, FRAMES) << r.output;
  EXPECT_EQ(fnv1a(r.picture), 0x8de586923040f2b5u) << r.output;
  EXPECT_TRUE(r.window_open);
  ASSERT_FALSE(program_run.window_pixels.empty());
  // The background's red, green, white and light blue.
  EXPECT_TRUE(window_shows(0xd8, 0x28, 0x00));
  EXPECT_TRUE(window_shows(0x4c, 0xdc, 0x48));
  EXPECT_TRUE(window_shows(0xfc, 0xfc, 0xfc));
  EXPECT_TRUE(window_shows(0x3c, 0xbc, 0xfc));
}

}  // namespace
