// The whole Amiga through the system harness on the test Kickstart and disk
// (amiga_kick.s): interrupt counts, the sector read by word-sync DMA, the
// picture of copper, bitplanes and blits, and the key Z read through CIA-A.
#include <gtest/gtest.h>

#include "harness/system_run.h"
#include "systems/amiga/amiga.h"
#include "systems/amiga/amiga_disk.h"

namespace {

constexpr uint32_t RESULTS = 0x1000;
// Byte offsets from RESULTS. SECTOR and SUM_OK are single bytes and XOR is a long at 12 to 15; the
// others are read as words. TROUBLE ends at byte 19, so a watch of 20 bytes covers them all.
enum : int { VBLANKS = 0, CIAA = 2, CIAB = 4, BLITS = 6, DISK = 8, SECTOR = 10, SUM_OK = 11, XOR = 12, ZFRAMES = 16,
             TROUBLE = 18 };
// The CRC-32 of the whole picture after 120 frames. One changed pixel changes it, so a deliberate
// change to the drawing needs a new value here.
constexpr uint32_t GOLDEN = 0xA75116D2;
constexpr uint32_t BACKGROUND = 0x111155, Z_BACKGROUND = 0xff00ff;

// The 68000 stores the high byte first: the bytes 0x12, 0x34 read as 0x1234.
int word(const std::vector<uint8_t>& b, int at) { return b[size_t(at)] << 8 | b[size_t(at) + 1]; }
uint32_t lng(const std::vector<uint8_t>& b, int at) { return uint32_t(word(b, at)) << 16 | uint32_t(word(b, at + 2)); }

struct AmigaRun {
  // A null `disk` attaches no image, so that a test can write one of its own first.
  explicit AmigaRun(const char* disk = "disk.dsk") {
    run.rompath(AMIGA_ROM_DIR);
    if (disk) run.image(disk);
  }
  SystemRun run{"amiga"};
};

TEST(AmigaRun, CountsInterruptsReadsTheSectorAndDraws) {
  AmigaRun a;
  const size_t results = a.run.watch(RESULTS, 20);
  const auto count = [](int at) { return SystemRun::peek(RESULTS + at) << 8 | SystemRun::peek(RESULTS + at + 1); };
  int at_60[3] = {};
  a.run.each_frame([&](int n) {
    // These counts are taken away from the final ones, so whatever was counted during start-up
    // drops out and exactly 60 frames are measured.
    if (n == 60) at_60[0] = count(VBLANKS), at_60[1] = count(CIAA), at_60[2] = count(CIAB);
  });
  ASSERT_TRUE(a.run.run(120)) << a.run.output();
  const std::vector<uint8_t>& r = a.run.watched(results);
  EXPECT_EQ(word(r, TROUBLE), 0);
  // Over the last second: 60 vertical blanks, CIA-A every 0x4000 E clocks
  // (22.9 ms), CIA-B every 0xFFFF (91.5 ms).
  EXPECT_EQ(word(r, VBLANKS) - at_60[0], 60);
  // About 43.7 and 10.9 expiries fit into the second. The count is whole and a period may straddle
  // either end, so the tolerance of 1 accepts 43 or 44 here and 10 or 11 for CIA-B.
  EXPECT_NEAR(word(r, CIAA) - at_60[1], 1 / (0x4000 * AMIGA_E_CLOCK_PERIOD), 1);
  EXPECT_NEAR(word(r, CIAB) - at_60[2], 1 / (0xffff * AMIGA_E_CLOCK_PERIOD), 1);
  EXPECT_EQ(word(r, BLITS), 3);
  EXPECT_EQ(word(r, DISK), 1);
  EXPECT_EQ(r[SUM_OK], 1) << "the block's data checksum matches its data";
  // The test does not fix which sector is read: the program reports its number, and the expected
  // XOR is worked out for that sector of track 0.
  EXPECT_EQ(lng(r, XOR), amiga_disk::sector_xor(0, r[SECTOR])) << int(r[SECTOR]);
  EXPECT_EQ(a.run.frame().width, 336);
  EXPECT_EQ(a.run.frame().height, 230);
  EXPECT_EQ(a.run.frame().crc32(), GOLDEN) << std::hex << a.run.frame().crc32();
  // The copper's colour splits on the left border: at line 0x90, then in
  // the middle of that line from pixel 0xE2 (beam 0x71).
  EXPECT_EQ(a.run.frame().at(2, 0x8f - 32), BACKGROUND);
  EXPECT_EQ(a.run.frame().at(2, 0x90 - 32), 0x880000u);
  EXPECT_EQ(a.run.frame().at(2, 0x91 - 32), 0x008800u);
}

TEST(AmigaRun, KeyZChangesTheBackgroundOfTheNextFrame) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held);
    AmigaRun a;
    if (held) a.run.press("Z", 58, 1);
    const size_t results = a.run.watch(RESULTS, 20);
    ASSERT_TRUE(a.run.run(59)) << a.run.output();
    // Row 20 lies above the colour splits, the first of which is at row 0x90 - 32 = 112, so this
    // pixel shows the plain background.
    EXPECT_EQ(a.run.frame().at(2, 20), held ? Z_BACKGROUND : BACKGROUND);
    EXPECT_EQ(word(a.run.watched(results), ZFRAMES), held ? 1 : 0);
  }
}

