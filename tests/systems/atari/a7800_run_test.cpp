// The Atari 7800 end to end through the system harness, as `orvo a7800
// test.a78` runs headless: the stand-in BIOS (whose CRC is not the listed
// one, so the loader warns and waits for a key, which the harness counts)
// switches itself out and starts the test cartridge; the test checks the
// frame it draws (golden hash, and pixels by meaning), the interrupts it
// counts, the TIA and POKEY tones as the WAV device got them, and the
// joystick and button. Then the cartridge with a display list that never
// ends, one whose header has no POKEY, a run without the BIOS, and the same
// run in a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/frame_check.h"
#include "harness/program_run.h"
#include "harness/system_run.h"
#include "harness/tone_meter.h"
#include "platform/audio_kit.h"
#include "systems/atari/a7800.h"
#include "systems/atari/a7800_video.h"

namespace {

constexpr uint32_t VARS = 0x1800;  // frames, NMIs, joystick, button, DLI index, object x
constexpr uint32_t GOLDEN = 0xcd821b25;  // crc32 of the visible frame after FRAMES frames
constexpr int FRAMES = 130;

uint32_t colour(int n) {
  const uint8_t* c = a7800_palette.data() + 3 * n;
  return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

// Screen y of a bitmap line (the visible area starts at line 35).
constexpr int at_line(int line) { return line - 35; }

class A7800Run : public ::testing::Test {
 protected:
  A7800Run() { run.rompath(ORVO_A7800_ROMS); }
  std::string cart(const std::string& name) const { return std::string(ORVO_A7800_ROMS) + "/a7800/" + name; }
  SystemRun run{"a7800"};
};

TEST_F(A7800Run, BootsTheCartridgeDrawsBothZonesAndPlaysBothTones) {
  const size_t vars = run.watch(VARS, 6);
  ASSERT_TRUE(run.image("test.a78").run(FRAMES)) << run.output();
  EXPECT_EQ(run.key_waits(), 1) << "the BIOS's CRC differs: the loader waits for a key once";
  const std::vector<uint8_t>& v = run.watched(vars);
  // One pass of the main loop per frame from the first frame or two on, and
  // two display-list interrupts a frame.
  EXPECT_GE(v[0], FRAMES - 3);
  EXPECT_LE(v[0], FRAMES);
  EXPECT_NEAR(v[1], (2 * v[0]) & 0xff, 4);
  EXPECT_EQ(v[2], 0xff);  // joystick: nothing held
  EXPECT_EQ(v[3], 0x00);  // button
  EXPECT_EQ(v[5], 100);   // object x

  const RunFrame& f = run.frame();
  ASSERT_EQ(f.width, 320);
  ASSERT_EQ(f.height, 200);
  const int z2 = at_line(50), z3 = at_line(64);
  EXPECT_EQ(f.at(0, 0), colour(0x80));  // the background
  // Zone 2 in 160A: the direct entry from column 40 (palette 1), the
  // characters from 120 (palette 2), the object at 200 (palette 3, colour 3).
  EXPECT_EQ(f.at(40, z2), colour(0x1a));
  EXPECT_EQ(f.at(56, z2), colour(0x45));
  EXPECT_EQ(f.at(72, z2), colour(0xc7));
  EXPECT_EQ(f.at(88, z2), colour(0x80));
  EXPECT_EQ(f.at(120, z2), colour(0x0f));
  EXPECT_EQ(f.at(128, z2), colour(0x30));
  EXPECT_EQ(f.at(136, z2), colour(0xff));
  EXPECT_EQ(f.at(200, z2), colour(0x0f));
  EXPECT_EQ(f.at(215, z2), colour(0x0f));
  EXPECT_EQ(f.at(216, z2), colour(0x80));
  // Zone 3 in 320A (after the first interrupt): palette 4 colour 2 in bands
  // of four pixels from column 80; the zone's top line reads page 15.
  EXPECT_EQ(f.at(80, z3), colour(0xff));
  EXPECT_EQ(f.at(84, z3), colour(0x80));
  EXPECT_EQ(f.at(80, z3 + 4), colour(0x80));
  EXPECT_EQ(f.at(84, z3 + 4), colour(0xff));
  EXPECT_EQ(f.at(80, at_line(80)), colour(0x80));  // 160A again: nothing there
  if (f.crc32() != GOLDEN) {
    f.write_png("a7800_frame.png");
    ADD_FAILURE() << "frame crc32 " << std::hex << f.crc32() << " differs; picture written to a7800_frame.png";
  }

  // The TIA tone (31400 / 64 = 490.6 Hz) for 64 frames, then the POKEY's
  // (1790000 / 28 / 2 / 72 = 443.9 Hz).
  const RunSound& s = run.sound();
  ASSERT_EQ(s.channels, 1);
  ASSERT_EQ(s.rate, 44100);
  ASSERT_GT(s.samples.size(), size_t(2 * s.rate));
  const std::vector<int16_t> tia(s.samples.begin() + s.rate / 5, s.samples.begin() + s.rate * 9 / 10);
  EXPECT_NEAR(tone_frequency(tia, s.rate), 31400.0 / 64, 2.0);
  EXPECT_NEAR(s.tone(0.8), 1790000.0 / 28 / 2 / 72, 2.0);
}

TEST_F(A7800Run, JoystickMovesTheObjectAndTheButtonReads) {
  run.image("test.a78").press("RIGHT", 20, 10).press("LCTRL", 40, 5);
  int held_joy = -1, held_fire = -1;
  run.each_frame([&](int n) {
    if (n == 25) held_joy = SystemRun::peek(VARS + 2);
    if (n == 43) held_fire = SystemRun::peek(VARS + 3);
  });
  const size_t vars = run.watch(VARS, 6);
  ASSERT_TRUE(run.run(60)) << run.output();
  EXPECT_EQ(held_joy, 0x7f);     // player 1 right: bit 7 low
  EXPECT_EQ(held_fire, 0x80);    // INPT4: bit 7 while pressed
  EXPECT_EQ(run.watched(vars)[5], 110);  // ten frames right
  EXPECT_EQ(run.frame().at(220, at_line(50)), colour(0x0f));
  EXPECT_EQ(run.frame().at(219, at_line(50)), colour(0x80));
}

TEST_F(A7800Run, AListWithoutItsEndMarkerStillFinishesEveryFrame) {
  const size_t vars = run.watch(VARS, 2);
  ASSERT_TRUE(run.image("noend.a78").run(30)) << run.output();
  EXPECT_EQ(run.frames_run(), 30);
  EXPECT_GE(run.watched(vars)[0], 27);  // the program kept its pace
  EXPECT_EQ(run.frame().at(80, at_line(64)), colour(0xff));  // the next zone still drawn
}

TEST_F(A7800Run, WithoutThePokeyBitTheSecondToneIsSilent) {
  std::string bytes;
  {
    std::FILE* in = std::fopen(cart("test.a78").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) bytes.append(buf, n);
    std::fclose(in);
  }
  ASSERT_GT(bytes.size(), size_t(A78_HEADER_SIZE));
  bytes[A78_FLAGS_AT] = 0;
  run.dir().write("roms/a7800/nopokey.a78", bytes);
  ASSERT_TRUE(run.image("nopokey.a78").run(100)) << run.output();
  const RunSound& s = run.sound();
  ASSERT_GT(s.samples.size(), size_t(s.rate / 2));
  int16_t low = 32767, high = -32768;
  for (size_t i = s.samples.size() - size_t(s.rate / 2); i < s.samples.size(); i++)
    low = std::min(low, s.samples[i]), high = std::max(high, s.samples[i]);
  EXPECT_LT(high - low, 64) << "the writes to 0x4000 reached no POKEY";
}

TEST_F(A7800Run, MissingBiosFailsWithTheLoadersMessage) {
  SystemRun bare("a7800");
  EXPECT_FALSE(bare.image(cart("test.a78")).run(10));
  EXPECT_NE(bare.status(), 0);
  EXPECT_EQ(bare.frames_run(), 0);
  EXPECT_NE(bare.output().find("7800.rom"), std::string::npos) << bare.output();
}

// The same run in a window: SDL's dummy video driver here, a real X11 window
// under Xvfb through the a7800_xvfb test (which keeps the screenshot).
class A7800Window : public ::testing::Test {
 protected:
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  void boot_and_check(const char* screenshot) {
    std::vector<uint8_t> picture;
    program_run.at_last_frame = [&] { picture = screen_frame().rgb; };
    const int status = program.run({"a7800", "test.a78", "-rompath", ORVO_A7800_ROMS, "-frameskip", "0",
                                    "-soundcard", std::to_string(AUDIO_DEVICE_NULL)},
                                   FRAMES);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(program_run.frames, FRAMES);
    RunFrame f;
    f.width = 320, f.height = 200, f.rgb = picture;
    EXPECT_EQ(f.crc32(), GOLDEN);
    const int w = program_run.window_width, h = program_run.window_height;
    const std::vector<uint32_t>& px = program_run.window_pixels;
    if (px.empty()) return;
    ASSERT_EQ(px.size(), size_t(w) * size_t(h));
    if (screenshot) write_window_ppm(screenshot);
    // The window shows the background's blue and the object's white (within
    // the display DAC's rounding).
    EXPECT_TRUE(window_shows(colour(0x80)));
    EXPECT_TRUE(window_shows(colour(0x0f)));
  }
  ProgramRun program;
};

TEST_F(A7800Window, DummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  boot_and_check(nullptr);
}

TEST_F(A7800Window, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the a7800_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  boot_and_check(ORVO_SCREENSHOT_DIR "/a7800_window.ppm");
  if (program_run.window_pixels.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
}

}  // namespace
