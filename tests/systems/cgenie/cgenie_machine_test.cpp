// The Colour Genie's pieces inside a running machine: /CMD records, the ROM
// and RAM switches, colour RAM, the control port's background, the keypad
// scan, the CRTC's offsets and cursor, the geometry probe's refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/driver.h"
#include "core/memory.h"
#include "input/inptport.h"
#include "systems/cgenie/cgenie.h"
#include "systems/cgenie/cgenie_fixture.h"

namespace {

using namespace cgenie_fixture;

// Each test boots a CgenieRun and calls driver functions from the per-frame callback, since they
// need the live Machine and its memory. `inside` runs a body once at the given frame and hands it
// region 0, then checks that the run succeeded and the body was reached. Tests that need held
// keys, extra images or several frames build their own CgenieRun. Results are mostly collected in
// locals during the run and compared after it. CRTC tests write a register's index first, then its
// data.
template <typename Body>
void inside(Body body, int frame = 2) {
  CgenieRun c;
  bool ran = false;
  c.run.each_frame([&](int n) {
    if (n == frame) body(Machine->region_base[0]), ran = true;
  });
  // Frames count from 0, so frame + 1 frames are needed to reach `frame`. A failed ASSERT here
  // returns from `inside` only, and the calling test carries on.
  ASSERT_TRUE(c.run.run(frame + 1)) << c.run.output();
  ASSERT_TRUE(ran);
}

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += char(b);
  return s;
}

TEST(CgenieCmd, BlocksAboveTheRomAndTheTransferJump) {
  inside([](uint8_t* ram) {
    ram[0x3fff] = 0x11;
    // Type 01 is a load block whose length counts the two address bytes: 01 04 ff 3f puts aa at
    // 3FFF and bb at 4000. The second block starts at FFFE with three bytes, one too many. Type 02
    // gives the transfer address, 8000.
    const std::string f = bytes({0x01, 0x04, 0xff, 0x3f, 0xaa, 0xbb, 0x01, 0x05, 0xfe, 0xff, 1, 2, 3, 0x02, 0x02,
                                 0x00, 0x80, 0, 0, 0, 0});
    EXPECT_EQ(cgenie_cmd_load(reinterpret_cast<const uint8_t*>(f.data()), int(f.size())), 0);
    EXPECT_EQ(ram[0x3fff], 0x11) << "the ROM is not written";
    EXPECT_EQ(ram[0x4000], 0xbb);
    EXPECT_EQ(ram[0xfffe], 1);
    EXPECT_EQ(ram[0xffff], 2);
    EXPECT_EQ(ram[0x10000], 0xd0) << "the byte past FFFF is dropped, the DOS ROM copy kept";
    // C3 00 80 is the Z80's JP 8000h, built from the transfer record and patched into the ROM
    // image at 0115.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ram + 0x115), 3), bytes({0xc3, 0x00, 0x80}));
    // The constant seed gives the same 200 buffers of 1 to 600 bytes on each run. The return value
    // is ignored: the loader only has to come back from malformed records.
    std::mt19937 random(66);
    for (int i = 0; i < 200; ++i) {
      std::vector<uint8_t> g(size_t(random() % 600) + 1);
      for (uint8_t& b : g) b = uint8_t(random());
      cgenie_cmd_load(g.data(), int(g.size()));
    }
  });
}

TEST(CgenieMachine, RomSwitchesColourRamAndBackground) {
  inside([](uint8_t* ram) {
    bus16_write_byte(0xc000, 0x12);
    EXPECT_EQ(ram[0xc000], 0xd0) << "DOS ROM enabled: writes ignored";
    bus16_write_byte(0xe000, 0x34);
    EXPECT_EQ(ram[0xe000], 0x34) << "extension as RAM";
    bus16_write_byte(0xf005, 0x3a);
    EXPECT_EQ(bus16_read_byte(0xf005), 0xfa) << "four bits, the upper read as 1";
    // C4 and C0 differ only in bit 2, so the pair shows that bit 2 takes precedence over bits 6-7.
    cgenie_control_port_w(0, 0xc4);
    EXPECT_EQ(cgenie_background_rgb(), 0x700070u) << "bit 2 whatever bits 6-7 say";
    cgenie_control_port_w(0, 0xc0);
    EXPECT_EQ(cgenie_background_rgb(), 0x0f0f0fu) << "TV set";
  });
}

TEST(CgenieMachine, KeypadScanAndJoystickCompare) {
  CgenieRun c;
  c.run.press("3 PAD", 1, 5);
  std::vector<int> got;
  c.run.each_frame([&](int n) {
    if (n != 3) return;
    // The key pulls bit 0 low only when FE selects its row; FD and FF leave it unseen. 5F and 60
    // bracket the sticks' resting value of 60h: it is above 5F, giving F0, but not above 60, so
    // equality reads as 0.
    for (int a : {0xfe, 0xfd, 0xff, 0x5f, 0x60}) {
      cgenie_psg_port_a_w(0, a);
      got.push_back(cgenie_psg_port_b_r(0));
    }
  });
  ASSERT_TRUE(c.run.run(4));
  EXPECT_EQ(got, (std::vector<int>{0xfe, 0xff, 0xff, 0xf0, 0x00}));
}

