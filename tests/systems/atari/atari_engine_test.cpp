// The Atari scanline engine: the CPU held for ANTIC's DMA, WSYNC, the
// display-list and vertical-blank interrupts on their cycles, the line cache,
// horizontal scrolling through the margin, the colour artifacts, a full
// refresh, and whole frames of synthetic display lists against golden
// images (golden/*.png beside this file; the pens of the bare machine are
// the colour values, shown through the Atari NTSC colours).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "atari_video_fixture.h"
#include "harness/system_run.h"
#include "systems/atari/a7800_video.h"

namespace atari_video_test {
namespace {

class AtariEngine : public AtariVideo {
 protected:
  static constexpr int kList = 0x1000, kScreen = 0x2000, kFont = 0xe000;
  void SetUp() override {
    AtariVideo::SetUp();
    antic_w(ANTIC_CHBASE, kFont >> 8);
    antic_w(ANTIC_CHACTL, 0x02);
  }
  // A text screen: 24 mode-2 rows (the interrupt bit on rows in `dli_rows`).
  void text_screen(std::vector<int> dli_rows = {}) {
    std::vector<int> list = {0x70, 0x70, 0x70, 0x42, kScreen & 0xff, kScreen >> 8};
    for (int r = 1; r < 24; ++r) list.push_back(0x02);
    for (int r : dli_rows) list[size_t(r == 0 ? 3 : 5 + r)] |= 0x80;
    list.insert(list.end(), {0x41, kList & 0xff, kList >> 8});
    for (size_t i = 0; i < list.size(); ++i) ram(kList + int(i)) = uint8_t(list[i]);
    antic_w(ANTIC_DLISTL, kList & 0xff);
    antic_w(ANTIC_DLISTH, kList >> 8);
    antic_w(ANTIC_DMACTL, 0x22);
    // A font: character c, line r is c rotated by r, line 7 empty.
    for (int c = 0; c < 128; ++c)
      for (int r = 0; r < 7; ++r) ram(kFont + c * 8 + r) = uint8_t((c << r | c >> (8 - r)) & 0xff);
    for (int i = 0; i < 40 * 24; ++i) ram(kScreen + i) = uint8_t((i * 7) & 0xff);
    gtia_w(GTIA_COLPF2, 0x94);
    gtia_w(GTIA_COLPF1, 0x0c);
    gtia_w(GTIA_COLBK, 0x00);
  }
  RunFrame picture() {
    RunFrame f;
    f.width = 384;
    f.height = 232;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const uint8_t* c = a7800_palette.data() + 3 * screen_->row8(y)[x];
        f.rgb.insert(f.rgb.end(), c, c + 3);
      }
    return f;
  }
  // The frame against golden/<name>.png; a missing or different golden
  // leaves the frame in the build's tests folder.
  void expect_golden(const std::string& name) {
    const RunFrame got = picture();
    RunFrame want;
    const std::string golden = std::string(ORVO_ATARI_GOLDEN_DIR) + "/" + name + ".png";
    const bool have = RunFrame::read_png(golden, &want);
    if (!have || want.rgb != got.rgb) got.write_png(std::string(ORVO_SCREENSHOT_DIR) + "/" + name + ".png");
    ASSERT_TRUE(have) << "no golden " << golden;
    EXPECT_EQ(want.width, got.width);
    EXPECT_EQ(want.height, got.height);
    EXPECT_TRUE(want.rgb == got.rgb) << name << ": frame differs (crc32 " << std::hex << got.crc32() << ")";
  }
};

// CPU 0 stands still from cycle 15 for the line's DMA cycles (it catches up
// afterwards, as held CPUs do).
TEST_F(AtariEngine, CpuIsHeldForTheDmaCycles) {
  auto held_from_15_for = [&] {
    a800_scanline_interrupt();
    run(16);
    int cycles = 0;
    while (timer_cpu_is_held(0) && cycles < 100) {
      run(1);
      ++cycles;
    }
    run(kLineCycles - 16 - cycles);
    return cycles + 1;
  };
  EXPECT_NEAR(held_from_15_for(), 9, 1);  // memory refresh only
  text_screen();
  run_to_line(34);  // inside a mode-2 row: 40 screen bytes a line
  EXPECT_NEAR(held_from_15_for(), 9 + 40, 1);
  antic_w(ANTIC_DMACTL, 0x3e);  // and single-line players and missiles
  EXPECT_NEAR(held_from_15_for(), 9 + 40 + 5, 1);
  run_to_line(250);
  a800_scanline_interrupt();
  run(16);
  EXPECT_FALSE(timer_cpu_is_held(0));  // the vertical blank takes nothing
}

TEST_F(AtariEngine, WsyncHoldsToTheEndOfTheLine) {
  run_to_line(50);
  line(40, [&] { antic_w(ANTIC_WSYNC, 0); });
  EXPECT_FALSE(timer_cpu_is_held(0));
  // Held at cycle 113, free at the next line's interrupt.
  a800_scanline_interrupt();
  run(5);
  antic_w(ANTIC_WSYNC, 0);  // before the DMA: the hold outlasts it
  run(60);
  EXPECT_TRUE(timer_cpu_is_held(0));
  run(48);
  EXPECT_TRUE(timer_cpu_is_held(0));
  run(1);
  EXPECT_FALSE(timer_cpu_is_held(0));
  // In the vertical blank the next frame interrupt releases it.
  run_to_line(250);
  line(10, [&] { antic_w(ANTIC_WSYNC, 0); });
  EXPECT_TRUE(timer_cpu_is_held(0));
  a800_scanline_interrupt();
  EXPECT_FALSE(timer_cpu_is_held(0));
}

TEST_F(AtariEngine, DisplayListInterruptOnTheRowsLastLine) {
  text_screen({2});  // row 2: lines 48-55
  antic_w(ANTIC_NMIEN, 0x80);
  run_to_line(55);
  bool at_21 = true, at_23 = false;
  a800_scanline_interrupt();
  run(21);
  at_21 = antic.read_regs[ANTIC_NMIST] & 0x80;
  run(2);
  at_23 = antic.read_regs[ANTIC_NMIST] & 0x80;
  run(kLineCycles - 23);
  EXPECT_FALSE(at_21);
  EXPECT_TRUE(at_23);
  line(30, [&] { EXPECT_FALSE(antic.read_regs[ANTIC_NMIST] & 0x80); });
}

TEST_F(AtariEngine, VerticalBlankStatusWithAndWithoutDisplayListDma) {
  antic_w(ANTIC_NMIEN, 0x40);
  run_to_line(249);
  EXPECT_TRUE(antic_r(ANTIC_NMIST) & 0x40);
  run_to_line(20);
  EXPECT_TRUE(antic_r(ANTIC_NMIST) & 0x40);  // no display-list DMA: stays until NMIRES
  text_screen();
  run_to_line(249);
  run_to_line(20);
  EXPECT_FALSE(antic_r(ANTIC_NMIST) & 0x40);  // cleared at line 8
  EXPECT_EQ(antic.line, 20);
  const uint32_t frames = gtia.frames_since_hitclr;
  frame();
  EXPECT_EQ(gtia.frames_since_hitclr, frames + 1);
}

TEST_F(AtariEngine, UnchangedLinesAreNotCopied) {
  text_screen();
  frame();
  frame();
  uint8_t* r = screen_->row8(50 - ATARI_FIRST_COPIED_LINE);
  const uint8_t was = r[100];
  r[100] = 0xee;  // something drawn over the row
  frame();
  EXPECT_EQ(r[100], 0xee);
  gtia_w(GTIA_COLPF2, 0x96);
  frame();
  EXPECT_NE(r[100], 0xee);
  EXPECT_NE(r[100], was);
  // A full refresh redraws every line.
  r[100] = 0xee;
  atari_vh_draw(screen_, 1);
  EXPECT_EQ(r[100], 0);
  frame();
  EXPECT_NE(r[100], 0xee);
}

TEST_F(AtariEngine, ArtifactSettingBlanksAndRedraws) {
  text_screen();
  frame();
  hold(STDKEY_F8);
  input_frame();
  atari_vh_draw(screen_, 0);
  EXPECT_EQ(atari_video.artifacts, 0x40);
  EXPECT_EQ(screen_->row8(100)[200], 0);  // blank for this frame
  for (int l = 0; l < ATARI_LINES; ++l) EXPECT_EQ(atari_video.line_records[l]->dirty, 1);
  frame();
  EXPECT_NE(screen_->row8(100)[200], 0);
}

TEST_F(AtariEngine, HorizontalScrollShowsTheMargin) {
  text_screen();
  ram(kList + 3) = 0x52;  // the first row scrolls
  antic_w(ANTIC_HSCROL, 12);
  gtia_w(GTIA_COLBK, 0x26);
  frame();
  const uint8_t* r = row(32);
  for (int x = 16; x < 24; ++x) EXPECT_EQ(r[x], 0x26) << x;  // four codes from the margin
  EXPECT_EQ(r[24], 0x94);
  EXPECT_EQ(row(40)[24], 0x26);  // an unscrolled row: the border there
}

// A 16-bit screen gets the whole 16-bit pens, not their low bytes.
TEST_F(AtariEngine, SixteenBitScreenTakesWholePens) {
  std::vector<uint16_t> pens(256);
  for (int c = 0; c < 256; ++c) pens[size_t(c)] = uint16_t(0x1000 + c * 3);
  Machine->remapped_colortable = pens.data();
  PixelBitmap* wide = osd_make_bitmap(384, 240, 16);
  Machine->screen = wide;
  ASSERT_EQ(atari_vh_start(), 0);
  antic_reset();
  gtia_reset();
  text_screen();
  gtia_w(GTIA_COLBK, 0x26);
  frame();
  const uint16_t* r = wide->row16(40 - ATARI_FIRST_COPIED_LINE);
  EXPECT_EQ(r[16], pens[0x26]);  // the border
  EXPECT_EQ(r[32], pens[0x94]);  // a text cell's background
  Machine->screen = screen_;
  Machine->remapped_colortable = nullptr;
  osd_discard_bitmap(wide);
}

TEST_F(AtariEngine, ArtifactPixels) {
  gtia_w(GTIA_COLPF2, 0x94);
  gtia_w(GTIA_COLPF1, 0x0a);
  gtia_w(GTIA_COLBK, 0x94);
  const int bg = 0x94, plain = 0x9a, tint_a = 0xca, tint_b = 0x0a;
  const struct {
    const char* what;
    bool map;
    std::vector<uint8_t> codes;
    std::vector<int> pixels;
  } cases[] = {
      {"lone left pixel", false, {0x60, 0x40}, {bg, tint_b, bg, bg}},
      {"lone right pixel", false, {0x50, 0x40}, {bg, bg, tint_a, bg}},
      {"a run of two", false, {0x70, 0x40}, {bg, plain, plain, bg}},
      {"lone dark pixel", false, {0x70, 0x50, 0x70}, {bg, plain, plain, tint_a, plain, plain}},
      {"mode F: the tints exchanged", true, {0xa0, 0x80}, {bg, tint_a, bg, bg}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> codes = c.codes;
    codes.resize(4, c.map ? 0x80 : 0x40);
    std::vector<uint8_t> pixels(8);
    (c.map ? atari_artifacts_mode_f : atari_artifacts_mode_2_3)(codes.data(), pixels.data(), 1);
    EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.begin() + int(c.pixels.size())), c.pixels) << c.what;
  }
}

