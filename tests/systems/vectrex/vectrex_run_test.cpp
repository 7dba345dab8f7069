// `orvo vectrex test.bin` through the system harness, headless, on the
// stand-in BIOS and test cartridge of vectrex_roms.h: the beam's points as the
// vector list receives them (the square's corners, the dot), the golden frame,
// the AY tone from the WAV device, the buttons through the sound chip's port,
// the joystick comparator, the RAM mirror, the 3D imager's settings, the
// Spectrum I+ coin bit, the loader's refusals, and the run in a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "harness/frame_check.h"
#include "harness/program_run.h"
#include "harness/system_run.h"
#include "input/inptport.h"
#include "systems/vectrex/vectrex.h"
#include "vectrex_roms.h"
#include "video/palette.h"
#include "video/png_maker.h"

namespace {

struct Point {
  int x, y, colour, intensity;
};
std::vector<Point> points;
void tap(int x, int y, int colour, int intensity) { points.push_back({x, y, colour, intensity}); }

constexpr uint64_t GOLDEN = 0x6789af4761135911;  // FNV-1a of the frame after 40 frames

// The 3D imager as at program start: never switched on, every colour white.
// The machine keeps it from one run to the next, as one program run does; the
// tests start each run from the beginning (a turning wheel would show its
// index pulse in the buttons byte).
void imager_as_at_start() {
  vectrex_imager_state = 0;
  vectrex_imager_sync_flag = 0;
  vectrex_beam_color = 7;
  for (int& c : vectrex_imager_colors) c = 7;
}

// A run of the test cartridge on the stand-in BIOS, the beam's points captured.
class VectrexRun : public ::testing::Test {
 protected:
  void SetUp() override {
    run.dir().write("roms/vectrex/system.img", vectrex_test_bios());
    run.dir().write("roms/test.bin", vectrex_test_cart());
    run.image("test.bin");
    points.clear();
    vectrex_point_tap = tap;
    imager_as_at_start();
  }
  void TearDown() override { vectrex_point_tap = nullptr; }
  SystemRun run{"vectrex"};
};

// The index of the first lit point after the last centring move of the list.
size_t last_square(const std::vector<Point>& p) {
  for (size_t i = p.size(); i-- > 5;) {
    const Point& c = p[i - 5];
    if (c.intensity == 0 && c.x == VECTREX_TEST_CENTRE_X && c.y == VECTREX_TEST_CENTRE_Y && p[i - 4].intensity > 0)
      return i - 4;
  }
  return p.size();
}

TEST_F(VectrexRun, DrawsTheSquareAndTheDotAndPlaysTheTone) {
  const size_t buttons = run.watch(VECTREX_TEST_BUTTONS, 1);
  ASSERT_TRUE(run.run(40)) << run.output();
  EXPECT_EQ(run.key_waits(), 1) << "the stand-in BIOS's CRC is not the listed one";
  EXPECT_EQ(run.watched(buttons), std::vector<uint8_t>{0xff}) << "nothing pressed";

  const size_t at = last_square(points);
  ASSERT_LE(at + 6, points.size()) << points.size() << " points";
  // Right, up, left, down, each 228 cycles at rate 32; lit at brightness
  // 127 x 1.5 (translucency on).
  const int s = VECTREX_TEST_SIDE, cx = VECTREX_TEST_CENTRE_X, cy = VECTREX_TEST_CENTRE_Y;
  const int corners[4][2] = {{cx + s, cy}, {cx + s, cy - s}, {cx, cy - s}, {cx, cy}};
  for (int k = 0; k < 4; ++k) {
    const Point& p = points[at + size_t(k)];
    EXPECT_NEAR(p.x, corners[k][0], 1 << 16) << "corner " << k;
    EXPECT_NEAR(p.y, corners[k][1], 1 << 16) << "corner " << k;
    EXPECT_EQ(p.intensity, 190) << "corner " << k;
    EXPECT_EQ(p.colour, 7);
  }
  // Back at the centre, the blanked move left, then the dot burnt there for
  // 72 us (far past 255).
  EXPECT_EQ(points[at + 4].intensity, 0);
  const Point& move = points[at + 5];
  EXPECT_EQ(move.intensity, 0);
  EXPECT_NEAR(move.x, VECTREX_TEST_DOT_X, 1 << 16);
  ASSERT_LE(at + 7, points.size());
  EXPECT_EQ(points[at + 6].x, move.x);
  EXPECT_EQ(points[at + 6].intensity, 255);

  const RunFrame& f = run.frame();
  const uint64_t hash = fnv1a(f.rgb);
  if (hash != GOLDEN) {
    const std::string kept = std::string(ORVO_SCREENSHOT_DIR) + "/vectrex_run.png";
    f.write_png(kept);
    ADD_FAILURE() << "frame hash 0x" << std::hex << hash << " differs from the golden 0x" << GOLDEN
                  << "; picture written to " << kept;
  }
  // The picture's 500 x 600 units over its 380 x 480 pixels: the square's
  // right edge at x 266, its inside dark, the dot at (154, 232).
  ASSERT_EQ(f.width, 380);
  EXPECT_NE(f.at(266, 192), 0u);
  EXPECT_EQ(f.at(228, 192), 0u);
  EXPECT_NE(f.at(154, 232), 0u);
  EXPECT_EQ(run.sound().rate, 44100);
  EXPECT_NEAR(run.sound().tone(0.25), VECTREX_TEST_TONE, 1.0);
}

TEST_F(VectrexRun, ButtonsReadThroughTheSoundChipsPort) {
  run.press("LCTRL", 5, 10);  // player 1 button 1
  int held = -1;
  run.each_frame([&](int n) {
    if (n == 10) held = SystemRun::peek(VECTREX_TEST_BUTTONS);
  });
  const size_t after = run.watch(VECTREX_TEST_BUTTONS, 1);
  ASSERT_TRUE(run.run(20)) << run.output();
  EXPECT_EQ(held, 0xfe);
  EXPECT_EQ(run.watched(after), std::vector<uint8_t>{0xff});
}

// Port B bit 5 answers "is the stick's pot above the DAC's level?": with a
// negative level it is below only while the negative direction is held; with
// a level of 0 it is above only while the positive direction is held.
TEST_F(VectrexRun, ComparatorAnswersAsAPotAtItsEnds) {
  const struct {
    const char* key;  // held during frames 11-13; "" for none
    int port_a, channel;
    int bit5;
  } cases[] = {
      {"", 0x80, 0, 1},     {"LEFT", 0x80, 0, 0}, {"RIGHT", 0x80, 0, 1},
      {"", 0x00, 0, 0},     {"RIGHT", 0x00, 0, 1}, {"LEFT", 0x00, 0, 0},
      {"UP", 0x00, 2, 1},   {"DOWN", 0x80, 2, 0}, {"UP", 0x00, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.port_a) + " " + std::to_string(c.channel));
    SystemRun one("vectrex");
    one.rompath(run.rom_dir()).image("test.bin");
    if (*c.key) one.press(c.key, 10, 3);
    int bit5 = -1;
    one.each_frame([&](int n) {
      if (n != 12) return;
      const uint8_t a = vectrex_port_a, b = vectrex_port_b;
      vectrex_port_a = uint8_t(c.port_a);
      vectrex_port_b = uint8_t(0x81 | c.channel);
      bit5 = (vectrex_via_port_b_r(0) >> 5) & 1;
      vectrex_port_a = a, vectrex_port_b = b;
    });
    ASSERT_TRUE(one.run(14)) << one.output();
    EXPECT_EQ(bit5, c.bit5);
  }
}