TEST(CgenieVideo, CrtcOffsets) {
  struct {
    std::vector<std::pair<int, int>> writes;
    int h, v;
  } cases[] = {
      {{{0, 60}, {2, 42}}, 4, 0},
      {{{0, 60}, {2, 0}}, -15, 0},
      {{{4, 30}, {7, 25}, {9, 7}}, -15, 8},
      {{{4, 100}, {7, 0}, {9, 7}}, -15, 128},
      {{{4, 0}, {7, 25}, {9, 7}}, -15, 0},
      {{{9, 0xf7}, {4, 30}}, -15, 128},
  };
  std::vector<std::pair<int, int>> got;
  int index = -1, r9 = -1;
  inside([&](uint8_t*) {
    for (const auto& c : cases) {
      // Zeroing these registers first keeps one case's values, or those the ROM set, out of the
      // next. Cases 3 to 6 therefore have R0 and R2 at 0 and share the horizontal offset -15.
      for (int r : {0, 2, 4, 5, 7, 9}) cgenie_crtc_index_w(0, r), cgenie_crtc_data_w(0, 0);
      for (auto [r, v] : c.writes) cgenie_crtc_index_w(0, r), cgenie_crtc_data_w(0, v);
      got.emplace_back(cgenie_horizontal_offset(), cgenie_vertical_offset());
    }
    // Index 19h reads back as 9, so the data read is R9. It still holds the last case's F7, cut to
    // 7; reordering the cases would change this expectation.
    cgenie_crtc_index_w(0, 0x19);
    index = cgenie_crtc_index_r(0), r9 = cgenie_crtc_data_r(0);
  });
  // If the run failed, `got` is short or empty, and the loop below would index past its end.
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, cases[i].h) << i;
    EXPECT_EQ(got[i].second, cases[i].v) << i;
  }
  EXPECT_EQ(index, 9);
  EXPECT_EQ(r9, 7) << "R9 keeps four bits";
}

// A hostile CRTC (a negative horizontal offset, a screen of 255 x 255 cells)
// draws inside the caches and the bitmap (AddressSanitizer).
TEST(CgenieVideo, HostileCrtcStaysInside) {
  CgenieRun c;
  // The registers change at frame 3 and the run goes on to frame 5, so later frames are drawn with
  // them. No picture is compared.
  c.run.each_frame([](int n) {
    if (n != 3) return;
    for (auto [r, v] : std::vector<std::pair<int, int>>{{0, 0}, {2, 255}, {1, 255}, {6, 255}, {9, 15}, {12, 0x3f}})
      cgenie_crtc_index_w(0, r), cgenie_crtc_data_w(0, v);
  });
  EXPECT_TRUE(c.run.run(6));
}

TEST(CgenieVideo, CursorBlinksEverySixteenFrames) {
  struct {
    int r10;
    std::vector<bool> expect;  // frames 10-25
  } cases[] = {{0x20, std::vector<bool>(16, false)}, {0x60, std::vector<bool>(16, true)}};
  for (const auto& c : cases) {
    CgenieRun g;
    std::vector<bool> seen;
    g.run.each_frame([&](int n) {
      // The mode under test is in R10's upper bits; the 5 fills the low bits. Sampling starts five
      // frames after the write.
      if (n == 5) cgenie_crtc_index_w(0, 10), cgenie_crtc_data_w(0, c.r10 | 5);
      if (n >= 10 && n < 26) seen.push_back(cgenie_cursor_on());
    });
    ASSERT_TRUE(g.run.run(26));
    EXPECT_EQ(seen, c.expect) << std::hex << c.r10;
  }
  CgenieRun g;
  int changes = 0;
  bool last = false;
  g.run.each_frame([&](int n) {
    if (n == 5) cgenie_crtc_index_w(0, 10), cgenie_crtc_data_w(0, 0x45);
    // The comparison must come before `last` is updated. 32 samples of an 8-frame phase hold 3 or
    // 4 switches, and a first sample that is on adds one because `last` starts false: hence 3 to
    // 5.
    if (n >= 10 && n < 42) changes += cgenie_cursor_on() != last, last = cgenie_cursor_on();
  });
  ASSERT_TRUE(g.run.run(42));
  EXPECT_GE(changes, 3) << "8 frames on, 8 off";
  EXPECT_LE(changes, 5);
}

TEST(CgenieMachine, DiskWithoutTheSignatureKeepsItsGeometry) {
  CgenieRun c;
  // Only the 11-byte directory name differs from the good disk, so the name check alone can make
  // the probe refuse it.
  SystemRun& run = c.with("other.dsk", cgenie_images::disk("NOTHING HER"));
  const size_t record = run.watch(0x5a71, 1), status = run.watch(0x9030, 1);
  ASSERT_TRUE(run.run(40)) << run.output();
  EXPECT_EQ(run.watched(record)[0], 0xff) << "no format found";
  EXPECT_NE(run.watched(status)[0], 0) << "sector register 12 is not a sector of the default geometry";
}

}  // namespace
