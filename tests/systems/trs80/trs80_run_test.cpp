// The TRS-80 through the system harness on the stand-in ROM: the 64-column
// screen with a disk read through the controller and the interrupt latch
// counted, a /CMD program in 32 columns playing a DAC tone, a tape saved
// through the virtual cassette and read back, keys, the settings of the
// picture, and the images that cannot be used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/driver.h"
#include "harness/program_run.h"
#include "harness/system_run.h"
#include "systems/trs80/trs80.h"
#include "systems/trs80/trs80_fixture.h"

namespace {

using namespace trs80_fixture;
using trs80_images::disk;

// CRC-32 values of the whole final picture: the ROM's screen after 120 frames and prog.cmd's after
// 90. One changed pixel fails the check, which then prints the new value in hex.
constexpr uint32_t kGolden64 = 0x456d2e48;
constexpr uint32_t kGolden32 = 0xe7fb89cb;

TEST(Trs80, RomReadsASectorCountsTicksAndScansKeys) {
  Trs80Run t;
  SystemRun& run = t.with("test.dsk", disk());
  run.press("A", 20, 30).press("SPACE", 20, 30);
  // The watches are set up before the run and read after it. 0x4300 holds two little-endian words,
  // ticks and then interrupts; 0x4310 holds one byte for each keyboard row, with the rows combined
  // in the ninth.
  const size_t counts = t.run.watch(0x4300, 5), rows = t.run.watch(0x4310, 9), status = t.run.watch(0x4320, 4),
               sector = t.run.watch(0x4500, 256);
  std::vector<int> keys;
  run.each_frame([&](int n) {
    // Both keys are down from frame 20 for 30 frames, so they are sampled in the middle; by the
    // end of the run the rows read as released. The combined byte is 0x02 | 0x80 = 0x82.
    if (n == 40) keys = {SystemRun::peek(0x4310), SystemRun::peek(0x4316), SystemRun::peek(0x4318)};
  });
  ASSERT_TRUE(run.run(120)) << run.output();
  const auto& c = run.watched(counts);
  const int ticks = c[0] | c[1] << 8, interrupts = c[2] | c[3] << 8;
  EXPECT_NEAR(ticks, 80, 2) << "40 Hz for two seconds";
  // 120 frames are two seconds: 80 timer ticks plus 120 frame interrupts make 200.
  EXPECT_NEAR(interrupts, 200, 4) << "and the 60 Hz frame interrupt";
  EXPECT_EQ(run.watched(status)[3] & TRS80_IRQ_FDC, TRS80_IRQ_FDC) << "the controller's interrupt";
  EXPECT_EQ(run.watched(status)[2], 0) << "256 bytes read";
  // Sector 12 starts at 12 * 7 = 84 and counts up, wrapping to 0 at byte 172, so a shifted or
  // wrong sector shows. It also lies clear of the bytes that disk() overwrites in sectors 0 and 2.
  for (int k = 0; k < 256; ++k) ASSERT_EQ(run.watched(sector)[size_t(k)], trs80_images::sector_byte(12, k)) << k;
  EXPECT_EQ(keys, (std::vector<int>{0x02, 0x80, 0x82})) << "A: row 0 bit 1; SPACE: row 6 bit 7";
  EXPECT_EQ(run.watched(rows)[0], 0) << "released";
  EXPECT_EQ(run.frame().crc32(), kGolden64) << std::hex << run.frame().crc32();
}

TEST(Trs80, CmdProgramRunsFromItsTransferAddressIn32ColumnsWithADacTone) {
  Trs80Run t;
  SystemRun& run = t.with("prog.cmd", cmd_program());
  const size_t mark = run.watch(0x6000, 1);
  ASSERT_TRUE(run.run(90)) << run.output();
  EXPECT_EQ(run.watched(mark)[0], 0x5a);
  // One period of the tone takes 106 + 26 * 200 = 5306 clock cycles; the measured pitch may be off
  // by half a percent.
  const double hz = double(TRS80_CLOCK) / (106 + 26 * 200);
  EXPECT_NEAR(run.sound().tone(1.0), hz, hz * 0.005);
  EXPECT_EQ(run.frame().crc32(), kGolden32) << std::hex << run.frame().crc32();
}

TEST(Trs80, TapeSavedThroughTheVirtualCassetteReadsBackByteForByte) {
  Trs80Run t;
  SystemRun& run = t.run;
  run.press("F2", 2).press("ENTER", 10, 5);  // "Virtual Tape" on, then the ROM's save and load
  const size_t flag = run.watch(0x4340, 1), back = run.watch(0x4400, 32);
  ASSERT_TRUE(run.run(420)) << run.output();
  const std::string assembled = assembled_rom();
  // The expected bytes come from the ROM itself: two marker bytes and the six-letter name, 8 in
  // all, then 32 bytes of data. If the marker were not found, substr would throw, hence the
  // assertion before it.
  const size_t at = assembled.find("\xa5\x55TRSTAP");
  ASSERT_NE(at, std::string::npos);
  const std::string recorded = assembled.substr(at, 8 + 32);
  const std::string file = trs80_images::read_file(run.rom_dir() + "/trs80/TRSTAP.cas");
  // On the tape file a leader of 256 zero bytes comes before the recording. The ROM's load puts
  // only the data at 0x4400, so the comparison below drops the first 8 bytes.
  EXPECT_EQ(file, std::string(256, '\0') + recorded) << file.size();
  EXPECT_EQ(run.watched(flag)[0], 2) << "read back to the end";
  EXPECT_EQ(std::string(run.watched(back).begin(), run.watched(back).end()), recorded.substr(8));
}

TEST(Trs80, ScanlinesAndColorsRedrawTheScreen) {
  Trs80Run t;
  SystemRun& run = t.run;
  run.press("F3", 10).press("F3", 20);  // "Scanlines" off, then on again
  std::vector<uint32_t> crcs;
  run.each_frame([&](int n) {
    // The new colours are read at the next frame, so the picture taken in frame 30 still has the
    // old ones and can be compared with frame 10; frame 40 shows the change.
    if (n == 30) set_setting("Colors", 4);  // yellow on blue
    if (n == 10 || n == 20 || n == 30 || n == 40) crcs.push_back(screen_frame().crc32());
  });
  ASSERT_TRUE(run.run(41)) << run.output();
  ASSERT_EQ(crcs.size(), 4u);
  EXPECT_NE(crcs[1], crcs[0]) << "every third line back";
  EXPECT_EQ(crcs[2], crcs[0]) << "and blank again";
  EXPECT_NE(crcs[3], crcs[2]);
  const RunFrame& f = run.frame();
  EXPECT_EQ(f.at(767, 575), 0x0000ffu) << "the blue background";
}

TEST(Trs80, ImagesThatCannotBeUsedAreRefused) {
  struct {
    const char* name;
    std::string entry;  // drive table entry; empty: no disk, a missing program
    // The start of the message is enough, as it is searched for in the output. Byte 3 of the entry
    // is the last track number, so 0xFF gives 256 tracks; in sides.dsk the 0x40 in byte 7 makes
    // two sides, and 255 sectors are halved to 127.
    const char* said;
  } cases[] = {
      {"missing.cmd", "", "missing.cmd: no such file"},
      {"zero.dsk", std::string("\x02\0\0\x09\0\x02\0\0\0\x01\0\0\0\0\0\0", 16),
       "zero.dsk: not a TRS-80 disk (a geometry of 10 tracks, 1 sides, 0 sectors)"},
      {"huge.dsk", std::string("\x02\0\0\xff\x0a\x02\0\0\0\x01\0\0\0\0\0\0", 16),
       "huge.dsk: not a TRS-80 disk (a geometry of 256 tracks"},
      {"sides.dsk", std::string("\x02\0\0\x09\xff\x02\0\x40\0\x01\0\0\0\0\0\0", 16),
       "sides.dsk: not a TRS-80 disk (a geometry of 10 tracks, 2 sides, 127 sectors)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trs80Run t;
    // An empty entry cannot go to disk(), which would fill in its valid default table; it names an
    // image that is never written instead.
    SystemRun& run = c.entry.empty() ? t.run.image(c.name) : t.with(c.name, disk(c.entry));
    EXPECT_FALSE(run.run(20));
    // The refusal has to come before the first frame.
    EXPECT_EQ(run.frames_run(), 0);
    EXPECT_NE(run.output().find(std::string("Image load failed.\n") + c.said), std::string::npos) << run.output();
  }
}

TEST(Trs80Window, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the trs80_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  Trs80Run t;
  // This run is never started; it only provides the ROM folder and prog.cmd, and has to live until
  // the window run is over.
  t.with("prog.cmd", cmd_program());
  ProgramRun window;
  testing::internal::CaptureStdout();
  const int status = window.run({"trs80", "prog.cmd", "-rompath", t.run.rom_dir(), "-ignorecfg", "-frameskip", "0",
                                 "-soundcard", "0"},
                                60);
  // The capture ends before the checks, so that their own messages reach the real output.
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(program_run.frames, 60) << out;
}

}  // namespace
