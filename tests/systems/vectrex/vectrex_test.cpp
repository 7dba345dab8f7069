// The Vectrex beam and imager by their rules, driven through the VIA output
// handlers on a manual clock of 1.5 MHz, with every point the beam emits
// captured: ramp integration (and its clamp on a ramp held for a second),
// shift-register segments, dots, CA2 centring with an offset, the imager's
// colour steps over one wheel turn; and the loader's pure choices (wheel rows,
// overlay names).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chips/manual_clock.h"
#include "systems/vectrex/vectrex.h"
#include "video/vector.h"

namespace {

constexpr int CPU_HZ = 1500000;

struct Point {
  int x, y, intensity;
  bool operator==(const Point&) const = default;
};
std::vector<Point> points;
void tap(int x, int y, int, int intensity) { points.push_back({x, y, intensity}); }
void no_point(int, int, int, int) {}

// The beam at rest at (0, 0): ramp off, multiplexer off, every channel 0,
// port A 0, the beam blanked; the points go only to the capture.
class Beam : public ::testing::Test {
 protected:
  void SetUp() override {
    vectrex_point_tap = tap;
    vectrex_point_fn = no_point;
    vectrex_z_scale = 2.0f;
    vectrex_port_b = 0x81;
    vectrex_port_a = 0;
    vectrex_dac = 0;
    for (int& h : vectrex_held) h = 0;
    vectrex_beam_x = vectrex_beam_y = 0;
    vectrex_last_time = 0;
    vectrex_last_shift = 0;
    vectrex_dot_pending = 0;
    points.clear();
  }
  void TearDown() override {
    vectrex_point_tap = nullptr;
    vectrex_point_fn = vector_point_add;
  }

  // Loads a sample-and-hold channel through the multiplexer, as a program does.
  void hold(int channel, int value) {
    vectrex_via_port_a_w(0, value & 0xff);
    vectrex_via_port_b_w(0, 0x80 | channel << 1);
    vectrex_via_port_b_w(0, 0x81);
  }
  void ramp(bool on) { vectrex_via_port_b_w(0, on ? 0x01 : 0x81); }
  ManualClock clock{CPU_HZ};
};

TEST_F(Beam, RampMovesTheBeamByRateAndTime) {
  // 0x40 on the DAC for 100 us (150 cycles): 64 x 1.35e9 x 1e-4 units in x.
  vectrex_via_port_a_w(0, 0x40);
  ramp(true);
  clock.run(150);
  ramp(false);
  EXPECT_NEAR(vectrex_beam_x, 8640000, 64);
  EXPECT_EQ(vectrex_beam_y, 0);
  // A vertical rate moves y the other way: up the screen for a positive rate.
  vectrex_beam_x = 0;
  hold(0, 0x20);
  vectrex_via_port_a_w(0, 0);
  ramp(true);
  clock.run(150);
  ramp(false);
  EXPECT_EQ(vectrex_beam_x, 0);
  EXPECT_NEAR(vectrex_beam_y, -32 * 135000, 64);
  // The offset takes from x and adds to the vertical rate.
  vectrex_beam_y = 0;
  hold(0, 0);
  hold(1, 0x10);
  vectrex_via_port_a_w(0, 0x30);
  ramp(true);
  clock.run(150);
  ramp(false);
  EXPECT_NEAR(vectrex_beam_x, (0x30 - 0x10) * 135000, 64);
  EXPECT_NEAR(vectrex_beam_y, -0x10 * 135000, 64);
}

TEST_F(Beam, RampHeldForASecondClampsInsteadOfOverflowing) {
  // 127 x 1.35e9 units is 80 times what an int holds.
  struct {
    int dac;
    int expected_x;
  } cases[] = {{0x7f, VECTREX_BEAM_LIMIT}, {0x80, -VECTREX_BEAM_LIMIT}};
  for (const auto& c : cases) {
    vectrex_beam_x = 0;
    vectrex_via_port_a_w(0, c.dac);
    ramp(true);
    clock.run(CPU_HZ);
    vectrex_via_port_a_w(0, 0);  // integrates the second that passed
    ramp(false);
    EXPECT_EQ(vectrex_beam_x, c.expected_x) << c.dac;
    EXPECT_EQ(vectrex_beam_y, 0);
    EXPECT_EQ(points.back().x, c.expected_x);
  }
}

TEST_F(Beam, ShiftRegisterDrawsItsRunsOfBits) {
  // Brightness 100 at scale 2.0: z = 200. Rate 1 on the DAC: 1,800 units a bit.
  hold(2, 100);
  vectrex_via_port_a_w(0, 1);
  struct {
    int pattern;
    std::vector<Point> segments;  // after the integration point at 0
  } cases[] = {
      {0xff, {{8 * 1800, 0, 200}}},
      {0x00, {{8 * 1800, 0, 0}}},
      {0xaa, {{1800, 0, 200}, {2 * 1800, 0, 0}, {3 * 1800, 0, 200}, {4 * 1800, 0, 0},
              {5 * 1800, 0, 200}, {6 * 1800, 0, 0}, {7 * 1800, 0, 200}, {8 * 1800, 0, 0}}},
      {0xf0, {{4 * 1800, 0, 200}, {8 * 1800, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    vectrex_beam_x = 0;
    vectrex_last_shift = 0;
    ramp(true);
    vectrex_last_time = timer_now();  // no time to integrate before the byte
    points.clear();
    vectrex_via_shift_w(c.pattern);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), (Point{0, 0, 0}));
    EXPECT_EQ(std::vector<Point>(points.begin() + 1, points.end()), c.segments);
    ramp(false);
  }
}

TEST_F(Beam, StandingDotBrightensWithTimeUpTo255) {
  struct {
    int brightness, cycles, expected;
  } cases[] = {
      {100, 45, 180},  // 30 us x 30000 x 200
      {100, 75, 255},  // 50 us would give 300
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cycles);
    hold(2, c.brightness);
    vectrex_via_shift_w(0x01);  // not ramping: the beam stands unblanked
    clock.run(c.cycles);
    points.clear();
    vectrex_via_ca2_w(0, 0);  // zeroing the integrators ends the dot
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].intensity, c.expected);
  }
}

