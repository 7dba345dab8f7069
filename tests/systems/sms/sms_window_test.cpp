// The Master System run of sms_program_test in a real SDL window: the
// program's own display, presentation and window. The frame must still be the
// golden one, and the window must show the cartridge's colours (read back
// from the window; the display's 6-bit DAC rounds them, hence the tolerance).
// It runs under Xvfb through the sms_window_xvfb test (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/sdl_window.h"
#include "sms_run.h"
#include "src/bitmap.h"
#include "src/machine.h"
#include "temp_dir.h"

namespace {

constexpr int FRAMES = 30;
int frames = 0;
bool window_open = false;
std::vector<uint32_t> window_pixels;
std::vector<uint8_t> picture;

int frame_update() {
  if (++frames < FRAMES) return 0;
  picture = screen_picture();
  window_open = sdl_window_is_open();
  int w = 0, h = 0;
  sdl_window_read_pixels(window_pixels, &w, &h);
  return 1;
}

bool window_shows(uint32_t r, uint32_t g, uint32_t b) {
  for (uint32_t p : window_pixels) {
    const int dr = int((p >> 16) & 0xff) - int(r), dg = int((p >> 8) & 0xff) - int(g), db = int(p & 0xff) - int(b);
    if (std::abs(dr) <= 8 && std::abs(dg) <= 8 && std::abs(db) <= 8) return true;
  }
  return false;
}

TEST(SmsWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the sms_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir;
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  frames = 0;
  MachineServices& m = machine_services;
  m.show_disclaimer = [] { return 0; };
  m.show_warnings = [] { return 0; };
  m.ui_frame_update = frame_update;
  sdl_window_enable(true);
  std::vector<std::string> words = {"orvo", "sms", "test.sms", "-rompath", SMS_CART_DIR, "-ignorecfg", "-frameskip", "0"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  const int status = frontend_main(int(words.size()), argv.data());
  const std::string out = testing::internal::GetCapturedStdout();
  machine_services_reset();
  sdl_window_close();
  std::filesystem::current_path(cwd);

  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(frames, FRAMES) << out;
  EXPECT_EQ(fnv1a(picture), 0x44b301a9d2a7caa5u) << out;
  EXPECT_TRUE(window_open);
  ASSERT_FALSE(window_pixels.empty());
  // The checkerboard's red, green and blue, and the sprite's white.
  EXPECT_TRUE(window_shows(0xc0, 0, 0));
  EXPECT_TRUE(window_shows(0, 0xc0, 0));
  EXPECT_TRUE(window_shows(0, 0, 0xc0));
  EXPECT_TRUE(window_shows(0xc0, 0xc0, 0xc0));
}

}  // namespace
