// The TED 7360: timers (0 as 65,536 clocks, the reload of 65,536, reads
// while running), the raster interrupt (line 100 and the three ways to take
// the IRQ down, a line past the frame never fires, one a frame), register 7's
// standard bit, a mid-frame background change, and the pixels of the text
// and bitmap modes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "c16_fixture.h"
#include "chips/manual_clock.h"
#include "core/bitmap.h"

namespace {

std::vector<uint8_t> memory(0x20000, 0);
int fetch(int address) { return memory[size_t(address & 0x1ffff)]; }

constexpr double kPalLine = 1.0 / 15600;

class Ted7360Test : public C16Fixture {
 protected:
  void SetUp() override {
    C16Fixture::SetUp();
    std::fill(memory.begin(), memory.end(), 0);
    fresh(true);
  }
  void TearDown() override {
    clock_.reset();
    C16Fixture::TearDown();
  }
  // A cleared chip on a new clock at the timer rate of the standard.
  void fresh(bool pal) {
    clock_.reset();
    ted7360 = Ted7360{};
    c16_state = C16State{};
    ted7360_set_dma_read(fetch, pal);
    clock_ = std::make_unique<ManualClock>(int(pal ? TED7360_PAL_CLOCK : TED7360_NTSC_CLOCK));
  }
  int irq() const { return c16_state.irq_level; }
  void w(int reg, int v) { ted7360_register_w(reg, v); }
  int r(int reg) { return ted7360_register_r(reg); }

