// The Genesis test cartridge in a real SDL window: the program's own display,
// presentation and window. The frame must still be the golden one, and the
// window must show the cartridge's colours (read back from the window; the
// display's DAC rounds them, hence the tolerance). It runs under Xvfb
// through the genesis_window_xvfb test (ORVO_X11_TEST set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/program_run.h"
#include "harness/system_run.h"

namespace {

constexpr int FRAMES = 30;

TEST(GenesisWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the genesis_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ProgramRun run;
  RunFrame picture;
  bool window_open = false;
  program_run.at_last_frame = [&] {
    picture = screen_frame();
    window_open = sdl_window_is_open();
  };
  testing::internal::CaptureStdout();
  const int status = run.run({"genesis", "test.bin", "-rompath", GENESIS_CART_DIR, "-ignorecfg", "-frameskip", "0",
                              "-soundcard", std::to_string(AUDIO_DEVICE_NULL)},
                             FRAMES);
  const std::string out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(program_run.frames, FRAMES) << out;
  EXPECT_EQ(picture.crc32(), 0xb87a708au) << out;
  EXPECT_TRUE(window_open);
  ASSERT_FALSE(program_run.window_pixels.empty());
  // Plane B's red and green checker, the backdrop's grey, the box's white.
  for (uint32_t rgb : {0xe00000u, 0x00e000u, 0x808080u, 0xe0e0e0u}) EXPECT_TRUE(window_shows(rgb)) << std::hex << rgb;
}

}  // namespace
