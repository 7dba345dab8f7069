// TMS9928A: the port protocol, registers and status, sprites (limit, fifth
// sprite, collisions, positions) and one frame of each display mode drawn
// from VRAM filled through the data port.
#include "chips/tms9928a.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "harness/frame_check.h"
#include "log_capture.h"
#include "platform/present.h"

namespace {

constexpr int kPenBase = 0x40;  // colour c is drawn with pen kPenBase + c

class Tms9928aTest : public ::testing::Test {
 protected:
  void SetUp() override {
    *Machine = MachineInstance{};
    setup_.visible_rect = {0, 255, 0, 191};
    Machine->setup = &setup_;
    for (int c = 0; c < 16; c++) pens_[c] = uint16_t(kPenBase + c);
    Machine->pens = pens_;
    screen_ = osd_make_bitmap(256, 192, 8);
    Machine->screen = screen_;
    ASSERT_EQ(tms9928a_video_start(0x4000), 0);
    tms9928a_set_interrupt_callback(nullptr);
  }
  void TearDown() override {
    tms9928a_video_stop();
    osd_discard_bitmap(screen_);
    *Machine = MachineInstance{};
  }

  static void reg(int r, int v) {
    tms9928a_ctrl_port_write(v);
    tms9928a_ctrl_port_write(0x80 | r);
  }
  static void write_vram(int address, const std::vector<uint8_t>& bytes) {
    tms9928a_ctrl_port_write(address & 0xff);
    tms9928a_ctrl_port_write(0x40 | (address >> 8 & 0x3f));
    for (uint8_t b : bytes) tms9928a_data_port_write(b);
  }
  static void fill_vram(int address, int count, uint8_t value) {
    write_vram(address, std::vector<uint8_t>(size_t(count), value));
  }
  static int read_vram(int address) {
    tms9928a_ctrl_port_write(address & 0xff);
    tms9928a_ctrl_port_write(address >> 8 & 0x3f);
    return tms9928a_data_port_read();
  }
  // Draws a frame and gives the colour shown at (x, y).
  int colour_at(int x, int y) const { return screen_->row8(y)[x] - kPenBase; }
  void draw() { tms9928a_vh_draw(screen_, 1); }
  // The frame's colour hash (the golden frames were checked by eye once).
  uint32_t frame_hash() const {
    return colour_frame_hash([this](int x, int y) { return colour_at(x, y); });
  }
  // Sprite i: y, x, pattern, colour byte.
  static void sprite(int attr_base, int i, int y, int x, int pattern, int colour) {
    write_vram(attr_base + 4 * i, {uint8_t(y), uint8_t(x), uint8_t(pattern), uint8_t(colour)});
  }

