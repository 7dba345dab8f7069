// The PDP-1 end to end on the own program (pdp1_fixture.h): its figure in the
// golden frame, the next frame's erase when sense switch 6 cuts the figure
// to one point, the control boxes, sense switches and typewriter as the
// program stored them from scripted keys, and the same run in a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/program_run.h"
#include "systems/pdp1/pdp1_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t WHITE = 0xffffff;
constexpr uint32_t FIGURE_CRC = 0xa429f4d2;  // the figure's six points
constexpr uint32_t CENTRE_CRC = 0xec0506bf;  // its first point alone

// The figure's points, worked by hand from its table.
const std::vector<std::pair<int, int>> figure = {{256, 255}, {384, 255}, {256, 127},
                                                 {127, 255}, {256, 384}, {511, 0}};

std::vector<std::pair<int, int>> lit(const RunFrame& f) {
  std::vector<std::pair<int, int>> points;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (f.at(x, y) == WHITE) points.emplace_back(x, y);
  return points;
}
std::vector<std::pair<int, int>> sorted(std::vector<std::pair<int, int>> v) {
  std::sort(v.begin(), v.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
  return v;
}

TEST(Pdp1Run, TheFigureFromTheSecondFrameOn) {
  // The display takes its size from the first frame's bitmap, so the first
  // frame's points have nowhere to go.
  SystemRun run("pdp1");
  pdp1_fixture::give(run, pdp1_fixture::figure_program);
  std::vector<size_t> points;
  run.each_frame([&](int) { points.push_back(lit(screen_frame()).size()); });
  ASSERT_TRUE(run.run(3)) << run.output();
  EXPECT_EQ(points, (std::vector<size_t>{0, 6, 6}));
  EXPECT_EQ(run.frame().width, 512);
  EXPECT_EQ(run.frame().height, 512);
  EXPECT_EQ(lit(run.frame()), sorted(figure));
  EXPECT_EQ(run.frame().crc32(), FIGURE_CRC);
}

TEST(Pdp1Run, AMirroredScreenShowsTheFigureMirrored) {
  SystemRun run("pdp1");
  pdp1_fixture::give(run, pdp1_fixture::figure_program);
  run.option("-flipx");
  ASSERT_TRUE(run.run(3)) << run.output();
  std::vector<std::pair<int, int>> mirrored;
  for (auto [x, y] : figure) mirrored.emplace_back(511 - x, y);
  EXPECT_EQ(lit(run.frame()), sorted(mirrored));
}

TEST(Pdp1Run, TheNextFrameErasesAllButTheNewPoints) {
  SystemRun run("pdp1");
  pdp1_fixture::give(run, pdp1_fixture::figure_program);
  run.press("6", 2);  // sense switch 6 on at frame 3's end: frame 4 plots one point
  std::vector<size_t> points;
  run.each_frame([&](int) { points.push_back(lit(screen_frame()).size()); });
  ASSERT_TRUE(run.run(5)) << run.output();
  EXPECT_EQ(points, (std::vector<size_t>{0, 6, 6, 1, 1}));
  EXPECT_EQ(lit(run.frame()), (std::vector<std::pair<int, int>>{{256, 255}}));
  EXPECT_EQ(run.frame().crc32(), CENTRE_CRC);
}

TEST(Pdp1Run, ScriptedKeysShowInTheWordsTheProgramStored) {
  struct Case {
    const char* what;
    std::vector<std::string> held;     // in the last three frames
    std::vector<std::string> toggled;  // one frame each, early on
    std::vector<uint8_t> stored;       // 0400-0411
  } cases[] = {
      {"nothing", {}, {}, {0x00, 0x00, 0, 0, 0, 0, 1, 0, 0x00, 0}},
      {"F, Right and S", {"F", "RIGHT", "S"}, {}, {0x09, 0x08, 0, 0, 0, 0, 1, 0, 022, 2}},
      {"Down, Up, Left, D", {"DOWN", "UP", "LEFT", "D"}, {}, {0x02, 0x07, 0, 0, 0, 0, 1, 0, 064, 2}},
      // keys 1-6 flip the switches (and type their digits)
      {"1-6", {}, {"1", "2", "3", "4", "5", "6"}, {0x00, 0x00, 1, 1, 1, 1, 0, 1, 006, 6}},
      {"2 twice", {}, {"2", "2"}, {0x00, 0x00, 0, 0, 0, 0, 1, 0, 002, 2}},
  };
  for (const Case& c : cases) {
    SystemRun run("pdp1");
    pdp1_fixture::give(run, pdp1_fixture::figure_program);
    constexpr int frames = 20;
    for (const std::string& k : c.held) run.press(k, frames - 3, 3);
    for (size_t i = 0; i < c.toggled.size(); ++i) run.press(c.toggled[i], int(2 + 2 * i), 1);
    const size_t words = run.watch(0x100, 10);
    ASSERT_TRUE(run.run(frames)) << run.output();
    EXPECT_EQ(run.watched(words), c.stored) << c.what;
  }
}

// The ctest fixture of the sysrun tests: writes the own program as
// spacewar.bin into $PDP1_PROGRAM_DIR.
TEST(Pdp1Files, WriteTheOwnProgram) {
  const char* dir = std::getenv("PDP1_PROGRAM_DIR");
  if (!dir) GTEST_SKIP() << "writes the sysrun tests' program when PDP1_PROGRAM_DIR is set";
  const fs::path path = fs::path(dir) / "spacewar.bin";
  pdp1_fixture::write_file(path, pdp1_fixture::image(pdp1_fixture::memory(pdp1_fixture::figure_program)));
  EXPECT_EQ(fs::file_size(path), 16384u);
}

// The own program in a real X11 window under Xvfb (the pdp1_window_xvfb test).
TEST(Pdp1Window, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the pdp1_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ProgramRun window;
  const fs::path roms = fs::path(window.dir().path()) / "roms";
  pdp1_fixture::write_file(roms / "spacewar.bin",
                           pdp1_fixture::image(pdp1_fixture::memory(pdp1_fixture::figure_program)));
  const ProgramRun::Shown shown = window.run_shown(
      {"pdp1", "-rompath", roms.string(), "-ignorecfg", "-frameskip", "0", "-soundcard", "0"}, 30);
  EXPECT_EQ(shown.status, 0) << shown.out;
  EXPECT_TRUE(shown.window_open);
  EXPECT_EQ(shown.frame(512, 512).crc32(), FIGURE_CRC);
  const std::vector<uint32_t>& px = program_run.window_pixels;
  if (px.empty()) GTEST_SKIP() << "no X server";
  int white = 0;
  for (uint32_t p : px) white += (p & 0xffffff) > 0xc0c0c0;
  EXPECT_GE(white, 6) << "the figure's points in the window";
}

}  // namespace