int bus_write(uint32_t a, int v) {
  const int previous = cpu_enter(0);
  bus16_write_byte(int(a), v);
  cpu_leave(0, previous);
  return v;
}

TEST_F(VectrexRun, WorkRamIsMirroredAndTheCartridgeSpaceFilled) {
  int mirrored = -1, cart_end = -1, rom = -1;
  run.each_frame([&](int n) {
    if (n != 3) return;
    bus_write(0xc900, 0x55);
    mirrored = SystemRun::peek(0xcd00);
    cart_end = SystemRun::peek(0x7fff);  // past the 512-byte image: the fill
    bus_write(0x0000, 0x00);             // ROM: not stored
    rom = SystemRun::peek(0x0000);
  });
  ASSERT_TRUE(run.run(4)) << run.output();
  EXPECT_EQ(mirrored, 0x55);
  EXPECT_EQ(cart_end, 0x01);
  EXPECT_EQ(rom, 'g');
}

// Sets the default of the setting named `name` (its settings read it at the
// next frame).
void set_setting(const char* name, uint16_t value) {
  for (InputPort* p = Machine->ports; p->type != IPT_ROWS_END; ++p)
    if ((p->type & IPT_TYPE_MASK) == IPT_DIP_NAME && std::strcmp(p->name, name) == 0)
      p->default_value = uint16_t((p->default_value & ~p->mask) | (value & p->mask));
}

