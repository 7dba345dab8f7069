// The VZ200 and VZ300 through the system harness, with ROMs of our own (a
// 16 KB stub: IM 1 frame interrupt at 0038h and a loop) and an own font:
// an F1 snapshot program starts at one second and not again after a reset,
// draws text in every colour code and graphics in both colour sets, plays a
// tone through the latch and shows a key it read through the address lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/interrupts.h"
#include "cpu/z80/z80.h"
#include "harness/program_run.h"
#include "harness/system_run.h"
#include "systems/vtech/vz.h"
#include "systems/vtech/vz_fixture.h"

namespace {

using namespace vz_fixture;

constexpr double kPeriodCycles = 175 + 26 * 200;

TEST(Vz, F1ProgramStartsAtOneSecondAndShowsTextToneAndKey) {
  struct {
    const char* system;
    int clock;
    uint32_t golden;
  } systems[] = {{"vz200", 3579500, 0x2c80f013}, {"vz300", 3546800, 0x2c80f013}};
  for (const auto& s : systems) {
    SCOPED_TRACE(s.system);
    VzRun vz(s.system);
    SystemRun& run = vz.with(snapshot(program(0x00)));
    run.press("R", 80, 30);  // row 0 bit 5, read at 68FEh
    int pc_at_49 = -1, started_at = -1;
    run.each_frame([&](int n) {
      const unsigned pc = cpu_read_register_of(0, Z80_REG_PC);
      if (n == 49) pc_at_49 = int(pc);
      if (started_at < 0 && pc >= 0x7b00 && pc < 0x7c00) started_at = n;
    });
    const size_t key = run.watch(0x7a00, 1);
    ASSERT_TRUE(run.run(100)) << run.output();
    EXPECT_LT(pc_at_49, 0x4000) << "the ROM's loop runs until one second";
    EXPECT_EQ(started_at, 50);
    EXPECT_EQ(run.watched(key)[0] & 0x7f, 0x7f & ~0x20) << "R held (bit 7 is the retrace)";
    const double hz = double(s.clock) / kPeriodCycles;
    EXPECT_NEAR(run.sound().tone(0.4), hz, hz * 0.005);
    EXPECT_EQ(run.frame().crc32(), s.golden) << std::hex << run.frame().crc32();
  }
}

TEST(Vz, GraphicsInBothColourSets) {
  struct {
    int mode;
    uint32_t golden;
  } modes[] = {{0x08, 0x5c23b07b}, {0x18, 0x276863c0}};
  for (const auto& m : modes) {
    VzRun vz("vz200");
    SystemRun& run = vz.with(snapshot(program(m.mode)));
    ASSERT_TRUE(run.run(60)) << run.output();
    EXPECT_EQ(run.frame().crc32(), m.golden) << std::hex << m.mode << " " << run.frame().crc32();
  }
}

TEST(Vz, SnapshotIsNotLoadedAgainAfterAReset) {
  VzRun vz("vz200");
  SystemRun& run = vz.with(snapshot(program(0)));
  int pc_after_reset = -1;
  run.each_frame([&](int n) {
    if (n == 60) machine_request_reset();
    if (n == 120) pc_after_reset = int(cpu_read_register_of(0, Z80_REG_PC));
  });
  ASSERT_TRUE(run.run(125)) << run.output();
  EXPECT_LT(pc_after_reset, 0x4000) << "after the reset the ROM's loop runs";
}

TEST(Vz, BadSnapshotsAreRefused) {
  struct {
    std::string file;
    const char* said;
  } cases[] = {
      {"VZF0" + std::string(16, 'x'), "not a .vz snapshot (at least 24 bytes, not 20 bytes)"},
      {"XXXX" + std::string(40, '\0'), "not a .vz snapshot (no \"VZF0\" or 20 20 00 00 at its start)"},
  };
  for (const auto& c : cases) {
    VzRun vz("vz200");
    SystemRun& run = vz.with(c.file);
    EXPECT_FALSE(run.run(60));
    EXPECT_EQ(run.frames_run(), 0) << "refused before the machine starts, not at the 50th frame";
    EXPECT_NE(run.output().find(std::string("Image load failed.\ntest.vz: ") + c.said), std::string::npos)
        << run.output();
  }
}

TEST(Vz, KeyboardRowsLatchAndExtraKeys) {
  VzRun vz("vz200");
  SystemRun& run = vz.with(snapshot(program(0)));
  run.press("Q", 10, 5).press("UP", 10, 5);  // row 0 bit 4; Extra Cursor up
  struct {
    int offset, value;
  } reads[] = {
      {0xfe, 0xff & ~0x10},  // row 0 alone: Q
      {0x00, 0xff & ~0x10 & ~0x04 & ~0x02},  // every row: Q, CTRL (an extra key) and "." (cursor up)
      {0xef, 0xff & ~0x02},  // row 4 alone: "."
  };
  std::vector<int> got;
  int latch_gfx = -1;
  run.each_frame([&](int n) {
    if (n == 12) {
      for (const auto& r : reads) got.push_back(vz_keyboard_r(r.offset) | 0x80);  // retrace bit aside
      vz_latch_w(0, 0x08);
      latch_gfx = vz_latch();
    }
  });
  ASSERT_TRUE(run.run(20)) << run.output();
  ASSERT_EQ(got.size(), std::size(reads));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], reads[i].value) << std::hex << reads[i].offset;
  EXPECT_EQ(latch_gfx, 0x08);
}

TEST(VzWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the vz200_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  VzRun vz("vz200");
  vz.with(snapshot(program(0)));
  ProgramRun window;
  testing::internal::CaptureStdout();
  const int status = window.run({"vz200", "test.vz", "-rompath", vz.run.rom_dir(), "-ignorecfg", "-frameskip",
                                 "0", "-soundcard", "0"},
                                60);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(program_run.frames, 60) << out;
}

}  // namespace
