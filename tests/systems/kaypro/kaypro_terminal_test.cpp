// The Kaypro terminal on its own: control codes, escapes and attributes,
// graphics pairs and pixels, scrolling with the status line kept.
#include "systems/kaypro/kaypro_terminal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The whole cell, not just its character: the low byte is the code, and the bits above it are
// attributes, 0x100 underline and 0x200 reverse, with half and blink together 0xc00.
int cell(int row, int column) { return kaypro_screen[row * KAYPRO_COLUMNS + column]; }

// "\x1b=" followed by the row and column bytes.
std::string at(int row, int column) { return std::string("\x1b=") + char(32 + row) + char(32 + column); }

TEST(KayproTerminal, CellsWrittenByEscapesAndPairs) {
  struct Case {
    const char* what;
    // Literals such as "\x1b" "B3x" are split because a hex escape takes every hex digit that
    // follows, and B, C and E are hex digits.
    std::string bytes;
    // A graphics cell is 2 pixels wide and 4 high, with 0x80 as its blank code. Pixel (1, 0) sets
    // bit 0, giving 0x81. Pixel (0, 3) would need bit 7, so the cell holds the complement in
    // reverse: 0x80 | 0x7f with 0x200 is 0x02ff.
    int row, column, expected;
  } cases[] = {
      {"underline", "\x1b" "B3x", 0, 0, 0x0178},
      {"underline ends", "\x1b" "B3\x1b" "C3x", 0, 0, 0x0078},
      {"reverse", "\x1b" "B0x", 0, 0, 0x0278},
      {"half and blink", "\x1b" "B1\x1b" "B2x", 0, 0, 0x0c78},
      {"reverse pair", "\x1b" "B5\x81\x80", 0, 0, 0x02ff},
      {"plain pair", "\x1b" "B5\x80\x81", 0, 0, 0x0081},
      {"high byte outside video mode", "\xc1", 0, 0, 0x00c1},
      {"pixel (0, 3) on a blank cell", "\x1b*" + std::string(1, char(32 + 3)) + char(32), 0, 0, 0x02ff},
      {"pixel (1, 0)", "\x1b*" + std::string(1, char(32)) + char(33), 0, 0, 0x0081},
      {"pixel cleared again", "\x1b*  \x1b   ", 0, 0, 0x0080},
      {"pixel off the grid", "\x1b*" + std::string(1, char(32 + 100)) + char(32), 24, 0, 0x0020},
      {"line from (0, 0) to (3, 1)", "\x1bL" + std::string{char(32), char(32), char(33), char(35)}, 0, 1, 0x008c},
      {"clamped position, then a scroll", at(30, 90) + "y", 23, 79, 0x0079},
      {"wrap at column 79", at(3, 79) + "AB", 4, 0, 0x0042},
      {"tab", "\tZ", 0, 8, 0x005a},
      {"clear to end of line", at(2, 0) + "abc" + at(2, 1) + "\x18", 2, 2, 0x0020},
      {"clear screen drops attributes", "\x1b" "B0\x1az", 0, 0, 0x007a},
      {"insert line", at(5, 0) + "q" + at(5, 0) + "\x1b" "E", 6, 0, 0x0071},
      {"delete line", at(6, 0) + "r" + at(5, 0) + "\x1b" "R", 5, 0, 0x0072},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Attributes and video mode outlast the bytes that set them, so without the reset one case
    // would colour the next.
    kaypro_terminal_reset();
    for (char b : c.bytes) kaypro_screen_w(0, uint8_t(b));
    EXPECT_EQ(cell(c.row, c.column), c.expected) << std::hex << cell(c.row, c.column);
  }
}

TEST(KayproTerminal, LineFeedScrollsAndKeepsTheStatusLine) {
  kaypro_terminal_reset();
  // Without the B7 mode all 25 rows scroll: the line feed on row 24 moves "status" to row 23 and
  // the cursor stays on row 24.
  kaypro_screen_puts((at(0, 0) + "top" + at(24, 0) + "status\n").c_str());
  EXPECT_EQ(cell(0, 0), 0x20) << "scrolled up: the top row is gone";
  EXPECT_EQ(cell(23, 0), 's') << "the last row moved up";
  EXPECT_EQ(kaypro_cursor().row, 24);

  kaypro_terminal_reset();
  // Row 30 is clamped to 24, which puts the cursor on the status line before the line feed.
  kaypro_screen_puts(("\x1b" "B7" + at(24, 0) + "status" + at(1, 0) + "one" + at(30, 0) + "\n").c_str());
  EXPECT_EQ(kaypro_cursor().row, 24) << "row 24 lies below the 24 scrolling rows: a line feed does nothing";
  EXPECT_EQ(cell(24, 0), 's');
  EXPECT_EQ(cell(1, 0), 'o');
  // Row 23 is the last scrolling row in this mode, so the line feed here does scroll, taking "one"
  // from row 1 to row 0.
  kaypro_screen_puts((at(23, 0) + "\n").c_str());
  EXPECT_EQ(cell(0, 0), 'o') << "scrolled within rows 0-23";
  EXPECT_EQ(cell(24, 0), 's') << "the status line stays";

  kaypro_terminal_reset();
  kaypro_screen_puts("a\x0b");
  EXPECT_EQ(cell(1, 0), 'a') << "cursor up on row 0 scrolls down";
}

TEST(KayproTerminal, CursorSaveRestoreAndVisibility) {
  kaypro_terminal_reset();
  // B6 saves position (7, 9), the move to (0, 0) makes the restore by C6 visible, and C4 turns the
  // cursor off.
  kaypro_screen_puts((at(7, 9) + "\x1b" "B6" + at(0, 0) + "\x1b" "C6\x1b" "C4").c_str());
  const KayproCursor c = kaypro_cursor();
  EXPECT_EQ(c.row, 7);
  EXPECT_EQ(c.column, 9);
  EXPECT_EQ(c.visible, 0);
}

}  // namespace
