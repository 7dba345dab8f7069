// The blitter: area blits (shifts, masks, minterms, fill), line mode, BZERO,
// the start rules and pointers that wrap inside chip memory.
#include <gtest/gtest.h>

#include "log_capture.h"
#include "systems/amiga/amiga.h"
#include "systems/amiga/amiga_fixture.h"

namespace {

constexpr uint32_t SRC = 0x1000, DST = 0x2000;

struct Blit {
  int con0, con1, size;
  uint32_t a = SRC, d = DST;
  int amod = 0, dmod = 0;
};

void run(AmigaChips& chips, const Blit& b) {
  chips.reg(0x040, b.con0);
  chips.reg(0x042, b.con1);
  chips.reg(0x044, 0xffff);
  chips.reg(0x046, 0xffff);
  chips.pointer(0x050, b.a);
  chips.pointer(0x054, b.d);
  chips.reg(0x064, b.amod);
  chips.reg(0x066, b.dmod);
  amiga_custom.bltsize = uint16_t(b.size);
  amiga_blitter_execute(0);
}

TEST(AmigaBlitter, CopyShiftedByFour) {
  AmigaChips chips;
  chips.words(SRC, {0x1234, 0x5678, 0x9abc, 0xdef0, 0xffff, 0x0001, 0x8000, 0x000f});
  run(chips, {.con0 = 0x49f0, .con1 = 0, .size = 2 << 6 | 4});
  // The first word of a row gets four zero bits on the left, the others the
  // low four bits of the word before.
  const uint16_t want[8] = {0x0123, 0x4567, 0x89ab, 0xcdef, 0x0fff, 0xf000, 0x1800, 0x0000};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(chips.word(DST + 2 * uint32_t(i)), want[i]) << i;
  EXPECT_FALSE(amiga_custom.dmacon & AMIGA_DMA_BZERO);
  EXPECT_EQ(amiga_custom.bltptl[AMIGA_BLT_D], DST + 16) << "pointers written back";
  EXPECT_EQ(amiga_custom.intreq, AMIGA_INT_BLITTER);
}

TEST(AmigaBlitter, MintermsAndMasks) {
  struct {
    int lf;
    uint16_t fwm, lwm, want0, want1;
  } cases[] = {
      {0xf0, 0xffff, 0xffff, 0xf0f0, 0xf0f0},  // D = A
      {0x0f, 0xffff, 0xffff, 0x0f0f, 0x0f0f},  // D = NOT A
      {0xcc, 0xffff, 0xffff, 0xff00, 0xff00},  // D = B
      {0xaa, 0xffff, 0xffff, 0x3c3c, 0x3c3c},  // D = C
      {0xc0, 0xffff, 0xffff, 0xf000, 0xf000},  // A AND B
      {0xfa, 0xffff, 0xffff, 0xfcfc, 0xfcfc},  // A OR C
      {0x3c, 0xffff, 0xffff, 0x0ff0, 0x0ff0},  // A XOR B
      {0xf0, 0x00ff, 0xfff0, 0x00f0, 0xf0f0},  // the first and last word masks
      {0xf0, 0x0ff0, 0xff00, 0x00f0, 0xf000},
  };
  for (const auto& c : cases) {
    AmigaChips chips;
    chips.words(0x1000, {0xf0f0, 0xf0f0});  // A
    chips.words(0x1100, {0xff00, 0xff00});  // B
    chips.words(0x1200, {0x3c3c, 0x3c3c});  // C
    chips.pointer(0x04c, 0x1100);
    chips.pointer(0x048, 0x1200);
    chips.reg(0x040, 0x0f00 | c.lf);
    chips.reg(0x042, 0);
    chips.reg(0x044, c.fwm);
    chips.reg(0x046, c.lwm);
    chips.pointer(0x050, 0x1000);
    chips.pointer(0x054, DST);
    amiga_custom.bltsize = 1 << 6 | 2;
    amiga_blitter_execute(0);
    EXPECT_EQ(chips.word(DST), c.want0) << std::hex << c.lf << " " << c.fwm;
    EXPECT_EQ(chips.word(DST + 2), c.want1) << std::hex << c.lf << " " << c.lwm;
  }
}

TEST(AmigaBlitter, ClearLeavesBzeroSet) {
  AmigaChips chips;
  for (uint32_t i = 0; i < 64; i += 2) chips.set_word(DST + i, 0xffff);
  run(chips, {.con0 = 0x0100, .con1 = 0, .size = 4 << 6 | 8});
  for (uint32_t i = 0; i < 64; i += 2) EXPECT_EQ(chips.word(DST + i), 0) << i;
  EXPECT_TRUE(amiga_custom.dmacon & AMIGA_DMA_BZERO);
  EXPECT_FALSE(amiga_custom.dmacon & AMIGA_DMA_BBUSY);
}

TEST(AmigaBlitter, DescendingFill) {
  struct {
    int con1;
    uint16_t edges, want;
    int carry_in;
  } cases[] = {
      {0x0a, 0x1010, 0x1ff0, 0},  // inclusive: both edges in
      {0x12, 0x1010, 0x1fe0, 0},  // exclusive: the right edge drops
      {0x0a, 0x1010, 0xf01f, 1},  // entering with the carry set
      {0x0a, 0x0000, 0x0000, 0},
  };
  for (const auto& c : cases) {
    int carry = c.carry_in;
    EXPECT_EQ(amiga_blitter_fill(c.edges, c.con1, &carry), c.want) << std::hex << c.con1 << " " << c.edges;
  }
  // A row's carry goes on into the next row's first word: one edge per row.
  AmigaChips chips;
  chips.words(SRC, {0x0100, 0x0000, 0x0100, 0x0000});
  run(chips, {.con0 = 0x09f0, .con1 = 0x0a, .size = 2 << 6 | 2, .a = SRC + 6, .d = DST + 6});
  EXPECT_EQ(chips.word(DST + 6), 0x0000);
  EXPECT_EQ(chips.word(DST + 4), 0xff00) << "the edge turns the carry on";
  EXPECT_EQ(chips.word(DST + 2), 0xffff) << "into the next row";
  EXPECT_EQ(chips.word(DST + 0), 0x01ff) << "until the next edge";
}

TEST(AmigaBlitter, LineWithOneDotPerRow) {
  // A line of 8 steps, x major (SUD set: the major step moves x), every
  // minor step down a row; with SING at most one dot per row.
  for (const bool sing : {false, true}) {
    SCOPED_TRACE(sing);
    AmigaChips chips;
    chips.reg(0x040, 0x0bca);  // start bit 0, A, C, D; D = AB + /AC
    chips.reg(0x042, 0x0011 | (sing ? 0x02 : 0));  // SUD, LINE
    chips.pointer(0x050, uint32_t(4 * 4 - 2 * 8));  // dmin 4, dmax 8
    chips.reg(0x064, 4 * (4 - 8));
    chips.reg(0x062, 4 * 4);
    chips.reg(0x060, 40);
    chips.reg(0x066, 40);
    chips.reg(0x074, 0x8000);
    chips.reg(0x072, 0xffff);
    chips.pointer(0x048, DST);
    chips.pointer(0x054, DST);
    amiga_custom.bltsize = 8 << 6 | 2;
    amiga_blitter_execute(0);
    int dots = 0, rows_drawn = 0;
    for (int row = 0; row < 8; ++row) {
      const int n = __builtin_popcount(chips.word(DST + 40 * uint32_t(row)));
      dots += n;
      rows_drawn += n > 0;
      if (sing) {
        EXPECT_LE(n, 1) << row;
      }
    }
    EXPECT_GE(rows_drawn, 4);
    if (!sing) {
      EXPECT_EQ(dots, 8);
    }
    EXPECT_EQ(chips.word(DST) & 0x8000, 0x8000) << "the first dot at the start bit";
  }
}

TEST(AmigaBlitter, StartRules) {
  AmigaChips chips;
  LogCapture log;
  chips.reg(0x040, 0x0100);
  chips.reg(0x058, 1 << 6 | 1);
  EXPECT_FALSE(amiga_custom.dmacon & AMIGA_DMA_BBUSY) << "no DMA: no blit";
  chips.reg(0x096, 0x8040);
  chips.reg(0x058, 1 << 6 | 1);
  EXPECT_FALSE(amiga_custom.dmacon & AMIGA_DMA_BBUSY) << "blitter DMA without the master bit";
  chips.reg(0x096, 0x8200);
  chips.reg(0x058, 1 << 6 | 1);
  EXPECT_TRUE(amiga_custom.dmacon & AMIGA_DMA_BBUSY);
  chips.reg(0x058, 1 << 6 | 1);
  EXPECT_NE(log.text().find("This program is playing tricks with the blitter\n"), std::string::npos);
  // BLTSIZE 0: 1,024 rows of 64 words at 4 cycles a word (A and D).
  chips.reg(0x040, 0x0900);
  amiga_custom.bltsize = 0;
  EXPECT_NEAR(amiga_blitter_duration(), 1024.0 * 64 * 4 / 7159090, 1e-9);
  chips.reg(0x040, 0x0f00);
  EXPECT_NEAR(amiga_blitter_duration(), 1024.0 * 64 * 8 / 7159090, 1e-9);
}

TEST(AmigaBlitter, HugeModulosStayInChipMemory) {
  // Pointers and modulos that would leave the 2 MB chip space wrap inside
  // it (the sanitizers watch the region's bounds).
  AmigaChips chips;
  run(chips, {.con0 = 0x09f0, .con1 = 0, .size = 0, .a = 0x1ffff0, .d = 0x1fff00, .amod = 0x7ffe, .dmod = 0x7ffe});
  run(chips, {.con0 = 0x09f0, .con1 = 0x02, .size = 0, .a = 0x10, .d = 0x20, .amod = 0x7ffe, .dmod = 0x7ffe});
  EXPECT_LE(uint32_t(amiga_custom.bltpth[AMIGA_BLT_D]), 0x1fu);
}

}  // namespace
