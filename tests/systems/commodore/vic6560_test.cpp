// The VIC 6560/6561 video: which register writes and RAM writes mark cells
// for redrawing (a repeated write marks nothing; 8 x 16 characters), the
// screen at 0x1E00, a cell's pixels in the normal, multicolour and inverted
// modes, the border around the text window, and the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/bitmap.h"
#include "vic20_fixture.h"
#include "video/generic.h"

namespace {

// The usual screen: window at x 20, y 22; 22 columns with screen bit 9; 23
// rows; screen at VIC 0x3E00 (CPU 0x1E00), characters at VIC 0x3000 (CPU
// 0x1000); auxiliary red; white background, normal, cyan border.
constexpr uint8_t kRegisters[16] = {0x05, 0x19, 0x96, 0x2e, 0, 0xfc, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x1b};
constexpr int X0 = 20, Y0 = 22, CELLS = 22 * 23;

class Vic6560Test : public Vic20Fixture {
 protected:
  void SetUp() override {
    Vic20Fixture::SetUp();
    vic6560_set_ntsc(vc20_dma_read);
    ASSERT_EQ(vic6560_vh_start(), 0);
    for (int r = 0; r < 16; ++r) vic6560_register_w(r, kRegisters[r]);
    bitmap_ = osd_make_bitmap(210, 233, 8);
    ASSERT_NE(bitmap_, nullptr);
    clear_marks();
  }
  void TearDown() override {
    osd_discard_bitmap(bitmap_);
    Vic20Fixture::TearDown();
  }
  int marked() const {
    return int(std::count_if(dirtybuffer, dirtybuffer + videoram_size, [](uint8_t d) { return d != 0; }));
  }
  void clear_marks() {
    std::fill(dirtybuffer, dirtybuffer + videoram_size, 0);
    vic6560.char_changed.fill(0);
  }
  int pixel(int x, int y) const { return bitmap_->row8(y)[x]; }
  void draw(bool full = false) { vic6560_vh_draw(bitmap_, full ? 1 : 0); }

  PixelBitmap* bitmap_ = nullptr;
};

TEST_F(Vic6560Test, ARegisterChangeMarksEveryCellOnceARepeatMarksNothing) {
  draw(true);
  EXPECT_EQ(marked(), 0);
  EXPECT_FALSE(vic6560.border_redraw);
  const struct {
    int reg, value, cells;
    bool border;
  } writes[] = {
      {15, 0x2b, CELLS, true},  {15, 0x2b, 0, false},  // the same value again: nothing
      {14, 0x2f, CELLS, false},                        // a new value, though only the volume changed
      {14, 0x5f, CELLS, false}, {2, 0x96, 0, false},   {2, 0x95, 21 * 23, false},
      {12, 0x90, 0, false},     {0, 0x06, 21 * 23, true},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.reg);
    vic6560_register_w(w.reg, w.value);
    EXPECT_EQ(marked(), w.cells);
    EXPECT_EQ(vic6560.border_redraw, w.border);
    draw();
    EXPECT_EQ(marked(), 0);
    EXPECT_FALSE(vic6560.border_redraw);
  }
  EXPECT_EQ(pixel(0, 0), 3);  // the border taken from register 15 (0x2b)
  EXPECT_EQ(pixel(24 + 8, Y0 + 4), 2);  // and the background
}

TEST_F(Vic6560Test, RamWritesMarkTheirScreenCellOrCharacter) {
  const struct {
    int reg3, cpu;  // a write to CPU address `cpu`
    int cell, character;  // what it marks (-1: nothing)
  } cases[] = {
      {0x2e, 0x1e00, 0, -1},   {0x2e, 0x1ff9, 505, -1}, {0x2e, 0x1ffa, -1, -1},
      {0x2e, 0x1000, -1, 0},   {0x2e, 0x17ff, -1, 255}, {0x2e, 0x1800, -1, -1},
      {0x2f, 0x1000, -1, 0},   {0x2f, 0x100f, -1, 0},   {0x2f, 0x1010, -1, 1},
      {0x2f, 0x1800, -1, 128}, {0x2f, 0x1e00, 0, 224},  {0x2f, 0x0fff, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cpu);
    vic6560_register_w(3, c.reg3);
    clear_marks();
    ram()[c.cpu] = 0x11;
    vc20_write_1000(c.cpu - 0x1000, 0x11);  // the byte already stored
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(std::accumulate(vic6560.char_changed.begin(), vic6560.char_changed.end(), 0), 0);
    vc20_write_1000(c.cpu - 0x1000, 0x22);
    EXPECT_EQ(ram()[c.cpu], 0x22);
    EXPECT_EQ(marked(), c.cell < 0 ? 0 : 1);
    if (c.cell >= 0) {
      EXPECT_EQ(dirtybuffer[c.cell], 1);
    }
    for (int i = 0; i < 256; ++i) EXPECT_EQ(vic6560.char_changed[size_t(i)], i == c.character ? 1 : 0) << i;
  }
  // Low RAM is at VIC 0x2000-0x23FF; colour RAM cells count from bit 9.
  vic6560_register_w(5, 0x80);  // screen at VIC 0x2000 | 0x200: CPU 0x0200
  clear_marks();
  vc20_write_0000(0x0203, 0x44);
  vc20_write_colour(0x0205, 0x03);
  vc20_write_colour(0x0005, 0x03);  // below the base: nothing
  EXPECT_EQ(marked(), 2);
  EXPECT_EQ(dirtybuffer[3], 1);
  EXPECT_EQ(dirtybuffer[5], 1);
}

