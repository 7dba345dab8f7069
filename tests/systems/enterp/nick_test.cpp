// The Nick chip on video RAM of the test's own: line counts, margins and
// borders, the video and colour modes, the frame end carried into the next
// frame, the table reload, and lines that ask for more than the row.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "systems/enterp/enterp.h"

namespace {

constexpr int W = ENTERP_SCREEN_WIDTH, H = ENTERP_SCREEN_HEIGHT;
constexpr uint8_t BORDER = 0x49;

struct Block {
  uint8_t lines, mode, left, right;
  uint16_t data1 = 0x1000, data2 = 0x2000;
  std::array<uint8_t, 8> palette = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
};

struct NickTest : testing::Test {
  std::vector<uint8_t> vram = std::vector<uint8_t>(0x10000, 0);
  std::vector<uint8_t> screen = std::vector<uint8_t>(size_t(W * H), 0xee);

  void SetUp() override {
    enterp_vh_start();
    nick_use_vram(vram.data());
    nick_reg_w(1, BORDER);
  }
  void TearDown() override { nick_use_vram(nullptr); }

  // Blocks from Nick address `at` on, then the table pointed at them.
  void table(std::initializer_list<Block> blocks, int at = 0x0100) {
    int a = at;
    for (const Block& b : blocks) {
      const uint8_t bytes[8] = {b.lines, b.mode, b.left, b.right, uint8_t(b.data1), uint8_t(b.data1 >> 8),
                                uint8_t(b.data2), uint8_t(b.data2 >> 8)};
      for (int i = 0; i < 8; ++i) vram[size_t(a + i)] = bytes[i];
      for (int i = 0; i < 8; ++i) vram[size_t(a + 8 + i)] = b.palette[size_t(i)];
      a += 16;
    }
    nick_reg_w(2, (at >> 4) & 0xff);
    nick_reg_w(3, at >> 12);
  }
  int frame() { return nick_draw_frame(vram.data(), screen.data()); }
  uint8_t at(int x, int y) const { return screen[size_t(y * W + x)]; }
  // The length of the run of colour `c` from x on row y.
  int run_of(int x, int y, uint8_t c) const {
    int n = 0;
    while (x + n < W && at(x + n, y) == c) ++n;
    return n;
  }
};

constexpr uint8_t END = 0x80, RELOAD = 0x01;
constexpr uint8_t PIXEL = 1 << 1, ATTRIBUTE = 2 << 1, CHAR256 = 3 << 1, LOWRES = 7 << 1;
constexpr uint8_t C4 = 1 << 5, C16 = 2 << 5, C256 = 3 << 5;

TEST_F(NickTest, LineCountsGiveTheBlockItsRows) {
  struct Case {
    uint8_t count;
    int rows;
  };
  for (const Case c : {Case{0xf8, 8}, Case{0xff, 1}, Case{0x00, 256}, Case{0xe8, 24}}) {
    SetUp();
    // The frame ends after the row in which the frame-end block becomes current.
    table({{c.count, PIXEL, 11, 11}, {0xff, PIXEL | END, 11, 11}});
    EXPECT_EQ(frame(), c.rows) << int(c.count);
  }
}

TEST_F(NickTest, MarginsElevenAndFiftyOneGiveBordersAndGraphics) {
  vram.at(0x1000) = 0xff;  // the first column's first byte: all set
  table({{0xff, PIXEL, 11, 51}, {0xff, PIXEL | END, 11, 11}});
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(run_of(0, 0, BORDER), 64);
  EXPECT_EQ(run_of(64, 0, 0x11), 8) << "set bits: palette entry 1";
  EXPECT_EQ(run_of(72, 0, 0x10), 640 - 8) << "clear bits: palette entry 0";
  EXPECT_EQ(run_of(704, 0, BORDER), 96);
}

TEST_F(NickTest, AttributeNineAUsesTheFixedColours) {
  nick_reg_w(0, 0x23);  // bias & 0x1F = 3
  vram.at(0x1000) = 0x9a;
  vram.at(0x2000) = 0xf0;
  table({{0xff, ATTRIBUTE | END, 8, 9}});
  frame();
  EXPECT_EQ(run_of(16, 0, 3 * 8 + 2), 4) << "set bits: index 10";
  EXPECT_EQ(run_of(20, 0, 3 * 8 + 1), 4) << "clear bits: index 9";
}

TEST_F(NickTest, ColourModesPixelsPerByte) {
  struct Case {
    uint8_t mode, byte;
    int first_run;
    uint8_t first;
  };
  // 4 colours: 4 pixels of 2; 16: 2 of 3 (index 8: fixed colour 0 with bias 0);
  // 256: 1 of 4 (the byte itself); low resolution: each byte twice, 1 pixel a bit.
  for (const Case c : {Case{PIXEL | C4, 0x88, 2, 0x23}, Case{PIXEL | C16, 0x02, 3, 0}, Case{PIXEL | C256, 0x5c, 4, 0x5c},
                       Case{LOWRES, 0x80, 1, 0x21}}) {
    SetUp();
    vram.assign(vram.size(), 0);
    vram.at(0x1000) = c.byte;
    vram.at(0x1001) = 0;
    table({{0xff, uint8_t(c.mode | END), 8, 9, 0x1000, 0x2000, {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27}}});
    frame();
    EXPECT_EQ(at(16, 0), c.first) << int(c.mode);
    EXPECT_EQ(run_of(16, 0, c.first), c.first_run) << int(c.mode);
  }
}

TEST_F(NickTest, FrameEndCarriesTheBlockIntoTheNextFrame) {
  // 200 rows, then a frame-end block of one row that reloads the table.
  table({{0x38, PIXEL, 11, 11}, {0xff, uint8_t(PIXEL | END | RELOAD), 11, 11}});
  EXPECT_EQ(frame(), 200);
  EXPECT_EQ(at(0, 200), 0xee) << "rows after the end keep their contents";
  // The next frame starts with the frame-end block: reloaded to the first.
  EXPECT_EQ(frame(), 200);
  EXPECT_EQ(nick_line_counter(), 0);
  // Without the reload the end block is drawn again as row 0 and ends it.
  table({{0x38, PIXEL, 11, 11}, {0xff, uint8_t(PIXEL | END), 11, 11}, {0xff, PIXEL | END, 11, 11}});
  EXPECT_EQ(frame(), 200);
  EXPECT_EQ(frame(), 1);
}

TEST_F(NickTest, RegisterTwoRefetchesAndEqualMarginsDrawOnlyBorders) {
  table({{0xfe, CHAR256, 11, 11}, {0xff, PIXEL | END, 11, 11}}, 0x0200);
  EXPECT_EQ(nick_table_address(), 0x0200);
  nick_reg_w(2, 0x30);
  EXPECT_EQ(nick_table_address(), 0x0300);
  table({{0xfe, CHAR256, 11, 11}, {0xff, PIXEL | END, 11, 11}}, 0x0200);
  EXPECT_EQ(frame(), 2);
  EXPECT_EQ(run_of(0, 0, BORDER), W) << "only borders";
}

TEST_F(NickTest, HostileMarginsAndModesStopAtTheRowsEnd) {
  // Right margin below the left: 255 columns of 16 pixels; every mode and
  // colour mode; data addresses at the top of video RAM.
  for (int mode = 0; mode < 8; ++mode)
    for (int colours = 0; colours < 4; ++colours) {
      SetUp();
      screen.assign(screen.size(), 0xee);
      for (int i = 0; i < 0x10000; ++i) vram[size_t(i)] = uint8_t(i * 7);
      table({{0x00, uint8_t(mode << 1 | colours << 5), 0xc0 | 1, 0x80 | 0, 0xfff0, 0xffff},
             {0xff, PIXEL | END, 63, 0}});
      frame();  // AddressSanitizer and the row's end
      SUCCEED();
    }
}

}  // namespace
