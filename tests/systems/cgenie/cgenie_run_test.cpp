// The Colour Genie through the system harness on the stand-in ROM: the
// CRTC's screen with colour and programmable characters on a TV set and an
// RGB monitor, the AY tone, a disk read after the directory-signature probe,
// the keyboard and keypads, a /CMD program in graphics mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness/program_run.h"
#include "harness/system_run.h"
#include "systems/cgenie/cgenie.h"
#include "systems/cgenie/cgenie_fixture.h"

namespace {

using namespace cgenie_fixture;

constexpr uint32_t kGoldenTv = 0xfb32a9d4, kGoldenRgb = 0xa9563e83, kGoldenGraphics = 0xa571633b;

TEST(Cgenie, RomDrawsTheScreenPlaysAToneReadsTheDiskAndScansKeys) {
  CgenieRun c;
  SystemRun& run = c.with("test.dsk", cgenie_images::disk());
  run.press("A", 20, 30).press("3 PAD", 20, 30);
  int ticks_at_60 = -1;
  // Each watch returns a handle that `watched` takes later, so the watches are registered before
  // run().
  const size_t counts = run.watch(0x9000, 4), keys = run.watch(0x9010, 9), pads = run.watch(0x9020, 2),
               status = run.watch(0x9030, 2), sector = run.watch(0x9100, 256), record = run.watch(0x5a71, 10);
  int row0 = -1, pad = -1;
  run.each_frame([&](int n) {
    // Frame 40 falls while both keys are held. The checks after the run expect them released: 0
    // for the keyboard row, where a pressed key is a 1, and FF for the keypad, where it is a 0.
    if (n == 40) row0 = SystemRun::peek(0x9010), pad = SystemRun::peek(0x9020);
    // The counter is 16 bits, low byte first. Sampling it at frame 60 of 120 leaves out the ticks
    // of the start-up second.
    if (n == 60) ticks_at_60 = SystemRun::peek(0x9000) | SystemRun::peek(0x9001) << 8;
  });
  ASSERT_TRUE(run.run(120)) << run.output();
  const auto& k = run.watched(counts);
  EXPECT_NEAR((k[0] | k[1] << 8) - ticks_at_60, 40, 1) << "40 Hz over the second second";
  EXPECT_EQ(row0, 0x02) << "A: row 0 bit 1";
  EXPECT_EQ(pad, 0xfe) << "keypad 1's [3] held";
  EXPECT_EQ(run.watched(keys)[0], 0);
  EXPECT_EQ(run.watched(pads)[0], 0xff);
  EXPECT_EQ(run.watched(pads)[1], 0xf0) << "both joysticks at 60h are above 50h";
  EXPECT_EQ(run.watched(status)[1], 0) << "256 bytes";
  // Sector 12 starts at 36 (12 * 3) and counts up, wrapping at 256, so a neighbouring sector would
  // fail on its first byte.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(run.watched(sector)[size_t(i)], cgenie_images::sector_byte(12, i)) << i;
  EXPECT_EQ(run.watched(record)[0], 20) << "the format's row in the DOS's drive record";
  // The AY divides its clock by 16 times the tone period: 2 MHz with period 256 gives 488.28 Hz,
  // and 0.5 % allows about 2.4 Hz either way.
  const double hz = 2000000.0 / (16 * 256);
  EXPECT_NEAR(run.sound().tone(1.0), hz, hz * 0.005);
  EXPECT_EQ(run.frame().crc32(), kGoldenTv) << std::hex << run.frame().crc32();
}

TEST(Cgenie, RgbMonitorAndGraphicsMode) {
  {
    CgenieRun c;
    c.run.press("F6", 2);  // "RGB monitor"
    ASSERT_TRUE(c.run.run(30)) << c.run.output();
    EXPECT_EQ(c.run.frame().crc32(), kGoldenRgb) << std::hex << c.run.frame().crc32();
  }
  CgenieRun c;
  // The program is both loaded at and entered at 8000h, so the mark at 9050h shows that the load
  // and the jump worked.
  SystemRun& run = c.with("prog.cmd", cmd_program());
  const size_t mark = run.watch(0x9050, 1);
  ASSERT_TRUE(run.run(30)) << run.output();
  EXPECT_EQ(run.watched(mark)[0], 0x5a) << "the program ran from its transfer address";
  EXPECT_EQ(run.frame().crc32(), kGoldenGraphics) << std::hex << run.frame().crc32();
}

TEST(CgenieWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the cgenie_window_xvfb test";
  // SDL reads this variable when its video subsystem starts, so it must be set before the window
  // run.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  // This machine is never run; it supplies the ROM folder that the windowed program reads.
  CgenieRun c;
  ProgramRun window;
  testing::internal::CaptureStdout();
  const int status = window.run({"cgenie", "-rompath", c.run.rom_dir(), "-ignorecfg", "-frameskip", "0",
                                 "-soundcard", "0"},
                                60);
  // Capture has to end before the checks, both to restore stdout and to give their failure
  // messages the program's output.
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(program_run.frames, 60) << out;
}

}  // namespace