TEST_F(Beam, ZeroingCentresTheBeamLessTheOffset) {
  vectrex_x_center = 250 << 16;
  vectrex_y_center = 290 << 16;
  struct {
    int offset, x, y;
  } cases[] = {{0, 250 << 16, 290 << 16}, {10, (250 << 16) - 9000, (290 << 16) + 9000}};
  for (const auto& c : cases) {
    hold(1, c.offset);
    points.clear();
    vectrex_via_ca2_w(0, 1);  // going high does nothing
    EXPECT_TRUE(points.empty());
    vectrex_via_ca2_w(0, 0);
    EXPECT_EQ(points, (std::vector<Point>{{c.x, c.y, 0}}));
  }
}

// With both eyes on "Color" and the default wheel (entries 2, 4, 1 = green,
// red, blue for each eye), a turn of period T shows entry 5 from 0, 3 from
// T/6, 4 from T/3, 2 from T/2, 0 from 2T/3 and 1 from 5T/6.
TEST(VectrexImager, WheelTurnStepsThroughBothEyesColours) {
  ManualClock clock(CPU_HZ);
  const int colours[6] = {2, 4, 1, 2, 4, 1};
  std::copy(std::begin(colours), std::end(colours), vectrex_imager_colors);
  vectrex_imager_wheel = &vectrex_wheels[VECTREX_DEFAULT_WHEEL];
  constexpr int T = 60000;  // cycles a turn
  vectrex_imager_sync(T / double(CPU_HZ));
  EXPECT_EQ(vectrex_imager_state, 2);
  EXPECT_EQ(vectrex_imager_sync_flag & 0x80, 0x80);
  // Sampled in the middle of each sixth.
  const int expected[6] = {1, 2, 4, 1, 2, 4};
  clock.run(T / 12);
  for (int sixth = 0; sixth < 6; ++sixth) {
    EXPECT_EQ(vectrex_beam_color, expected[sixth]) << "sixth " << sixth;
    EXPECT_EQ(vectrex_imager_state, sixth < 3 ? 2 : 1);
    clock.run(T / 6);
  }
  vectrex_imager_sync_flag = 0;
  vectrex_imager_state = 0;
  for (int& c : vectrex_imager_colors) c = 7;
  vectrex_beam_color = 7;
}

TEST(VectrexLoader, WheelIsChosenByTheWholeExactName) {
  const struct {
    const char* name;
    int row;
  } cases[] = {
      {"narrow.bin", 0}, {"mine3.bin", 1}, {"crazy.bin", 2}, {"Narrow.bin", 3},
      {"games/narrow.bin", 3}, {"", 3}, {"narrow", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(vectrex_wheel_for(c.name), c.row) << c.name;
}

TEST(VectrexOverlay, NameIsTheImagesBaseNameUpToItsFirstDot) {
  const struct {
    const char* image;
    const char* overlay;
  } cases[] = {
      {"game.bin", "game.png"},
      {"a.b.bin", "a.png"},
      {"", "mine.png"},
      {"nodot", "nodot.png"},
      {"carts.v2/game.bin", "game.png"},  // a dot in a directory stays out of it
      {"../../etc/passwd.bin", "passwd.png"},
      {"/home/user/roms/berzerk.bin", "berzerk.png"},
      {"dir\\win.bin", "win.png"},
  };
  for (const auto& c : cases) {
    char name[64];
    vectrex_overlay_name(c.image, name, sizeof name);
    EXPECT_STREQ(name, c.overlay) << c.image;
  }
}

}  // namespace
