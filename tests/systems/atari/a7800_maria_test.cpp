// MARIA: the line builder (entry widths and positions with the wrap at 510,
// the pixel layouts, indirect characters, holey zones, the entry cap and
// the 16-bit address wrap), the registers, DMA on and off, the display-list
// interrupt and WSYNC, on a bare machine whose frames the test steps.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "a7800_fixture.h"
#include "core/bitmap.h"
#include "core/timer.h"
#include "cpu/m6502/m6502.h"

namespace {

class Maria : public A7800Fixture {
 protected:
  void SetUp() override {
    A7800Fixture::SetUp();
    ASSERT_EQ(a7800_vh_start(), 0);
    ASSERT_EQ(maria.bitmap->depth, 8);
    // Without pens a colour's pen is its value: palette p colour k = 0xPk.
    for (int p = 0; p < 8; p++)
      for (int k = 1; k < 4; k++) maria_register_w(4 * p + k, p << 4 | k);
  }
  void control(int value) { maria_register_w(MARIA_CTRL, value); }
  // Builds line LINE from the display list at `dl`, zone line `offset`.
  const uint8_t* line(int dl, int offset = 0, int holey = 0) {
    maria.dl = dl;
    maria.offset = offset;
    maria.holey = holey;
    maria.line = LINE;
    maria_draw_line();
    return maria.bitmap->row8(LINE);
  }
  void put(int address, std::vector<uint8_t> bytes) {
    for (uint8_t b : bytes) rom()[address++ & 0xffff] = b;
  }
  static std::set<int> drawn(const uint8_t* row) {
    std::set<int> columns;
    for (int x = 0; x < MARIA_WIDTH; x++)
      if (row[x]) columns.insert(x);
    return columns;
  }
  static std::set<int> span(int first, int last) {
    std::set<int> s;
    for (int x = first; x <= last; x++) s.insert(x);
    return s;
  }
  // One frame of line interrupts; the lines that returned the NMI code.
  std::vector<int> frame(int stop_dma_after = -1) {
    std::vector<int> nmis;
    for (int n = 1; n <= MARIA_LINES; n++) {
      if (a7800_scanline_interrupt() == M6502_INT_NMI) nmis.push_back(maria.line);
      if (maria.line == stop_dma_after) control(0x00);
    }
    a7800_vh_frame_end();
    return nmis;
  }
  static constexpr int LINE = 100;
};

TEST_F(Maria, EntryWidthsAndPositions) {
  std::fill(rom() + 0x8000, rom() + 0x9000, 0xff);  // every pixel colour 3
  const struct {
    const char* what;
    uint8_t palette_width, position;
    std::set<int> columns;
  } cases[] = {
      {"width bits 0x1F: 1 byte", 0x3f, 10, span(20, 27)},
      {"width bits 0: 32 bytes", 0x20, 0, span(0, 255)},
      {"position 200: column 400", 0x3c, 200, span(400, 431)},
      {"15 bytes from 400 wrap after 510", 0x31, 200, [] {
         std::set<int> s = span(400, 511);
         s.merge(span(0, 7));
         return s;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(rom() + 0x1000, rom() + 0x1010, 0);
    put(0x1000, {0x00, c.palette_width, 0x80, c.position});
    std::fill_n(maria.bitmap->row8(LINE), MARIA_WIDTH, 0);
    EXPECT_EQ(drawn(line(0x1000)), c.columns);
  }
}

TEST_F(Maria, AnEmptyListDrawsOnlyTheBackground) {
  maria_register_w(MARIA_BACKGRND, 0x22);
  put(0x1000, {0x00, 0x00, 0x80, 0x00, 0x00, 0x3f, 0x80, 0x00});  // the second entry is never reached
  rom()[0x8000] = 0xff;
  const uint8_t* row = line(0x1000);
  EXPECT_EQ(drawn(row), span(0, 319));
  for (int x = 0; x < 320; x++) ASSERT_EQ(row[x], 0x22) << x;
}

TEST_F(Maria, PixelLayouts) {
  const struct {
    const char* what;
    int control;
    std::vector<uint8_t> entry;
    uint8_t graphics;
    std::vector<uint8_t> columns;  // from 0 on
  } cases[] = {
      {"160A: four 2-bit pixels", 0x40, {0x00, 0x3f, 0x80, 0x00}, 0x1b,
       {0, 0, 0x11, 0x11, 0x12, 0x12, 0x13, 0x13}},
      {"320A: eight 1-bit pixels in colour 2", 0x43, {0x00, 0x5f, 0x80, 0x00}, 0xa5,
       {0x22, 0, 0x22, 0, 0, 0x22, 0, 0x22}},
      {"mode 7: palettes from the low bits", 0x43, {0x00, 0xc0, 0x80, 0xbf, 0x00}, 0xd6,
       {0x52, 0x52, 0x52, 0x52, 0, 0, 0x62, 0x62}},
      {"mode 1 draws nothing", 0x41, {0x00, 0x3f, 0x80, 0x00}, 0xff, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    maria.write_mode = 0;
    control(c.control);
    put(0x1000, c.entry);
    put(0x1000 + int(c.entry.size()), {0, 0});
    rom()[0x8000] = c.graphics;
    std::fill_n(maria.bitmap->row8(LINE), MARIA_WIDTH, 0);
    const uint8_t* row = line(0x1000);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 8), c.columns);
  }
  EXPECT_NE(log_.text().find("Undefined mode: 1"), std::string::npos);
}

TEST_F(Maria, IndirectEntriesFetchCharactersFromTheCharacterBase) {
  control(0x43);  // 320A, one byte a character
  maria_register_w(MARIA_CHBASE, 0xe0);
  put(0x3000, {0x05, 0x06});
  put(0xe205, {0x80, 0x01, 0x00});  // zone line 2 of characters 5 and 6
  put(0x1000, {0x00, 0x60, 0x30, 0x5e, 0x00, 0x00, 0x00});  // indirect, palette 2, 2 characters
  EXPECT_EQ(drawn(line(0x1000, 2)), (std::set<int>{0, 15}));
  control(0x53);  // two bytes a character: 0xE205-0xE206, then 0xE206-0xE207
  std::fill_n(maria.bitmap->row8(LINE), MARIA_WIDTH, 0);
  EXPECT_EQ(drawn(line(0x1000, 2)), (std::set<int>{0, 15, 23}));
}

TEST_F(Maria, HoleyZonesSkipWithoutMovingThePosition) {
  std::fill(rom() + 0x8000, rom() + 0x10000, 0xff);
  const struct {
    int holey, address;
    std::set<int> columns;  // 3 bytes from column 0
  } cases[] = {
      {2, 0x8ffe, span(0, 15)},  // 0x8FFE, 0x8FFF drawn; 0x9000 skipped
      {2, 0x9ffe, span(0, 7)},   // 0xA000 drawn right where the run began
      {2, 0xaffe, span(0, 15)},
      {2, 0xb000, {}},           // 0xB000-0xB002 all skipped
      {1, 0x8ffe, span(0, 7)},   // 8-line holes: 0x8800-0x8FFF skipped, 0x9000 drawn
      {1, 0x87fe, span(0, 15)},
      {0, 0x9000, span(0, 23)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "holey " << c.holey << " at 0x" << std::hex << c.address);
    put(0x1000, {uint8_t(c.address), 0x3d, uint8_t(c.address >> 8), 0x00, 0x00, 0x00});
    std::fill_n(maria.bitmap->row8(LINE), MARIA_WIDTH, 0);
    EXPECT_EQ(drawn(line(0x1000, 0, c.holey)), c.columns);
  }
}

TEST_F(Maria, AListWithoutItsEndStopsAfterTheEntryCap) {
  rom()[0x8000] = 0xc0;  // one pixel of colour 3: columns 4i, 4i + 1
  for (int i = 0; i < 100; i++) put(0x1000 + 4 * i, {0x00, 0x3f, 0x80, uint8_t(2 * i)});
  const std::set<int> columns = drawn(line(0x1000));
  EXPECT_EQ(columns.size(), size_t(2 * MARIA_MAX_ENTRIES));
  EXPECT_EQ(*columns.rbegin(), 4 * (MARIA_MAX_ENTRIES - 1) + 1);
}

TEST_F(Maria, AddressesWrapAtSixteenBits) {
  // The list starts at 0xFFFE and runs on at 0x0000; its graphics run from
  // 0xFFFF to 0x0000.
  put(0xfffe, {0xff, 0x3e, 0xff, 0x00, 0x00, 0x00});
  rom()[0x0000] = 0xff;  // also the entry's high address byte
  const uint8_t* row = line(0xfffe);
  EXPECT_EQ(std::vector<uint8_t>(row, row + 16),
            (std::vector<uint8_t>{0, 0, 0x13, 0x13, 0x13, 0x13, 0x12, 0x12, 0x13, 0x13, 0x13, 0x13, 0x13, 0x13,
                                  0x13, 0x13}));
  EXPECT_EQ(region_[0x10000], 0xee);
}

TEST_F(Maria, TheZoneListWrapsAtSixteenBits) {
  // The first zone's entry (two lines) at 0xFFFF runs on at 0x0000; the
  // next is at 0x0002.
  put(0xffff, {0x01, 0x1a, 0x00, 0x03, 0x1b, 0x00});
  maria_register_w(MARIA_DPPH, 0xff);
  maria_register_w(MARIA_DPPL, 0xff);
  control(0x40);
  while (maria.line != MARIA_DMA_LINE) a7800_scanline_interrupt();
  EXPECT_EQ(maria.dl, 0x1a00);
  a7800_scanline_interrupt();
  EXPECT_EQ(maria.dll, 0x0002);
  EXPECT_EQ(maria.dl, 0x1b00);
  EXPECT_EQ(maria.offset, 3);
}

TEST_F(Maria, RegistersKeepTheirBytesAndStatusReadsTheVerticalBlank) {
  use_inputs();
  maria_register_w(0x05, 0x99);  // palette 1 colour 1
  EXPECT_EQ(maria.palette[1][1], 0x99);
  maria_register_w(0x1f, 0x42);  // palette 7 colour 3
  EXPECT_EQ(maria.palette[7][3], 0x42);
  maria_register_w(MARIA_DPPH, 0x19);
  EXPECT_EQ(rom()[0x2c], 0x19);
  EXPECT_EQ(maria_register_r(MARIA_DPPH), 0x19);
  EXPECT_NE(log_.text().find("undefined MARIA read c\n"), std::string::npos);
  inports_update();  // the vertical blank begins
  EXPECT_EQ(maria_register_r(MARIA_MSTAT) & 0x80, 0x80);
  inports_vblank_done();
  EXPECT_EQ(maria_register_r(MARIA_MSTAT) & 0x80, 0);
  control(0x40);
  EXPECT_NE(log_.text().find("MARIA CTRL=40\n"), std::string::npos);
}

TEST_F(Maria, DmaStartsAtLineSixteenOfTheNextFrameAndStopsAtOnce) {
  // Zones of 16 lines; the second asks for the display-list interrupt.
  put(0x1900, {0x0f, 0x1a, 0x00, 0x8f, 0x1a, 0x00});
  for (int z = 2; z < 20; z++) put(0x1900 + 3 * z, {0x0f, 0x1a, 0x00});
  put(0x1a00, {0, 0});
  maria_register_w(MARIA_DPPH, 0x19);
  maria_register_w(MARIA_DPPL, 0x00);
  maria_register_w(MARIA_BACKGRND, 0x22);
  auto row_drawn = [&](int y) { return maria.bitmap->row8(y)[0] == 0x22; };
  for (int n = 0; n < 100; n++) a7800_scanline_interrupt();
  control(0x40);  // mid-frame: no drawing before the next frame's line 16
  for (int n = 100; n < MARIA_LINES; n++) a7800_scanline_interrupt();
  a7800_vh_frame_end();
  EXPECT_FALSE(row_drawn(150));
  EXPECT_EQ(frame(), std::vector<int>{31});  // the second zone, reached after line 31
  EXPECT_FALSE(row_drawn(15));
  EXPECT_TRUE(row_drawn(16));
  EXPECT_TRUE(row_drawn(257));
  EXPECT_FALSE(row_drawn(258));
  for (int y = 0; y < 263; y++) maria.bitmap->row8(y)[0] = 0;
  EXPECT_EQ(frame(100), std::vector<int>{31});  // DMA off after line 100
  EXPECT_TRUE(row_drawn(100));
  EXPECT_FALSE(row_drawn(101));
  for (int y = 0; y < 263; y++) maria.bitmap->row8(y)[0] = 0;
  EXPECT_EQ(frame(), std::vector<int>{});  // and it stays off
  EXPECT_FALSE(row_drawn(16));
}

TEST_F(Maria, WsyncHoldsTheCpuUntilTheNextLine) {
  int cycles_left = 0;
  int* const counters[] = {&cycles_left};
  const int clocks[] = {1790000};
  timer_system_reset_cpus(1, counters, clocks);
  timer_cpu_suspend(0, 0);
  ASSERT_FALSE(timer_cpu_is_held(0));
  maria_register_w(MARIA_WSYNC, 0);
  EXPECT_TRUE(timer_cpu_is_held(0));
  a7800_scanline_interrupt();
  EXPECT_FALSE(timer_cpu_is_held(0));
  EXPECT_EQ(maria.wsync, 0);
}

}  // namespace