TEST_F(AtariEngine, TextFrame) {
  text_screen();
  frame();
  frame();
  expect_golden("atari_text");
}

TEST_F(AtariEngine, BitmapFrame) {
  // Rows of modes F, D, E, 8, A, B, C, 9 and 6 over one screen area.
  std::vector<int> list = {0x70, 0x70, 0x70, 0x4f, kScreen & 0xff, kScreen >> 8};
  for (int m : {0x0f, 0x0f, 0x0d, 0x0d, 0x0e, 0x0e, 0x08, 0x0a, 0x0b, 0x0c, 0x0c, 0x09, 0x06, 0x07, 0x04, 0x05})
    for (int n = 0; n < 6; ++n) list.push_back(m);
  list.insert(list.end(), {0x41, kList & 0xff, kList >> 8});
  for (size_t i = 0; i < list.size(); ++i) ram(kList + int(i)) = uint8_t(list[i]);
  for (int i = 0; i < 0x1000; ++i) ram(kScreen + i) = uint8_t((i * 37) ^ (i >> 3));
  for (int i = 0; i < 0x400; ++i) ram(kFont + i) = uint8_t(i * 13 + 5);
  antic_w(ANTIC_DLISTL, kList & 0xff);
  antic_w(ANTIC_DLISTH, kList >> 8);
  antic_w(ANTIC_DMACTL, 0x22);
  const int colours[] = {0x28, 0xca, 0x94, 0x46, 0x02};
  for (int n = 0; n < 5; ++n) gtia_w(GTIA_COLPF0 + n, colours[n]);
  frame();
  expect_golden("atari_bitmap");
}

