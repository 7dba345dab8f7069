// The Master System run of sms_cart_test in a real SDL window: the
// program's own display, presentation and window. The frame must still be the
// golden one, and the window must show the cartridge's colours (read back
// from the window; the display's 6-bit DAC rounds them, hence the tolerance).
// It runs under Xvfb through the sms_window_xvfb test (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/frame_check.h"
#include "harness/window_run.h"

namespace {

constexpr int FRAMES = 30;

TEST(SmsWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the sms_window_xvfb test";
  const WindowRun r = run_in_window({"sms", "test.sms", "-rompath", SMS_CART_DIR}, FRAMES);

  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(program_run.frames, FRAMES) << r.output;
  EXPECT_EQ(fnv1a(r.picture), 0x44b301a9d2a7caa5u) << r.output;
  EXPECT_TRUE(r.window_open);
  ASSERT_FALSE(program_run.window_pixels.empty());
  // The checkerboard's red, green and blue, and the sprite's white.
  EXPECT_TRUE(window_shows(0xc0, 0, 0));
  EXPECT_TRUE(window_shows(0, 0xc0, 0));
  EXPECT_TRUE(window_shows(0, 0, 0xc0));
  EXPECT_TRUE(window_shows(0xc0, 0xc0, 0xc0));
}

}  // namespace
