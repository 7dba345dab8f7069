// The test Kickstart's run of amiga_run_test in a real SDL window: the
// program's own display, presentation and window. The frame must still be
// the golden one (its CRC-32 there is A75116D2) and the window must show the
// copper's colours (read back from the window, within the display's
// rounding). It runs under Xvfb through the amiga_window_xvfb test
// (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/window_run.h"

namespace {

TEST(AmigaWindow, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the amiga_window_xvfb test";
  // The background, the dark green split and plane colours 1 and 2.
  expect_window_run({"amiga", "disk.dsk", "-rompath", AMIGA_ROM_DIR}, 90, 0x8aeca5d40f026f5cu,
                    {0x111155, 0x008800, 0xffffff, 0xff0000});
}

}  // namespace
