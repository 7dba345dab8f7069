// The Genesis test cartridge through the system harness, as `orvo genesis
// test.bin` runs headless: its golden frame (planes, scroll, sprites), the
// Z80's YM2612 note and SN76496 tone measured from the WAV capture and the
// silence after them, the Z80's poke through its window, the pads, and the
// same frame from SMD and split copies of the cartridge. A bad image fails
// the run with the core's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/errorlog.h"
#include "harness/system_run.h"
#include "harness/tone_meter.h"
#include "systems/sega/genesis_runaway.h"

namespace {

constexpr int FRAMES = 120;
constexpr uint32_t GOLDEN = 0xb87a708a;  // zlib CRC-32 of the visible RGB frame
constexpr uint32_t RAM = 0xff0000;       // the cartridge's variables

std::vector<uint8_t> test_cart() {
  std::ifstream in(std::string(GENESIS_CART_DIR) + "/test.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The frequency over seconds [from, to) of the captured sound's first channel.
double tone_between(const RunSound& s, double from, double to) {
  std::vector<int16_t> part;
  const size_t step = size_t(s.channels);
  for (size_t i = size_t(from * s.rate) * step; i < size_t(to * s.rate) * step && i < s.samples.size(); i += step)
    part.push_back(s.samples[i]);
  return tone_frequency(part, s.rate);
}

TEST(GenesisRun, BootsDrawsAndTheZ80PlaysANoteThenATone) {
  SystemRun run("genesis");
  run.rompath(GENESIS_CART_DIR).image("test.bin");
  const size_t vars = run.watch(RAM, 6), poke = run.watch(0xff8000, 1);
  ASSERT_TRUE(run.run(FRAMES)) << run.output();
  if (run.frame().crc32() != GOLDEN) {
    run.frame().write_png("genesis_run.png");
    ADD_FAILURE() << "frame crc32 " << std::hex << run.frame().crc32() << "; picture written to genesis_run.png";
  }
  EXPECT_EQ(run.frame().width, 320);
  EXPECT_EQ(run.frame().height, 224);
  // Pixels by meaning: the backdrop (colour 8, grey) where plane B's row 20
  // is clear, the sprite's palette-1 colour 5 at its top-left corner (100, 80).
  EXPECT_EQ(run.frame().at(0, 20 * 8 - 4 + 2), 0x808080u);
  EXPECT_EQ(run.frame().at(100, 80), 0x604000u);
  const std::vector<uint8_t>& v = run.watched(vars);
  EXPECT_EQ(v[0] << 8 | v[1], FRAMES - 1);  // one frame interrupt a frame once enabled
  EXPECT_EQ(v[2], 0xff);                    // nothing pressed
  EXPECT_EQ(v[3], 0xff);
  EXPECT_EQ(v[4], 0x80);  // "U": the American version byte
  EXPECT_EQ(v[5], 0x00);  // bus granted after the byte-write request
  EXPECT_EQ(run.watched(poke)[0], 0x5a);
  // The FM note for 60 frames from the Z80's start, then the PSG tone.
  const RunSound& s = run.sound();
  const double fm = 1084 * 16 * (7670442.0 / 144) / (1 << 21), psg = 5162798.0 / 32 / 508;
  EXPECT_NEAR(tone_between(s, 0.3, 0.9), fm, fm * 0.005);
  EXPECT_NEAR(tone_between(s, 1.2, 1.95), psg, psg * 0.005);
}

// Once the Z80 has keyed the note off and turned the tone off (at its frame
// 130), no source sounds: the captured sound rests at 0, with no offset of
// a channel that is keyed off, of the released note or of the chips' mix.
TEST(GenesisRun, SoundRestsAtZeroOnceEverySourceIsSilent) {
  SystemRun run("genesis");
  run.rompath(GENESIS_CART_DIR).image("test.bin");
  ASSERT_TRUE(run.run(200)) << run.output();
  const RunSound& s = run.sound();
  ASSERT_GE(s.samples.size(), size_t(s.rate * 3 * s.channels));
  auto range = [&](double from, double to) {
    const auto first = s.samples.begin() + std::ptrdiff_t(size_t(from * s.rate) * size_t(s.channels));
    const auto last = s.samples.begin() + std::ptrdiff_t(size_t(to * s.rate) * size_t(s.channels));
    return std::make_pair(*std::min_element(first, last), *std::max_element(first, last));
  };
  EXPECT_LT(range(1.2, 1.95).first, range(1.2, 1.95).second) << "the tone sounds first";
  EXPECT_EQ(range(2.4, 3.3), std::make_pair(int16_t(0), int16_t(0)));
}

TEST(GenesisRun, PadsThroughTheSelectLatch) {
  SystemRun run("genesis");
  run.rompath(GENESIS_CART_DIR).image("test.bin");
  for (const char* key : {"RIGHT", "X", "Z", "LSHIFT"}) run.press(key, 5, 10);
  int high = -1, low = -1;
  run.each_frame([&](int n) {
    if (n != 10) return;
    high = SystemRun::peek(RAM + 2);
    low = SystemRun::peek(RAM + 3);
  });
  const size_t vars = run.watch(RAM + 2, 2);
  ASSERT_TRUE(run.run(20)) << run.output();
  EXPECT_EQ(high, 0xff & ~0x08 & ~0x10);  // right, B
  EXPECT_EQ(low, 0xff & ~0x10 & ~0x20);   // A, Start
  EXPECT_EQ(run.watched(vars), (std::vector<uint8_t>{0xff, 0xff}));
}

// The cartridge as plain, SMD and split images (the split mark "EAM" put in
// its header's even bytes in all three) draws the same frame.
TEST(GenesisRun, SmdAndSplitCopiesGiveTheSameFrame) {
  std::vector<uint8_t> cart = test_cart();
  ASSERT_EQ(cart.size(), 0x4000u);
  cart[0x100] = 'E', cart[0x102] = 'A', cart[0x104] = 'M';
  std::vector<uint8_t> smd(512, 0), split;
  smd[8] = 0xaa, smd[9] = 0xbb, smd[10] = 0x06;
  for (size_t k = 0; k < 0x2000; ++k) smd.push_back(cart[2 * k + 1]);
  for (size_t k = 0; k < 0x2000; ++k) smd.push_back(cart[2 * k]);
  for (size_t i = 0; i < cart.size(); i += 2) split.push_back(cart[i]);
  for (size_t i = 1; i < cart.size(); i += 2) split.push_back(cart[i]);
  const struct {
    const char* name;
    const std::vector<uint8_t>& bytes;
  } images[] = {{"plain.bin", cart}, {"copy.smd", smd}, {"split.bin", split}};
  for (const auto& image : images) {
    SystemRun run("genesis");
    run.dir().write(std::string("roms/") + image.name, image.bytes);
    ASSERT_TRUE(run.image(image.name).run(30)) << image.name << run.output();
    EXPECT_EQ(run.frame().crc32(), GOLDEN) << image.name;
  }
}

TEST(GenesisRun, BadImagesAreRefused) {
  const struct {
    const char* image;
    const char* reason;
  } cases[] = {
      {"absent.bin", "absent.bin: no such file\n"},
      {"empty.bin", "empty.bin: empty\n"},
      {"", "no image named (orvo genesis IMAGE)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    SystemRun run("genesis");
    run.dir().write("roms/empty.bin", std::string());
    if (*c.image) run.image(c.image);
    EXPECT_FALSE(run.run(1));
    EXPECT_EQ(run.status(), 1);
    EXPECT_NE(run.output().find(std::string("Image load failed.\n") + c.reason), std::string::npos) << run.output();
  }
}

// A tiny image is all the cartridge there is: the 68000 starts from its
// vectors (here zero) and the machine still runs its frames.
TEST(GenesisRun, ATinyImageRuns) {
  SystemRun run("genesis");
  run.dir().write("roms/tiny.bin", std::vector<uint8_t>{0x4e, 0x71});
  EXPECT_TRUE(run.image("tiny.bin").run(5)) << run.output();
}

// A cartridge that is no program, run with -log: the 68000 runs away through
// megabytes of unmapped addresses (a log line for each word it fetches, until
// the log stops at its cap) or of the map's empty ranges (a line for each time
// its code is selected there); the machine runs its frames and the log stays
// within the cap.
TEST(GenesisRun, ARunawayProgramKeepsTheLogUnderItsCap) {
  const std::string stop = "error log stopped at its cap of 16 MB\n";
  const struct {
    const char* name;
    uint32_t pc;
    bool capped;
    const char* line;  // a line the log holds
  } cases[] = {
      {"unmapped", GENESIS_RUNAWAY_UNMAPPED, true,
       "CPU #0 PC 00400002: warning - read unmapped memory address 00400002\n"},
      {"nothing", GENESIS_RUNAWAY_NOTHING, false,
       "CPU #0 PC c00100: warning - op-code execute on mapped i/o\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SystemRun run("genesis");
    run.dir().write("roms/runaway.bin", genesis_runaway_cart(c.pc));
    ASSERT_TRUE(run.image("runaway.bin").option("-log").run(60)) << run.output();
    EXPECT_EQ(run.frames_run(), 60);
    const std::string log = run.dir().read("error.log");
    EXPECT_LE(long(log.size()), ERRORLOG_CAP);
    EXPECT_NE(log.find(c.line), std::string::npos) << log.substr(0, 2000);
    const bool stopped = log.size() > stop.size() && log.compare(log.size() - stop.size(), stop.size(), stop) == 0;
    EXPECT_EQ(stopped, c.capped) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  }
}

}  // namespace
