// ANTIC: registers, the display-list step (blank lines, jumps, load memory
// scan, the 1 KB and 4 KB wraps, vertical and horizontal scrolling, the
// renderer choice), its interrupts and the player/missile DMA, on the bare
// video machine.
#include <gtest/gtest.h>

#include <vector>

#include "atari_video_fixture.h"

namespace atari_video_test {
namespace {

class Antic : public AtariVideo {
 protected:
  static constexpr int kList = 0x1000, kScreen = 0x2000, kFont = 0xe000;
  void SetUp() override {
    AtariVideo::SetUp();
    antic_w(ANTIC_DMACTL, 0x22);  // normal playfield, display-list DMA
    antic_w(ANTIC_CHBASE, kFont >> 8);
    antic_w(ANTIC_CHACTL, 0x02);
  }
  // The first value the renderer kept for scan line `l` in the last frame.
  int shown(int l, int i = 0) { return atari_video.line_records[l]->screen_data[i]; }
  std::vector<int> shown_lines(int first, int last) {
    std::vector<int> v;
    for (int l = first; l <= last; ++l) v.push_back(shown(l));
    return v;
  }
};

TEST_F(Antic, RegisterReads) {
  for (int reg : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14}) EXPECT_EQ(antic_r(reg), 0xff) << reg;
  EXPECT_EQ(antic_r(ANTIC_PENH), 0);
  EXPECT_EQ(antic_r(ANTIC_NMIST), 0x1f);
  run_to_line(248);
  line();
  EXPECT_EQ(antic_r(ANTIC_VCOUNT), 124);
  antic.read_regs[ANTIC_NMIST] = 0xc0;
  antic_w(ANTIC_NMIRES, 0);
  EXPECT_EQ(antic_r(ANTIC_NMIST), 0x1f);
  EXPECT_EQ(bus16_read_byte(0xd4ff), 0x1f);  // the registers repeat through the page
}

TEST_F(Antic, WsyncReadHoldsLikeAWrite) {
  EXPECT_FALSE(timer_cpu_is_held(0));
  EXPECT_EQ(antic_r(ANTIC_WSYNC), 0xff);
  EXPECT_TRUE(timer_cpu_is_held(0));
  EXPECT_EQ(antic.wsync_pending, 1);
}

TEST_F(Antic, DisplayListWrapsInsideItsKilobyte) {
  display_list(0x23ff, {0x70});  // 8 blank lines at the block's last byte
  poke(0x2000, {0x0d});          // then the block's first byte, not 0x2400
  poke(0x2400, {0x0f});
  run_to_line(16);
  line();
  EXPECT_EQ(antic.instruction, 0x0d);
  EXPECT_EQ(antic.dlist_page, 0x2000);
  EXPECT_EQ(antic.dlist_offset, 1);
}

TEST_F(Antic, ScreenDataWrapsInsideItsFourKilobytes) {
  display_list(kList, {0x4e, 0xf0, 0x2f, 0x0e});  // mode 14 from 0x2FF0, twice
  for (int i = 0; i < 16; ++i) ram(0x2ff0 + i) = uint8_t(i + 1);
  for (int i = 0; i < 48; ++i) ram(0x2000 + i) = uint8_t(0x80 + i);
  ram(0x3000) = 0x55;
  frame();
  EXPECT_EQ(shown(8, 15), 16);
  EXPECT_EQ(shown(8, 16), 0x80);  // 0x3000 would give 0x55
  EXPECT_EQ(shown(9, 0), 0x98);   // the next row continues at 0x2018
}

TEST_F(Antic, BlankLinesAndTheirInterrupt) {
  display_list(kList, {0xf0, 0x41, kList & 0xff, kList >> 8});
  antic_w(ANTIC_NMIEN, 0x80);
  run_to_line(8);
  line();
  EXPECT_EQ(antic.rows_left, 7);  // 8 lines, one done
  // The interrupt comes 22 cycles into the eighth line (15), not before.
  std::vector<int> dli_lines;
  for (int l = 9; l <= 16; ++l) {
    line(23, [&] {
      if (antic.read_regs[ANTIC_NMIST] & 0x80) dli_lines.push_back(antic.line);
    });
  }
  EXPECT_EQ(dli_lines, std::vector<int>{15});
}

TEST_F(Antic, JumpInterruptComesOnceSevenCyclesIn) {
  display_list(kList, {0x81, 0x00, 0x11});
  poke(0x1100, {0x70, 0x70, 0x70});
  antic_w(ANTIC_NMIEN, 0x80);
  run_to_line(8);
  a800_scanline_interrupt();
  EXPECT_TRUE(antic.read_regs[ANTIC_NMIST] & 0x80);  // set at once
  EXPECT_EQ(antic.instruction, 0x01);                  // the interrupt bit is gone
  run(14);
  EXPECT_TRUE(antic.read_regs[ANTIC_NMIST] & 0x80);
  run(2);
  EXPECT_FALSE(antic.read_regs[ANTIC_NMIST] & 0x80);  // cleared 15 cycles into the line
  run(kLineCycles - 16);
  EXPECT_EQ(antic.dlist_page + antic.dlist_offset, 0x1100);
  line(30, [&] { EXPECT_FALSE(antic.read_regs[ANTIC_NMIST] & 0x80); });
}

TEST_F(Antic, JumpAndWaitHoldsUntilTheVerticalBlank) {
  std::vector<int> list(92, 0x00);  // 92 single blank lines: 8-99
  list.insert(list.end(), {0x41, kList & 0xff, kList >> 8});
  poke(kList, {});
  for (size_t i = 0; i < list.size(); ++i) ram(kList + int(i)) = uint8_t(list[i]);
  antic_w(ANTIC_DLISTL, kList & 0xff);
  antic_w(ANTIC_DLISTH, kList >> 8);
  run_to_line(100);
  a800_scanline_interrupt();
  EXPECT_EQ(antic.rows_left, 149);
  run(kLineCycles);
  run_to_line(249);
  EXPECT_EQ(antic.rows_left, 12 - 0);  // the vertical blank took over
  run_to_line(8);
  EXPECT_LE(antic.rows_left, 0);  // the next frame fetches at line 8, at the jump's target
  line();
  EXPECT_EQ(antic.dlist_offset, 1);
}

TEST_F(Antic, VerticalScrollRowCounts) {
  // Character 0's line r holds r + 1, so a line's kept value tells its row.
  for (int r = 0; r < 16; ++r) ram(kFont + r) = uint8_t(r + 1);
  display_list(kList, {0x62, kScreen & 0xff, kScreen >> 8, 0x02, 0x02, 0x41, kList & 0xff, kList >> 8});
  antic_w(ANTIC_VSCROL, 3);
  frame();
  EXPECT_EQ(shown_lines(8, 12), (std::vector<int>{4, 5, 6, 7, 8}));  // rows 3-7 of the first row
  EXPECT_EQ(shown_lines(13, 16), (std::vector<int>{1, 2, 3, 4}));    // rows 0-3 after the region
  antic_w(ANTIC_CHACTL, 0x06);  // vertical reflection
  frame();
  EXPECT_EQ(shown_lines(8, 12), (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST_F(Antic, PlayerMissileDmaDoubleLine) {
  antic_w(ANTIC_DMACTL, 0x2e);
  antic_w(ANTIC_PMBASE, 0x30);
  ram(0x3000 + 0x180 + 50) = 0x0c;
  ram(0x3000 + 0x300 + 50) = 0x5a;  // player 2
  run_to_line(100);
  line();
  EXPECT_EQ(gtia.write_regs[GTIA_GRAFM], 0x0c);
  EXPECT_EQ(gtia.write_regs[GTIA_GRAFP0 + 2], 0x5a);
  gtia_w(GTIA_GRAFM, 0x77);
  line();  // line 101 takes no player/missile DMA
  EXPECT_EQ(gtia.write_regs[GTIA_GRAFM], 0x77);
  antic_w(ANTIC_DMACTL, 0x3e);  // single-line: every line, from pm_base_single
  ram(0x3000 + 0x300 + 102) = 0x21;
  line();
  EXPECT_EQ(gtia.write_regs[GTIA_GRAFM], 0x21);
}

TEST_F(Antic, RendererChoice) {
  const struct {
    int instruction, dmactl, prior;
    AtariRenderer renderer;
  } cases[] = {
      {0x02, 0x22, 0, antic_mode2_normal},
      {0x02, 0x21, 0, antic_mode2_narrow},
      {0x12, 0x21, 0, antic_mode2_normal},  // horizontal scrolling fetches one width wider
      {0x12, 0x22, 0, antic_mode2_wide},
      {0x12, 0x23, 0, antic_mode2_wide},
      {0x02, 0x20, 0, antic_blank_renderer},  // no playfield, the list still runs
      {0x0f, 0x22, 0x40, antic_mode_line<16, ANTIC_NORMAL>},
      {0x0f, 0x22, 0x80, antic_mode_line<17, ANTIC_NORMAL>},
      {0x1f, 0x22, 0xc0, antic_mode_line<18, ANTIC_WIDE>},
      {0x0f, 0x22, 0x00, antic_modef_normal},
  };
  for (const auto& c : cases) {
    antic.rows_left = 0;
    antic.line = 20;
    antic.dlist_page = kList;
    antic.dlist_offset = 0;
    ram(kList) = uint8_t(c.instruction);
    antic_w(ANTIC_DMACTL, c.dmactl);
    gtia_w(GTIA_PRIOR, c.prior);
    atari_scanline_render(nullptr);
    EXPECT_EQ(atari_video.renderer, c.renderer) << std::hex << c.instruction << " " << c.dmactl;
  }
}

}  // namespace
}  // namespace atari_video_test