  std::unique_ptr<ManualClock> clock_;
};

TEST_F(Ted7360Test, TimerZeroCountsTheFull65536ClocksAndReloadsThem) {
  w(10, TED_IRQ_TIMER1);
  w(0, 0);
  w(1, 0);
  // (The timer pool turns seconds back into clocks: within one clock.)
  clock_->run(65534);
  EXPECT_EQ(irq(), 0);
  clock_->run(2);
  EXPECT_EQ(irq(), 1);
  EXPECT_EQ(r(9) & 0x88, 0x88);
  w(9, 0);  // the flag written clear
  EXPECT_EQ(irq(), 0);
  clock_->run(65534);
  EXPECT_EQ(irq(), 0);
  clock_->run(2);
  EXPECT_EQ(irq(), 1);
}

TEST_F(Ted7360Test, ARunningTimerReadsItsCountAStoppedOneItsRegister) {
  w(2, 0x00);
  w(3, 0x10);  // timer 2: 0x1000
  clock_->run(0x100);
  const int left = r(3) << 8 | r(2);
  EXPECT_NEAR(left, 0x0f00, 1);
  w(2, 0x34);  // the low byte stops it
  clock_->run(0x2000);
  EXPECT_EQ(r(2), 0x34);
  EXPECT_EQ(r(3), 0x10);
  EXPECT_EQ(r(9) & TED_IRQ_TIMER2, 0);
}

TEST_F(Ted7360Test, RasterLine100RaisesTheIrqUntilOneOfThreeWaysTakesItDown) {
  enum Way { WRITE_9, READ_11, MASK_OFF };
  for (Way way : {WRITE_9, READ_11, MASK_OFF}) {
    SCOPED_TRACE(way);
    fresh(true);
    w(11, 100);
    w(10, TED_IRQ_RASTER);
    clock_->run_seconds(99.5 * kPalLine);
    EXPECT_EQ(irq(), 0);
    clock_->run_seconds(0.7 * kPalLine);  // line 100
    ASSERT_EQ(ted7360_rasterline(), 100);
    EXPECT_EQ(irq(), 1);
    w(9, r(9));  // bit 1 written set on the compare line: it stays
    EXPECT_EQ(irq(), 1);
    if (way == WRITE_9) w(9, 0);
    if (way == READ_11) {
      EXPECT_EQ(r(11), 100);
    }
    if (way == MASK_OFF) w(10, 0);
    EXPECT_EQ(irq(), 0);
    EXPECT_EQ(r(9) & 0x82, 0);
    if (way == MASK_OFF) continue;
    // One frame later it fires again.
    clock_->run_seconds(1.0 / 50);
    EXPECT_EQ(irq(), 1);
  }
}

TEST_F(Ted7360Test, ACompareLinePastTheFrameNeverFires) {
  fresh(false);  // NTSC: 261 lines
  w(11, 300 & 0xff);
  w(10, TED_IRQ_RASTER | 1);
  clock_->run_seconds(3.0 / 60);
  EXPECT_EQ(irq(), 0);
  EXPECT_EQ(r(9) & TED_IRQ_RASTER, 0);
  EXPECT_EQ(ted7360_compare_line(), 300);
}

TEST_F(Ted7360Test, RegisterSevenReadsTheStandard) {
  w(7, 0x08);
  EXPECT_EQ(r(7), 0x08);
  fresh(false);
  w(7, 0x08);
  EXPECT_EQ(r(7), 0x48);
}

class Ted7360Picture : public Ted7360Test {
 protected:
  void SetUp() override {
    Ted7360Test::SetUp();
    ASSERT_EQ(ted7360_vh_start(), 0);
    bitmap_ = osd_make_bitmap(TED7360_WIDTH, TED7360_HEIGHT, 8);
    ASSERT_NE(bitmap_, nullptr);
    // Matrix at 0x0800 / 0x0C00, characters at 0x1000 in RAM, bitmap at 0x2000.
    ted7360.reg[20] = 0x08;
    ted7360.reg[19] = 0x10;
    ted7360.reg[18] = 0x08;
    ted7360.reg[21] = 0x71;
    ted7360.reg[22] = 0x22, ted7360.reg[23] = 0x33;
    ted7360.reg[7] = 0x08;  // reverse on
    ted7360.reg[12] = 0x03, ted7360.reg[13] = 0xff;  // the cursor off the screen
  }
  void TearDown() override {
    osd_discard_bitmap(bitmap_);
    Ted7360Test::TearDown();
  }
  int pixel(int x, int y) const { return bitmap_->row8(y)[x]; }
  void draw() { ted7360_vh_draw(bitmap_, 0); }
  std::vector<int> cell0_row0() {
    std::vector<int> out;
    for (int x = 0; x < 8; ++x) out.push_back(pixel(x, 0));
    return out;
  }
  PixelBitmap* bitmap_ = nullptr;
};

TEST_F(Ted7360Picture, BackgroundWrittenMidFrameChangesFromTheBeamsLineDown) {
  clock_->run_seconds(100.5 * kPalLine);
  ASSERT_EQ(ted7360_rasterline(), 100);
  w(21, 0x45);
  draw();
  EXPECT_EQ(pixel(5, 99), 0x71);
  EXPECT_EQ(pixel(5, 100), 0x45);
  EXPECT_EQ(pixel(319, 199), 0x45);
  draw();  // the next frame: all of it
  EXPECT_EQ(pixel(5, 0), 0x45);
}

TEST_F(Ted7360Picture, BitmapHiresTakesItsColoursFromAttributeAndCode) {
  ted7360.reg[6] = 0x20;
  memory[0x0800] = 0x71, memory[0x0c00] = 0x2e;
  memory[0x2000] = 0xf0;
  draw();
  EXPECT_EQ(cell0_row0(), (std::vector<int>{0x12, 0x12, 0x12, 0x12, 0x7e, 0x7e, 0x7e, 0x7e}));
  // Multicolour: 00 background 0, 01 the set colour, 10 the clear colour, 11 background 1.
  ted7360.reg[7] = 0x18;
  memory[0x2000] = 0x1b;  // 00 01 10 11
  draw();
  EXPECT_EQ(cell0_row0(), (std::vector<int>{0x71, 0x71, 0x12, 0x12, 0x7e, 0x7e, 0x22, 0x22}));
}

TEST_F(Ted7360Picture, TextCellsInTheirModes) {
  memory[0x1000 + 1 * 8] = 0xf0;   // glyph 1: left half
  memory[0x1000 + 2 * 8] = 0x1b;   // glyph 2: 00 01 10 11
  const struct {
    const char* what;
    int reg7, code, attribute;
    bool blink;
    std::vector<int> pixels;
  } cases[] = {
      {"hires", 0x08, 0x01, 0x15, false, {0x15, 0x15, 0x15, 0x15, 0x71, 0x71, 0x71, 0x71}},
      {"reversed", 0x08, 0x81, 0x15, false, {0x71, 0x71, 0x71, 0x71, 0x15, 0x15, 0x15, 0x15}},
      {"reverse off", 0x88, 0x81, 0x15, false, {0x71, 0x71, 0x71, 0x71, 0x71, 0x71, 0x71, 0x71}},
      {"multicolour", 0x18, 0x02, 0x7d, false, {0x71, 0x71, 0x22, 0x22, 0x33, 0x33, 0x75, 0x75}},
      {"multicolour reversed", 0x18, 0x82, 0x7d, false, {0x71, 0x71, 0x22, 0x22, 0x33, 0x33, 0x75, 0x75}},
      {"hires without bit 3", 0x18, 0x01, 0x15, false, {0x15, 0x15, 0x15, 0x15, 0x71, 0x71, 0x71, 0x71}},
      {"cursor", 0x08, 0x01, 0x95, true, {0x15, 0x15, 0x15, 0x15, 0x15, 0x15, 0x15, 0x15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ted7360.reg[7] = uint8_t(c.reg7);
    memory[0x0c00] = uint8_t(c.code), memory[0x0800] = uint8_t(c.attribute);
    ted7360.blink = c.blink;
    ted7360.reg[13] = c.blink ? 0 : 0xff;
    ted7360.reg[12] = c.blink ? 0 : 3;
    draw();
    EXPECT_EQ(cell0_row0(), c.pixels);
  }
}

TEST_F(Ted7360Picture, CharactersFromRomComeFromTheFetchsBit16) {
  ted7360.reg[18] = 0x0c;  // bit 2: ROM
  memory[0x11000 + 1 * 8] = 0x80;
  memory[0x0c00] = 0x01, memory[0x0800] = 0x15;
  draw();
  EXPECT_EQ(pixel(0, 0), 0x15);
  EXPECT_EQ(pixel(1, 0), 0x71);
}

TEST(Ted7360Palette, LuminanceTimesSixteenPlusHue) {
  uint8_t rgb[TED7360_COLOURS * 3];
  uint16_t table[TED7360_COLOURS];
  c16_build_palette(rgb, table, nullptr);
  const struct {
    int colour;
    uint32_t value;
  } cases[] = {{0x00, 0x060103}, {0x12, 0x751e20}, {0x71, 0xffffff}, {0x7e, 0xfff8ff}, {0x4f, 0x5da329}};
  for (const auto& c : cases) {
    const uint32_t got = uint32_t(rgb[3 * c.colour]) << 16 | rgb[3 * c.colour + 1] << 8 | rgb[3 * c.colour + 2];
    EXPECT_EQ(got, c.value) << std::hex << c.colour;
    EXPECT_EQ(table[c.colour], c.colour);
  }
}

}  // namespace
