// The copper and the display: copper instructions by their effect on the
// drawn frame, the window and fetch values, bitplanes with modulos.
#include <gtest/gtest.h>

#include "systems/amiga/amiga.h"
#include "systems/amiga/amiga_fixture.h"

namespace {

constexpr uint32_t LIST = 0x3000, PLANE = 0x10000;
// These are 12-bit colours, four bits each of red, green and blue. The fixture's pens equal their
// index, so drawn pixels compare with them directly.
constexpr int BLUE = 0x00f, RED = 0xf00, GREEN = 0x0f0;

// Copper and bitplane DMA on, COLOR00 blue, the list at LIST.
void copper_setup(AmigaChips& chips, std::initializer_list<unsigned> list, int dma = 0x8380) {
  chips.words(LIST, list);
  chips.pointer(0x080, LIST);
  // Bit 15 sets the bits that follow: 0x0200 is the master enable, 0x0100 bitplanes and 0x0080 the
  // copper.
  chips.reg(0x096, dma);
  chips.reg(0x180, BLUE);
}

TEST(AmigaCopper, WordsAndTheirEffect) {
  struct {
    const char* what;
    std::vector<unsigned> list;
    int copcon;
    int x, y, colour;  // a pixel of the frame
  } cases[] = {
      {"a lone WAIT for 0xFF/0xFE: idle", {0xfffe | 1, 0xfffe, 0x0180, RED}, 0, 200, 100, BLUE},
      {"MOVE at once", {0x0180, RED, 0xffff, 0xfffe}, 0, 200, 100, RED},
      {"WAIT line 100 pos 0x40: before", {0x6441, 0xfffe, 0x0180, RED, 0xffff, 0xfffe}, 0, 127, 100, BLUE},
      {"WAIT line 100 pos 0x40: from pixel 128", {0x6441, 0xfffe, 0x0180, RED, 0xffff, 0xfffe}, 0, 128, 100, RED},
      {"WAIT line 100: the line before", {0x6441, 0xfffe, 0x0180, RED, 0xffff, 0xfffe}, 0, 300, 99, BLUE},
      {"WAIT line 100: the lines after", {0x6441, 0xfffe, 0x0180, RED, 0xffff, 0xfffe}, 0, 130, 101, RED},
      {"MOVE below 0x80, COPCON 0: stops", {0x0040, 0x1234, 0x0180, RED, 0xffff, 0xfffe}, 0, 200, 100, BLUE},
      {"MOVE to 0x40, COPCON 2: done", {0x0040, 0x1234, 0x0180, RED, 0xffff, 0xfffe}, 2, 200, 100, RED},
      {"MOVE below 0x40, COPCON 2: stops", {0x003e, 0x1234, 0x0180, RED, 0xffff, 0xfffe}, 2, 200, 100, BLUE},
      {"SKIP before line 100: not taken", {0x6401, 0xffff, 0x0180, RED, 0x0180, GREEN, 0xffff, 0xfffe}, 0, 200, 50, GREEN},
      {"SKIP after line 100: skips", {0x0001, 0xff01, 0x0180, RED, 0xffff, 0xfffe}, 0, 200, 50, BLUE},
      {"masked WAIT line: 0x74 & 0xEF", {0x7401, 0xeffe, 0x0180, RED, 0xffff, 0xfffe}, 0, 200, 101, RED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The chip registers are globals, so each case resets them through a new fixture; otherwise
    // the colour from one case would still stand in the next.
    AmigaChips chips;
    chips.reg(0x02e, c.copcon);
    chips.words(LIST, {});
    copper_setup(chips, {});
    uint32_t a = LIST;
    // The list is a vector here, which `copper_setup` cannot take, so it is written word by word
    // after the set-up with an empty list.
    for (unsigned w : c.list) chips.set_word(a, w), a += 2;
    chips.draw();
    EXPECT_EQ(chips.pixel(c.x, c.y), c.colour);
    // The colour only proves that the list went on after the MOVE. This checks that the value also
    // arrived in its register, BLTCON0 at 0x40.
    if (c.copcon == 2 && c.list[0] == 0x0040) {
      EXPECT_EQ(amiga_custom.bltcon0, 0x1234);
    }
  }
}

TEST(AmigaCopper, WaitEndsInsideTheLine) {
  AmigaChips chips;
  copper_setup(chips, {0x6441, 0xfffe, 0x0180, RED, 0xffff, 0xfffe});
  amiga_video_frame_begin();
  int end = -1;
  // The calls build on each other, since the copper keeps its place between them. A result of 1
  // means it has nothing more to do on this line; 0 means that the wait ends on this line, at the
  // pixel stored in `end`, from where the next call goes on.
  EXPECT_EQ(amiga_copper_execute(0, 99, &end), 1) << "waiting for a later line";
  EXPECT_EQ(amiga_copper_execute(0, 100, &end), 0);
  EXPECT_EQ(end, 128);
  EXPECT_EQ(amiga_copper_execute(128, 100, &end), 1);
  EXPECT_EQ(amiga_custom.color[0], RED);
  const AmigaCopperState s = amiga_copper_state();
  EXPECT_TRUE(s.waiting);
  EXPECT_EQ(s.wait_line, 255);
  EXPECT_EQ(s.wait_position, 254);
  amiga_copper_jump(LIST);
  EXPECT_FALSE(amiga_copper_state().waiting) << "COPJMP cancels the wait";
}

TEST(AmigaCopper, FiftySevenInstructionsACall) {
  AmigaChips chips;
  std::vector<unsigned> list;
  // Each MOVE writes its own index to COLOR01, so the register tells how far the copper came: 57
  // instructions, 0 to 56, leave 56. The list has no closing WAIT, so only the limit per call can
  // stop it before the 60th.
  for (int i = 0; i < 60; ++i) list.insert(list.end(), {0x0182, unsigned(i)});
  copper_setup(chips, {});
  uint32_t a = LIST;
  for (unsigned w : list) chips.set_word(a, w), a += 2;
  amiga_video_frame_begin();
  int end = 0;
  EXPECT_EQ(amiga_copper_execute(0, 0, &end), 1);
  EXPECT_EQ(amiga_custom.color[1], 56);
  EXPECT_EQ(amiga_copper_state().pc, LIST + 57 * 4);
}

TEST(AmigaDisplay, WindowAndFetchValues) {
  struct {
    int diwstrt, diwstop, ddfstrt, ddfstop, bplcon0;
    AmigaDisplayWindow want;
  } cases[] = {
      {0x2c81, 0xf4c1, 0x38, 0xd0, 0x1000, {44, 244, 449, 129, 20}},
      {0x2c81, 0x2cc1, 0x38, 0xd0, 0x1000, {44, 300, 449, 129, 20}},
      {0x1c81, 0x2c90, 0x3c, 0xd4, 0x9000, {28, 300, 400, 129, 41}},
  };
  for (const auto& c : cases) {
    AmigaChips chips;
    chips.reg(0x08e, c.diwstrt);
    chips.reg(0x090, c.diwstop);
    chips.reg(0x092, c.ddfstrt);
    chips.reg(0x094, c.ddfstop);
    chips.reg(0x100, c.bplcon0);
    amiga_video_frame_begin();
    amiga_display_window_update();
    const AmigaDisplayWindow w = amiga_display_window();
    EXPECT_EQ(w.vstart, c.want.vstart);
    EXPECT_EQ(w.vstop, c.want.vstop) << std::hex << c.diwstop;
    EXPECT_EQ(w.hstop, c.want.hstop);
    EXPECT_EQ(w.fetch_start, c.want.fetch_start);
    EXPECT_EQ(w.words_per_line, c.want.words_per_line);
  }
}

// One plane of ones in a low-resolution window: 20 words a line from pixel
// 129, lines 44-243; the pointer moves by the modulo after every line.
TEST(AmigaDisplay, OnePlaneWithModulo) {
  AmigaChips chips;
  // The fill covers 40 fetched and 40 skipped bytes for each of 262 lines, more than the pointer
  // passes over, so a blue pixel can only come from the window's limits and not from empty memory.
  for (uint32_t i = 0; i < 40 * 262 * 2; i += 2) chips.set_word(PLANE + i, 0xffff);
  chips.reg(0x08e, 0x2c81);
  chips.reg(0x090, 0xf4c1);
  chips.reg(0x092, 0x38);
  chips.reg(0x094, 0xd0);
  chips.reg(0x100, 0x1200);
  chips.reg(0x108, 40);
  chips.reg(0x182, RED);
  copper_setup(chips, {0x00e0, PLANE >> 16, 0x00e2, PLANE & 0xffff, 0xffff, 0xfffe});
  chips.draw();
  struct {
    int x, y, colour;
  } pixels[] = {{128, 100, BLUE}, {129, 100, RED}, {448, 100, RED}, {449, 100, BLUE}, {200, 43, BLUE},
                {200, 44, RED},   {200, 243, RED}, {200, 244, BLUE}, {455, 100, BLUE}};
  for (const auto& p : pixels) EXPECT_EQ(chips.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  // 200 lines of 40 bytes fetched plus 262 modulos of 40.
  EXPECT_EQ(uint32_t(amiga_custom.bplpth[0]) << 16 | amiga_custom.bplptl[0], PLANE + 200 * 40 + 262 * 40);
}

TEST(AmigaDisplay, BitplaneDmaOffShowsBackground) {
  AmigaChips chips;
  for (uint32_t i = 0; i < 0x4000; i += 2) chips.set_word(PLANE + i, 0xffff);
  chips.reg(0x100, 0x1200);
  chips.reg(0x182, RED);
  // 0x8280 is the usual DMA value without 0x0100, the bitplane bit. The plane is still full of
  // ones and COLOR01 is red, so data fetched by mistake could show up as red.
  copper_setup(chips, {0x00e0, PLANE >> 16, 0x00e2, PLANE & 0xffff, 0xffff, 0xfffe}, 0x8280);
  chips.draw();
  for (int y = 0; y < 262; y += 7)
    for (int x = 120; x < 456; x += 5) ASSERT_EQ(chips.pixel(x, y), BLUE) << x << "," << y;
}

TEST(AmigaDisplay, PaletteOfFourThousandColours) {
  std::vector<uint8_t> rgb(4096 * 3);
  std::vector<uint16_t> table(4096);
  amiga_build_palette(rgb.data(), table.data(), nullptr);
  // Each four-bit part is spread over eight bits by multiplying it by 17: 0xF gives 255, 8 gives
  // 136 and 0 stays 0.
  EXPECT_EQ(rgb[3 * 0xf80 + 0], 255);
  EXPECT_EQ(rgb[3 * 0xf80 + 1], 136);
  EXPECT_EQ(rgb[3 * 0xf80 + 2], 0);
  EXPECT_EQ(table[0x123], 0x123);
}

}  // namespace