TEST(AmigaRun, DisabledInterruptsComeBackWithTheNextFrame) {
  AmigaRun a;
  int at_61 = 0, at_70 = 0, at_72 = 0;
  const auto vblanks = [] { return SystemRun::peek(RESULTS) << 8 | SystemRun::peek(RESULTS + 1); };
  a.run.each_frame([&](int n) {
    // With bit 15 clear, the write clears each bit that is set in the value, the master enable
    // 0x4000 included.
    if (n == 60) amiga_custom_regs_w(0x09a, 0x7fff);
    if (n == 61) at_61 = vblanks();
    if (n == 70) {
      at_70 = vblanks();
      // Bit 15 now means set: 0x4000 is the master enable and 0x0020 the vertical blank. The CIA
      // interrupts stay off, which is why INTENA ends as 0x4020.
      amiga_custom_regs_w(0x09a, 0xc020);
    }
    if (n == 72) at_72 = vblanks();
  });
  ASSERT_TRUE(a.run.run(72)) << a.run.output();
  EXPECT_EQ(at_70, at_61) << "INTENA 0x7FFF: no vertical blank counted";
  EXPECT_GE(at_72, at_70 + 1) << "INTENA 0xC020: level 3 again";
  EXPECT_EQ(amiga_custom.intena, 0x4020);
}

TEST(AmigaRun, ZeroLatchTimerDoesNotStopTheMachine) {
  AmigaRun a;
  a.run.each_frame([](int n) {
    if (n != 30) return;
    // A continuous timer that reloaded with no delay would expire again at the same instant, and
    // the run would never get to frame 33.
    amiga_cia_pair_w(0x1600, 0);     // CIA-A TBLO
    amiga_cia_pair_w(0x1700, 0);     // TBHI
    amiga_cia_pair_w(0x1f00, 0x11);  // CRB: load, start, continuous
  });
  ASSERT_TRUE(a.run.run(33)) << a.run.output();
  EXPECT_EQ(a.run.frames_run(), 33);
}

TEST(AmigaRun, DiskImagesOfAnotherLengthAreRefused) {
  struct {
    const char* name;
    size_t bytes;
  } cases[] = {{"short.dsk", 1000}, {"long.dsk", AMIGA_IMAGE_BYTES + 512}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AmigaRun a(nullptr);
    a.run.dir().write(std::string("roms/") + c.name, std::string(c.bytes, '\x55'));
    a.run.image(c.name);
    EXPECT_FALSE(a.run.run(40));
    EXPECT_EQ(a.run.status(), 1);
    EXPECT_EQ(a.run.frames_run(), 0);
    // The text stops before the actual length, so one check serves both files.
    EXPECT_NE(a.run.output().find(std::string(c.name) + ": not an Amiga disk (901,120 bytes, not "), std::string::npos)
        << a.run.output();
  }
}

}  // namespace
