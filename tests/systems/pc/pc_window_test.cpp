// The PCs in a real SDL window: the program's own display, presentation and
// window. GLaBIOS's "Disk Boot Fail" screen on pccga and pcmda, and the
// Tandy's stand-in ROM in its text mode, must still be the golden frames and
// the window must show their colours (read back from the window, within the
// display's rounding). They run under Xvfb through the *_window_xvfb tests
// (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/window_run.h"
#include "pc_bios_present.h"

namespace {

TEST(PcWindow, X11WindowUnderXvfb) {
  SKIP_WITHOUT_GLABIOS();
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the pccga_window_xvfb test";
  expect_window_run({"pccga", "-rompath", PC_ROM_DIR}, 800, 0xf254432caea4d815u, {0x7f7f7f, 0x00ff00, 0xffff00});
}

TEST(PcWindow, MonochromeUnderXvfb) {
  SKIP_WITHOUT_GLABIOS();
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the pcmda_window_xvfb test";
  expect_window_run({"pcmda", "-rompath", PC_ROM_DIR}, 800, 0x5a9f7d35fdf24e39u, {0x007f00});
}

TEST(PcWindow, TandyUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the tandy1t_window_xvfb test";
  expect_window_run({"tandy1t", "-rompath", PC_ROM_DIR}, 60, 0xdf96af01d70f489du,
                    {0xfefefe, 0xfefe00, 0x7f7f7f, 0x00fefe});
}

}  // namespace
