// The window shows what the display hardware holds: a known frame is
// presented and read back from the window. Headless with SDL's dummy video
// driver; the X11 variant runs under Xvfb through the sdl_window_xvfb test.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/display_fixture.h"
#include "platform/sdl_window.h"

namespace {

class SdlWindowTest : public DisplayTest {
 protected:
  void TearDown() override {
    DisplayTest::TearDown();
    sdl_window_enable(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Opens a 320x240 display in a window and presents a frame whose left half
  // is red and right half blue; false when no window could be opened.
  bool present_known_frame() {
    sdl_window_enable(true);
    platform_options.gfx_width = 320;
    platform_options.gfx_height = 240;
    machine(320, 240);
    PixelBitmap* screen = osd_open_display(320, 240, 8, 0);
    EXPECT_NE(screen, nullptr);
    if (!screen || !sdl_window_is_open()) return false;
    osd_modify_pen(1, 255, 0, 0);
    osd_modify_pen(2, 0, 0, 255);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) screen->row8(y)[x] = x < 160 ? 1 : 2;
    osd_present_frame();
    return true;
  }
  void check_window() {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl_window_read_pixels(pixels, &w, &h)) << SDL_GetError();
    ASSERT_EQ(w, 640);  // at least 640 wide, 4:3
    ASSERT_EQ(h, 480);
    auto at = [&](int x, int y) { return pixels[y * w + x] & 0xffffff; };
    EXPECT_EQ(at(100, 240), 0xff0000u);
    EXPECT_EQ(at(540, 240), 0x0000ffu);
    EXPECT_EQ(at(318, 10), 0xff0000u);
    EXPECT_EQ(at(322, 470), 0x0000ffu);
  }
};

TEST_F(SdlWindowTest, DummyDriverShowsTheFrame) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(present_known_frame()) << log();
  check_window();
  // The frame buffer holds the picture itself, read through the DAC.
  std::vector<uint32_t> frame(320 * 240);
  display_frame_argb(frame.data(), 320);
  EXPECT_EQ(frame[5 * 320 + 5], 0xffff0000u);
  EXPECT_EQ(frame[5 * 320 + 300], 0xff0000ffu);
}

TEST_F(SdlWindowTest, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the sdl_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  if (!present_known_frame()) GTEST_SKIP() << "no X server: " << SDL_GetError();
  check_window();
}

}  // namespace
