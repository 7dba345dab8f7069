// The Amiga in a real X11 window under Xvfb, through the amiga_window_xvfb
// test: the picture is the harness's golden one and the window shows it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/program_run.h"
#include "harness/system_run.h"
#include "platform/audio_kit.h"

namespace {

// The test Kickstart's picture once its blits and disk read are done
// (amiga_run_test.cpp), and the copper's dark green split in it (lines
// 0x91-0xDF of the borders).
constexpr uint32_t GOLDEN = 0xA75116D2, DARK_GREEN = 0x008800;

TEST(AmigaWindow, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the amiga_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ProgramRun program;
  RunFrame shown;
  shown.width = 336, shown.height = 230;
  program_run.at_last_frame = [&] { shown.rgb = screen_frame().rgb; };
  const int status = program.run({"amiga", "disk.dsk", "-rompath", AMIGA_ROM_DIR, "-frameskip", "0",
                                  "-soundcard", std::to_string(AUDIO_DEVICE_NULL)},
                                 90);
  program_run.at_last_frame = nullptr;
  const std::vector<uint32_t> window = program_run.window_pixels;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(program_run.frames, 90);
  EXPECT_EQ(shown.crc32(), GOLDEN) << std::hex << shown.crc32();
  if (window.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
  // Within the display's rounding.
  int green = 0;
  for (uint32_t p : window) {
    bool near = true;
    for (int shift : {0, 8, 16}) near &= std::abs(int(p >> shift & 0xff) - int(DARK_GREEN >> shift & 0xff)) <= 8;
    green += near;
  }
  EXPECT_GT(green, 1000) << "the window shows the copper's colours";
}

}  // namespace
