// The Enterprise through the system harness on the stand-in EXOS: paging,
// the Nick screen it builds, the keyboard through Dave and its interrupt,
// a sector read through EXDOS from the virtual drive of host unit 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness/program_run.h"
#include "harness/system_run.h"
#include "systems/enterp/dave.h"
#include "systems/enterp/enterp.h"
#include "systems/enterp/enterp_fixture.h"

namespace {

using namespace enterp_fixture;

// CRC-32 of the frame the 30-frame run ends on. Any change in what is drawn shows up here, and the
// failure message prints the new value in hex.
constexpr uint32_t kGolden = 0x0b1d2c08;

TEST(Ep128, ReadsTheSectorCountsTheKeyInterruptAndDrawsTheTable) {
  EnterpRun e;
  SystemRun& run = e.with_drive();
  // SPACE goes down at frame 10 and is held for 5 frames, so press and release both happen well
  // before the run ends at frame 30.
  run.press("SPACE", 10, 5);
  // The ranges adjoin: four result bytes at 0x4000, then the sector's 256 bytes from 0x4004.
  // watch() returns the index that watched() takes after the run.
  const size_t results = run.watch(0x4000, 4), sector = run.watch(0x4004, 256);
  int count_before = -1, track_mirror = -1, track = -1;
  run.each_frame([&](int n) {
    if (n == 10) count_before = SystemRun::peek(0x4000);
    // Offsets 5 and 1 differ only in bit 2, so equal values show that this bit plays no part in
    // choosing the register.
    if (n == 30) track_mirror = exdos_fdc_r(5), track = exdos_fdc_r(1);
  });
  ASSERT_TRUE(run.run(30)) << run.output();
  const auto& r = run.watched(results);
  EXPECT_EQ(count_before, 0) << "no key change, no interrupt";
  // The handler reads the status, which inverts the input bit: the press and
  // the release both latch.
  EXPECT_EQ(r[0], 2);
  EXPECT_EQ(r[1], 0xbf) << "row 8 bit 6: SPACE";
  EXPECT_EQ(r[2] & 0x9d, 0) << "no error after the read";
  EXPECT_EQ(r[3], 0x02) << "the card shows the finished command, no data request";
  const std::string text = sector_text();
  // Past the text, byte k of sector 1 is 16 + k cut to 8 bits: k = 250 gives 266, stored as 0x0a.
  for (int k = 0; k < 256; ++k) ASSERT_EQ(run.watched(sector)[size_t(k)], enterp_images::sector_byte(text, 1, k)) << k;
  EXPECT_EQ(track_mirror, track) << "port 15h is the track register as 11h";
  EXPECT_EQ(run.frame().crc32(), kGolden) << std::hex << run.frame().crc32();
}

TEST(Ep128, PagesShowRomRamAndNothing) {
  EnterpRun e;
  struct Case {
    // The quarter is the 16 KB slice of the Z80's address space that holds the address (0x8123 /
    // 0x4000 = 2); it also picks the paging register, 0x10 + quarter.
    int quarter, page;
    uint16_t address;
    int expected;
  };
  const Case cases[] = {
      {0, 0x00, 0x0000, 0xf3},                              // "exos.rom" starts with DI
      {2, 0x01, 0x8000, enterp_images::second_half_byte(0)},  // the second half of "exos.rom"
      {2, 0x04, 0x8123, 0xba},                              // "exbas.rom"
      {2, 0x20, 0x8000, 0xff},                              // no memory
      {2, 0xfc, 0x8000, 0x00},                              // the interrupt count in video RAM
  };
  std::vector<int> seen;
  bool rom_write_dropped = false, unmapped_write_dropped = false;
  e.run.each_frame([&](int n) {
    if (n != 5) return;
    for (const Case& c : cases) {
      const int saved = dave_reg(0x10 + c.quarter);
      dave_port_w(0x10 + c.quarter, c.page);
      seen.push_back(SystemRun::peek(c.address));
      // The old page must be back before the callback returns, or the program would run on with
      // the test's page in its address space.
      dave_port_w(0x10 + c.quarter, saved);
    }
    // Pages are compared by their write pointers: equal pointers mean that writes to both land in
    // the same memory.
    rom_write_dropped = enterp_page_write(0x01) == enterp_page_write(0x20) &&
                        enterp_page_write(0x00) == enterp_page_write(0x04);
    // Reads and writes of an unmapped page must use different memory, otherwise a write would
    // change the 0xff that later reads return.
    unmapped_write_dropped = enterp_page_read(0x20) != enterp_page_write(0x20);
  });
  ASSERT_TRUE(e.run.run(5)) << e.run.output();
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].expected) << i;
  EXPECT_TRUE(rom_write_dropped) << "ROM pages write into the scratch page";
  EXPECT_TRUE(unmapped_write_dropped) << "the 0xFF page is never written";
}

TEST(Ep128, WithoutAHostUnitTheDrivesAreNotReady) {
  EnterpRun e;
  const size_t results = e.run.watch(0x4000, 4), selected = e.run.watch(0x4300, 1);
  ASSERT_TRUE(e.run.run(5)) << e.run.output();
  EXPECT_EQ(e.run.watched(results)[0], 0) << "no key change, no interrupt";
  EXPECT_EQ(e.run.watched(selected)[0] & 0x80, 0x80);
}

TEST(Exdos, CardBytesSelectDriveAndSide) {
  struct Case {
    int byte, drive, side;
  };
  // The lowest set bit among bits 0-3 gives the drive, and none set gives drive 0: 0x0c has bits 2
  // and 3, so drive 2. Bit 4 is the side; 0xe1 shows that bits 5-7 do not matter.
  for (const Case c : {Case{0x12, 1, 1}, Case{0x0c, 2, 0}, Case{0x00, 0, 0}, Case{0x10, 0, 1}, Case{0x08, 3, 0},
                       Case{0xe1, 0, 0}}) {
    exdos_card_w(0, c.byte);
    EXPECT_EQ(exdos_drive(), c.drive) << c.byte;
    EXPECT_EQ(exdos_side(), c.side) << c.byte;
  }
}

TEST(Exdos, RequestLinesReachOnlyTheStatusByte) {
  exdos_clear();
  exdos_fdc_callback(3);
  EXPECT_EQ(exdos_card_r(0), 0x80);
  exdos_fdc_callback(1);
  EXPECT_EQ(exdos_card_r(0), 0x82);
  // Code 3 raised 0x80 and code 1 raised 0x02. After 2 and 7 only 0x02 is left, and code 0 then
  // drops that one too.
  exdos_fdc_callback(2);
  exdos_fdc_callback(7);
  EXPECT_EQ(exdos_card_r(0), 0x02);
  exdos_fdc_callback(0);
  EXPECT_EQ(exdos_card_r(0), 0x00);
}

TEST(EnterpWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the ep128_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  EnterpRun e;
  ProgramRun window;
  testing::internal::CaptureStdout();
  // The EnterpRun is never started here; it only supplies the ROM directory for the program's own
  // command line.
  const int status = window.run({"ep128", "-rompath", e.run.rom_dir(), "-ignorecfg", "-frameskip", "0"}, 60);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(program_run.frames, 60) << out;
}

}  // namespace
