// The Kaypro's console: a terminal that turns the bytes written to its
// screen port into an 80 x 25 screen of cells with attributes, and draws
// 160 x 100 block-graphics pixels into them.
#pragma once
#include <cstdint>

inline constexpr int KAYPRO_COLUMNS = 80, KAYPRO_ROWS = 25, KAYPRO_CELLS = KAYPRO_COLUMNS * KAYPRO_ROWS;
// A cell: bits 0-7 character, 8 underline, 9 reverse, 10 half intensity,
// 11 blink; bits 0-9 are the glyph, bits 10-11 the colour code.
inline constexpr uint16_t KAYPRO_BLANK = 0x0020;
inline constexpr int KAYPRO_UNDERLINE = 0x100, KAYPRO_REVERSE = 0x200, KAYPRO_HALF = 0x400, KAYPRO_BLINK = 0x800;
inline constexpr int KAYPRO_VIDEO_MODE = 0x1000;

extern uint16_t kaypro_screen[KAYPRO_CELLS];
extern uint8_t kaypro_dirty[KAYPRO_CELLS];

struct KayproCursor {
  int column, row, visible, scroll_rows;
};

// Blank screen, cursor home, every mode off.
void kaypro_terminal_reset();
void kaypro_screen_w(int offset, int data);
int kaypro_screen_r(int offset);
void kaypro_screen_puts(const char* s);
KayproCursor kaypro_cursor();
// What the bell does (the machine plays the beep).
void kaypro_terminal_on_bell(void (*bell)());