TEST_F(VectrexRun, ImagerSettingsColourTheWheelAndOffMakesItWhite) {
  std::vector<int> on, off;
  int state_on = -1;
  bool coloured_points = false;
  run.each_frame([&](int n) {
    if (n == 5) set_setting("3D Imager", 0x01);
    if (n == 10) {
      on.assign(vectrex_imager_colors, vectrex_imager_colors + 6);
      state_on = vectrex_imager_state;
      coloured_points = std::any_of(points.begin(), points.end(), [](const Point& p) { return p.colour != 7; });
    }
    if (n == 11) set_setting("3D Imager", 0x00);
    if (n == 13) off.assign(vectrex_imager_colors, vectrex_imager_colors + 6);
  });
  ASSERT_TRUE(run.run(13)) << run.output();
  EXPECT_EQ(on, (std::vector<int>{2, 4, 1, 2, 4, 1})) << "both eyes on Color, the default wheel";
  EXPECT_NE(state_on, 0);
  EXPECT_TRUE(coloured_points);
  EXPECT_EQ(off, std::vector<int>(6, 7));
  EXPECT_EQ(vectrex_beam_color, 7);
}

// The wheel is chosen by the cartridge's name; "mine3.bin" has its own, on
// which "Color" puts red before green.
TEST(VectrexImager, Mine3WheelSwapsTheColourSegments) {
  imager_as_at_start();
  SystemRun run("vectrex");
  run.dir().write("roms/vectrex/system.img", vectrex_test_bios());
  run.dir().write("roms/mine3.bin", vectrex_test_cart());
  run.image("mine3.bin");
  const ImagerWheel* wheel = nullptr;
  std::vector<int> on;
  run.each_frame([&](int n) {
    if (n == 1) {
      wheel = vectrex_imager_wheel;
      set_setting("3D Imager", 0x01);
    }
    if (n == 3) on.assign(vectrex_imager_colors, vectrex_imager_colors + 6);
    if (n == 4) set_setting("3D Imager", 0x00);
  });
  ASSERT_TRUE(run.run(5)) << run.output();
  EXPECT_EQ(wheel, &vectrex_wheels[1]);
  EXPECT_EQ(on, (std::vector<int>{4, 2, 1, 4, 2, 1}));
}

// With "Timer 2 refresh" on, each timer 2 event draws the list and holds the
// 20 ms timer off for three ticks; off, the 20 ms timer alone draws it. The
// square drawn white before the switch is drawn red after it (the imager on,
// both eyes red), so the red shows that the list is still drawn.
TEST_F(VectrexRun, TwentyMillisecondRefreshDrawsWhenTimer2DoesNot) {
  int hold_on = -1, hold_off = -1;
  uint32_t white = 0;
  run.each_frame([&](int n) {
    if (n == 10) {
      hold_on = vectrex_refresh_hold;
      white = screen_frame().at(266, 192);
      set_setting("Timer 2 refresh", 0x00);
      set_setting("3D Imager", 0x01);
      set_setting("Left eye", 0x04);
      set_setting("Right eye", 0x20);
    }
    if (n == 20) hold_off = vectrex_refresh_hold;
  });
  ASSERT_TRUE(run.run(40)) << run.output();
  EXPECT_GT(hold_on, 0);
  EXPECT_EQ(hold_off, 0);
  EXPECT_EQ(vectrex_t2_refresh, 0);
  EXPECT_TRUE(white > 0 && white % 0x10101 == 0) << "grey " << std::hex << white;
  const uint32_t red = run.frame().at(266, 192);
  EXPECT_TRUE(red > 0xffff && (red & 0xffff) == 0) << std::hex << red;
}

