// The terminal: control codes, escape sequences, graphics pairs in video
// mode, pixels and lines, scrolling within the scrolling rows.
#include "systems/kaypro/kaypro_terminal.h"

#include <cstdlib>
#include <cstring>

#include "core/errorlog.h"

uint16_t kaypro_screen[KAYPRO_CELLS];
uint8_t kaypro_dirty[KAYPRO_CELLS];

namespace {

enum State { NORMAL, ESCAPE, ROW, COLUMN, ENABLE, DISABLE, LINE_SET, LINE_CLEAR, PIXEL_SET, PIXEL_CLEAR };
constexpr int kPrefix = -1;  // the graphics-pair state before a pair

struct Terminal {
  int column = 0, row = 0, saved_column = 0, saved_row = 0;
  int scroll_rows = KAYPRO_ROWS;
  int attributes = 0;
  State state = NORMAL;
  int count = 0, params[4] = {};
  int pair = kPrefix;
  int cursor_visible = 1;
};
Terminal t;
void (*bell_hook)() = nullptr;

void store(int at, int value) {
  if (kaypro_screen[at] == value) return;
  kaypro_screen[at] = uint16_t(value);
  kaypro_dirty[at] = 1;
}

void blank(int from, int to) {
  for (int i = from; i < to; ++i) store(i, KAYPRO_BLANK);
}

void copy_row(int to, int from) {
  for (int x = 0; x < KAYPRO_COLUMNS; ++x) store(to * KAYPRO_COLUMNS + x, kaypro_screen[from * KAYPRO_COLUMNS + x]);
}

// Rows first..last scrolling rows move up one, the last row is blanked.
void scroll_up(int first) {
  const int last = t.scroll_rows - 1;
  for (int r = first; r < last; ++r) copy_row(r, r + 1);
  if (first <= last) blank(last * KAYPRO_COLUMNS, (last + 1) * KAYPRO_COLUMNS);
}

void scroll_down(int first) {
  const int last = t.scroll_rows - 1;
  if (first > last) return;
  for (int r = last; r > first; --r) copy_row(r, r - 1);
  blank(first * KAYPRO_COLUMNS, (first + 1) * KAYPRO_COLUMNS);
}

void line_feed() {
  if (t.row < t.scroll_rows - 1)
    ++t.row;
  else if (t.row == t.scroll_rows - 1)
    scroll_up(0);
}

void advance() {
  if (++t.column < KAYPRO_COLUMNS) return;
  t.column = 0;
  line_feed();
}

void put(int value) {
  store(t.row * KAYPRO_COLUMNS + t.column, value);
  advance();
}

void printable(int byte) {
  if (!(t.attributes & KAYPRO_VIDEO_MODE) || byte < 0x80) {
    put((t.attributes & 0xf00) | byte);
    return;
  }
  if (t.pair == kPrefix) {
    t.pair = byte & 1 ? KAYPRO_REVERSE : 0;
    return;
  }
  if (t.pair == KAYPRO_REVERSE) byte ^= 0x7f;
  put(((t.pair | t.attributes) & 0xf00) | byte);
  t.pair = kPrefix;
}

// The cell bit of pixel (x, y) by (y mod 4, x mod 2).
constexpr int kPixelBits[4][2] = {{0x02, 0x01}, {0x08, 0x04}, {0x20, 0x10}, {0x200, 0x40}};

void pixel(int x, int y, bool on) {
  if (x < 0 || x >= 160 || y < 0 || y >= 100) return;
  const int at = (y / 4) * KAYPRO_COLUMNS + x / 2;
  int cell = kaypro_screen[at];
  if ((cell & 0xff) == 0x20) cell = (cell & 0xf00) | 0x80;
  if ((cell & 0xff) < 0x80) return;
  if (cell & KAYPRO_REVERSE) cell ^= 0x7f;
  const int bit = kPixelBits[y % 4][x % 2];
  cell = on ? cell | bit : cell & ~bit;
  if (cell & KAYPRO_REVERSE) cell ^= 0x7f;
  store(at, cell);
}

void line(int x1, int y1, int x2, int y2, bool on) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
  int x = x1, y = y1;
  if (dx > dy) {
    int e = dx / 2;
    for (int i = 0; i <= dx; ++i, x += sx) {
      pixel(x, y, on);
      if ((e -= dy) <= 0) y += sy, e += dx;
    }
  } else {
    int e = dy / 2;
    for (int i = 0; i <= dy; ++i, y += sy) {
      pixel(x, y, on);
      if ((e -= dx) <= 0) x += sx, e += dy;
    }
  }
}