TEST_F(AtariEngine, ScrolledFrame) {
  text_screen();
  for (int r = 0; r < 10; ++r) ram(kList + 6 + r) = 0x32;  // rows 1-10 scroll both ways
  ram(kList + 3) = 0x72;
  antic_w(ANTIC_HSCROL, 5);
  antic_w(ANTIC_VSCROL, 3);
  frame();
  expect_golden("atari_scrolled");
}

TEST_F(AtariEngine, PlayerMissileFrame) {
  text_screen();
  antic_w(ANTIC_DMACTL, 0x2e);
  antic_w(ANTIC_PMBASE, 0x40);
  gtia_w(GTIA_GRACTL, 3);
  for (int n = 0; n < 4; ++n) {
    for (int l = 20; l < 100; ++l) ram(0x4200 + n * 0x80 + l) = uint8_t(l & 1 ? 0x3c : 0xff >> n);
    gtia_w(GTIA_HPOSP0 + n, 0x50 + n * 24);
    gtia_w(GTIA_SIZEP0 + n, n);
    gtia_w(GTIA_COLPM0 + n, 0x36 + n * 0x20);
  }
  for (int l = 30; l < 110; ++l) ram(0x4180 + l) = 0xe4;
  for (int n = 0; n < 4; ++n) gtia_w(GTIA_HPOSM0 + n, 0x40 + n * 40);
  gtia_w(GTIA_SIZEM, 0x01);
  gtia_w(GTIA_PRIOR, 0x01);
  frame();
  frame();
  EXPECT_NE(gtia_r(GTIA_P0PF), 0);  // the players stood on lit text
  expect_golden("atari_players");
}

// A display-list interrupt handler changes the colours from its row on, as
// the 6502's handler would 22 cycles into the row's last line.
TEST_F(AtariEngine, DisplayListInterruptColourChangeFrame) {
  text_screen({3, 7, 11, 15, 19});
  antic_w(ANTIC_NMIEN, 0xc0);
  int dlis = 0;
  auto one_frame = [&] {
    for (int n = 0; n < ATARI_LINES; ++n) {
      line(23, [&] {
        if (!(antic.read_regs[ANTIC_NMIST] & 0x80) || antic.line >= ATARI_VBLANK_LINE) return;
        const int k = dlis++ % 5 + 1;
        gtia_w(GTIA_COLPF2, 0x14 + k * 0x20);
        gtia_w(GTIA_COLBK, k * 0x22);
      });
    }
    atari_vh_draw(screen_, 0);
  };
  one_frame();
  one_frame();
  EXPECT_EQ(dlis, 10);
  expect_golden("atari_dli");
}

}  // namespace
}  // namespace atari_video_test
