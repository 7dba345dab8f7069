// The Apple IIc end to end through the system harness, as `orvo apple2c
// test.dsk` runs headless: the stand-in ROM (whose CRC is not the listed one,
// so the loader warns and waits for a key, which the harness counts) reads
// track 0, sector 0 through the Disk II with its own 6-and-2 decoder from
// the $C600 page of the internal ROM, shows it on the text page, plays a
// 1 kHz tone on the speaker, shows the hi-res page and starts a Mockingboard
// tone, then turns on mixed mode and echoes a scripted key. The frames are
// checked by golden hash and by meaning, the tones from the WAV capture.
// Then Control+Backspace, a missing ROM, and the run in a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/system_run.h"
#include "harness/window_run.h"
#include "systems/apple/apple2.h"
#include "systems/apple/apple2_images.h"
#include "systems/apple/apple2_video.h"

namespace {

namespace img = apple2_images;

// The stand-in ROM's variables: the stage (then the reader's result), the
// echoed keys, the sector read.
constexpr uint32_t STAGE = 0x0300, ECHOED = 0x0310, SECTOR = 0x1000;
// Frames after which each stage stands, and the golden crc32 of its frame.
constexpr int TEXT_FRAMES = 45, HIRES_FRAMES = 100, MIXED_FRAMES = 200, KEY_AT = 150;
constexpr uint32_t GOLDEN_TEXT = 0x12A1500B;
constexpr uint32_t GOLDEN_HIRES = 0xA39E3B47;
constexpr uint32_t GOLDEN_MIXED = 0x79E67082;

constexpr uint32_t GREEN = 0x10d000;

class Apple2Run : public ::testing::Test {
 protected:
  Apple2Run() { run.rompath(ORVO_APPLE2_ROMS).image("test.dsk"); }
  void expect_frame(uint32_t golden, const char* name) {
    const RunFrame& f = run.frame();
    ASSERT_EQ(f.width, APPLE2_SCREEN_WIDTH);
    ASSERT_EQ(f.height, APPLE2_SCREEN_HEIGHT);
    // Every scan line is two screen lines, the second black.
    for (int y = 1; y < f.height; y += 2)
      for (int x = 0; x < f.width; ++x) ASSERT_EQ(f.at(x, y), 0u) << name << " at " << x << "," << y;
    if (f.crc32() != golden) {
      f.write_png(std::string(name) + ".png");
      ADD_FAILURE() << name << " crc32 " << std::hex << f.crc32() << " differs; picture written to " << name << ".png";
    }
  }
  // Lit pixels on the even lines of [from, to).
  int lit(int from, int to) {
    int n = 0;
    for (int y = from; y < to; y += 2)
      for (int x = 0; x < APPLE2_SCREEN_WIDTH; ++x) n += run.frame().at(x, y) == GREEN;
    return n;
  }
  SystemRun run{"apple2c"};
};

TEST_F(Apple2Run, ReadsSector0ShowsItAndPlaysTheSpeakerTone) {
  const size_t vars = run.watch(STAGE, 2), sector = run.watch(SECTOR, 256);
  ASSERT_TRUE(run.run(TEXT_FRAMES)) << run.output();
  EXPECT_EQ(run.key_waits(), 1) << "the stand-in ROMs' CRCs differ: the loader waits for a key once";
  EXPECT_EQ(run.watched(vars)[0], 2) << "the speaker stage";
  EXPECT_EQ(run.watched(vars)[1], 0) << "the data field's checksum";
  const std::vector<uint8_t>& got = run.watched(sector);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(got[size_t(i)], img::byte_of(0, 0, i)) << "byte " << i;
  expect_frame(GOLDEN_TEXT, "apple2_text");
  // The title on row 0: "O" in the first cell is lit, the blank rows 3-7 are not.
  EXPECT_GT(lit(0, 16), 0);
  EXPECT_EQ(lit(3 * 16, 8 * 16), 0);
  // The speaker flips every 511 cycles: 1,022,727 / 1,022 Hz.
  EXPECT_NEAR(run.sound().tone(0.5), APPLE2_CLOCK / 1022.0, APPLE2_CLOCK / 1022.0 * 0.005);
}

TEST_F(Apple2Run, ShowsTheHiresPage) {
  const size_t vars = run.watch(STAGE, 1);
  ASSERT_TRUE(run.run(HIRES_FRAMES)) << run.output();
  EXPECT_EQ(run.watched(vars)[0], 3);
  expect_frame(GOLDEN_HIRES, "apple2_hires");
  // Line 0 holds the bytes 0-39: byte 0 dark, byte 1 (dot 0) lit, byte 2 not at its dot 0.
  EXPECT_EQ(run.frame().at(0, 0), 0u);
  EXPECT_EQ(run.frame().at(14, 0), GREEN);
  EXPECT_EQ(run.frame().at(16, 0), 0u);
  EXPECT_EQ(run.frame().at(30, 0), GREEN);
}

TEST_F(Apple2Run, MixedModeEchoesTheKeyAndTheMockingboardPlays) {
  run.press("A", KEY_AT, 3);
  const size_t vars = run.watch(STAGE, 1), echoed = run.watch(ECHOED, 2);
  ASSERT_TRUE(run.run(MIXED_FRAMES)) << run.output();
  EXPECT_EQ(run.watched(vars)[0], 4);
  EXPECT_EQ(run.watched(echoed)[0], 0xe1) << "a, with the strobe";
  EXPECT_EQ(run.watched(echoed)[1], 0x00) << "one key, held three frames: no repeat";
  expect_frame(GOLDEN_MIXED, "apple2_mixed");
  // Hi-res above line 320, the four text rows below: row 20 empty, row 21 "KEY: a".
  EXPECT_GT(lit(0, APPLE2_MIXED_SPLIT), 0);
  EXPECT_EQ(lit(APPLE2_MIXED_SPLIT, APPLE2_MIXED_SPLIT + 16), 0);
  EXPECT_GT(lit(APPLE2_MIXED_SPLIT + 16, APPLE2_MIXED_SPLIT + 32), 0);
  // Tone A of the first AY-3-8910, period 145: 1,022,727 / 16 / 145 Hz.
  const double want = APPLE2_CLOCK / 16.0 / 145;
  EXPECT_NEAR(run.sound().tone(1.0), want, want * 0.005);
}

TEST_F(Apple2Run, ControlBackspaceResetsTheMachine) {
  // Held at frame 60, in the hi-res stage: the ROM starts again, so at frame
  // 100 it is back in the speaker stage with the language card on ROM.
  run.press("LCTRL", 60, 2).press("BKSPACE", 60, 2);
  int stage_before = -1;
  run.each_frame([&](int n) {
    if (n == 60) stage_before = SystemRun::peek(STAGE);
  });
  const size_t vars = run.watch(STAGE, 2);
  ASSERT_TRUE(run.run(HIRES_FRAMES)) << run.output();
  EXPECT_EQ(stage_before, 3);
  EXPECT_EQ(run.watched(vars)[0], 2);
  EXPECT_EQ(run.watched(vars)[1], 0);
}

TEST_F(Apple2Run, MissingRomFailsWithTheLoadersMessage) {
  SystemRun bare("apple2c");
  EXPECT_FALSE(bare.run(5));
  EXPECT_EQ(bare.frames_run(), 0);
  EXPECT_NE(bare.output().find("a2c.128"), std::string::npos) << bare.output();
}

// The same run in a real X11 window under Xvfb, through the apple2_window_xvfb
// test: the text frame (fnv1a of its RGB) and the text's green in the window.
TEST(Apple2Window, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the apple2_window_xvfb test";
  expect_window_run({"apple2c", "test.dsk", "-rompath", ORVO_APPLE2_ROMS}, TEXT_FRAMES, 0x2da3418989d767c5u, {GREEN});
}

}  // namespace
