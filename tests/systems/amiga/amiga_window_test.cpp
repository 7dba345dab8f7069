// The Amiga through the program's own display: with SDL's dummy driver (no
// window) and in a real X11 window under Xvfb through the amiga_window_xvfb
// test, which keeps the window's screenshot.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/frame_check.h"
#include "harness/program_run.h"
#include "harness/system_run.h"
#include "platform/audio_kit.h"

namespace {

// The test Kickstart's picture once its blits and disk read are done
// (amiga_run_test.cpp).
constexpr uint32_t GOLDEN = 0xA75116D2;
constexpr int FRAMES = 90;

class AmigaWindow : public ::testing::Test {
 protected:
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  void boot_and_check(const char* screenshot) {
    std::vector<uint8_t> picture;
    program_run.at_last_frame = [&] { picture = screen_frame().rgb; };
    const int status = program.run({"amiga", "disk.dsk", "-rompath", AMIGA_ROM_DIR, "-frameskip", "0",
                                    "-soundcard", std::to_string(AUDIO_DEVICE_NULL)},
                                   FRAMES);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(program_run.frames, FRAMES);
    RunFrame f;
    f.width = 336, f.height = 230, f.rgb = picture;
    EXPECT_EQ(f.crc32(), GOLDEN) << std::hex << f.crc32();
    const int w = program_run.window_width, h = program_run.window_height;
    const std::vector<uint32_t>& px = program_run.window_pixels;
    if (px.empty()) return;
    ASSERT_EQ(px.size(), size_t(w) * size_t(h));
    if (screenshot) {
      std::vector<uint8_t> rgb;
      for (uint32_t p : px) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
      write_ppm(screenshot, rgb, w, h);
    }
    // The window shows the copper's dark red split (within the display's rounding).
    bool red = false;
    for (uint32_t p : px) red |= (p >> 16 & 0xff) > 0x80 && (p >> 16 & 0xff) < 0x90 && (p >> 8 & 0xff) < 8 && (p & 0xff) < 8;
    EXPECT_TRUE(red);
  }
  ProgramRun program;
};

TEST_F(AmigaWindow, DummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  boot_and_check(nullptr);
}

TEST_F(AmigaWindow, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the amiga_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  boot_and_check(ORVO_SCREENSHOT_DIR "/amiga_window.ppm");
  if (program_run.window_pixels.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
}

}  // namespace
