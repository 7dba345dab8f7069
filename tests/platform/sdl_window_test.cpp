// The window shows what the display hardware holds: a known frame is
// presented and read back from the window, and runs of frames straight into
// the window picture the same as through the display model. Headless with
// SDL's dummy video driver; the X11 variants run under Xvfb through the
// sdl_window_xvfb test.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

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
  // Opens an 8-bit display of the machine's size in a window; null when no
  // window could be opened.
  PixelBitmap* open_in_window(int width, int height) {
    sdl_window_enable(true);
    machine(width, height);
    PixelBitmap* screen = osd_open_display(width, height, 8, 0);
    EXPECT_NE(screen, nullptr);
    return sdl_window_is_open() ? screen : nullptr;
  }
  // Opens a 320x240 display in a window and presents a frame whose left half
  // is red and right half blue; false when no window could be opened.
  bool present_known_frame() {
    platform_options.gfx_width = 320;
    platform_options.gfx_height = 240;
    PixelBitmap* screen = open_in_window(320, 240);
    if (!screen) return false;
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

// A run of frames: the display opened with these settings, a picture that
// changes in one cell a frame (flagged when the display tracks changes) and,
// at 8 bits, pens recoloured at frame 3, pen 0 (the colour of the borders
// and of the lines between scanlines) among them. 266 columns three times
// wide, rounded up to 268, reach 4 pixels past the 800-pixel lines, the
// last one past the end of the frame buffer.
struct FrameRun {
  const char* name;
  int depth;          // of the screen bitmap: 8 or 16
  int width, height;  // the machine's picture
  int gfx_width, gfx_height;  // the resolution option; 0: chosen
  int scanlines, triplebuffer;
  bool dirty;     // VIDEO_TRACKS_DIRTY: changed cells only
  bool depth15;   // the card offers no 16-bit modes: 15 bits are used
};
constexpr FrameRun frame_runs[] = {
    // name                          depth  width  height  gfx_w  gfx_h  sl  tb  dirty  15
    {"8-bit W2H2 scanlines",           8,   256,    192,     0,     0,  1,  0, false, false},
    {"8-bit changed cells",            8,   256,    192,     0,     0,  0,  0, true,  false},
    {"8-bit triple buffer",            8,   320,    240,   320,   240,  0,  1, false, false},
    {"8-bit W3H3 cut at the edge",     8,   266,    200,   800,   600,  0,  0, false, false},
    {"8-bit centred, changed cells",   8,   296,    200,   320,   240,  0,  0, true,  false},
    {"16-bit W2H2 scanlines",         16,   256,    192,     0,     0,  1,  0, false, false},
    {"15-bit changed cells",          16,   200,    150,     0,     0,  0,  0, true,  true},
};

class WindowFrameTest : public SdlWindowTest {
 protected:
  // The picture after each of six frames of the run, through a window or
  // through the display model alone; `copies`: the frame copies counted.
  std::vector<std::vector<uint32_t>> pictures(const FrameRun& run, bool window, int* copies) {
    sdl_window_enable(window);
    platform_options = PlatformOptions{};
    platform_options.autoframeskip = 0;
    platform_options.gfx_width = run.gfx_width;
    platform_options.gfx_height = run.gfx_height;
    platform_options.scanlines = run.scanlines;
    platform_options.triplebuffer = run.triplebuffer;
    DisplayHardware& hw = display_hardware();
    hw = DisplayHardware{};
    hw.offered = default_offered_modes();
    if (run.depth15) std::erase_if(hw.offered, [](const OfferedMode& m) { return m.depth == 16; });
    display_reset_state();
    machine(run.width, run.height);
    std::vector<std::vector<uint32_t>> shown;
    PixelBitmap* screen = osd_open_display(run.width, run.height, run.depth, run.dirty ? VIDEO_TRACKS_DIRTY : 0);
    EXPECT_NE(screen, nullptr);
    if (!screen) return shown;
    EXPECT_EQ(sdl_window_is_open(), window);
    present.throttle = 0;
    std::mt19937 rng(5);
    std::vector<uint16_t> pens(32768);
    std::vector<uint8_t> rgb(3 * 256);
    for (uint8_t& c : rgb) c = uint8_t(rng());
    osd_assign_pens(run.depth == 16 ? 32768 : 256, rgb.data(), pens.data());
    auto pixel = [&] { return run.depth == 16 ? pens[rng() % 32768] : pens[rng() % 256]; };
    auto put = [&](int x, int y, uint16_t v) {
      if (run.depth == 16)
        screen->row16(y)[x] = v;
      else
        screen->row8(y)[x] = uint8_t(v);
    };
    for (int y = 0; y < run.height; ++y)
      for (int x = 0; x < run.width; ++x) put(x, y, pixel());
    for (int frame = 0; frame < 6; ++frame) {
      const int cx = (frame * 48) % run.width, cy = (frame * 32) % run.height;
      for (int y = cy; y < std::min(cy + 16, run.height); ++y)
        for (int x = cx; x < std::min(cx + 16, run.width); ++x) put(x, y, pixel());
      osd_flag_dirty_area(cx, cy, cx + 15, cy + 15);
      if (frame == 3 && run.depth == 8)
        for (int pen : {0, 7, 200}) osd_modify_pen(pen, 250 - pen, pen, 90);
      osd_present_frame();
      int w, h;
      display_frame_size(&w, &h);
      shown.emplace_back(static_cast<size_t>(w) * h);
      display_frame_argb(shown.back().data(), w);
    }
    *copies = present.frame_copies;
    osd_release_display();
    return shown;
  }

  // Every run shows the same pictures in the window as through the model,
  // and each frame reaches the window in one copy.
  void expect_window_pictures_equal_the_model() {
    for (const FrameRun& run : frame_runs) {
      SCOPED_TRACE(run.name);
      int model_copies = 0, window_copies = 0;
      const auto model = pictures(run, false, &model_copies);
      const auto window = pictures(run, true, &window_copies);
      ASSERT_EQ(model.size(), 6u);
      ASSERT_EQ(window.size(), 6u);
      for (size_t f = 0; f < model.size(); ++f) {
        ASSERT_EQ(window[f].size(), model[f].size());
        size_t differ = 0;
        for (size_t i = 0; i < model[f].size(); ++i) differ += window[f][i] != model[f][i];
        EXPECT_EQ(differ, 0u) << "frame " << f;
      }
      EXPECT_EQ(model_copies, 6);
      EXPECT_EQ(window_copies, 6);
    }
  }
};

TEST_F(WindowFrameTest, DummyDriverPicturesEqualTheModel) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  expect_window_pictures_equal_the_model();
}

TEST_F(WindowFrameTest, X11PicturesEqualTheModel) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the sdl_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  expect_window_pictures_equal_the_model();
}

// A tweaked VGA mode keeps its picture in the planes, which the window then
// reads through the DAC: two copies a frame.
TEST_F(WindowFrameTest, TweakedModeIsCopiedIntoThePlanesThenTheWindow) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  platform_options.tweak = 1;
  platform_options.autoframeskip = 0;
  PixelBitmap* screen = open_in_window(256, 240);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(display_hardware().mode, HwMode::Vga);
  present.throttle = 0;
  osd_modify_pen(9, 0, 255, 0);
  screen->row8(50)[100] = 9;
  for (int frame = 0; frame < 3; ++frame) osd_present_frame();
  EXPECT_EQ(present.frame_copies, 6);
  std::vector<uint32_t> frame(256 * 240);
  display_frame_argb(frame.data(), 256);
  EXPECT_EQ(frame[50 * 256 + 100], 0xff00ff00u);
}

TEST_F(SdlWindowTest, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the sdl_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  if (!present_known_frame()) GTEST_SKIP() << "no X server: " << SDL_GetError();
  check_window();
}

}  // namespace
