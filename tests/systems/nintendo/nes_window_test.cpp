// The mapper-0 cartridge run of nes_cart_test in a real SDL window: the
// program's own display, presentation and window. The frame must still be the
// golden one and the window must show the cartridge's colours (read back
// from the window, within the display's rounding). It runs under Xvfb
// through the nes_window_xvfb test (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/window_run.h"

namespace {

TEST(NesWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the nes_window_xvfb test";
  // The background's red, green, white and light blue.
  expect_window_run({"nes", "test.nes", "-rompath", NES_CART_DIR}, 30, 0x8de586923040f2b5u,
                    {0xd82800, 0x4cdc48, 0xfcfcfc, 0x3cbcfc});
}

}  // namespace