TEST(VectrexImages, IdentifierAndLoaderRefusals) {
  imager_as_at_start();
  SystemRun run("vectrex");
  run.dir().write("roms/vectrex/system.img", vectrex_test_bios());
  run.dir().write("roms/game.bin", vectrex_test_cart());
  run.dir().write("roms/other.bin", std::string("g GCX and more"));
  run.dir().write("roms/short.bin", std::string("g GC"));
  const struct {
    const char* image;
    int suits;
  } cases[] = {{"game.bin", 1}, {"other.bin", 0}, {"short.bin", 0}, {"absent.bin", 0}, {"", 1}};
  std::vector<int> ids;
  run.image("game.bin").each_frame([&](int n) {
    if (n == 1)
      for (const auto& c : cases) ids.push_back(vectrex_id_rom(c.image, "vectrex"));
  });
  ASSERT_TRUE(run.run(1)) << run.output();
  ASSERT_EQ(ids.size(), std::size(cases));
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], cases[i].suits) << cases[i].image;

  SystemRun absent("vectrex");
  absent.rompath(run.rom_dir()).image("absent.bin");
  EXPECT_FALSE(absent.run(2));
  EXPECT_EQ(absent.status(), 1);
  EXPECT_NE(absent.output().find("Image load failed.\nabsent.bin: no such file"), std::string::npos)
      << absent.output();
  EXPECT_EQ(absent.frames_run(), 0);

  // No cartridge at all: the BIOS runs on 0x01 bytes and waits.
  SystemRun bare("vectrex");
  bare.rompath(run.rom_dir());
  EXPECT_TRUE(bare.run(5)) << bare.output();
}

// The Spectrum I+ runs on the stand-in BIOS and a program ROM that is the
// test cartridge filled out to 32 KB.
void write_raaspec_roms(SystemRun& run) {
  std::vector<uint8_t> program = vectrex_test_cart();
  program.resize(0x8000, 0x01);
  run.dir().write("roms/raaspec/system.img", vectrex_test_bios());
  run.dir().write("roms/raaspec/spectrum.bin", program);
}

// The coin switch is port B bit 6, 1 while held.
TEST(Raaspec, CoinSwitchIsPortBBit6) {
  imager_as_at_start();
  SystemRun run("raaspec");
  write_raaspec_roms(run);
  run.press("3", 5, 5);  // coin A
  int held = -1, released = -1;
  run.each_frame([&](int n) {
    if (n == 7) held = (raaspec_via_port_b_r(0) >> 6) & 1;
    if (n == 15) released = (raaspec_via_port_b_r(0) >> 6) & 1;
  });
  ASSERT_TRUE(run.run(15)) << run.output();
  EXPECT_EQ(run.key_waits(), 1) << "both ROMs differ from the listed ones";
  EXPECT_EQ(held, 1);
  EXPECT_EQ(released, 0);
}

// An entry of the machine's palette as 0xRRGGBB.
uint32_t palette_rgb(int entry) {
  uint8_t r = 0, g = 0, b = 0;
  palette_get_color(entry, &r, &g, &b);
  return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Without an overlay: the eight beam colours, then the dark red, a grey ramp
// and the red, green, blue, yellow, magenta and cyan ramps, each entry whole
// (the palette comes filled with another pattern).
TEST_F(VectrexRun, PaletteWithoutAnOverlayHoldsTheRamps) {
  const struct {
    int entry;
    uint32_t rgb;
  } cases[] = {
      {0, 0x000000},   {1, 0x0000ff},   {4, 0xff0000},   {7, 0xffffff},   {8, 0xa00000},
      {9, 0x000000},   {25, 0x838383},  {40, 0xffffff},  {41, 0x000000},  {42, 0x080000},
      {72, 0xff0000},  {73, 0x000000},  {74, 0x000800},  {104, 0x00ff00}, {106, 0x000008},
      {136, 0x0000ff}, {137, 0x000000}, {152, 0xffff00}, {154, 0x110011}, {168, 0xff00ff},
      {170, 0x001111}, {184, 0x00ffff},
  };
  std::vector<uint32_t> got;
  run.each_frame([&](int n) {
    if (n == 1)
      for (const auto& c : cases) got.push_back(palette_rgb(c.entry));
  });
  ASSERT_TRUE(run.run(1)) << run.output();
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], cases[i].rgb) << "entry " << cases[i].entry;
}

// The cartridge's overlay, ARTWORK/test.png: one half-transparent green over
// the whole screen. The beam shows through it in that green's shades; the
// dark screen shows the overlay's own dim green.
TEST_F(VectrexRun, BeamShowsThroughTheCartridgesOverlay) {
  PngMaker overlay;
  overlay.width = 2, overlay.height = 2;
  overlay.palette = {0x00, 0xff, 0x00};
  overlay.trans = {0x80};
  overlay.pixels = {0, 0, 0, 0};
  run.dir().write("ARTWORK/test.png", overlay.bytes());
  ASSERT_TRUE(run.run(40)) << run.output();
  const RunFrame& f = run.frame();
  const uint32_t edge = f.at(266, 192), inside = f.at(228, 192);
  const auto red = [](uint32_t p) { return int(p >> 16 & 0xff); };
  const auto green = [](uint32_t p) { return int(p >> 8 & 0xff); };
  const auto blue = [](uint32_t p) { return int(p & 0xff); };
  EXPECT_GT(green(edge), green(inside)) << std::hex << edge << " " << inside;
  EXPECT_GT(green(edge), red(edge)) << std::hex << edge;
  EXPECT_GT(green(edge), blue(edge)) << std::hex << edge;
  EXPECT_EQ(red(inside), 0) << std::hex << inside;
}

