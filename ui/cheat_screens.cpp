// The screen routines of the cheat engine: text lines, menus, the value and
// text entry screens and the help viewer. Each cheat screen runs its own loop
// over these until the user leaves it; the game is paused meanwhile.
// Positions are pixels of the user-interface area.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/driver.h"
#include "input/input.h"
#include "ui/cheat_engine.h"
#include "ui/ui.h"

namespace {

// The keys a user holds to step through values and rows repeat.
constexpr int repeating_keys[] = {STDKEY_UP, STDKEY_DOWN, STDKEY_LEFT, STDKEY_RIGHT,
                                  STDKEY_PGUP, STDKEY_PGDN, STDKEY_BACKSPACE};
constexpr int REPEAT_SPEED = 8;

// cheat_next_key drops these keys. Otherwise pressing Shift for a shifted command would itself
// count as a key, for instance ending cheat_wait_key.
bool is_modifier(int key) {
  return key == STDKEY_LSHIFT || key == STDKEY_RSHIFT || key == STDKEY_LCONTROL || key == STDKEY_RCONTROL ||
         key == STDKEY_ALT || key == STDKEY_ALTGR;
}

// The text entry's character tables: one row per key, unshifted and shifted,
// in the order of a US PC keyboard.
struct KeyChars {
  uint16_t key;
  char plain, shifted;
};
constexpr KeyChars key_chars[] = {
    {STDKEY_1, '1', '!'}, {STDKEY_2, '2', '@'}, {STDKEY_3, '3', '#'}, {STDKEY_4, '4', '$'},
    {STDKEY_5, '5', '%'}, {STDKEY_6, '6', '^'}, {STDKEY_7, '7', '&'}, {STDKEY_8, '8', '*'},
    {STDKEY_9, '9', '('}, {STDKEY_0, '0', ')'}, {STDKEY_MINUS, '-', '_'}, {STDKEY_EQUALS, '=', '+'},
    {STDKEY_Q, 'q', 'Q'}, {STDKEY_W, 'w', 'W'}, {STDKEY_E, 'e', 'E'}, {STDKEY_R, 'r', 'R'},
    {STDKEY_T, 't', 'T'}, {STDKEY_Y, 'y', 'Y'}, {STDKEY_U, 'u', 'U'}, {STDKEY_I, 'i', 'I'},
    {STDKEY_O, 'o', 'O'}, {STDKEY_P, 'p', 'P'}, {STDKEY_OPENBRACE, '[', '{'}, {STDKEY_CLOSEBRACE, ']', '}'},
    {STDKEY_A, 'a', 'A'}, {STDKEY_S, 's', 'S'}, {STDKEY_D, 'd', 'D'}, {STDKEY_F, 'f', 'F'},
    {STDKEY_G, 'g', 'G'}, {STDKEY_H, 'h', 'H'}, {STDKEY_J, 'j', 'J'}, {STDKEY_K, 'k', 'K'},
    {STDKEY_L, 'l', 'L'}, {STDKEY_COLON, ';', ':'}, {STDKEY_QUOTE, '\'', '"'}, {STDKEY_TILDE, '`', '~'},
    {STDKEY_Z, 'z', 'Z'}, {STDKEY_X, 'x', 'X'}, {STDKEY_C, 'c', 'C'}, {STDKEY_V, 'v', 'V'},
    {STDKEY_B, 'b', 'B'}, {STDKEY_N, 'n', 'N'}, {STDKEY_M, 'm', 'M'}, {STDKEY_COMMA, ',', '<'},
    {STDKEY_STOP, '.', '>'}, {STDKEY_SLASH, '/', '?'}, {STDKEY_SPACE, ' ', ' '},
};
// The sum follows the rows of the table: 12 keys each for the digit row and the two letter rows
// below it, 10 for the bottom row and the space bar, 47 in all. A lost or doubled entry stops the
// build.
static_assert(std::size(key_chars) == 12 + 12 + 12 + 10 + 1);

// Takes the font as fixed in width, one cell per character; the centring and the cursor position
// depend on that.
int text_width(const char* s) { return int(std::strlen(s)) * cheat_font_w(); }

// The text list ends at the entry with a null text. Colour 1 is what the screens use for the
// selected row, 0 for the rest.
void draw(const char* text, int x, int y, int color) {
  const UiTextItem items[] = {{text, color, x, y}, {nullptr, 0, 0, 0}};
  ui_draw_text_list(items, 0, 0);
}

// Text wider than the screen starts at 0 instead of at a negative position.
int centred_x(const char* text) { return std::max(0, (Machine->ui_width - text_width(text)) / 2); }

// BCD values have no digit above 9.
bool bcd_valid(int v) {
  // Looks at one hex digit at a time from the right: 0x1a fails on its low digit, 0x19 passes.
  // Zero passes without a look.
  for (; v > 0; v >>= 4)
    if ((v & 15) > 9) return false;
  return true;
}
// Steps until the value is valid BCD again: 0x09 goes up through 0x0a to 0x0f and stops at 0x10.
// The bounds end the loop outside 1 to 0xfff whatever the digits are.
int bcd_step(int v, int dir) {
  do v += dir;
  while (!bcd_valid(v) && v > 0 && v < 0x1000);
  return v;
}

}  // namespace

