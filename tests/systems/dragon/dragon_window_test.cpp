// The Color Computer through the program's own display: with SDL's dummy
// driver (no window) and in a real X11 window under Xvfb through the
// coco_window_xvfb test, which keeps the window's screenshot.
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

// The text frame of the test cartridge without its disk part (dragon_run_test.cpp).
constexpr uint32_t GOLDEN_TEXT = 0x1C24605B;
constexpr int FRAMES = 25;

class CocoWindow : public ::testing::Test {
 protected:
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  void boot_and_check(const char* screenshot) {
    std::vector<uint8_t> picture;
    program_run.at_last_frame = [&] { picture = screen_frame().rgb; };
    const int status = program.run({"coco", "dragon.pak", "-rompath", DRAGON_ROM_DIR, "-frameskip", "0",
                                    "-soundcard", std::to_string(AUDIO_DEVICE_NULL)},
                                   FRAMES);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(program_run.frames, FRAMES);
    RunFrame f;
    f.width = 256, f.height = 192, f.rgb = picture;
    EXPECT_EQ(f.crc32(), GOLDEN_TEXT);
    const int w = program_run.window_width, h = program_run.window_height;
    const std::vector<uint32_t>& px = program_run.window_pixels;
    if (px.empty()) return;
    ASSERT_EQ(px.size(), size_t(w) * size_t(h));
    if (screenshot) write_window_ppm(screenshot);
    // The window shows the text's green (within the display's rounding).
    bool green = false;
    for (uint32_t p : px) green |= (p >> 16 & 0xff) < 8 && (p >> 8 & 0xff) > 247 && (p & 0xff) < 8;
    EXPECT_TRUE(green);
  }
  ProgramRun program;
};

TEST_F(CocoWindow, DummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  boot_and_check(nullptr);
}

TEST_F(CocoWindow, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the coco_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  boot_and_check(ORVO_SCREENSHOT_DIR "/coco_window.ppm");
  if (program_run.window_pixels.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
}

}  // namespace