void normal(int byte) {
  switch (byte) {
    case 0x00: break;
    case 0x07:
      logerror("KAYPRO <007>     bell\n");
      if (bell_hook) bell_hook();
      break;
    case 0x08:
      if (t.column > 0) --t.column;
      break;
    case 0x09:
      do put((t.attributes & 0xf00) | ' ');
      while (t.column % 8);
      break;
    case 0x0a: line_feed(); break;
    case 0x0b:
      if (t.row > 0)
        --t.row;
      else
        scroll_down(0);
      break;
    case 0x0d: t.column = 0; break;
    case 0x17:
      logerror("KAYPRO <027>     clear to end of screen\n");
      blank(t.row * KAYPRO_COLUMNS + t.column, KAYPRO_CELLS);
      break;
    case 0x18:
      logerror("KAYPRO <030>     clear to end of line\n");
      blank(t.row * KAYPRO_COLUMNS + t.column, (t.row + 1) * KAYPRO_COLUMNS);
      break;
    case 0x1a:
      logerror("KAYPRO <032>     clear screen, home cursor\n");
      t.attributes &= ~0xf00;
      t.row = t.column = 0;
      blank(0, KAYPRO_CELLS);
      break;
    case 0x1b: t.state = ESCAPE; break;
    case 0x1e:
      logerror("KAYPRO <036>     cursor home\n");
      t.row = t.column = 0;
      break;
    default: printable(byte); break;
  }
}

void escape(int byte) {
  t.state = NORMAL;
  t.count = 0;
  switch (byte) {
    case '=':
      logerror("KAYPRO <ESC>=    cursor position\n");
      t.state = ROW;
      break;
    case 'A': logerror("KAYPRO <ESC>A    display lower case (ignored)\n"); break;
    case 'B':
      logerror("KAYPRO <ESC>B    enable attribute\n");
      t.state = ENABLE;
      break;
    case 'C':
      logerror("KAYPRO <ESC>C    disable attribute\n");
      t.state = DISABLE;
      break;
    case 'E':
      logerror("KAYPRO <ESC>E    insert line\n");
      scroll_down(t.row);
      break;
    case 'G': logerror("KAYPRO <ESC>G    display greek (ignored)\n"); break;
    case 'H':
      logerror("KAYPRO <ESC>H    cursor home\n");
      t.row = t.column = 0;
      break;
    case 'R':
      logerror("KAYPRO <ESC>R    delete line\n");
      scroll_up(t.row);
      break;
    case 'L': t.state = LINE_SET; break;
    case 'D': t.state = LINE_CLEAR; break;
    case '*': t.state = PIXEL_SET; break;
    case ' ': t.state = PIXEL_CLEAR; break;
    default: logerror("KAYPRO <ESC>%c    unknown\n", byte); break;
  }
}

void enable(int n) {
  t.state = NORMAL;
  switch (n) {
    case '0': t.attributes |= KAYPRO_REVERSE, logerror("KAYPRO <ESC>B0   reverse on\n"); break;
    case '1': t.attributes |= KAYPRO_HALF, logerror("KAYPRO <ESC>B1   half intensity\n"); break;
    case '2': t.attributes |= KAYPRO_BLINK, logerror("KAYPRO <ESC>B2   start blinking\n"); break;
    case '3': t.attributes |= KAYPRO_UNDERLINE, logerror("KAYPRO <ESC>B3   start underlining\n"); break;
    case '4': t.cursor_visible = 1, logerror("KAYPRO <ESC>B4   cursor on\n"); break;
    case '5':
      t.attributes |= KAYPRO_VIDEO_MODE, t.pair = kPrefix;
      logerror("KAYPRO <ESC>B5   video mode on\n");
      break;
    case '6':
      t.saved_column = t.column, t.saved_row = t.row;
      logerror("KAYPRO <ESC>B6   save cursor (%d,%d)\n", t.column, t.row);
      break;
    case '7': t.scroll_rows = KAYPRO_ROWS - 1, logerror("KAYPRO <ESC>B7   preserve status line\n"); break;
    default: logerror("KAYPRO <ESC>B%c   unknown\n", n); break;
  }
}

