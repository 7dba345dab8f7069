// The Master System run of sms_program_test in a real SDL window on a private
// X server (Xvfb): the program's own display, presentation and window. The
// frame must still be the golden one, and the window must show the
// cartridge's colours (read back from the window; the display's 6-bit DAC
// rounds them, hence the tolerance).
#include <gtest/gtest.h>

#if __has_include("src/machine.h") && __has_include("platform/sdl_window.h")
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/sdl_window.h"
#include "sms_run.h"
#include "src/bitmap.h"
#include "src/machine.h"
#include "src/palette.h"
#include "temp_dir.h"

namespace {

constexpr int FRAMES = 30;
int frames = 0;
bool window_open = false;
std::vector<uint32_t> window_pixels;
std::vector<uint8_t> picture;

// A private X server for the test's lifetime; display() is empty when none
// could be started.
class Xvfb {
 public:
  Xvfb() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    for (int n = 90; n < 110 && display_.empty(); ++n) {
      const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      if (access(sock.c_str(), F_OK) == 0) continue;
      const std::string name = ":" + std::to_string(n);
      pid_ = fork();
      if (pid_ == 0) {
        execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int i = 0; i < 100 && access(sock.c_str(), F_OK) != 0; ++i) usleep(50000);
      if (access(sock.c_str(), F_OK) == 0) display_ = name;
    }
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

std::vector<uint8_t> screen_rgb() {
  std::map<int, std::array<uint8_t, 3>> rgb_of_pen;
  for (int c = 31; c >= 0; --c) {
    std::array<uint8_t, 3> rgb{};
    palette_get_color(c, &rgb[0], &rgb[1], &rgb[2]);
    rgb_of_pen[Machine->pens[c]] = rgb;
  }
  const PixelBitmap* s = Machine->screen;
  const PixelRect r = Machine->setup->visible_rect;
  std::vector<uint8_t> out;
  for (int y = r.min_y; y <= r.max_y; ++y)
    for (int x = r.min_x; x <= r.max_x; ++x) {
      const auto& rgb = rgb_of_pen[s->depth == 16 ? s->row16(y)[x] : s->row8(y)[x]];
      out.insert(out.end(), rgb.begin(), rgb.end());
    }
  return out;
}

int frame_update() {
  if (++frames < FRAMES) return 0;
  picture = screen_rgb();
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
  Xvfb x;
  if (x.display().empty()) GTEST_SKIP() << "no X server could be started (Xvfb)";
  setenv("DISPLAY", x.display().c_str(), 1);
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
  std::vector<std::string> words = {"orvo", "sms", "test.sms", "-rompath", SMS_CART_DIR, "-ignorecfg"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  const int status = frontend_main(int(words.size()), argv.data());
  const std::string out = testing::internal::GetCapturedStdout();
  machine_services_reset();
  sdl_window_close();
  std::filesystem::current_path(cwd);
  unsetenv("DISPLAY");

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

#else

TEST(SmsWindow, RunsInAWindowUnderXvfb) {
  GTEST_SKIP() << "waits for the program entry and the SDL window (machine_services, sdl_window_*)";
}

#endif
