// The Apple II picture drawn from memory with the stand-in video ROM: the
// tile sets it decodes into, text on either page and from auxiliary RAM,
// lo-res cells, the hi-res shift bit, the mixed split and the black second
// line of every scan line. Pixels are pens: 12 lit (green), 0 black.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "systems/apple/apple2_fixture.h"
#include "systems/apple/apple2_video.h"
#include "video/tiles.h"

namespace {

constexpr int LIT = APPLE2_GREEN;

class Apple2Video : public Apple2Fixture {
 protected:
  void SetUp() override {
    Apple2Fixture::SetUp();
    std::ifstream in(ORVO_APPLE2_ROMS "/apple2c/a2c.vid", std::ios::binary);
    video_.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(video_.size(), 0x1000u) << "the stand-in video ROM is built with the tests";
    video_.resize(0x2000);
    Machine->region_base[1] = video_.data();
    Machine->region_size[1] = 0x2000;
    ASSERT_EQ(apple2_rom_load(), 0);
    uint8_t palette[16 * 3];
    apple2_build_palette(palette, colours_, nullptr);
    Machine->remapped_colortable = colours_;  // pens = colour numbers
    Machine->color_depth = 8;
    int bad = 0;
    ASSERT_EQ(tilesets_decode_all(Machine->setup->gfx_decode, &bad), 0) << "set " << bad;
    tilesets_attach_colors(Machine->setup->gfx_decode);
    ASSERT_EQ(apple2_vh_start(), 0);
    screen_ = osd_make_bitmap(APPLE2_SCREEN_WIDTH, APPLE2_SCREEN_HEIGHT, 8);
    a2 = Apple2SoftSwitches{};
  }
  void TearDown() override {
    osd_discard_bitmap(screen_);
    apple2_vh_stop();
    tilesets_free_all();
    Machine->remapped_colortable = nullptr;
    Apple2Fixture::TearDown();
  }
  int at(int x, int y) {
    return screen_->row8(y)[x];
  }
  void draw() { apple2_vh_draw(screen_, 0); }
  int lit_in(int x0, int x1, int y) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += at(x, y) == LIT;
    return n;
  }

  std::vector<uint8_t> video_;
  uint16_t colours_[32] = {};
  PixelBitmap* screen_ = nullptr;
};

TEST_F(Apple2Video, PaletteAndColourTableMakeSetBitsBlack) {
  uint8_t palette[16 * 3];
  uint16_t table[32];
  apple2_build_palette(palette, table, nullptr);
  EXPECT_EQ(palette[12 * 3 + 0], 0x10);
  EXPECT_EQ(palette[12 * 3 + 1], 0xd0);
  EXPECT_EQ(palette[12 * 3 + 2], 0x00);
  EXPECT_EQ(table[24], 12);
  EXPECT_EQ(table[25], 0);
  // The tile sets of the decode list: sizes and counts.
  struct Set {
    int n, width, height, total;
  } sets[] = {{0, 14, 16, 256}, {1, 7, 16, 256}, {2, 14, 16, 256}, {3, 14, 16, 256},
              {4, 7, 16, 256},  {5, 14, 2, 128}, {6, 14, 2, 128},  {7, 7, 2, 2048}};
  for (const Set& s : sets) {
    ASSERT_NE(Machine->gfx[s.n], nullptr);
    EXPECT_EQ(Machine->gfx[s.n]->width, s.width) << s.n;
    EXPECT_EQ(Machine->gfx[s.n]->height, s.height) << s.n;
    EXPECT_EQ(int(Machine->gfx[s.n]->total_elements), s.total) << s.n;
  }
}

