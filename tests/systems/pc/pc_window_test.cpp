// pccga in a real SDL window: the program's own display, presentation and
// window. GLaBIOS's "Disk Boot Fail" screen must still be the golden frame
// and the window must show the BIOS's light grey, green and yellow (read
// back from the window, within the display's rounding). It runs under Xvfb
// through the pccga_window_xvfb test (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/window_run.h"
#include "pc_glabios.h"

namespace {

TEST(PcWindow, X11WindowUnderXvfb) {
  SKIP_WITHOUT_GLABIOS();
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the pccga_window_xvfb test";
  expect_window_run({"pccga", "-rompath", PC_ROM_DIR}, 800, 0xf254432caea4d815u, {0x7f7f7f, 0x00ff00, 0xffff00});
}

}  // namespace
