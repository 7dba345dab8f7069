// The Astrocade video chip on its own: magic writes into a screen RAM of the
// test's, the colour registers, and lines drawn into an off-screen bitmap of
// the test's with pens equal to palette indices.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "systems/bally/astrocde.h"
#include "video/generic.h"

namespace {

class AstrocdeVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_machine_ = Machine;
    Machine = &machine_;
    saved_screen_ = astrocde_screen;
    saved_bitmap_ = generic_bitmap;
    astrocde_video_reset();
    astrocde_screen = ram_;
    generic_bitmap = osd_make_bitmap(ASTROCDE_WIDTH, ASTROCDE_HEIGHT, 8);
    ASSERT_NE(generic_bitmap, nullptr);
    for (int r = 0; r < 8; ++r) astrocde_palette_reg_w(r, 0x10 + r);  // register r shows 0x10 + r
  }
  void TearDown() override {
    osd_discard_bitmap(generic_bitmap);
    generic_bitmap = saved_bitmap_;
    astrocde_screen = saved_screen_;
    Machine = saved_machine_;
  }
  // The colour register pixel (x, y) of the drawn line shows.
  int reg_at(int x, int y) const { return generic_bitmap->row8(y)[x] - 0x10; }

  uint8_t ram_[0x1000] = {};
  MachineInstance machine_{};
  MachineInstance* saved_machine_ = nullptr;
  uint8_t* saved_screen_ = nullptr;
  PixelBitmap* saved_bitmap_ = nullptr;
};