TEST_F(Vic6560Test, TheScreenAt1E00ShowsItsTextRamInEveryCell) {
  vic6560_register_w(5, 0xf0);  // characters from the ROM at CPU 0x8000
  EXPECT_EQ(vic6560_screen_base(), 0x3e00);
  for (int l = 0; l < 8; ++l) ram()[0x8000 + 7 * 8 + l] = 0x80;  // code 7: the leftmost pixel
  ram()[0x1e00] = 7;
  ram()[0x1ff9] = 7;  // the last of the 22 x 23 cells
  ram()[0x9600] = 0xf6;
  ram()[0x97f9] = 0xf2;
  draw(true);
  EXPECT_EQ(pixel(X0, Y0), 6);
  EXPECT_EQ(pixel(X0 + 1, Y0), 1);
  EXPECT_EQ(pixel(X0 + 21 * 8, Y0 + 22 * 8 + 7), 2);
  EXPECT_EQ(pixel(X0 + 21 * 8 + 1, Y0 + 22 * 8 + 7), 1);
}

TEST_F(Vic6560Test, CellPixelsInTheNormalMulticolourAndInvertedModes) {
  ram()[0x1000 + 8] = 0x9b;  // code 1, line 0: 10 01 10 11
  ram()[0x1e00] = 1;
  const struct {
    int reg15, colour;
    int pixels[8];
  } cases[] = {
      {0x1b, 0x5, {5, 1, 1, 5, 5, 1, 5, 5}},  // set bits in the cell's colour
      {0x1b, 0xd, {5, 5, 3, 3, 5, 5, 2, 2}},  // pairs: 10 colour, 01 border, 11 auxiliary
      {0x13, 0x5, {1, 5, 5, 1, 1, 5, 1, 1}},  // inverted: set bits background
      {0x13, 0xd, {1, 1, 3, 3, 1, 1, 2, 2}},  // inverted pairs: 10 background
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reg15);
    vic6560_register_w(15, c.reg15);
    vc20_write_colour(0x200, c.colour);
    draw();
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(X0 + x, Y0), c.pixels[x]) << x;
  }
}

TEST_F(Vic6560Test, TheBorderSurroundsTheTextWindow) {
  draw(true);
  const struct {
    int x, y, pen;
  } points[] = {{0, 0, 3},           {X0 - 1, Y0, 3},           {X0, Y0 - 1, 3},         {X0, Y0, 1},
                {X0 + 175, Y0, 1},   {X0 + 176, Y0, 3},         {X0, Y0 + 183, 1},       {X0, Y0 + 184, 3},
                {209, 232, 3}};
  for (const auto& p : points) EXPECT_EQ(pixel(p.x, p.y), p.pen) << p.x << "," << p.y;
}

TEST(Vic6560Palette, SixteenColours) {
  uint8_t rgb[16 * 3] = {};
  uint16_t table[16] = {};
  vc20_build_palette(rgb, table, nullptr);
  EXPECT_EQ(rgb[3 * 7] << 16 | rgb[3 * 7 + 1] << 8 | rgb[3 * 7 + 2], 0xd0d000);
  EXPECT_EQ(rgb[3 * 14] << 16 | rgb[3 * 14 + 1] << 8 | rgb[3 * 14 + 2], 0x00a0ff);
  EXPECT_EQ(table[15], 15);
}

}  // namespace