TEST_F(Apple2Video, TextComesFromPage2AndAuxRamWhenSwitched) {
  // Source address of the first cell by PAGE2 and RAMRD.
  struct Case {
    int page2, ramrd, address;
  } cases[] = {{0, 0, 0x400}, {0x80, 0, 0x800}, {0, 0x80, APPLE2_AUX + 0x400}, {0x80, 0x80, APPLE2_AUX + 0x800}};
  for (const Case& c : cases) {
    for (int page : {0x400, 0x800, APPLE2_AUX + 0x400, APPLE2_AUX + 0x800})
      std::fill(region() + page, region() + page + 0x400, 0xa0);  // spaces everywhere
    region()[c.address] = 0xc8;  // "H": both columns lit on its first row
    a2 = Apple2SoftSwitches{};
    a2.text = 0x80, a2.page2 = c.page2, a2.ramrd = c.ramrd;
    a2.hires = a2.mixed = 0x80;  // ignored while TEXT is on
    draw();
    EXPECT_GT(lit_in(0, 14, 0), 0) << std::hex << c.address;
    EXPECT_EQ(lit_in(14, 28, 0), 0) << std::hex << c.address;
  }
}

TEST_F(Apple2Video, TextCellsFollowTheGroupLayout) {
  std::fill(region() + 0x400, region() + 0x800, 0xa0);
  // Offset -> cell: group 1, column 0 is row 1; offset 0x28 row 8; 0x50 row 16;
  // the hidden bytes 0x78-0x7F never show.
  region()[0x480] = 0xc8;
  region()[0x428 + 39] = 0xc8;
  region()[0x478] = 0xc8;
  a2.text = 0x80;
  draw();
  EXPECT_GT(lit_in(0, 14, 16), 0);                 // row 1
  EXPECT_GT(lit_in(39 * 14, 560, 8 * 16), 0);      // row 8, column 39
  EXPECT_EQ(lit_in(0, 14, 16 * 16), 0);            // row 16 column 0: byte 0x50, a space
}

TEST_F(Apple2Video, HiresBit7ShiftsTheDotsOnePixelRight) {
  a2.hires = 0x80;
  region()[0x2000] = 0x01;
  region()[0x2001] = 0x81;
  draw();
  // Byte 0x01: dot 0 is pixels 0-1; byte 0x81: the same one pixel on.
  EXPECT_EQ(at(0, 0), LIT);
  EXPECT_EQ(at(1, 0), LIT);
  EXPECT_EQ(at(2, 0), 0);
  EXPECT_EQ(at(14, 0), 0);
  EXPECT_EQ(at(15, 0), LIT);
  EXPECT_EQ(at(16, 0), LIT);
  EXPECT_EQ(at(17, 0), 0);
  // Line 1 of the page is offset 0x400 (screen line 2); line 8 is 0x80.
  region()[0x2400] = 0x7f;
  region()[0x2080] = 0x7f;
  draw();
  EXPECT_EQ(lit_in(0, 14, 2), 14);
  EXPECT_EQ(lit_in(0, 14, 16), 14);
}

TEST_F(Apple2Video, MixedModeSplitsAtLine320AndOddLinesStayBlack) {
  std::fill(region() + 0x2000, region() + 0x4000, 0x7f);  // every hi-res dot lit
  std::fill(region() + 0x400, region() + 0x800, 0xa0);
  a2.hires = a2.mixed = 0x80;
  draw();
  EXPECT_EQ(lit_in(0, 560, 318), 560);
  EXPECT_EQ(lit_in(0, 560, 320), 0) << "the text rows: spaces";
  for (int y = 1; y < APPLE2_SCREEN_HEIGHT; y += 2) ASSERT_EQ(lit_in(0, 560, y), 0) << y;
  // Lo-res mixed: byte 0x0F lights the upper half of a cell, leaves the lower dark.
  std::fill(region() + 0x400, region() + 0x800, 0x0f);
  a2.hires = 0;
  draw();
  EXPECT_EQ(lit_in(0, 28, 0), 28);
  EXPECT_EQ(lit_in(0, 28, 8), 0);
  EXPECT_EQ(lit_in(0, 560, 320), 40 * 8) << "0x0F as text: an inverse O, its top row lit but for 3 dots";
}

}  // namespace
