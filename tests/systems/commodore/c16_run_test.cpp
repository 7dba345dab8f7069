// The C16 and Plus/4 end to end through the system harness, as `orvo c16
// test.bin test.prg test.d64` runs headless: the stand-in KERNAL (whose CRC
// is not the listed one) calls the test cartridge and starts the test
// program, which loads drive 8's "$" listing, draws its text screen, plays
// voice 1 and takes timer and raster interrupts; the test checks the frame
// (golden hash and pixels by meaning), the tone in the WAV capture, the
// interrupt counts, the listing's bytes in RAM and a key read through the
// latch that shows on the screen. Then the same run in a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/frame_check.h"
#include "harness/program_run.h"
#include "harness/system_run.h"
#include "platform/audio_kit.h"
#include "systems/commodore/ted7360.h"
#include "systems/commodore/ted7360_sound.h"

namespace {

constexpr uint32_t TICKS = 0x10, FRAMES = 0x12;  // the program's interrupt counts
constexpr uint32_t KEY_CELLS = 0x0cf0;           // row 6: row, space, key byte in hex
constexpr uint32_t LISTING = 0x1800;
constexpr int TONE = 924;
constexpr uint32_t TEXT_GOLDEN = 0x7a6ee09d, BITMAP_GOLDEN = 0xb15597b0;

uint32_t colour(int n) {
  uint8_t rgb[TED7360_COLOURS * 3];
  uint16_t table[TED7360_COLOURS];
  c16_build_palette(rgb, table, nullptr);
  return uint32_t(rgb[3 * n]) << 16 | uint32_t(rgb[3 * n + 1]) << 8 | rgb[3 * n + 2];
}

std::string rom(const char* name) { return std::string(ORVO_C16_ROMS) + "/c16/" + name; }

SystemRun& with_images(SystemRun& run) {
  return run.rompath(ORVO_C16_ROMS).image(rom("test.bin")).image(rom("test.prg")).image(rom("test.d64"));
}

struct Standard {
  const char* system;
  bool pal;
  int fps;
};
constexpr Standard kStandards[] = {{"c16", true, 50}, {"plus4", false, 60}};

TEST(C16Run, BootsTheProgramDrawsTextThenBitmapAndPlaysVoiceOne) {
  for (const Standard& s : kStandards) {
    SCOPED_TRACE(s.system);
    SystemRun run(s.system);
    int frames_at_10 = -1, frames_at_30 = -1;
    uint32_t text_crc = 0;
    std::vector<int> listing;
    with_images(run).each_frame([&](int n) {
      if (n == 10) frames_at_10 = SystemRun::peek(FRAMES);
      if (n == 30) {
        frames_at_30 = SystemRun::peek(FRAMES);
        for (uint32_t i = 0; i < 40; ++i) listing.push_back(SystemRun::peek(LISTING + i));
      }
    });
    ASSERT_TRUE(run.run(30)) << run.output();
    text_crc = run.frame().crc32();
    const RunFrame& f = run.frame();
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 200);
    EXPECT_EQ(f.at(0, 100), colour(0x71));  // white background
    EXPECT_EQ(f.at(8 * 1 + 3, 1), colour(0x71));  // '1' in colour 0x71 (its stem)
    EXPECT_EQ(text_crc, TEXT_GOLDEN) << std::hex << text_crc;
    // One raster interrupt a frame.
    EXPECT_EQ(frames_at_30 - frames_at_10, 20);
    // The "$" listing: header line, then the first entry (3 blocks, "HELLO").
    const std::vector<int> head = {0x00, 0x00, 0x1b, 0x00, 0x00, 0x00, 0x22, 'O', 'R', 'V', 'O', ' ', 'T', 'E',
                                   'S', 'T', ' ', 'D', 'I', 'S', 'K', 0xa0, 0xa0, 0x22, 0x20, 'O', 'T', 0x20,
                                   '2', 'A', 0x00, 28, 0x00, 0x02, 0x00, 0x20, 0x20, 0x20, 0x22, 'H'};
    EXPECT_EQ(listing, head);

    // Voice 1 at setting 924: P = rate / (base / 100).
    const RunSound& snd = run.sound();
    ASSERT_EQ(snd.rate, 44100);
    const double expected = double(snd.rate) / ted7360_period_of(TONE, snd.rate, s.pal);
    EXPECT_NEAR(snd.tone(0.3), expected, expected * 0.005);

    SystemRun later(s.system);
    ASSERT_TRUE(with_images(later).run(60)) << later.output();
    EXPECT_EQ(later.frame().crc32(), BITMAP_GOLDEN) << std::hex << later.frame().crc32();
    // Cell 0 in hires bitmap: attribute 0x71, code 0x2E; its first byte 0x00
    // is all clear bits: colour 0x7E.
    EXPECT_EQ(later.frame().at(0, 0), colour(0x7e));
    EXPECT_EQ(later.frame().at(0, 1), colour(0x7e));  // 0x01: bit 0 is pixel 7
    EXPECT_EQ(later.frame().at(7, 1), colour(0x12));
  }
}

TEST(C16Run, AKeyReadThroughTheLatchShowsOnTheScreen) {
  SystemRun run("c16");
  std::vector<int> shown;
  with_images(run).press("A", 20, 40).each_frame([&](int n) {
    if (n != 10 && n != 30) return;
    for (uint32_t i = 0; i < 4; ++i) shown.push_back(SystemRun::peek(KEY_CELLS + i));
  });
  ASSERT_TRUE(run.run(40)) << run.output();
  // "F FF" before, then "1 FB": row 1, bit 2 (the A key).
  EXPECT_EQ(shown, (std::vector<int>{0x06, 0x20, 0x06, 0x06, 0x31, 0x20, 0x06, 0x02}));
}

TEST(C16Run, AnOversizedProgramIsRefusedWithTheReason) {
  SystemRun run("c16");
  EXPECT_FALSE(run.rompath(ORVO_C16_ROMS).image(rom("big.prg")).run(5));
  EXPECT_NE(run.output().find("0x1001 bytes at 0xF000 pass the end"), std::string::npos) << run.output();
}

// The same run in a window: SDL's dummy video driver here, a real X11 window
// under Xvfb through the c16_xvfb test (which keeps the screenshot).
class C16Window : public ::testing::Test {
 protected:
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  void boot_and_check(const char* screenshot) {
    std::vector<uint8_t> picture;
    program_run.at_last_frame = [&] { picture = screen_frame().rgb; };
    const int status = program.run({"c16", rom("test.bin"), rom("test.prg"), rom("test.d64"), "-rompath",
                                    ORVO_C16_ROMS, "-frameskip", "0", "-soundcard",
                                    std::to_string(AUDIO_DEVICE_NULL)},
                                   30);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(program_run.frames, 30);
    RunFrame f;
    f.width = 320, f.height = 200, f.rgb = picture;
    EXPECT_EQ(f.crc32(), TEXT_GOLDEN);
    const int w = program_run.window_width, h = program_run.window_height;
    const std::vector<uint32_t>& px = program_run.window_pixels;
    if (px.empty()) return;
    ASSERT_EQ(px.size(), size_t(w) * size_t(h));
    if (screenshot) write_window_ppm(screenshot);
    EXPECT_TRUE(window_shows(colour(0x71)));
  }
  ProgramRun program;
};

TEST_F(C16Window, DummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  boot_and_check(nullptr);
}

TEST_F(C16Window, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the c16_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  boot_and_check(ORVO_SCREENSHOT_DIR "/c16_window.ppm");
  if (program_run.window_pixels.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
}

}  // namespace