  MachineSetup setup_{};
  uint16_t pens_[16] = {};
  PixelBitmap* screen_ = nullptr;
};

TEST_F(Tms9928aTest, VideoStartAcceptsOnlyTheTwoVramSizes) {
  tms9928a_video_stop();
  for (int size : {0, 0x800, 0x2000, 0x8000}) EXPECT_EQ(tms9928a_video_start(size), 1) << size;
  EXPECT_EQ(tms9928a_state().vram, nullptr);
  EXPECT_EQ(tms9928a_video_start(0x1000), 0);
  EXPECT_EQ(tms9928a_state().vram_size, 0x1000);
  EXPECT_EQ(tms9928a_state().sprite_limit, 1);
}

TEST_F(Tms9928aTest, DataPortWriteThenReadReturnsTheByteWritten) {
  write_vram(0, {0x12});
  EXPECT_EQ(tms9928a_state().vram[0], 0x12);
  EXPECT_EQ(tms9928a_state().vram_addr, 1);
  EXPECT_EQ(tms9928a_data_port_read(), 0x12);  // the read-ahead latch
}

TEST_F(Tms9928aTest, ReadSetUpFillsTheLatchAndAdvances) {
  write_vram(0x34, {0xa1, 0xb2, 0xc3});
  tms9928a_ctrl_port_write(0x34);
  tms9928a_ctrl_port_write(0x00);
  EXPECT_EQ(tms9928a_data_port_read(), 0xa1);
  EXPECT_EQ(tms9928a_data_port_read(), 0xb2);
  EXPECT_EQ(tms9928a_data_port_read(), 0xc3);
}

TEST_F(Tms9928aTest, RegisterWritesAreMasked) {
  struct Case {
    int reg, value, stored;
  };
  for (const Case& c : {Case{7, 0xff, 0xff}, Case{1, 0xff, 0xfb}, Case{0, 0xff, 0x03}, Case{2, 0xff, 0x0f},
                        Case{4, 0xff, 0x07}, Case{5, 0xff, 0x7f}, Case{6, 0xff, 0x07}, Case{3, 0xff, 0xff}}) {
    reg(c.reg, c.value);
    EXPECT_EQ(tms9928a_state().regs[c.reg], c.stored) << "register " << c.reg;
  }
}

TEST_F(Tms9928aTest, DataAccessBetweenControlBytesDropsTheFirst) {
  tms9928a_ctrl_port_write(0x55);
  tms9928a_data_port_read();
  EXPECT_EQ(tms9928a_state().first_byte, -1);
  // The next pair starts afresh: 0x07, 0x87 sets register 7.
  tms9928a_ctrl_port_write(0x07);
  tms9928a_ctrl_port_write(0x87);
  EXPECT_EQ(tms9928a_state().regs[7], 0x07);
  tms9928a_ctrl_port_write(0x66);
  tms9928a_data_port_write(0);
  EXPECT_EQ(tms9928a_state().first_byte, -1);
  tms9928a_ctrl_port_write(0x66);
  tms9928a_ctrl_port_read();
  EXPECT_EQ(tms9928a_state().first_byte, -1);
}

TEST_F(Tms9928aTest, FourKilobytesWrapAddressesAndBases) {
  tms9928a_video_stop();
  ASSERT_EQ(tms9928a_video_start(0x1000), 0);
  tms9928a_ctrl_port_write(0x00);
  tms9928a_ctrl_port_write(0x50);  // write set-up of 0x1000
  tms9928a_data_port_write(0x77);
  EXPECT_EQ(tms9928a_state().vram[0], 0x77);
  reg(4, 0x07);
  EXPECT_EQ(tms9928a_state().pattern_base, 0x0800);
  // The address counter wraps at the end of VRAM.
  write_vram(0x0fff, {0x01, 0x02});
  EXPECT_EQ(tms9928a_state().vram[0x0fff], 0x01);
  EXPECT_EQ(tms9928a_state().vram[0], 0x02);
}

TEST_F(Tms9928aTest, StatusReadClearsFrameAndCollisionFlagsAndTheInterrupt) {
  static std::vector<int> levels;
  levels.clear();
  tms9928a_set_interrupt_callback([](int level) { levels.push_back(level); });
  // Display on, interrupt on, two overlapping sprites and five on one line.
  reg(1, 0x60);
  reg(5, 0x20);  // attributes at 0x1000
  reg(6, 0x00);
  fill_vram(0, 8, 0xff);
  const int xs[5] = {0, 4, 40, 60, 80};  // sprites 0 and 1 overlap
  for (int i = 0; i < 5; i++) sprite(0x1000, i, 50, xs[i], 0, 15);
  sprite(0x1000, 5, 208, 0, 0, 0);
  EXPECT_EQ(tms9928a_frame_interrupt(), 1);
  draw();
  const int status = tms9928a_ctrl_port_read();
  EXPECT_EQ(status & 0xe0, 0xe0);
  EXPECT_EQ(status & 0x1f, 4);  // the fifth sprite
  EXPECT_EQ(tms9928a_state().status, 0x40 | 4);
  EXPECT_EQ(tms9928a_state().int_line, 0);
  EXPECT_EQ(levels, (std::vector<int>{1, 0}));
}

TEST_F(Tms9928aTest, InterruptFollowsRegisterOneWhileTheFrameFlagIsSet) {
  static int last = -1;
  tms9928a_set_interrupt_callback([](int level) { last = level; });
  EXPECT_EQ(tms9928a_frame_interrupt(), 0);  // interrupt disabled: line stays low
  EXPECT_EQ(last, -1);
  reg(1, 0x20);  // enabling it with the frame flag set raises the line at once
  EXPECT_EQ(last, 1);
  reg(1, 0x00);
  EXPECT_EQ(last, 0);
  tms9928a_ctrl_port_read();  // flag cleared: enabling raises nothing
  reg(1, 0x20);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(tms9928a_frame_interrupt(), 1);
  EXPECT_EQ(last, 1);
}

TEST_F(Tms9928aTest, RegisterWritesAreLogged) {
  LogCapture log;
  reg(0, 0x02);
  reg(0, 0x02);  // unchanged: nothing
  EXPECT_EQ(log.text(), "TMS9928A: Reg 0 = 02h\nTMS9928A: Mode 2 (GRAPHIC 2)\n");
}

// Table indexes wrap at the VRAM size: Graphic 2 tables of a 4 KB chip and
// sprite rows at the top of 16 KB stay inside VRAM (the sanitizers watch).
TEST_F(Tms9928aTest, TableReadsStayInsideVram) {
  reg(1, 0x40);
  reg(5, 0x00);
  reg(6, 0x07);                     // sprite patterns at 0x3800
  write_vram(0, {0, 0, 255, 0x0f, 208});  // sprite 0: pattern 255, rows + 16 lie past 16 KB
  draw();
  tms9928a_video_stop();
  ASSERT_EQ(tms9928a_video_start(0x1000), 0);
  reg(0, 0x02);
  reg(1, 0x40);
  reg(3, 0xff);
  reg(4, 0x07);
  reg(5, 0x1f);
  fill_vram(0x0f80, 1, 208);
  draw();
  EXPECT_EQ(tms9928a_state().pattern_base, 0);  // (4 AND 4) x 2048 = 0x2000, masked to 4 KB
}

// On a 4 KB chip the Graphic 2 tables wrap: the bottom third's patterns and
// colours 512-767 are the bytes of 0-255, so a write there redraws both.
TEST_F(Tms9928aTest, WrappedGraphic2TablesRedrawOnAWrite) {
  tms9928a_video_stop();
  ASSERT_EQ(tms9928a_video_start(0x1000), 0);
  reg(0, 0x02);
  reg(1, 0x40);
  reg(2, 0x03);  // names at 0x0C00, all name 0
  reg(3, 0xff);  // colours and patterns both at 0
  reg(4, 0x03);
  reg(5, 0x1f);  // sprites at 0x0F80, past the shown names
  reg(7, 0x04);
  write_vram(0x0f80, {208});
  draw();
  EXPECT_EQ(colour_at(0, 128), 4);  // pattern 0, colour 0: the backdrop
  write_vram(0, {0xf1});            // row 0: pattern 11110001, colours 15 on 1
  draw();
  EXPECT_EQ(colour_at(0, 0), 15);
  EXPECT_EQ(colour_at(0, 128), 15) << "the bottom third's cell was not redrawn";
  EXPECT_EQ(colour_at(4, 128), 1);
}

TEST_F(Tms9928aTest, SixteenBitScreens) {
  tms9928a_video_stop();
  PixelBitmap* wide = osd_make_bitmap(256, 192, 16);
  Machine->screen = wide;
  ASSERT_EQ(tms9928a_video_start(0x4000), 0);
  reg(1, 0x40);
  reg(3, 0x80);
  reg(5, 0x36);
  reg(6, 0x07);
  reg(7, 0x07);
  write_vram(0x1b00, {9, 20, 1, 0x0e, 208});
  write_vram(0x3808, std::vector<uint8_t>(8, 0xff));
  tms9928a_vh_draw(wide, 1);
  EXPECT_EQ(wide->row16(0)[0], kPenBase + 7);
  EXPECT_EQ(wide->row16(10)[20], kPenBase + 14);
  tms9928a_video_stop();
  osd_discard_bitmap(wide);
  Machine->screen = screen_;
  ASSERT_EQ(tms9928a_video_start(0x4000), 0);
}

// --- sprites ---

class Tms9928aSpriteTest : public Tms9928aTest {
 protected:
  void SetUp() override {
    Tms9928aTest::SetUp();
    reg(1, 0x40);  // display on, Graphic 1, 8 x 8 sprites
    reg(2, 0x06);  // names at 0x1800 (all 0: pattern 0 is blank)
    reg(3, 0x80);  // colours at 0x2000
    reg(4, 0x00);
    reg(5, 0x36);  // attributes at 0x1b00
    reg(6, 0x07);  // sprite patterns at 0x3800
    reg(7, 0x04);  // backdrop dark blue
    fill_vram(0x2000, 32, 0x00);
    fill_vram(0x3800 + 8, 8, 0xff);  // sprite pattern 1: solid
  }
};

TEST_F(Tms9928aSpriteTest, FifthSpriteOnALine) {
  for (int limit : {1, 0}) {
    tms9928a_set_option(limit);
    for (int i = 0; i < 5; i++) sprite(0x1b00, i, 99, 40 * i, 1, 2 + i);
    sprite(0x1b00, 5, 208, 0, 0, 0);
    draw();
    for (int i = 0; i < 4; i++) EXPECT_EQ(colour_at(40 * i, 100), 2 + i);
    EXPECT_EQ(colour_at(160, 100), limit ? 4 : 6) << "limit " << limit;
    EXPECT_EQ(tms9928a_state().status, 0x80 | 0x40 | 4) << "limit " << limit;
  }
}

TEST_F(Tms9928aSpriteTest, ListEndAndPositions) {
  sprite(0x1b00, 0, 208, 0, 1, 15);
  draw();
  EXPECT_EQ(tms9928a_state().status, 0x80);
  EXPECT_EQ(colour_at(0, 0), 4);

  sprite(0x1b00, 0, 255, 10, 1, 15);  // first row on line 0
  sprite(0x1b00, 1, 209, 30, 1, 15);  // 46 lines above the top: unseen
  sprite(0x1b00, 2, 0, 0xa0, 1, 0x8d);  // lines 1-8; early clock: 32 pixels left
  sprite(0x1b00, 3, 208, 0, 0, 0);
  draw();
  EXPECT_EQ(colour_at(10, 0), 15);
  EXPECT_EQ(colour_at(10, 7), 15);
  EXPECT_EQ(colour_at(10, 8), 4);
  for (int y = 0; y < 192; y += 7) EXPECT_EQ(colour_at(30, y), 4) << y;
  EXPECT_EQ(colour_at(0x80, 0), 4);
  EXPECT_EQ(colour_at(0x80, 1), 13);
  EXPECT_EQ(colour_at(0x87, 8), 13);
  EXPECT_EQ(colour_at(0xa0, 1), 4);
  EXPECT_EQ(tms9928a_state().status, 0x80 | 3);
}

TEST_F(Tms9928aSpriteTest, CollisionsAndFrontSprites) {
  // Sprite 0 transparent over sprite 1: sprite 0 still takes the pixels.
  sprite(0x1b00, 0, 19, 50, 1, 0);
  sprite(0x1b00, 1, 19, 54, 1, 9);
  sprite(0x1b00, 2, 208, 0, 0, 0);
  draw();
  EXPECT_EQ(colour_at(54, 20), 4);  // hidden by the transparent sprite
  EXPECT_EQ(colour_at(58, 20), 9);
  EXPECT_EQ(tms9928a_state().status & 0x20, 0x20);
  sprite(0x1b00, 1, 19, 58, 1, 9);  // touching, not overlapping
  draw();
  EXPECT_EQ(tms9928a_state().status & 0x20, 0);
}

TEST_F(Tms9928aSpriteTest, LargeAndMagnifiedSprites) {
  reg(1, 0x43);  // 16 x 16, magnified
  // Pattern 4 (quadrants 4-7): top-left quadrant row 0 = 0x80, top-right row 0 = 0x01.
  write_vram(0x3800 + 32, {0x80});
  write_vram(0x3800 + 32 + 16, {0x01});
  sprite(0x1b00, 0, 99, 100, 6, 11);  // pattern 6 is taken as 4 in 16 x 16
  sprite(0x1b00, 1, 208, 0, 0, 0);
  draw();
  for (int y : {100, 101})
    for (int x : {100, 101, 130, 131}) EXPECT_EQ(colour_at(x, y), 11) << x << "," << y;
  EXPECT_EQ(colour_at(102, 100), 4);
  EXPECT_EQ(colour_at(129, 100), 4);
  EXPECT_EQ(colour_at(100, 102), 4);
}

TEST_F(Tms9928aSpriteTest, DisplayOffShowsTheBackdropAndNoSprites) {
  sprite(0x1b00, 0, 0, 0, 1, 15);
  reg(1, 0x00);
  draw();
  for (int y : {0, 1, 191})
    for (int x : {0, 1, 255}) EXPECT_EQ(colour_at(x, y), 4);
  reg(7, 0x00);  // backdrop 0 shows black
  draw();
  EXPECT_EQ(colour_at(5, 5), 1);
}

TEST_F(Tms9928aSpriteTest, UnchangedFrameRestoresTheStatus) {
  for (int i = 0; i < 5; i++) sprite(0x1b00, i, 9, 10 * i, 1, 2);
  sprite(0x1b00, 5, 208, 0, 0, 0);
  tms9928a_frame_interrupt();  // not skipped: the status waits for the draw
  EXPECT_EQ(tms9928a_state().status, 0x80);
  draw();
  EXPECT_EQ(tms9928a_state().status, 0xc4);
  tms9928a_ctrl_port_read();
  tms9928a_vh_draw(screen_, 0);  // nothing changed: the status of the last frame returns
  EXPECT_EQ(tms9928a_state().status, 0xc4);
}

TEST_F(Tms9928aSpriteTest, SkippedFrameWorksOutTheSpriteStatusWithoutDrawing) {
  const PlatformOptions saved_options = platform_options;
  const PresentState saved_present = present;
  platform_options.frameskip = 11;  // with the counter at 1 the frame is skipped
  present.frameskip_counter = 1;
  ASSERT_EQ(osd_frame_is_skipped(), 1);
  for (int i = 0; i < 5; i++) sprite(0x1b00, i, 9, 10 * i, 1, 2);
  sprite(0x1b00, 5, 208, 0, 0, 0);
  tms9928a_frame_interrupt();
  EXPECT_EQ(tms9928a_state().status, 0xc4);
  EXPECT_EQ(screen_->row8(10)[0], 0);  // nothing drawn
  // Nothing changed since the last drawn frame: its status comes back.
  present.frameskip_counter = 0;
  draw();
  tms9928a_ctrl_port_read();
  present.frameskip_counter = 1;
  tms9928a_frame_interrupt();
  EXPECT_EQ(tms9928a_state().status, 0xc4);
  platform_options = saved_options;
  present = saved_present;
}

// --- one frame per display mode ---

class Tms9928aModeTest : public Tms9928aTest {};

TEST_F(Tms9928aModeTest, Graphic1) {
  reg(0, 0x00);
  reg(1, 0x40);
  reg(2, 0x06);  // names 0x1800
  reg(3, 0x80);  // colours 0x2000
  reg(4, 0x00);  // patterns 0x0000
  reg(5, 0x36);
  reg(7, 0x05);
  write_vram(0x1b00, {208});
  write_vram(8, {0xf0, 0x0f, 0xaa, 0x55, 0xff, 0x00, 0x81, 0x18});  // pattern 1
  write_vram(0x40, std::vector<uint8_t>(8, 0x3c));                  // pattern 8
  write_vram(0x2000, {0x80, 0xe0});  // patterns 0-7: 8 on transparent; 8-15: grey on transparent
  for (int c = 0; c < 768; c++) write_vram(0x1800 + c, {uint8_t(c % 3 == 0 ? 1 : c % 3 == 1 ? 8 : 0)});
  draw();
  EXPECT_EQ(colour_at(0, 0), 8);   // cell 0: pattern 1, 0xf0
  EXPECT_EQ(colour_at(4, 0), 5);   // background colour 0: backdrop
  EXPECT_EQ(colour_at(4, 1), 8);   // 0x0f
  EXPECT_EQ(colour_at(8, 0), 5);   // cell 1: pattern 8, 0x3c
  EXPECT_EQ(colour_at(10, 0), 14);
  EXPECT_EQ(colour_at(13, 7), 14);
  EXPECT_EQ(colour_at(14, 7), 5);
  EXPECT_EQ(colour_at(16, 0), 5);  // cell 2: pattern 0, blank
  EXPECT_EQ(frame_hash(), 0x295d4345u);
}

TEST_F(Tms9928aModeTest, Graphic2) {
  reg(0, 0x02);
  reg(1, 0x40);
  reg(2, 0x0e);  // names 0x3800
  reg(3, 0xff);  // colours 0x2000, mask 0x3ff
  reg(4, 0x03);  // patterns 0x0000, mask 0x3ff
  reg(5, 0x76);
  reg(7, 0x01);
  write_vram(0x3b00, {208});
  // Character 0 of each third has its own pattern and one colour per line.
  for (int third = 0; third < 3; third++) {
    write_vram(third * 0x800, std::vector<uint8_t>(8, uint8_t(0xff >> (third + 1))));
    std::vector<uint8_t> colours;
    for (int l = 0; l < 8; l++) colours.push_back(uint8_t((2 + l) << 4 | (third + 10)));
    write_vram(0x2000 + third * 0x800, colours);
  }
  fill_vram(0x3800, 768, 0);
  draw();
  EXPECT_EQ(colour_at(0, 0), 10);   // first third: 0x7f, bg 10
  EXPECT_EQ(colour_at(1, 0), 2);    // line 0 fg 2
  EXPECT_EQ(colour_at(1, 7), 9);    // line 7 fg 9
  EXPECT_EQ(colour_at(0, 64), 11);  // second third: 0x3f, bg 11
  EXPECT_EQ(colour_at(2, 64), 2);
  EXPECT_EQ(colour_at(2, 128), 12);  // third third: 0x1f
  EXPECT_EQ(colour_at(3, 135), 9);
  EXPECT_EQ(frame_hash(), 0x19529dc5u);
}

TEST_F(Tms9928aModeTest, Text1) {
  reg(1, 0x50);
  reg(2, 0x02);  // names 0x0800
  reg(4, 0x00);
  reg(7, 0xf4);  // white on dark blue
  write_vram(8, {0xfc, 0x84, 0x84, 0x84, 0x84, 0x84, 0xfc, 0x00});  // pattern 1: a box
  fill_vram(0x0800, 960, 1);
  draw();
  EXPECT_EQ(colour_at(0, 0), 4);  // border
  EXPECT_EQ(colour_at(7, 0), 4);
  EXPECT_EQ(colour_at(8, 0), 15);
  EXPECT_EQ(colour_at(13, 0), 15);
  EXPECT_EQ(colour_at(14, 0), 15);  // next cell starts at 14
  EXPECT_EQ(colour_at(9, 1), 4);
  EXPECT_EQ(colour_at(13, 1), 15);
  EXPECT_EQ(colour_at(248, 0), 4);
  EXPECT_EQ(frame_hash(), 0x199af645u);
}

TEST_F(Tms9928aModeTest, Multicolor) {
  reg(1, 0x48);
  reg(2, 0x02);  // names 0x0800
  reg(4, 0x00);
  reg(5, 0x20);
  reg(7, 0x01);
  write_vram(0x1000, {208});
  // Pattern 0: rows of four bytes pairs; row (r & 3) uses bytes 2 (r & 3) and + 1.
  write_vram(0, {0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x20});
  fill_vram(0x0800, 768, 0);
  draw();
  EXPECT_EQ(colour_at(0, 0), 2);
  EXPECT_EQ(colour_at(4, 3), 3);
  EXPECT_EQ(colour_at(0, 4), 4);
  EXPECT_EQ(colour_at(7, 7), 5);
  EXPECT_EQ(colour_at(0, 8), 6);    // second row of cells: bytes 2, 3
  EXPECT_EQ(colour_at(4, 31), 1);   // row 3, byte 7's low nibble 0: the backdrop, black
  EXPECT_EQ(frame_hash(), 0xc26fcdc5u);
}

TEST_F(Tms9928aModeTest, BogusModeStripes) {
  reg(1, 0x58);  // text + multicolour bits
  reg(7, 0x6c);
  draw();
  EXPECT_EQ(colour_at(0, 0), 12);
  EXPECT_EQ(colour_at(8, 0), 6);
  EXPECT_EQ(colour_at(11, 0), 6);
  EXPECT_EQ(colour_at(12, 0), 12);
  EXPECT_EQ(colour_at(14, 0), 6);
  EXPECT_EQ(colour_at(250, 0), 12);
}

TEST_F(Tms9928aModeTest, ChangesShowInTheNextFrame) {
  reg(1, 0x40);
  reg(2, 0x06);
  reg(3, 0x80);
  reg(5, 0x36);
  write_vram(0x1b00, {208});
  write_vram(8, std::vector<uint8_t>(8, 0xff));
  write_vram(0x2000, {0x20});
  draw();
  EXPECT_EQ(colour_at(0, 0), 1);
  write_vram(0x1800 + 33, {1});  // cell (1, 1)
  draw();
  EXPECT_EQ(colour_at(8, 8), 2);
  EXPECT_EQ(colour_at(0, 0), 1);
  // A pattern change redraws every cell that shows it.
  write_vram(0x1800, {1});
  write_vram(8, {0x00});
  draw();
  EXPECT_EQ(colour_at(0, 0), 1);
  EXPECT_EQ(colour_at(8, 8), 1);
  EXPECT_EQ(colour_at(8, 9), 2);
  EXPECT_EQ(read_vram(8), 0x00);
}

}  // namespace
