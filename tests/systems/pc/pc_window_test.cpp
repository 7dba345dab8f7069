// The PCs in a real SDL window: the program's own display, presentation and
// window. GLaBIOS's "Disk Boot Fail" screen on pccga and pcmda, the mode
// floppy's 320 x 200 and 640 x 200 graphics on pccga, and the Tandy's
// stand-in ROM in each of its modes must still be the golden frames and the
// window must show their colours (read back from the window, within the
// display's rounding). They run under Xvfb through the *_window_xvfb tests
// (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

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

TEST(PcWindow, CgaGraphicsUnderXvfb) {
  SKIP_WITHOUT_GLABIOS();
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the pccga_graphics_window_xvfb test";
  struct Case {
    const char* floppy;
    uint64_t golden;
    std::initializer_list<uint32_t> colours;
  };
  const Case cases[] = {
      {PC_ROM_DIR "/modes4.dsk", 0x58f0cc6e8c1a492du, {0x00ffff, 0xff00ff, 0xffffff}},  // palette 1 of the BIOS
      {PC_ROM_DIR "/modes6.dsk", 0xff9f9012d626e325u, {0xfefefe, 0x000000}},            // colour 16 on 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floppy);
    expect_window_run({"pccga", c.floppy, "-rompath", PC_ROM_DIR}, 760, c.golden, c.colours);
  }
}

TEST(PcWindow, TandyUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the tandy1t_window_xvfb test";
  // Mode 0 is the stand-in ROM in PC_ROM_DIR itself, the others are in
  // tandy_mode<n> ahead of it. The array reverses the colours.
  struct Case {
    int mode;
    uint64_t golden;
    std::initializer_list<uint32_t> colours;
  };
  const Case cases[] = {
      {0, 0xdf96af01d70f489du, {0xfefefe, 0xfefe00, 0x7f7f7f, 0x00fefe}},  // 40 x 25 text
      {1, 0x161d70d86b08d9a5u, {0xfefefe, 0xfefe00, 0x00fe00, 0x7f007f}},                 // 320 x 200, 16 colours
      {2, 0xa794a69ae024f325u, {0xfefefe, 0xfe00fe, 0x00fefe, 0x0000fe}},                 // 640 x 200, four colours
      {3, 0x0376c08ee42d26a5u, {0xfefefe, 0xfefe00, 0x00fe00, 0x7f007f}},                 // two banks of 16 colours
      {4, 0xda6b8dcb60dd7289u, {0xfefe00, 0xfe00fe, 0xfefefe, 0xfe0000}},                 // 80 x 25 text
      {5, 0x9f7e915cb5739b25u, {0xfefefe, 0xfe00fe, 0x00fefe, 0x0000fe}},                 // 320 x 200, four colours
      {6, 0x73a5601bd6016325u, {0xfefefe, 0x000000}},                                     // 640 x 200, two colours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string dirs =
        c.mode ? std::string(PC_ROM_DIR) + "/tandy_mode" + std::to_string(c.mode) + ";" + PC_ROM_DIR : PC_ROM_DIR;
    expect_window_run({"tandy1t", "-rompath", dirs}, 60, c.golden, c.colours);
  }
}

}  // namespace
