// The CPC runs in a real X11 window under Xvfb (the cpc_window_xvfb test):
// the diagnostics to their SUCCESS screen and a snapshot to its picture, the
// same frames as headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/program_run.h"
#include "harness/system_run.h"
#include "systems/amstrad/cpc_images.h"

namespace {

TEST(CpcWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the cpc_window_xvfb test";
  if (cpc_images::diagnostics_rom(CPC_DIAG_ROM).empty()) GTEST_SKIP() << "no diagnostics ROM at " << CPC_DIAG_ROM;
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const struct {
    std::vector<std::string> words;
    int frames;
    uint32_t crc;
    std::vector<uint32_t> colours;
  } runs[] = {
      {{"cpc6128"}, 1000, 0x58B81F64, {0x00ffff, 0x000080}},            // the SUCCESS screen: cyan bars, blue
      {{"kccomp", "own128.sna"}, 100, 0x8BA2BC12, {0x00ff00, 0xff0000}},  // the snapshot's pens 2 and 3
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.words[0]);
    ProgramRun window;
    std::vector<std::string> words = r.words;
    for (const char* w : {"-rompath", CPC_ROM_DIR, "-ignorecfg", "-frameskip", "0", "-soundcard", "0"})
      words.push_back(w);
    const ProgramRun::Shown shown = window.run_shown(words, r.frames);
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_TRUE(shown.window_open);
    EXPECT_EQ(shown.frame(800, 280).crc32(), r.crc);
    ASSERT_FALSE(program_run.window_pixels.empty());
    for (uint32_t c : r.colours) EXPECT_TRUE(window_shows(c)) << std::hex << c;
  }
}

}  // namespace