void disable(int n) {
  t.state = NORMAL;
  switch (n) {
    case '0': t.attributes &= ~KAYPRO_REVERSE, logerror("KAYPRO <ESC>C0   reverse off\n"); break;
    case '1': t.attributes &= ~KAYPRO_HALF, logerror("KAYPRO <ESC>C1   normal intensity\n"); break;
    case '2': t.attributes &= ~KAYPRO_BLINK, logerror("KAYPRO <ESC>C2   stop blinking\n"); break;
    case '3': t.attributes &= ~KAYPRO_UNDERLINE, logerror("KAYPRO <ESC>C3   stop underlining\n"); break;
    case '4': t.cursor_visible = 0, logerror("KAYPRO <ESC>C4   cursor off\n"); break;
    case '5': t.attributes &= ~KAYPRO_VIDEO_MODE, logerror("KAYPRO <ESC>C5   video mode off\n"); break;
    case '6':
      t.column = t.saved_column, t.row = t.saved_row;
      logerror("KAYPRO <ESC>C6   restore cursor (%d,%d)\n", t.column, t.row);
      break;
    case '7': t.scroll_rows = KAYPRO_ROWS, logerror("KAYPRO <ESC>C7   don't preserve status line\n"); break;
    default: logerror("KAYPRO <ESC>C%c   unknown\n", n); break;
  }
}

int clamp(int v, int top) { return v < 0 ? 0 : v > top ? top : v; }

// The coordinate bytes of ESC L, D, * and space: y first, then x.
void coordinates(int byte) {
  t.params[t.count++] = byte - 32;
  const int needed = t.state == LINE_SET || t.state == LINE_CLEAR ? 4 : 2;
  if (t.count < needed) return;
  const int y1 = t.params[0], x1 = t.params[1], y2 = t.params[2], x2 = t.params[3];
  switch (t.state) {
    case LINE_SET:
      logerror("KAYPRO <ESC>L    set line %d,%d - %d,%d\n", x1, y1, x2, y2);
      line(x1, y1, x2, y2, true);
      break;
    case LINE_CLEAR:
      logerror("KAYPRO <ESC>D    clr line %d,%d - %d,%d\n", x1, y1, x2, y2);
      line(x1, y1, x2, y2, false);
      break;
    case PIXEL_SET:
      logerror("KAYPRO <ESC>*    set pixel %d,%d\n", x1, y1);
      pixel(x1, y1, true);
      break;
    default:
      logerror("KAYPRO <ESC>     clr pixel %d,%d\n", x1, y1);
      pixel(x1, y1, false);
      break;
  }
  t.state = NORMAL;
  t.count = 0;
}

}  // namespace

void kaypro_terminal_reset() {
  t = Terminal{};
  for (int i = 0; i < KAYPRO_CELLS; ++i) kaypro_screen[i] = KAYPRO_BLANK;
  std::memset(kaypro_dirty, 1, sizeof kaypro_dirty);
}

void kaypro_terminal_on_bell(void (*bell)()) { bell_hook = bell; }

void kaypro_screen_w(int, int data) {
  const int byte = data & 0xff;
  switch (t.state) {
    case NORMAL: normal(byte); break;
    case ESCAPE: escape(byte); break;
    case ROW:
      t.row = clamp(byte - 32, KAYPRO_ROWS - 1);
      logerror("KAYPRO cursor y  %d\n", t.row);
      t.state = COLUMN;
      break;
    case COLUMN:
      t.column = clamp(byte - 32, KAYPRO_COLUMNS - 1);
      logerror("KAYPRO cursor x  %d\n", t.column);
      t.state = NORMAL;
      break;
    case ENABLE: enable(byte); break;
    case DISABLE: disable(byte); break;
    default: coordinates(byte); break;
  }
}

int kaypro_screen_r(int) { return 0xff; }

void kaypro_screen_puts(const char* s) {
  while (*s) kaypro_screen_w(0, uint8_t(*s++));
}

KayproCursor kaypro_cursor() { return {t.column, t.row, t.cursor_visible, t.scroll_rows}; }