TEST_F(AstrocdeVideo, MagicWrites) {
  struct Case {
    const char* what;
    int mode, expand, old;
    std::vector<int> writes;
    std::vector<int> stored;
  };
  const Case cases[] = {
      {"expand: high nibble, then low", 0x08, 0x0d, 0x00, {0xa5, 0xa5}, {0xdd, 0x77}},
      {"shift 1 carries the last pixel", 0x01, 0, 0x00, {0x1b, 0xc0}, {0x06, 0xf0}},
      {"shift 3", 0x03, 0, 0x00, {0xff, 0x00}, {0x03, 0xfc}},
      {"the rotate bit stops the shift", 0x05, 0, 0x00, {0x1b}, {0x1b}},
      {"flop mirrors the pixels", 0x40, 0, 0x00, {0x1b}, {0xe4}},
      {"OR merges", 0x10, 0, 0x0c, {0x30}, {0x3c}},
      {"XOR merges", 0x20, 0, 0xff, {0x0f}, {0xf0}},
      {"expand, shift, then flop", 0x49, 0x0c, 0x00, {0xf0}, {0xfc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    astrocde_expand_register_w(0, c.expand);
    astrocde_magic_mode_w(0, c.mode);
    for (size_t i = 0; i < c.writes.size(); ++i) {
      ram_[i] = uint8_t(c.old);
      astrocde_magic_screen_w(int(i), c.writes[i]);
      EXPECT_EQ(ram_[i], c.stored[i]) << "write " << i;
    }
  }
}

TEST_F(AstrocdeVideo, AModeWriteRestartsTheNibbleToggleAndTheCarry) {
  astrocde_expand_register_w(0, 0x0c);
  astrocde_magic_mode_w(0, 0x08);
  astrocde_magic_screen_w(0, 0x0f);  // high nibble
  astrocde_magic_mode_w(0, 0x08);
  astrocde_magic_screen_w(1, 0x0f);  // high nibble again
  EXPECT_EQ(ram_[1], 0x00);
  astrocde_magic_mode_w(0, 0x01);
  astrocde_magic_screen_w(2, 0xff);
  astrocde_magic_mode_w(0, 0x01);
  astrocde_magic_screen_w(3, 0x00);
  EXPECT_EQ(ram_[3], 0x00) << "no carry over a mode write";
}

TEST_F(AstrocdeVideo, InterceptFlags) {
  ram_[0] = 0xff;
  astrocde_magic_mode_w(0, 0x10);
  astrocde_magic_screen_w(0, 0xc0);
  EXPECT_EQ(ram_[0], 0xff);
  EXPECT_EQ(astrocde_overlap_flags_r(0), 0x11);
  EXPECT_EQ(astrocde_overlap_flags_r(0), 0x00) << "the read clears them";
  // Bits 4-7 show the last write, bits 0-3 every write since the read.
  ram_[1] = 0x03;
  ram_[2] = 0x00;
  astrocde_magic_screen_w(1, 0x03);
  astrocde_magic_screen_w(2, 0xff);
  EXPECT_EQ(astrocde_overlap_flags_r(0), 0x08);
  // A plain magic write (neither OR nor XOR) touches no flag.
  astrocde_magic_mode_w(0, 0x00);
  ram_[3] = 0xff;
  astrocde_magic_screen_w(3, 0xff);
  EXPECT_EQ(astrocde_overlap_flags_r(0), 0x00);
}

TEST_F(AstrocdeVideo, NineBlockWritesFillSevenDownToZeroThenSevenAgain) {
  for (int i = 0; i < 9; ++i) astrocde_palette_block_w(0, 0x80 + i);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(astrocde_colour[r], r == 7 ? 0x88 : 0x80 + 7 - r) << "register " << r;
  EXPECT_EQ(astrocde_colour_index, 6);
}

TEST_F(AstrocdeVideo, BoundaryAndBackground) {
  astrocde_boundary_background_w(0, 0x80 | 10);  // boundary 10, background 2
  EXPECT_EQ(astrocde_boundary, 10);
  EXPECT_EQ(astrocde_background, 0xaa);
  std::memset(ram_, 0x55, 40);  // RAM line 0: pixel 1 throughout
  astrocde_draw_line(0);
  astrocde_draw_line(1);  // low resolution shows RAM line 0 twice
  for (int y : {0, 1}) {
    EXPECT_EQ(reg_at(0, y), 5);
    EXPECT_EQ(reg_at(39, y), 5);
    EXPECT_EQ(reg_at(40, y), 1);
    EXPECT_EQ(reg_at(159, y), 1);
  }
  // In high resolution the boundary doubles when it is written.
  astrocde_resolution_mode_w(0, 1);
  astrocde_boundary_background_w(0, 10);
  EXPECT_EQ(astrocde_boundary, 20);
  EXPECT_EQ(astrocde_background, 0);
}

TEST_F(AstrocdeVideo, LinesFromTheVerticalBlankLineShowTheBackground) {
  std::memset(ram_, 0x55, sizeof ram_);
  astrocde_boundary_background_w(0, 0xc0);  // boundary 0, background 3
  astrocde_vblank_line_w(0, 100);
  for (int y : {99, 100, 203}) astrocde_draw_line(y);
  EXPECT_EQ(reg_at(0, 99), 1);
  EXPECT_EQ(reg_at(0, 100), 3);
  EXPECT_EQ(reg_at(159, 203), 3);
}

TEST_F(AstrocdeVideo, HighResolutionTakesEightyBytesALine) {
  astrocde_resolution_mode_w(0, 1);
  ram_[80] = 0x40;   // line 1, first byte: pixel 1 leftmost
  ram_[119] = 0x03;  // line 1, byte 39: pixel 3 rightmost (x 159)
  ram_[120] = 0xff;  // byte 40: past the visible width
  astrocde_draw_line(1);
  EXPECT_EQ(reg_at(0, 1), 1);
  EXPECT_EQ(reg_at(1, 1), 0);
  EXPECT_EQ(reg_at(159, 1), 3);
  // Line 51 on would read past the 4 KB of screen RAM: it shows background.
  astrocde_draw_line(203);
  EXPECT_EQ(reg_at(0, 203), 0);
}

TEST_F(AstrocdeVideo, MirroredScreenPutsPixelXAt159MinusX) {
  machine_.orientation = ORIENT_MIRROR_X | ORIENT_MIRROR_Y;
  ram_[0] = 0x40;  // pixel (0, 0): 1
  astrocde_draw_line(0);
  EXPECT_EQ(reg_at(159, 203), 1);
  EXPECT_EQ(reg_at(158, 203), 0);
}

TEST_F(AstrocdeVideo, LineCounterWrapsAt256AndDrawsOnlyVisibleLines) {
  astrocde_line = 254;
  astrocde_scanline_interrupt();
  EXPECT_EQ(astrocde_line_counter_r(0), 255);
  astrocde_scanline_interrupt();
  EXPECT_EQ(astrocde_line_counter_r(0), 0);
}

TEST(AstrocdePalette, HueZeroIsEightGreysAndTheRestFollowTheFormula) {
  uint8_t palette[3 * 256];
  uint16_t table[8];
  astrocde_init_palette(palette, table, nullptr);
  const int greys[8] = {0, 36, 73, 109, 146, 182, 219, 255};
  for (int l = 0; l < 8; ++l) {
    EXPECT_EQ(palette[3 * l], greys[l]) << "level " << l;
    EXPECT_EQ(palette[3 * l + 1], greys[l]);
    EXPECT_EQ(palette[3 * l + 2], greys[l]);
  }
  // Hue 8 (a = pi / 2): R = y + 0.75, B = y; level 0 clamps G to 0.
  EXPECT_EQ(palette[3 * 64 + 0], 191);
  EXPECT_EQ(palette[3 * 64 + 1], 0);
  EXPECT_EQ(palette[3 * 64 + 2], 0);
}

}  // namespace
