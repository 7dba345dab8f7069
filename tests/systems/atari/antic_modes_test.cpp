// ANTIC's mode-line renderers: codes per mode and width, character fetches
// (inverse, blank, descenders, colour bits), the row and memory-scan steps,
// and the change detection that skips unchanged lines.
#include <gtest/gtest.h>

#include <vector>

#include "atari_video_fixture.h"

namespace atari_video_test {
namespace {

class AnticModes : public AtariVideo {
 protected:
  static constexpr int kScreen = 0x2000, kFont = 0xe000;
  void SetUp() override {
    AtariVideo::SetUp();
    antic_w(ANTIC_DMACTL, 0x22);
    antic_w(ANTIC_CHACTL, 0x02);
    record_ = atari_video.line_records[100];
  }
  // One line of `renderer` on character row `row`, screen at kScreen.
  const uint8_t* render(AtariRenderer renderer, int row = 0, int rows_left = 2) {
    antic.scan_page = kScreen & 0xf000;
    antic.scan_offset = kScreen & 0x0fff;
    antic.char_base = kFont;
    antic.row = uint8_t(row);
    antic.rows_left = rows_left;
    antic.dma_cycles = 0;
    renderer(record_);
    return atari_video.line_buffer();
  }
  std::vector<int> codes(int first, int count) {
    const uint8_t* b = atari_video.line_buffer();
    return std::vector<int>(b + first, b + first + count);
  }
  bool rebuilt() {
    const bool d = record_->dirty != 0;
    record_->dirty = 0;  // as the copy into the bitmap does
    return d;
  }
  AtariLineRecord* record_ = nullptr;
};

TEST_F(AnticModes, PlacementAndByteCountsByWidth) {
  std::fill(&ram(kScreen), &ram(kScreen) + 64, 0xff);
  const struct {
    const char* what;
    AtariRenderer renderer;
    int first, count, dma;
  } cases[] = {
      {"mode 13 narrow", antic_mode_line<13, ANTIC_NARROW>, 32, 128, 32},
      {"mode 13 normal", antic_mode_line<13, ANTIC_NORMAL>, 16, 160, 40},
      {"mode 13 wide", antic_mode_line<13, ANTIC_WIDE>, 0, 192, 48},
      {"mode 11 normal", antic_modeb_normal, 16, 160, 20},
      {"mode 8 narrow", antic_mode_line<8, ANTIC_NARROW>, 32, 128, 8},
      {"mode 9 normal: 10 bytes, two clocks a bit", antic_mode9_normal, 16, 160, 10},
      {"mode 9 wide", antic_mode_line<9, ANTIC_WIDE>, 0, 192, 12},
  };
  for (const auto& c : cases) {
    const uint8_t* buf = render(c.renderer);
    int first = -1, last = -1;
    for (int i = 0; i < ATARI_LINE_CODES; ++i)
      if (buf[i]) {
        if (first < 0) first = i;
        last = i;
      }
    EXPECT_EQ(first, c.first) << c.what;
    EXPECT_EQ(last - first + 1, c.count) << c.what;
    EXPECT_EQ(antic.dma_cycles, c.dma) << c.what;
  }
}

TEST_F(AnticModes, Mode9RowWidthAndScan) {
  poke(kScreen, {0x80, 0x01, 0xc3});
  render(antic_mode9_normal, 0, 4);
  EXPECT_EQ(codes(16, 16), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(codes(32, 16), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(codes(48, 4), (std::vector<int>{1, 1, 1, 1}));
  for (int left = 3; left >= 1; --left) render(antic_mode9_normal, 0, left);
  EXPECT_EQ(antic.scan_offset, (kScreen & 0x0fff) + 10);  // the row moves on by its 10 bytes
}

TEST_F(AnticModes, ModeCodes) {
  poke(kScreen, {0x1b, 0xe4, 0xc1, 0x81});
  poke(kFont + 1 * 8, {0x81});    // character 1, line 0
  poke(kFont + 0x1b * 8, {0x1b}); // character 0x1B, line 0
  poke(kFont + 0x64 * 8, {0xff}); // character 0x64 (0xE4 in modes 4/5)
  const struct {
    const char* what;
    AtariRenderer renderer;
    int first;
    std::vector<int> codes;
  } cases[] = {
      {"mode 2 character 0x1B", antic_mode2_normal, 16, {0x40, 0x50, 0x60, 0x70}},
      {"mode 4 inverse character: PF3 for value 3", antic_mode4_normal, 20, {0x08, 0x08, 0x08, 0x08}},
      {"mode 6 character 0xC1: character 1 in PF3", antic_mode6_normal, 32, {8, 0, 0, 0, 0, 0, 0, 8}},
      {"mode 13 bytes 0x1B, 0xE4", antic_moded_normal, 16, {0, 1, 2, 4, 4, 2, 1, 0}},
      {"mode 15 byte 0x1B", antic_modef_normal, 16, {0x80, 0x90, 0xa0, 0xb0}},
      {"mode 8 byte 0x1B", antic_mode8_normal, 16, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4}},
      {"GTIA mode 10 byte 0x1B", antic_mode_line<17, ANTIC_NORMAL>, 16, {0xd1, 0xd1, 0xdb, 0xdb}},
  };
  for (const auto& c : cases) {
    render(c.renderer);
    EXPECT_EQ(codes(c.first, int(c.codes.size())), c.codes) << c.what;
  }
}

TEST_F(AnticModes, InverseAndBlankCharacters) {
  poke(kScreen, {0x81});
  poke(kFont + 8, {0x0f});
  const struct {
    int chactl;
    std::vector<int> codes;
  } cases[] = {
      {0x00, {0x40, 0x40, 0x70, 0x70}},  // (reset state: inverse video plain)
      {0x01, {0x40, 0x40, 0x40, 0x40}},  // blank: an empty cell
      {0x02, {0x70, 0x70, 0x40, 0x40}},  // inverted
      {0x03, {0x40, 0x40, 0x40, 0x40}},  // inverted, then blanked
  };
  for (const auto& c : cases) {
    antic_w(ANTIC_CHACTL, c.chactl);
    render(antic_mode2_normal);
    EXPECT_EQ(codes(16, 4), c.codes) << c.chactl;
  }
}

TEST_F(AnticModes, Mode3Descenders) {
  poke(kScreen, {0x61, 0x41});
  for (int r = 0; r < 8; ++r) {
    ram(kFont + 0x61 * 8 + r) = uint8_t(0xc0 | r);
    ram(kFont + 0x41 * 8 + r) = uint8_t(0xc0 | r);
  }
  const struct {
    int row, descender, plain;
  } cases[] = {{0, 0, 0xc0}, {1, 0, 0xc1}, {2, 0xc2, 0xc2}, {7, 0xc7, 0xc7}, {8, 0xc0, 0}, {9, 0xc1, 0}};
  for (const auto& c : cases) {
    render(antic_mode3_normal, c.row);
    EXPECT_EQ(record_->screen_data[0], c.descender) << "row " << c.row;
    EXPECT_EQ(record_->screen_data[1], c.plain) << "row " << c.row;
  }
}

// A character fetch past 0xFFFF wraps to the bottom of memory.
TEST_F(AnticModes, CharacterFetchesWrapAt64K) {
  poke(kScreen, {0x7f, 0x3f});
  ram(0x0007) = 0xaa;  // 0xFC00 + 0x7F * 8 + 15 and 0xFE00 + 0x3F * 8 + 15 are 0x10007
  const struct {
    AtariRenderer renderer;
    int char_base, offset, value;
  } cases[] = {{antic_mode2_normal, 0xfc00, 0, 0xaa}, {antic_mode6_normal, 0xfe00, 1, 0xaa * 2}};
  for (const auto& c : cases) {
    antic.scan_page = kScreen & 0xf000;
    antic.scan_offset = c.offset;
    antic.char_base = c.char_base;
    antic.row = 15;
    antic.rows_left = 2;
    c.renderer(record_);
    EXPECT_EQ(record_->screen_data[0], c.value) << std::hex << c.char_base;
  }
}

TEST_F(AnticModes, RowAndScanSteps) {
  render(antic_mode2_normal, 3, 3);
  EXPECT_EQ(antic.row, 4);
  EXPECT_EQ(antic.scan_offset, 0);
  antic_w(ANTIC_CHACTL, 0x04);
  render(antic_mode2_normal, 3, 3);
  EXPECT_EQ(antic.row, 2);  // reflected rows count down
  render(antic_mode2_normal, 3, 1);
  EXPECT_EQ(antic.scan_offset, 40);  // the row's last line moves the scan on
  render(antic_mode8_normal, 3, 3);
  EXPECT_EQ(antic.row, 3);  // map modes have no rows
}

// The margin in front of the line buffer holds nothing of an earlier line.
TEST_F(AnticModes, BuildingALineClearsTheMargin) {
  std::fill(atari_video.codes, atari_video.codes + ATARI_MARGIN, 0x11);
  render(antic_mode2_normal);
  for (int i = 0; i < ATARI_MARGIN; ++i) EXPECT_EQ(atari_video.codes[i], 0) << i;
  std::fill(atari_video.codes, atari_video.codes + ATARI_MARGIN, 0x11);
  record_->dirty = 1;
  render(antic_blank_renderer);
  EXPECT_EQ(atari_video.codes[0], 0);
}

TEST_F(AnticModes, UnchangedLinesAreNotRebuilt) {
  gtia_w(GTIA_COLPF2, 0x94);
  render(antic_mode2_normal);
  EXPECT_TRUE(rebuilt());
  render(antic_mode2_normal);
  EXPECT_FALSE(rebuilt());  // the same bytes and registers
  gtia_w(GTIA_COLPF1, 0x0e);
  render(antic_mode2_normal);
  EXPECT_FALSE(rebuilt());  // all character bytes 0: COLPF1 is not shown
  gtia_w(GTIA_COLPF2, 0x96);
  render(antic_mode2_normal);
  EXPECT_TRUE(rebuilt());  // the background is
  ram(kFont) = 0x01;
  render(antic_mode2_normal);
  EXPECT_TRUE(rebuilt());  // the character data changed
  gtia_w(GTIA_COLPF1, 0x04);
  render(antic_mode2_normal);
  EXPECT_TRUE(rebuilt());  // now COLPF1 is shown

  render(antic_modef_normal);
  EXPECT_TRUE(rebuilt());  // another instruction's values
  gtia_w(GTIA_COLPF1, 0x06);
  render(antic_modef_normal);
  EXPECT_FALSE(rebuilt());  // zero bytes show no COLPF1
  gtia_w(GTIA_COLBK, 0x02);
  render(antic_modef_normal);
  EXPECT_TRUE(rebuilt());  // COLBK is always compared
  gtia_w(GTIA_HPOSP0, 0x80);
  gtia_w(GTIA_GRAFP0, 0x01);
  render(antic_modef_normal);
  EXPECT_TRUE(rebuilt());  // a player appeared
  gtia_w(GTIA_COLPM0, 0x46);
  render(antic_modef_normal);
  EXPECT_TRUE(rebuilt());  // and its colour counts now
}

}  // namespace
}  // namespace atari_video_test