// The Spectrum I+ panel and LED images: the panel (one grey) along the
// bottom of the screen, eight LED cells over it; an LED (red on black, the
// black left out) is lit while its bit is 0.
TEST(Raaspec, LedWriteRedrawsOnlyTheCellsThatChanged) {
  imager_as_at_start();
  SystemRun run("raaspec");
  write_raaspec_roms(run);
  PngMaker panel;
  panel.width = 8, panel.height = 1;
  panel.palette = {90, 90, 90};
  panel.pixels.assign(8, 0);
  run.dir().write("ARTWORK/spec_bt.png", panel.bytes());
  PngMaker led;
  led.width = 3, led.height = 3;
  led.palette = {0, 0, 0, 255, 0, 0};
  led.pixels = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  run.dir().write("ARTWORK/led.png", led.bytes());

  // 380 pixels wide: the panel 380 x 43, each cell 47 wide from row 436.
  constexpr int kCellW = 47, kTop = 436;
  RunFrame before, lit, unlit;
  std::vector<uint32_t> colours;
  run.each_frame([&](int n) {
    if (n == 1)
      for (int entry : {8, 35, 63, 64, 65, 66}) colours.push_back(palette_rgb(entry));
    if (n == 10) {
      before = screen_frame();
      raaspec_led_w(0, 0xfe);
    }
    if (n == 11) {
      lit = screen_frame();
      raaspec_led_w(0, 0xff);
    }
    if (n == 12) unlit = screen_frame();
  });
  ASSERT_TRUE(run.run(12)) << run.output();
  // A grey ramp over 8-63, then the panel's colour and the LED's two.
  EXPECT_EQ(colours, (std::vector<uint32_t>{0x000000, 0x7d7d7d, 0xffffff, 0x5a5a5a, 0x000000, 0xff0000}));
  ASSERT_EQ(before.width, 380);
  const uint32_t grey = 0x5a5a5a;
  for (int cell = 0; cell < 8; ++cell)
    EXPECT_EQ(before.at(cell * kCellW + kCellW / 2, 458), grey) << "cell " << cell << " unlit at the start";
  EXPECT_EQ(lit.at(kCellW / 2, 458), 0xff0000u) << "LED 0 lit";
  EXPECT_EQ(lit.at(2, 458), grey) << "the LED's black leaves the panel";
  int changed = 0;
  for (int y = 0; y < lit.height; ++y)
    for (int x = 0; x < lit.width; ++x)
      if (lit.at(x, y) != before.at(x, y)) {
        ++changed;
        EXPECT_TRUE(x < kCellW && y >= kTop) << "changed outside cell 0 at " << x << "," << y;
      }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(unlit.rgb, before.rgb) << "0xFF puts the panel back";
  EXPECT_EQ(raaspec_led_state, 0xff);
}

TEST(VectrexWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the vectrex_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  imager_as_at_start();
  ProgramRun window;
  window.dir().write("roms/vectrex/system.img", vectrex_test_bios());
  window.dir().write("roms/test.bin", vectrex_test_cart());
  std::vector<uint8_t> picture;
  bool open = false;
  program_run.at_last_frame = [&] {
    picture = screen_frame().rgb;
    open = sdl_window_is_open();
  };
  testing::internal::CaptureStdout();
  const int status = window.run({"vectrex", "test.bin", "-rompath", window.file("roms"), "-ignorecfg", "-frameskip",
                                 "0", "-soundcard", std::to_string(AUDIO_DEVICE_NULL)},
                                40);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  EXPECT_TRUE(open);
  // The square's white edge is in the picture and in the window.
  EXPECT_TRUE(std::find(picture.begin(), picture.end(), 0xff) != picture.end());
  bool white = false;
  for (uint32_t p : program_run.window_pixels) white |= (p & 0xffffff) == 0xffffff;
  EXPECT_TRUE(white);
}

}  // namespace