// The fallback sizes keep the divisions by the font size, as in cheat_rows, from dividing by zero
// when no font size is set.
int cheat_font_w() { return Machine->ui_font_width > 0 ? Machine->ui_font_width : 6; }
int cheat_font_h() { return Machine->ui_font_height > 0 ? Machine->ui_font_height : 8; }
int cheat_rows() { return Machine->ui_height / cheat_font_h(); }

void cheat_wipe() { ui_clear_screen(); }

// An x of 0 asks for centred text, and another x is held back to the last column at most. To draw
// at the left edge itself, use cheat_draw_at. Text beyond 255 characters is cut.
void cheat_text_line(int cursor, int x, int y, const char* fmt, ...) {
  char text[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  if (cursor) std::strncat(text, "_", sizeof text - std::strlen(text) - 1);
  draw(text, x == 0 ? centred_x(text) : std::min(x, Machine->ui_width - cheat_font_w()), y, 0);
}

void cheat_draw_at(const char* text, int x, int y, int color) { draw(text, x, y, color); }

// Follows the same rule for x = 0 as cheat_text_line, but draws in the selected colour and does
// not limit x on the right.
void cheat_text_highlight(int x, int y, const char* text) { draw(text, x == 0 ? centred_x(text) : x, y, 1); }

// Reads the keys as they are now, so callers ask right after taking the key it belongs to.
bool cheat_shift_held() { return key_is_down(STDKEY_LSHIFT) || key_is_down(STDKEY_RSHIFT); }

// The heartbeat of the screens: a loop draws its picture and calls this, which adds the message
// line, shows the frame and looks for a key. It does not wait for one; STDKEY_NONE sends the
// caller round again.
int cheat_next_key() {
  cheat_message_draw();
  ui_show_frame();
  // A closed window reads as Esc, so nested screens leave one after another by their normal way
  // out.
  if (ui_window_closed()) return STDKEY_ESC;
  // Held keys that repeat are tested before new presses.
  for (int k : repeating_keys)
    if (key_pressed_repeat(k, REPEAT_SPEED)) return k;
  const int key = key_poll_new();
  return is_modifier(key) ? STDKEY_NONE : key;
}

void cheat_wait_key() {
  cheat_text_line(0, 0, (cheat_rows() - 2) * cheat_font_h(), "Press A Key To Continue...");
  // Without a user there is nobody to press the key, so the wait is skipped.
  if (!ui_platform.interactive()) return;
  for (;;) {
    const int key = cheat_next_key();
    if (key != STDKEY_NONE) return;
  }
}

// Only stores the text; cheat_next_key draws it on the bottom row in each frame until message[0]
// is set to 0. A listener, if there is one, gets it at once.
void cheat_message(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(cheat.message, sizeof cheat.message, fmt, args);
  va_end(args);
  if (ui_message_listener) ui_message_listener(cheat.message);
}

void cheat_message_draw() {
  if (cheat.message[0]) cheat_text_line(0, 0, (cheat_rows() - 1) * cheat_font_h(), "%s", cheat.message);
}

// Must stay in step with the drawing in cheat_menu_select. With an 8 pixel font, a menu of 8 texts
// and 2 empty rows is 8 * 10 + 2 * 4 = 88 pixels high.
int cheat_menu_height(const CheatMenu& menu) {
  int h = 0;
  for (int i = 0; i < menu.count; i++) h += menu.texts[i][0] ? cheat_font_h() + 2 : cheat_font_h() / 2;
  return h;
}

// Does one pass of a menu: it draws the rows, takes one key and reports through state. 0 means go
// on, 1 the row in selection was chosen, 2 the user left, 3 the returned key is for the caller.
// The caller clears the screen and repeats.
int cheat_menu_select(const CheatMenu& menu, int* selection, int* state) {
  *state = 0;
  if (menu.count <= 0) return STDKEY_NONE;
  int& sel = *selection;
  sel = std::clamp(sel, 0, menu.count - 1);
  auto selectable = [&](int i) { return menu.texts[i][0] != 0; };
  // Goes to the next row with text, wrapping at the ends. The count of tries ends the search even
  // when all rows are empty.
  auto move = [&](int dir) {
    for (int n = 0, i = sel; n < menu.count; n++) {
      i = (i + dir + menu.count) % menu.count;
      if (selectable(i)) {
        sel = i;
        return;
      }
    }
  };
  // The selection passed in can stand on an empty row, so it moves down to a row with text before
  // drawing.
  if (!selectable(sel)) move(1);
  int y = menu.y;
  for (int i = 0; i < menu.count; i++) {
    const char* t = menu.texts[i];
    if (!t[0]) {
      y += cheat_font_h() / 2;
      continue;
    }
    draw(t, centred_x(t), y, i == sel ? 1 : 0);
    y += cheat_font_h() + 2;
  }
  const int key = cheat_next_key();
  switch (key) {
    case STDKEY_NONE: break;
    case STDKEY_UP: move(-1); break;
    case STDKEY_DOWN: move(1); break;
    case STDKEY_ENTER: *state = 1; break;
    case STDKEY_ESC: case STDKEY_TAB: *state = 2; break;
    case STDKEY_HOME:
    case STDKEY_END:
      if (menu.own_home_end) {
        *state = 3;
        return key;
      }
      // Starts from the opposite end and takes one wrapping step, so an empty first or last row is
      // skipped too.
      sel = key == STDKEY_HOME ? menu.count - 1 : 0;
      move(key == STDKEY_HOME ? 1 : -1);
      break;
    default: *state = 3; return key;
  }
  return key;
}

// Returns the chosen value, -256 when cancelled or -512 for F1, so a caller's range must not
// include those numbers. In BCD mode the value is packed decimal digits. The format is used when
// neither bcd nor show_hex is set and gets the value twice, signed and unsigned.
int cheat_value_prompt(int value, int bcd, int as_stored, int wrap, int show_hex, int minimum, int maximum,
                       const char* format, const char* prompt, int y) {
  const int h = cheat_font_h();
  if (maximum < minimum) {
    cheat_wipe();
    cheat_text_line(0, 0, y + 2 * h, "SV : Mini = %d - Maxi = %d", minimum, maximum);
    cheat_wait_key();
    return -256;
  }
  // A range from 0 not shown as stored is shown (and edited) one higher.
  const bool offset = minimum == 0 && !as_stored;
  auto up = [&](int v) { return bcd ? bcd_step(v, 1) : v + 1; };
  auto down = [&](int v) { return bcd ? bcd_step(v, -1) : v - 1; };
  int lo = minimum, hi = maximum, shown = value;
  // With a range of 0 to 9 the user sees 1 to 10, and Enter takes the step back down. For BCD the
  // top can grow a digit, 0x99 becoming 0x100, which is why the text below has a three digit form.
  if (offset) {
    lo = up(lo);
    hi = up(hi);
    shown = up(value);
  }
  // Must be tested before the clamp, which would hide that the starting value did not fit. The
  // warning stays until the first key.
  bool out_of_range = shown < lo || shown > hi;
  shown = std::clamp(shown, lo, hi);
  for (;;) {
    cheat_wipe();
    cheat_text_line(0, 0, y + h, "%s", prompt);
    cheat_text_line(0, 0, y + 2 * h, "(Arrow Keys Change Value)");
    char text[64];
    if (bcd)
      std::snprintf(text, sizeof text, shown >= 0x100 ? "%03X" : "%02X", unsigned(shown));
    else if (show_hex)
      std::snprintf(text, sizeof text, "%02X", unsigned(shown));
    else
      std::snprintf(text, sizeof text, format, shown, unsigned(shown));
    cheat_text_line(0, 0, y + 4 * h, "%s", text);
    if (out_of_range) cheat_text_line(0, 0, y + 6 * h, "Value is out of range !");
    const int key = cheat_next_key();
    if (key != STDKEY_NONE) out_of_range = false;
    switch (key) {
      case STDKEY_LEFT: case STDKEY_DOWN:
        // Below the lowest value the choice goes round to the highest with wrap set, and stays put
        // without it.
        shown = shown > lo ? down(shown) : wrap ? hi : lo;
        break;
      case STDKEY_RIGHT: case STDKEY_UP:
        shown = shown < hi ? up(shown) : wrap ? lo : hi;
        break;
      case STDKEY_HOME: shown = lo; break;
      case STDKEY_END: shown = hi; break;
      case STDKEY_ENTER: return offset ? down(shown) : shown;
      case STDKEY_ESC: case STDKEY_TAB: return -256;
      case STDKEY_F1: return -512;
      default: break;
    }
  }
}

// In hex mode Shift is ignored: digits stay digits and a to f come out as capitals. A result of 0
// means that the key types nothing.
char cheat_key_char(int key, bool shift, bool hex_only) {
  for (const KeyChars& k : key_chars) {
    if (k.key != key) continue;
    if (!hex_only) return shift ? k.shifted : k.plain;
    if (k.plain >= '0' && k.plain <= '9') return k.plain;
    if (k.shifted >= 'A' && k.shifted <= 'F') return k.shifted;
    return 0;
  }
  return 0;
}

// Edits a private copy in one screen row and writes it to text only on Enter, returning 1; Esc or
// Tab returns 2 and leaves text as it was. The buffer must hold max_length characters and a
// terminator.
int cheat_text_entry(int x, int y, char* text, int max_length, int hex_only) {
  std::string edit(text);
  if (int(edit.size()) > max_length) edit.resize(size_t(max_length));
  size_t cursor = edit.size();
  const int w = cheat_font_w();
  auto clear_row = [&] { ui_fill_rect(0, y, Machine->ui_width, cheat_font_h(), 0); };
  for (;;) {
    clear_row();
    // The row shows the part of a long text around the cursor.
    const int cells = std::max(1, Machine->ui_width / w - 1);
    // Keeps the cursor in the last visible cell once the text is too long. With 41 cells and the
    // cursor at 45, the view starts at 5 and the cursor is drawn in cell 40.
    const size_t first = cursor >= size_t(cells) ? cursor - size_t(cells) + 1 : 0;
    const std::string view = edit.substr(first, size_t(cells));
    // The extra cell in the width is for a cursor standing behind the last character.
    const int left = x ? x : std::max(0, (Machine->ui_width - int(view.size() + 1) * w) / 2);
    draw(view.c_str(), left, y, 0);
    const char at[2] = {cursor < edit.size() ? edit[cursor] : ' ', 0};
    draw(at, left + int(cursor - first) * w, y, 1);
    const int key = cheat_next_key();
    switch (key) {
      case STDKEY_NONE: break;
      case STDKEY_ESC: case STDKEY_TAB: clear_row(); return 2;
      case STDKEY_ENTER:
        std::memcpy(text, edit.c_str(), edit.size() + 1);
        clear_row();
        return 1;
      case STDKEY_BACKSPACE:
        if (cursor > 0) edit.erase(--cursor, 1);
        break;
      case STDKEY_INSERT:
        // Opens a gap at the cursor by inserting a space, which typing then overwrites. At the end
        // of the text there is nothing to push aside.
        if (int(edit.size()) < max_length && cursor < edit.size()) edit.insert(cursor, 1, ' ');
        break;
      case STDKEY_DEL: edit.clear(); cursor = 0; break;
      case STDKEY_HOME: cursor = 0; break;
      case STDKEY_END: cursor = edit.size(); break;
      case STDKEY_LEFT: if (cursor > 0) cursor--; break;
      case STDKEY_RIGHT: if (cursor < edit.size()) cursor++; break;
      default: {
        if (int(edit.size()) >= max_length) break;
        const char c = cheat_key_char(key, cheat_shift_held(), hex_only);
        if (!c) break;
        // Typing replaces the character under the cursor and extends the text only at its end.
        if (cursor < edit.size())
          edit[cursor] = c;
        else
          edit.push_back(c);
        cursor++;
      }
    }
  }
}

// Digit 1 is the leftmost. The digit counts from F back to 0 without a carry: with four digits,
// digit 1 of 0xF123 gives 0x0123.
int cheat_step_digit(int cpu, int address, int digit) {
  const int digits = cheat_address_digits(cpu);
  if (digit < 1 || digit > digits) return address;
  const int mask = cheat_address_mask(cpu);
  const int shift = 4 * (digits - digit);
  // Values beyond the CPU's range are passed over. With an 18-bit mask, 0x30000 steps its first
  // digit through 4 to F, all too high, and lands on 0.
  do {
    const int nibble = (address >> shift) & 15;
    address = (address & ~(15 << shift)) | (((nibble + 1) & 15) << shift);
  } while (address > mask);
  return address;
}

void cheat_help_view(CheatHelpLine* table) {
  // The table ends at the first row without text, or at CHEAT_HELP_ROWS when it is full.
  int total = 0;
  while (total < CHEAT_HELP_ROWS && table[total].text) total++;
  const int h = cheat_font_h();
  if (total == 0) {
    cheat_wipe();
    cheat_text_line(0, 0, (cheat_rows() / 2) * h, "No Help Available !");
    if (!ui_platform.interactive()) return;
    while (cheat_next_key() == STDKEY_NONE) {
    }
    return;
  }
  // Four rows are kept free: the two arrows, the return line and the message row at the very
  // bottom.
  const int page = std::max(1, cheat_rows() - 4);
  int top = 0;
  for (;;) {
    // The keys below move top without checks and this puts it back in range. End sets it to total,
    // which becomes the start of the last page here.
    top = std::clamp(top, 0, std::max(0, total - page));
    cheat_wipe();
    const char up[2] = {UI_GLYPH_UP_ARROW, 0}, down[2] = {UI_GLYPH_DOWN_ARROW, 0};
    if (top > 0) cheat_text_line(0, 0, 0, "%s", up);
    for (int i = 0; i < page && top + i < total; i++)
      cheat_text_line(0, 0, (i + 1) * h, "%-30s", table[top + i].text);
    if (top + page < total) cheat_text_line(0, 0, (page + 1) * h, "%s", down);
    char last[64];
    std::snprintf(last, sizeof last, "%c Return to Main Menu %c", UI_GLYPH_RIGHT_ARROW, UI_GLYPH_LEFT_ARROW);
    cheat_text_highlight(0, (page + 2) * h, last);
    switch (cheat_next_key()) {
      case STDKEY_UP: top--; break;
      case STDKEY_DOWN: top++; break;
      case STDKEY_PGUP: top -= page; break;
      case STDKEY_PGDN: top += page; break;
      case STDKEY_HOME: top = 0; break;
      case STDKEY_END: top = total; break;
      case STDKEY_ENTER: case STDKEY_ESC: case STDKEY_TAB: return;
      default: break;
    }
  }
}
