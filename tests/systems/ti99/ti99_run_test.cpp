// The TI-99/4A end to end through the system harness, as `orvo ti994a
// testg.bin testc.bin testd.bin test.dsk` runs headless on the stand-in ROMs
// (ti99_stub_roms.h; their CRCs differ from the listed ones, so the loader
// waits for a key once): the frame the console program draws, its tone as
// the WAV device got it, what it found (interrupt counts, GROM bytes across
// the wrap, both cartridge banks, the speech status, a disk sector through
// the inverted window) and a scripted key on its keyboard column. Then the
// same run in a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "chips/tms9928a.h"
#include "core/interrupts.h"
#include "harness/frame_check.h"
#include "harness/program_run.h"
#include "harness/system_run.h"
#include "platform/audio_kit.h"
#include "sound/tms5220.h"
#include "systems/ti99/ti99_tms9901.h"
#include "ti99_stub_roms.h"

namespace {

constexpr int FRAMES = 120;
constexpr uint32_t GOLDEN = 0x8f8ac174;  // crc32 of the visible frame after FRAMES frames

uint32_t tms_colour(int n) {
  const uint8_t* c = tms9928a_palette + 3 * n;
  return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

int word(const std::vector<uint8_t>& v, int at) { return v[size_t(at)] << 8 | v[size_t(at) + 1]; }

class Ti99Run : public ::testing::Test {
 protected:
  Ti99Run() {
    EXPECT_TRUE(ti99_write_stub_files(run.rom_dir()));
    run.image("testg.bin").image("testc.bin").image("testd.bin").image("test.dsk");
  }
  SystemRun run{"ti994a"};
};

TEST_F(Ti99Run, BootsTheStubConsoleWithTheCartridgeAndTheDisk) {
  const size_t results = run.watch(TI99_RESULTS, TI99_RESULTS_LENGTH);
  ASSERT_TRUE(run.run(FRAMES)) << run.output();
  EXPECT_EQ(run.key_waits(), 1) << "the stand-in ROMs' CRCs differ: the loader waits for a key once";
  const std::vector<uint8_t>& r = run.watched(results);
  EXPECT_GE(word(r, 0), FRAMES - 5);  // one video interrupt a frame once the program runs
  EXPECT_LE(word(r, 0), FRAMES);
  EXPECT_EQ(word(r, 2), FRAMES / 12 - 1);  // a 0.2 s timer started in the first frame
  EXPECT_EQ(r[4], 0xb1);  // GROM 0x7FFE
  EXPECT_EQ(r[5], 0xb2);  // 0x7FFF
  EXPECT_EQ(r[6], 0xa1);  // then 0x6000: the address wraps inside the 8 KB GROM
  EXPECT_EQ(r[7], 0xa2);
  EXPECT_EQ(r[8], 0x60);  // the address read-back: high byte of 0x6003
  EXPECT_EQ(r[9], TMS5220_TALK_STATUS) << "speak external with 12 bytes: talking";
  EXPECT_EQ(r[10], 0xff);  // column 3: nothing held
  EXPECT_EQ(word(r, 12), 0xaa01);  // bank 0
  EXPECT_EQ(word(r, 14), 0xbb02);  // bank 1
  EXPECT_EQ(word(r, 16), 0);       // 0x4000 with the card off
  EXPECT_EQ(word(r, 18), 0xaa02);  // the DSR ROM
  for (int i = 0; i < 4; i++) EXPECT_EQ(r[size_t(20 + i)], ti99_disk_byte(256 + i)) << "sector 1 byte " << i;
  EXPECT_EQ(r[24], ti99_disk_byte(511));
  EXPECT_EQ(r[25], 0);  // not busy, no error, ready

  // Dark blue backdrop, a white bar in row 5 (columns 4-27) and the white
  // rows 0 and 23 of the solid character, the checks of row 12.
  const RunFrame& f = run.frame();
  ASSERT_EQ(f.width, 256);
  ASSERT_EQ(f.height, 192);
  EXPECT_EQ(f.at(10, 20), tms_colour(4));
  EXPECT_EQ(f.at(0, 0), tms_colour(15));
  EXPECT_EQ(f.at(255, 191), tms_colour(15));
  EXPECT_EQ(f.at(32, 40), tms_colour(15));
  EXPECT_EQ(f.at(31, 40), tms_colour(4));
  EXPECT_EQ(f.at(224, 40), tms_colour(4));
  EXPECT_EQ(f.at(0, 96), tms_colour(15));
  EXPECT_EQ(f.at(1, 96), tms_colour(6));
  EXPECT_EQ(f.at(0, 97), tms_colour(6));
  if (f.crc32() != GOLDEN) {
    f.write_png("ti994a_frame.png");
    ADD_FAILURE() << "frame crc32 " << std::hex << f.crc32() << " differs; picture written to ti994a_frame.png";
  }

  // 3,579,545 / (32 x 254) = 440.4 Hz, within 0.5 %, from the WAV device.
  const RunSound& s = run.sound();
  ASSERT_EQ(s.channels, 1);
  ASSERT_GT(s.samples.size(), size_t(s.rate));
  const double tone = 3579545.0 / (32 * TI99_TONE_PERIOD);
  EXPECT_NEAR(s.tone(1.0), tone, tone * 0.005);
}

TEST_F(Ti99Run, AHeldKeyClearsItsLineOfTheScannedColumn) {
  run.press("R", 60, 20).press("V", 100, 30);
  int held_r = -1;
  run.each_frame([&](int n) {
    if (n == 70) held_r = SystemRun::peek(TI99_RESULTS + 10);
  });
  const size_t column = run.watch(TI99_RESULTS + 10, 1);
  ASSERT_TRUE(run.run(FRAMES)) << run.output();
  EXPECT_EQ(held_r, 0xbf);  // "r R [": column 3, line 6 (CRU bit 9)
  EXPECT_EQ(run.watched(column)[0], 0x7f);  // "v V": line 7
}

TEST_F(Ti99Run, TheTwoDacBitsRaiseTheOutput) {
  // CRU 24 (DAC 1) from frame 40, CRU 25 (DAC 0) as well from frame 70.
  run.each_frame([](int n) {
    if (n == 40) ti99_cru_dac1_w(0, 1);
    if (n == 70) ti99_cru_dac0_w(0, 1);
  });
  ASSERT_TRUE(run.run(100)) << run.output();
  const RunSound& s = run.sound();
  ASSERT_GT(s.samples.size(), size_t(s.rate));
  const auto mean = [&](int first_frame, int last_frame) {
    const size_t from = size_t(first_frame) * size_t(s.rate) / 60, to = size_t(last_frame) * size_t(s.rate) / 60;
    double sum = 0;
    for (size_t i = from; i < to; i++) sum += s.samples[i];
    return sum / double(to - from);
  };
  const double none = mean(15, 35), one = mean(45, 65), both = mean(75, 95);
  EXPECT_GT(one - none, 500);
  EXPECT_NEAR(both - one, one - none, (one - none) * 0.1);
}

TEST_F(Ti99Run, AResetKeepsTheCartridgeAndItsSecondBank) {
  int frames_at_reset = -1;
  run.each_frame([&](int n) {
    if (n == 30) {
      frames_at_reset = SystemRun::peek(TI99_RESULTS + 1);
      machine_request_reset();
    }
  });
  const size_t results = run.watch(TI99_RESULTS, TI99_RESULTS_LENGTH);
  ASSERT_TRUE(run.run(60)) << run.output();
  const std::vector<uint8_t>& r = run.watched(results);
  EXPECT_GT(frames_at_reset, 20);
  EXPECT_LT(word(r, 0), 30) << "the program started again";
  EXPECT_EQ(word(r, 12), 0xaa01);  // bank 0
  EXPECT_EQ(word(r, 14), 0xbb02);  // bank 1
  EXPECT_EQ(r[4], 0xb1) << "the GROM bytes again";
}

TEST_F(Ti99Run, ADiskImageThatCannotBeOpenedEndsTheStart) {
  SystemRun bare("ti994a");
  ASSERT_TRUE(ti99_write_stub_files(bare.rom_dir()));
  bare.image("testg.bin").image("testc.bin").image("testd.bin").image("missing.dsk");
  EXPECT_FALSE(bare.run(30));
  EXPECT_EQ(bare.frames_run(), 0);
  EXPECT_NE(bare.output().find("Image load failed.\nmissing.dsk: no such file"), std::string::npos) << bare.output();
}

TEST_F(Ti99Run, AMissingCartridgeFileEndsTheStart) {
  SystemRun bare("ti994a");
  ASSERT_TRUE(ti99_write_stub_files(bare.rom_dir()));
  bare.image("testg.bin").image("nothere.bin");
  EXPECT_FALSE(bare.run(10));
  EXPECT_EQ(bare.frames_run(), 0);
  EXPECT_NE(bare.output().find("Image load failed."), std::string::npos) << bare.output();
  EXPECT_NE(bare.output().find("nothere.bin"), std::string::npos) << bare.output();
}

// The same run in a window: SDL's dummy video driver here, a real X11 window
// under Xvfb through the ti994a_xvfb test (which keeps the screenshot).
class Ti99Window : public ::testing::Test {
 protected:
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  void boot_and_check(const char* screenshot) {
    std::vector<uint8_t> picture;
    program_run.at_last_frame = [&] { picture = screen_frame().rgb; };
    const int status = program.run({"ti994a", "testg.bin", "testc.bin", "testd.bin", "test.dsk", "-rompath",
                                    ORVO_TI99_ROMS, "-frameskip", "0", "-soundcard",
                                    std::to_string(AUDIO_DEVICE_NULL)},
                                   FRAMES);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(program_run.frames, FRAMES);
    RunFrame f;
    f.width = 256, f.height = 192, f.rgb = picture;
    EXPECT_EQ(f.crc32(), GOLDEN);
    const std::vector<uint32_t>& px = program_run.window_pixels;
    if (px.empty()) return;
    ASSERT_EQ(px.size(), size_t(program_run.window_width) * size_t(program_run.window_height));
    if (screenshot) write_window_ppm(screenshot);
    // The window shows the backdrop's dark blue and the bar's white (within
    // the display's rounding).
    EXPECT_TRUE(window_shows(tms_colour(4)));
    EXPECT_TRUE(window_shows(tms_colour(15)));
  }
  ProgramRun program;
};

TEST_F(Ti99Window, DummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  boot_and_check(nullptr);
}

TEST_F(Ti99Window, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "run by the ti994a_xvfb test under Xvfb";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  boot_and_check(ORVO_SCREENSHOT_DIR "/ti994a_window.ppm");
  if (program_run.window_pixels.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
}

}  // namespace
