// The Master System run of sms_cart_test in a real SDL window: the
// program's own display, presentation and window. The frame must still be the
// golden one, and the window must show the cartridge's colours (read back
// from the window; the display's 6-bit DAC rounds them, hence the tolerance).
// It runs under Xvfb through the sms_window_xvfb test (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/window_run.h"

namespace {

TEST(SmsWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the sms_window_xvfb test";
  // The checkerboard's red, green and blue, and the sprite's white.
  expect_window_run({"sms", "test.sms", "-rompath", SMS_CART_DIR}, 30, 0x44b301a9d2a7caa5u,
                    {0xc00000, 0x00c000, 0x0000c0, 0xc0c0c0});
}

}  // namespace
