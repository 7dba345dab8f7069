// The Astrocade end to end through the system harness, headless: the test
// BIOS (whose CRC is not the listed one, so the loader warns and waits for a
// key, which the harness counts) boots the test cartridge; the test checks the
// frame it draws, the line interrupts it takes, the tone it plays and the
// keypad key it shows. The same run in a window follows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "harness/frame_check.h"
#include "harness/program_run.h"
#include "harness/system_run.h"
#include "systems/bally/astrocde.h"

namespace {

// The RGB of palette index n, from the palette the driver builds.
uint32_t astro_colour(int n) {
  uint8_t palette[3 * 256];
  uint16_t table[8];
  astrocde_init_palette(palette, table, nullptr);
  return uint32_t(palette[3 * n]) << 16 | uint32_t(palette[3 * n + 1]) << 8 | palette[3 * n + 2];
}

// The cartridge's colour registers 0-7.
constexpr int kRegister[8] = {0x00, 0x07, 0x2c, 0x64, 0x03, 0x8d, 0xc5, 0xf6};

class AstrocdeRun : public ::testing::Test {
 protected:
  AstrocdeRun() { run.rompath(ORVO_ASTROCDE_ROMS); }
  SystemRun run{"astrocde"};
};

TEST_F(AstrocdeRun, BootsTheCartridgeDrawsItsScreenAndPlaysItsTone) {
  const size_t vars = run.watch(0x4ff0, 3);
  ASSERT_TRUE(run.image("test.bin").run(120)) << run.output();
  EXPECT_EQ(run.key_waits(), 1) << "the BIOS's CRC differs: the loader waits for a key once";
  const std::vector<uint8_t>& v = run.watched(vars);
  EXPECT_GT(v[0], 110);  // one line interrupt a frame once the cartridge runs
  EXPECT_LE(v[0], 120);
  EXPECT_EQ(v[1], 100);   // taken at line 100
  EXPECT_EQ(v[2], 0x11);  // XOR 0xC0 over 0x55: the leftmost pixel met a pixel

  const RunFrame& f = run.frame();
  ASSERT_EQ(f.width, 160);
  ASSERT_EQ(f.height, 204);
  struct Probe {
    int x, y, reg;
  };
  const Probe probes[] = {
      {0, 0, 6},     // the XOR write: 0x55 ^ 0xC0 = 0x95, leftmost pixel 2
      {4, 0, 5},     // pixel 1 left of the boundary (10 bytes): register 5
      {39, 59, 5},
      {40, 59, 1},   // right of it: register 1
      {0, 60, 6},    // pixel 2
      {159, 119, 2},
      {0, 120, 7},   // expand: 0xFF (pixel 3) ...
      {4, 121, 5},   // ... then 0x55 (pixel 1)
      {40, 120, 3},
      {0, 122, 4},   // the shift row: pixel 0 first, the carry behind
      {4, 122, 7},
      {40, 179, 0},  // blank RAM right of the boundary
      {0, 180, 6},   // from the vertical-blank line on: the background (2)
      {159, 203, 2},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(f.at(p.x, p.y), astro_colour(kRegister[p.reg])) << "at " << p.x << ", " << p.y;
  EXPECT_EQ(f.crc32(), 0x3d5e918eu);  // the golden frame (checked by eye once)

  // Master 0x7F + 1 = 128, tone A 0x0F + 1 = 16, factor 1789773 / 44100 = 40:
  // divider 128 x 16 / 40 = 51, so each half wave is 52 samples.
  const RunSound& s = run.sound();
  ASSERT_EQ(s.channels, 1);
  ASSERT_EQ(s.rate, 44100);
  ASSERT_GT(s.samples.size(), size_t(s.rate));
  const double expected = 44100.0 / (2 * (128 * 16 / 40 + 1));
  EXPECT_NEAR(s.tone(1.0), expected, expected * 0.01);
}

TEST_F(AstrocdeRun, KeypadKeyShowsAsColourRegisterOne) {
  ASSERT_TRUE(run.image("test.bin").press("1", 60, 10).run(65)) << run.output();
  EXPECT_EQ(run.frame().at(40, 0), astro_colour(0x5c));
}

TEST_F(AstrocdeRun, BiosAloneShowsGreyAndAMissingImageIsRefused) {
  ASSERT_TRUE(run.run(10)) << run.output();
  EXPECT_EQ(run.frame().at(100, 100), astro_colour(0x04));
  SystemRun missing("astrocde");
  missing.rompath(ORVO_ASTROCDE_ROMS);
  EXPECT_FALSE(missing.image("no_such_cartridge.bin").run(10));
  EXPECT_EQ(missing.status(), 1);
  EXPECT_NE(missing.output().find("Image load failed.\nno_such_cartridge.bin: no such file\n"), std::string::npos)
      << missing.output();
}

TEST_F(AstrocdeRun, ImagePastEightKilobytesRunsOnIntoScreenRam) {
  // 36 KB: a JP to itself at 0x2000; image bytes 0x2000-0x2FFF (0x4000-0x4FFF
  // to the CPU) 0xC3, the rest up to the 32 KB cut 0x00, beyond it 0xAA.
  std::vector<char> bytes(0x9000, 0);
  bytes[0] = char(0xc3), bytes[1] = 0x00, bytes[2] = 0x20;
  std::fill(bytes.begin() + 0x2000, bytes.begin() + 0x3000, char(0xc3));
  std::fill(bytes.begin() + 0x8000, bytes.end(), char(0xaa));
  const std::string path = ::testing::TempDir() + "astrocde_big.bin";
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  const size_t screen = run.watch(0x4000, 1), last = run.watch(0x4fff, 1);
  ASSERT_TRUE(run.image(path).run(5)) << run.output();
  EXPECT_EQ(run.watched(screen)[0], 0xc3);
  EXPECT_EQ(run.watched(last)[0], 0xc3);
  EXPECT_EQ(run.frame().at(0, 0), astro_colour(0x00)) << "pixel 3 in register 3, never set";
}

TEST_F(AstrocdeRun, MissingBiosFailsWithTheLoadersMessage) {
  SystemRun bare("astrocde");
  EXPECT_FALSE(bare.image(std::string(ORVO_ASTROCDE_ROMS) + "/astrocde/test.bin").run(10));
  EXPECT_NE(bare.status(), 0);
  EXPECT_EQ(bare.frames_run(), 0);
  EXPECT_NE(bare.output().find("astro.bin"), std::string::npos) << bare.output();
}

// The same run shown in a window: SDL's dummy video driver here, a real X11
// window under Xvfb through the astrocde_xvfb test (which also keeps the
// screenshot). The picture is found in the window as the box of its
// non-black pixels, then sampled at picture coordinates.
class AstrocdeWindow : public ::testing::Test {
 protected:
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  int boot(int frames) {
    return program.run({"astrocde", "test.bin", "-rompath", ORVO_ASTROCDE_ROMS, "-frameskip", "0", "-soundcard",
                        std::to_string(AUDIO_DEVICE_NULL)},
                       frames);
  }
  void check_window(const char* screenshot) {
    const int w = program_run.window_width, h = program_run.window_height;
    const std::vector<uint32_t>& px = program_run.window_pixels;
    ASSERT_EQ(px.size(), size_t(w) * size_t(h));
    ASSERT_GT(w, 0) << "no window was read";
    if (screenshot) write_window_ppm(screenshot);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        if (px[size_t(y) * w + x] & 0xffffff) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    ASSERT_GT(x1, x0);
    // The top band spans the whole width and the bottom band reaches the
    // last line: the box is the picture.
    auto at = [&](int x, int y) {
      const int wx = x0 + int((x + 0.5) * (x1 - x0 + 1) / 160);
      const int wy = y0 + int((y + 0.5) * (y1 - y0 + 1) / 204);
      return px[size_t(wy) * w + wx] & 0xffffff;
    };
    // The display's DAC keeps 6 bits a gun: colours match within 4 steps.
    auto near = [](uint32_t a, uint32_t b) {
      for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)) > 4) return false;
      return true;
    };
    EXPECT_PRED2(near, at(20, 30), astro_colour(kRegister[5]));
    EXPECT_PRED2(near, at(100, 30), astro_colour(kRegister[1]));
    EXPECT_PRED2(near, at(100, 90), astro_colour(kRegister[2]));
    EXPECT_PRED2(near, at(20, 190), astro_colour(kRegister[6]));
  }
  ProgramRun program;
};

TEST_F(AstrocdeWindow, DummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(boot(90), 0);
  check_window(nullptr);
}

TEST_F(AstrocdeWindow, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the astrocde_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_EQ(boot(90), 0);
  if (program_run.window_pixels.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
  check_window(ORVO_SCREENSHOT_DIR "/astrocde_window.ppm");
}

}  // namespace
