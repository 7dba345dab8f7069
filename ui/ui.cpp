// The user-interface core: the UI font, text, boxes, menus, message windows,
// the one-line message and the per-frame routine (keyboard mode, snapshot,
// cheats, setup menu, on-screen display, reset, pause with single-frame
// step, profiler, tile viewer).
#include "ui/ui.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/host/options.h"
#include "core/host/pens.h"
#include "core/interrupts.h"
#include "core/machine_services.h"
#include "core/profiler.h"
#include "input/inptport.h"
#include "input/input.h"
#include "video/bitmap_ops.h"
#include "video/tiles.h"

// Draws all user-interface text and boxes into the machine's screen bitmap and runs the
// interface's work once per frame. Callers give positions within the UI area, which ui_orient_rect
// must have set; the drawing functions switch to the UI orientation with a guard, add the area's
// origin and cut to its edges. Text sizes come from the font metrics that ui_font_build stores in
// Machine. ui_frame_update is the entry for each frame: it steps the menus, pause, message and
// profiler through the shared `ui` state, and a result of 1 ends the run. Whatever closes or
// expires asks for a full redraw, so that the game's picture covers what was drawn over it.
uint16_t ui_font_colortable[4] = {0, 1, 1, 0};

namespace {

// ---- the built-in font: 5 x 7 glyphs in 8 x 8 cells, bit 7 the leftmost pixel ----

struct Glyph {
  // The character code, which is also the tile number in the font.
  uint8_t code;
  uint8_t rows[8];
};

constexpr Glyph glyphs[] = {
    {0x10, {0x80, 0xc0, 0xe0, 0xf0, 0xe0, 0xc0, 0x80, 0x00}},
    {0x11, {0x08, 0x18, 0x38, 0x78, 0x38, 0x18, 0x08, 0x00}},
    {0x18, {0x20, 0x70, 0xa8, 0x20, 0x20, 0x20, 0x20, 0x00}},
    {0x19, {0x20, 0x20, 0x20, 0x20, 0xa8, 0x70, 0x20, 0x00}},
    {0x1a, {0x00, 0x20, 0x10, 0xf8, 0x10, 0x20, 0x00, 0x00}},
    {0x1b, {0x00, 0x20, 0x40, 0xf8, 0x40, 0x20, 0x00, 0x00}},
    {0x8c, {0x00, 0x70, 0xf8, 0xf8, 0xf8, 0x70, 0x00, 0x00}},
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'!', {0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x20, 0x00}},
    {'"', {0x50, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'#', {0x50, 0x50, 0xf8, 0x50, 0xf8, 0x50, 0x50, 0x00}},
    {'$', {0x20, 0x78, 0xa0, 0x70, 0x28, 0xf0, 0x20, 0x00}},
    {'%', {0xc0, 0xc8, 0x10, 0x20, 0x40, 0x98, 0x18, 0x00}},
    {'&', {0x60, 0x90, 0xa0, 0x40, 0xa8, 0x90, 0x68, 0x00}},
    {'\'', {0x20, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'(', {0x10, 0x20, 0x40, 0x40, 0x40, 0x20, 0x10, 0x00}},
    {')', {0x40, 0x20, 0x10, 0x10, 0x10, 0x20, 0x40, 0x00}},
    {'*', {0x00, 0x20, 0xa8, 0x70, 0xa8, 0x20, 0x00, 0x00}},
    {'+', {0x00, 0x20, 0x20, 0xf8, 0x20, 0x20, 0x00, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x60, 0x20, 0x40, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0xf8, 0x00, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x60, 0x60, 0x00}},
    {'/', {0x00, 0x08, 0x10, 0x20, 0x40, 0x80, 0x00, 0x00}},
    {'0', {0x70, 0x88, 0x98, 0xa8, 0xc8, 0x88, 0x70, 0x00}},
    {'1', {0x20, 0x60, 0x20, 0x20, 0x20, 0x20, 0x70, 0x00}},
    {'2', {0x70, 0x88, 0x08, 0x10, 0x20, 0x40, 0xf8, 0x00}},
    {'3', {0xf8, 0x10, 0x20, 0x10, 0x08, 0x88, 0x70, 0x00}},
    {'4', {0x10, 0x30, 0x50, 0x90, 0xf8, 0x10, 0x10, 0x00}},
    {'5', {0xf8, 0x80, 0xf0, 0x08, 0x08, 0x88, 0x70, 0x00}},
    {'6', {0x30, 0x40, 0x80, 0xf0, 0x88, 0x88, 0x70, 0x00}},
    {'7', {0xf8, 0x08, 0x10, 0x20, 0x40, 0x40, 0x40, 0x00}},
    {'8', {0x70, 0x88, 0x88, 0x70, 0x88, 0x88, 0x70, 0x00}},
    {'9', {0x70, 0x88, 0x88, 0x78, 0x08, 0x10, 0x60, 0x00}},
    {':', {0x00, 0x60, 0x60, 0x00, 0x60, 0x60, 0x00, 0x00}},
    {';', {0x00, 0x60, 0x60, 0x00, 0x60, 0x20, 0x40, 0x00}},
    {'<', {0x10, 0x20, 0x40, 0x80, 0x40, 0x20, 0x10, 0x00}},
    {'=', {0x00, 0x00, 0xf8, 0x00, 0xf8, 0x00, 0x00, 0x00}},
    {'>', {0x40, 0x20, 0x10, 0x08, 0x10, 0x20, 0x40, 0x00}},
    {'?', {0x70, 0x88, 0x08, 0x10, 0x20, 0x00, 0x20, 0x00}},
    {'@', {0x70, 0x88, 0x08, 0x68, 0xa8, 0xa8, 0x70, 0x00}},
    {'A', {0x70, 0x88, 0x88, 0xf8, 0x88, 0x88, 0x88, 0x00}},
    {'B', {0xf0, 0x88, 0x88, 0xf0, 0x88, 0x88, 0xf0, 0x00}},
    {'C', {0x70, 0x88, 0x80, 0x80, 0x80, 0x88, 0x70, 0x00}},
    {'D', {0xe0, 0x90, 0x88, 0x88, 0x88, 0x90, 0xe0, 0x00}},
    {'E', {0xf8, 0x80, 0x80, 0xf0, 0x80, 0x80, 0xf8, 0x00}},
    {'F', {0xf8, 0x80, 0x80, 0xf0, 0x80, 0x80, 0x80, 0x00}},
    {'G', {0x70, 0x88, 0x80, 0xb8, 0x88, 0x88, 0x78, 0x00}},
    {'H', {0x88, 0x88, 0x88, 0xf8, 0x88, 0x88, 0x88, 0x00}},
    {'I', {0x70, 0x20, 0x20, 0x20, 0x20, 0x20, 0x70, 0x00}},
    {'J', {0x38, 0x10, 0x10, 0x10, 0x10, 0x90, 0x60, 0x00}},
    {'K', {0x88, 0x90, 0xa0, 0xc0, 0xa0, 0x90, 0x88, 0x00}},
    {'L', {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xf8, 0x00}},
    {'M', {0x88, 0xd8, 0xa8, 0xa8, 0x88, 0x88, 0x88, 0x00}},
    {'N', {0x88, 0x88, 0xc8, 0xa8, 0x98, 0x88, 0x88, 0x00}},
    {'O', {0x70, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70, 0x00}},
    {'P', {0xf0, 0x88, 0x88, 0xf0, 0x80, 0x80, 0x80, 0x00}},
    {'Q', {0x70, 0x88, 0x88, 0x88, 0xa8, 0x90, 0x68, 0x00}},
    {'R', {0xf0, 0x88, 0x88, 0xf0, 0xa0, 0x90, 0x88, 0x00}},
    {'S', {0x78, 0x80, 0x80, 0x70, 0x08, 0x08, 0xf0, 0x00}},
    {'T', {0xf8, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00}},
    {'U', {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70, 0x00}},
    {'V', {0x88, 0x88, 0x88, 0x88, 0x88, 0x50, 0x20, 0x00}},
    {'W', {0x88, 0x88, 0x88, 0xa8, 0xa8, 0xa8, 0x50, 0x00}},
    {'X', {0x88, 0x88, 0x50, 0x20, 0x50, 0x88, 0x88, 0x00}},
    {'Y', {0x88, 0x88, 0x88, 0x50, 0x20, 0x20, 0x20, 0x00}},
    {'Z', {0xf8, 0x08, 0x10, 0x20, 0x40, 0x80, 0xf8, 0x00}},
    {'[', {0x70, 0x40, 0x40, 0x40, 0x40, 0x40, 0x70, 0x00}},
    {'\\', {0x00, 0x80, 0x40, 0x20, 0x10, 0x08, 0x00, 0x00}},
    {']', {0x70, 0x10, 0x10, 0x10, 0x10, 0x10, 0x70, 0x00}},
    {'^', {0x20, 0x50, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0x00}},
    {'`', {0x40, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'a', {0x00, 0x00, 0x70, 0x08, 0x78, 0x88, 0x78, 0x00}},
    {'b', {0x80, 0x80, 0xb0, 0xc8, 0x88, 0x88, 0xf0, 0x00}},
    {'c', {0x00, 0x00, 0x70, 0x80, 0x80, 0x88, 0x70, 0x00}},
    {'d', {0x08, 0x08, 0x68, 0x98, 0x88, 0x88, 0x78, 0x00}},
    {'e', {0x00, 0x00, 0x70, 0x88, 0xf8, 0x80, 0x70, 0x00}},
    {'f', {0x30, 0x48, 0x40, 0xe0, 0x40, 0x40, 0x40, 0x00}},
    {'g', {0x00, 0x00, 0x78, 0x88, 0x88, 0x78, 0x08, 0x70}},
    {'h', {0x80, 0x80, 0xb0, 0xc8, 0x88, 0x88, 0x88, 0x00}},
    {'i', {0x20, 0x00, 0x60, 0x20, 0x20, 0x20, 0x70, 0x00}},
    {'j', {0x10, 0x00, 0x30, 0x10, 0x10, 0x10, 0x90, 0x60}},
    {'k', {0x80, 0x80, 0x90, 0xa0, 0xc0, 0xa0, 0x90, 0x00}},
    {'l', {0x60, 0x20, 0x20, 0x20, 0x20, 0x20, 0x70, 0x00}},
    {'m', {0x00, 0x00, 0xd0, 0xa8, 0xa8, 0x88, 0x88, 0x00}},
    {'n', {0x00, 0x00, 0xb0, 0xc8, 0x88, 0x88, 0x88, 0x00}},
    {'o', {0x00, 0x00, 0x70, 0x88, 0x88, 0x88, 0x70, 0x00}},
    {'p', {0x00, 0x00, 0xf0, 0x88, 0x88, 0xf0, 0x80, 0x80}},
    {'q', {0x00, 0x00, 0x78, 0x88, 0x88, 0x78, 0x08, 0x08}},
    {'r', {0x00, 0x00, 0xb0, 0xc8, 0x80, 0x80, 0x80, 0x00}},
    {'s', {0x00, 0x00, 0x78, 0x80, 0x70, 0x08, 0xf0, 0x00}},
    {'t', {0x40, 0x40, 0xe0, 0x40, 0x40, 0x48, 0x30, 0x00}},
    {'u', {0x00, 0x00, 0x88, 0x88, 0x88, 0x98, 0x68, 0x00}},
    {'v', {0x00, 0x00, 0x88, 0x88, 0x88, 0x50, 0x20, 0x00}},
    {'w', {0x00, 0x00, 0x88, 0x88, 0xa8, 0xa8, 0x50, 0x00}},
    {'x', {0x00, 0x00, 0x88, 0x50, 0x20, 0x50, 0x88, 0x00}},
    {'y', {0x00, 0x00, 0x88, 0x88, 0x88, 0x78, 0x08, 0x70}},
    {'z', {0x00, 0x00, 0xf8, 0x10, 0x20, 0x40, 0xf8, 0x00}},
    {'{', {0x10, 0x20, 0x20, 0x40, 0x20, 0x20, 0x10, 0x00}},
    {'|', {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00}},
    {'}', {0x40, 0x20, 0x20, 0x10, 0x20, 0x20, 0x40, 0x00}},
    {'~', {0x00, 0x00, 0x40, 0xa8, 0x10, 0x00, 0x00, 0x00}},
};

// One tile for every value of a byte, so put_char's cast to uint8_t cannot index past the font.
constexpr int FONT_TILES = 256;

// Spreads the sparse glyph list into a full table at compile time, eight bytes a code: 'A' (65)
// fills bytes 520 to 527. Codes without a glyph stay zero and draw as blank cells.
constexpr std::array<uint8_t, FONT_TILES * 8> font_data = [] {
  std::array<uint8_t, FONT_TILES * 8> d{};
  for (const Glyph& g : glyphs)
    for (int r = 0; r < 8; r++) d[g.code * 8 + r] = g.rows[r];
  return d;
}();

// A cell of `cw` x `ch` pixels drawn from the 8 x 8 data, each source pixel
// repeated `sx` times across and `sy` times down.
constexpr TileLayout font_layout(int cw, int ch, int sx, int sy) {
  TileLayout l{};
  l.width = uint16_t(cw);
  l.height = uint16_t(ch);
  l.total = FONT_TILES;
  l.planes = 1;
  // Offsets are in bits. With sx = 2 the columns 0 to 11 read bits 0, 0, 1, 1 up to 5, 5; the last
  // two bits of a row are never used, and the sixth serves as the gap between letters.
  for (int x = 0; x < cw; x++) l.x_offset[x] = x / sx;
  // A source row is one byte, hence 8 bits: with sy = 2, row 15 reads from bit 56, the eighth
  // byte.
  for (int y = 0; y < ch; y++) l.y_offset[y] = (y / sy) * 8;
  // 64 bits, the eight bytes of one glyph in font_data.
  l.char_increment = 64;
  return l;
}
constexpr TileLayout normal_layout = font_layout(6, 8, 1, 1);
constexpr TileLayout wide_layout = font_layout(12, 8, 2, 1);
constexpr TileLayout doubled_layout = font_layout(12, 16, 2, 2);

// ---- state ----

struct UiState {
  int setup = 0;                    // 0 closed, else 1 + the menu's state (ui_menus.cpp)
  int osd = 0, osd_remembered = 0;  // 0 closed, else 1 + the adjuster
  char message[256] = "";
  int message_frames = 0;
  int keyboard_mode = 0;  // 0 emulation, 1 user interface
  // Starts above zero so that a computer system shows the keyboard hint as soon as it runs.
  int keyboard_frames = 240;
  // Set when a pause is left with Shift held; it makes the next frame enter the pause again
  // without a key.
  bool single_step = false;
  bool profiler = false;
};
UiState ui;

// The physical rectangle given to ui_orient_rect (for the dirty marks).
PixelRect area_physical = {0, -1, 0, -1};

// Drawing in UI orientation: the machine's orientation is replaced while the
// guard lives.
class UiOrientation {
 public:
  // Each guard puts back the orientation it found, so guards may be nested.
  UiOrientation() : saved_(Machine->orientation) { Machine->orientation = Machine->ui_orientation; }
  ~UiOrientation() { Machine->orientation = saved_; }
  UiOrientation(const UiOrientation&) = delete;
  UiOrientation& operator=(const UiOrientation&) = delete;

 private:
  int saved_;
};

// Until a font has been built the normal cell size is assumed, which also keeps divisions by the
// cell size from dividing by zero.
int fw() { return Machine->ui_font_width > 0 ? Machine->ui_font_width : 6; }
int fh() { return Machine->ui_font_height > 0 ? Machine->ui_font_height : 8; }
int text_len(const char* s) { return int(std::strlen(s)); }

// Both ends of a PixelRect are inclusive, hence the - 1.
PixelRect area_clip() {
  return {Machine->ui_x, Machine->ui_x + Machine->ui_width - 1, Machine->ui_y,
          Machine->ui_y + Machine->ui_height - 1};
}

// Marks the rectangle in physical screen coordinates, as it was given to ui_orient_rect. Before
// that call the rectangle is empty (0 to -1), and the whole screen is marked instead.
void mark_area_dirty() {
  if (area_physical.min_x <= area_physical.max_x)
    osd_flag_dirty_area(area_physical.min_x, area_physical.min_y, area_physical.max_x, area_physical.max_y);
  else if (Machine->screen)
    osd_flag_dirty_area(0, 0, Machine->screen->width - 1, Machine->screen->height - 1);
}

// One character at an area position (caller holds the orientation guard).
void put_char(int c, int color, int x, int y) {
  if (!Machine->screen || !Machine->ui_font) return;
  const PixelRect clip = area_clip();
  // The cast matters where char is signed: a code such as 0x8c would otherwise be negative.
  // Drawing is opaque, so a character also paints the background of its cell.
  drawgfx(Machine->screen, Machine->ui_font, uint8_t(c), unsigned(color), 0, 0, Machine->ui_x + x,
          Machine->ui_y + y, &clip, TRANSPARENCY_OPAQUE, 0);
}

void put_text(const char* s, int color, int x, int y) {
  for (; *s; s++, x += fw()) put_char(*s, color, x, y);
}

// Fills an area rectangle with a display pen, cut to the area (caller holds
// the guard).
void fill_pen(int x, int y, int w, int h, int pen) {
  if (!Machine->screen || w <= 0 || h <= 0) return;
  const PixelRect a = area_clip();
  const PixelRect r = {std::max(Machine->ui_x + x, a.min_x), std::min(Machine->ui_x + x + w - 1, a.max_x),
                       std::max(Machine->ui_y + y, a.min_y), std::min(Machine->ui_y + y + h - 1, a.max_y)};
  // A rectangle wholly outside the area ends up with its edges crossed, and nothing is filled.
  if (r.min_x > r.max_x || r.min_y > r.max_y) return;
  bitmap_fill(Machine->screen, pen, &r);
}

// The same with UI colour `index` (0 background, 1 text).
void fill(int x, int y, int w, int h, int index) { fill_pen(x, y, w, h, ui_font_colortable[index]); }

// The entries are matched to UiPlatform's members by position, so both must keep the same order.
constexpr UiPlatform platform_services = {osd_present_frame,  osd_display_is_interactive, osd_take_snapshot,
                                          osd_set_audible,    osd_show_paused,            osd_frame_is_skipped,
                                          machine_request_reset, osd_window_close_requested};

bool shift_held() { return key_is_down(STDKEY_LSHIFT) || key_is_down(STDKEY_RSHIFT); }

}  // namespace

// A signal that asks the run to end counts as the window being closed.
bool ui_window_closed() {
  // The window_closed hook may be null, which then counts as not closed; the other hooks are
  // called without such a test.
  return machine_quit_requested() || (ui_platform.window_closed && ui_platform.window_closed());
}

// A changeable copy of the default services: single entries can be replaced, and ui_platform_reset
// puts all of them back.
UiPlatform ui_platform = platform_services;
void ui_platform_reset() { ui_platform = platform_services; }

// ---- font ----

TileSet* ui_font_build() {
  // Tall pixels take the 12 x 8 font whatever the area's size. Otherwise the 12 x 16 font needs at
  // least 420 pixels both ways: 640 x 480 gets it, 640 x 400 gets the 6 x 8 one. The area must
  // therefore be set before the font is built.
  const TileLayout* layout = &doubled_layout;
  if (Machine->setup && (Machine->setup->video_flags & VIDEO_TALL_PIXELS))
    layout = &wide_layout;
  else if (Machine->ui_width < 420 || Machine->ui_height < 420)
    layout = &normal_layout;
  TileSet* font;
  {
    // The font is decoded under the same orientation that text is later drawn with; the guard ends
    // before anything else is set.
    UiOrientation guard;
    font = tileset_decode(font_data.data(), layout);
  }
  // On failure the metrics in Machine stay as they were.
  if (!font) return nullptr;
  // The font points at the shared table and does not copy it, so a change to ui_font_colortable
  // recolours the text at once. Each of the two colours takes two entries: colour 0 is pens 0 and
  // 1, colour 1 the same pair reversed.
  font->colortable = ui_font_colortable;
  font->total_colors = 2;
  Machine->ui_font_width = layout->width;
  Machine->ui_font_height = layout->height;
  return font;
}

// ---- text ----

void ui_draw_text_list(const UiTextItem* items, int erase, int update) {
  if (erase) ui_clear_screen();
  UiOrientation guard;
  // The list ends at an item with a null text; a null list draws nothing.
  for (const UiTextItem* it = items; it && it->text; it++) {
    int x = it->x, y = it->y;
    for (const char* s = it->text; *s; s++) {
      if (*s == '\n') {
        x = it->x;
        y += fh() + 1;
        continue;
      }
      if (*s == ' ' && x != it->x) {
        // Break before a word that would not fit with one cell to spare.
        int word = 0;
        while (s[1 + word] && s[1 + word] != ' ' && s[1 + word] != '\n') word++;
        // The test counts the space, the word and a spare cell. With 6 pixel cells and a width of
        // 240, a five-letter word after a space at x = 200 needs 42 pixels, reaches 242 and moves
        // down. The space is dropped at the break. A word is never split, so one longer than a
        // line is cut at the area's edge.
        if (x + (word + 2) * fw() > Machine->ui_width) {
          x = it->x;
          y += fh() + 1;
          continue;
        }
      }
      put_char(*s, it->color, x, y);
      x += fw();
    }
  }
  mark_area_dirty();
  if (update) ui_platform.present_frame();
}

// One line only, without wrapping or dirty marks; what lies outside the area is cut off.
void ui_draw_string(const char* text, int x, int y) {
  if (!text) return;
  UiOrientation guard;
  put_text(text, 0, x, y);
}

void ui_draw_box(int left, int top, int width, int height) {
  // A negative corner is moved to 0 and the size is limited to the area's; a part still past the
  // right or bottom edge is cut off by the fills.
  left = std::max(left, 0);
  top = std::max(top, 0);
  width = std::min(width, Machine->ui_width);
  height = std::min(height, Machine->ui_height);
  if (width <= 0 || height <= 0) return;
  UiOrientation guard;
  fill(left, top, width, 1, 1);
  fill(left, top + height - 1, width, 1, 1);
  fill(left, top, 1, height, 1);
  fill(left + width - 1, top, 1, height, 1);
  // For a box two pixels wide or high the inside is empty, and fill_pen ignores it.
  fill(left + 1, top + 1, width - 2, height - 2, 0);
}

// ---- menu ----

void ui_draw_menu(const char* const* items, const char* const* values, const char* highlight,
                  int selected, int arrows) {
  int count = 0, longest = 0;
  for (; items[count]; count++) {
    int len = text_len(items[count]);
    // One more cell separates an item from its value.
    if (values && values[count]) len += text_len(values[count]) + 1;
    longest = std::max(longest, len);
  }
  if (count == 0) return;
  // The three extra cells make a margin of one and a half cells on either side, where the
  // selection arrows stand.
  const int cells = std::min(longest + 3, Machine->ui_width / fw());
  const int pitch = 3 * fh() / 2;
  // One row is given up for the box's margins: with a height of 240 and a font 8 high the pitch is
  // 12, so 19 rows show in a box 232 high.
  int visible = Machine->ui_height / pitch - 1;
  int first = 0;
  if (visible >= count) {
    visible = count;
  } else {
    visible = std::max(visible, 1);
    // The selection is kept in the middle except near the ends of the list. With 30 items, 19 rows
    // and item 15 selected, first is 15 - 9 = 6; it can never pass 11.
    first = std::clamp(selected - visible / 2, 0, count - visible);
  }
  const int box_w = cells * fw(), box_h = (visible * 3 + 1) * fh() / 2;
  const int left = (Machine->ui_width - box_w) / 2, top = (Machine->ui_height - box_h) / 2;
  ui_draw_box(left, top, box_w, box_h);

  UiOrientation guard;
  for (int k = 0; k < visible; k++) {
    const int item = first + k, y = top + (3 * k + 1) * fh() / 2;
    // The scroll marks stand where more rows lie beyond the window.
    if ((k == 0 && item > 0) || (k == visible - 1 && item < count - 1)) {
      // The mark takes the place of the item in that row. From three visible rows up, the centring
      // keeps the selected item off such a row.
      put_char(k == 0 ? UI_GLYPH_UP_ARROW : UI_GLYPH_DOWN_ARROW, 0, left + (box_w - fw()) / 2, y);
      continue;
    }
    const char* value = values ? values[item] : nullptr;
    int value_x = 0;
    if (value) {
      put_text(items[item], 0, left + 3 * fw() / 2, y);
      // Values are aligned right, ending one and a half cells before the box's edge.
      value_x = left + box_w - 3 * fw() / 2 - text_len(value) * fw();
      put_text(value, highlight && highlight[item] ? 1 : 0, value_x, y);
    } else {
      put_text(items[item], 0, left + (box_w - text_len(items[item]) * fw()) / 2, y);
    }
    if (item != selected) continue;
    put_char(UI_GLYPH_RIGHT_ARROW, 0, left + fw() / 2, y);
    const int right_end = left + box_w - 3 * fw() / 2;
    // Bit 0 of `arrows` puts a triangle before the value and bit 1 one after it. Without a value
    // or any arrows, the row is closed by an arrow pointing back at it.
    if (value && arrows) {
      if (arrows & 1) put_char(UI_GLYPH_LEFT_TRIANGLE, 0, value_x - fw(), y);
      if (arrows & 2) put_char(UI_GLYPH_RIGHT_TRIANGLE, 0, right_end, y);
    } else {
      put_char(UI_GLYPH_LEFT_ARROW, 0, right_end, y);
    }
  }
}

// ---- message window and line ----

namespace {

// A message broken into lines of at most `limit` characters: at newlines,
// else at the last space before the limit (a word longer than a line is cut).
// A line that begins with a tab is centred; the tab is kept.
std::vector<std::string> message_lines(const char* s, int limit) {
  // `limit` must be at least 1: with 0 no character would be consumed and the loop would not end.
  std::vector<std::string> lines;
  while (*s) {
    int n = 0, last_space = -1;
    while (s[n] && s[n] != '\n' && n < limit) {
      if (s[n] == ' ') last_space = n;
      n++;
    }
    // `take` is the length of the line kept, `skip` what is consumed from the text, including a
    // space or newline that is dropped.
    int take = n, skip = n;
    if (s[n] == ' ') {
      skip = n + 1;
    } else if (s[n] && s[n] != '\n' && last_space > 0) {
      // The line is cut back to its last space. With a limit of 8, "press any key" stops inside
      // "any", goes back to the space at 5 and gives "press" and "any key". A space in the first
      // column does not count, as it would leave an empty line.
      take = last_space;
      skip = last_space + 1;
    }
    // The newline that ended the line is consumed here. One that directly follows a dropped space
    // goes too, so it adds no empty line.
    if (s[skip] == '\n') skip++;
    lines.emplace_back(s, size_t(take));
    s += skip;
  }
  return lines;
}

// The message that was drawn last and for how many calls in a row: a
// message too long for the area scrolls on by itself while it stays.
std::string scrolling_text;
// Counts calls of the window, not time; it starts again when the text changes or a message that
// fits is drawn.
int scrolling_calls = 0;
constexpr int kScrollCalls = 50;  // calls (frames) a scroll position stays

}  // namespace

// The most lines whose box fits, from n * 3/2 + 1/2 text lines of height. For a height of 144 and
// a font 8 high that is 280 / 24 = 11, a box of 136 pixels.
int ui_message_window_lines() { return (2 * Machine->ui_height - fh()) / (3 * fh()); }

void ui_draw_message_window(const char* text) {
  // One cell is kept back for the half-cell margins at both sides.
  const int limit = std::max(Machine->ui_width / fw() - 1, 1);
  std::vector<std::string> lines = message_lines(text, limit);
  // Lines one and a half text lines apart; where that leaves lines out (a
  // small screen such as the Game Gear's 160 x 144), one apart.
  const int spaced_max = std::max(ui_message_window_lines(), 1);
  // With the lines close together the same screen holds (144 - 4) / 8 = 17.
  const int tight_max = std::max((Machine->ui_height - fh() / 2) / fh(), 1);
  const bool tight = int(lines.size()) > spaced_max;
  const int pitch = tight ? fh() : 3 * fh() / 2, margin = tight ? fh() / 4 : fh() / 2;
  if (int(lines.size()) > tight_max) {
    // Still too long: the last line (the key to press) stays, the lines
    // above it scroll through the rest of the box, a step at a time.
    if (scrolling_text != text) scrolling_text = text, scrolling_calls = 0;
    const int window = std::max(tight_max - 1, 1), body = int(lines.size()) - 1;
    // With 20 lines and room for 17, 16 of the upper 19 show at a time, so the top goes through 0
    // to 3, each for 50 calls, and then starts over. The divisor is at least 1, because this
    // branch has more lines than fit.
    const int top = (scrolling_calls++ / kScrollCalls) % (body - window + 1);
    std::vector<std::string> shown(lines.begin() + top, lines.begin() + top + window);
    // The last line is copied before `lines` is replaced below.
    shown.push_back(lines.back());
    lines = std::move(shown);
  } else {
    scrolling_text.clear();
    scrolling_calls = 0;
  }
  int longest = 0;
  // A leading tab only marks the line as centred and takes no width.
  for (const std::string& l : lines) longest = std::max(longest, int(l.size()) - (!l.empty() && l[0] == '\t'));
  const int count = int(lines.size());
  const int box_w = (longest + 1) * fw(), box_h = count * pitch + (tight ? 2 * margin : fh() / 2);
  const int left = (Machine->ui_width - box_w) / 2, top = (Machine->ui_height - box_h) / 2;
  ui_draw_box(left, top, box_w, box_h);
  UiOrientation guard;
  for (int k = 0; k < count; k++) {
    const int y = top + margin + k * pitch;
    const char* line = lines[size_t(k)].c_str();
    if (line[0] == '\t')
      put_text(line + 1, 0, left + (box_w - text_len(line + 1) * fw()) / 2, y);
    else
      put_text(line, 0, left + fw() / 2, y);
  }
}

void ui_draw_message_line(const char* text) {
  const int w = text_len(text) * fw();
  // A text wider than the area goes to the message window, which can wrap it.
  if (w > Machine->ui_width) {
    ui_draw_message_window(text);
    return;
  }
  const int box_w = w + 2 * fw();
  ui_draw_box((Machine->ui_width - box_w) / 2, Machine->ui_height - 3 * fh(), box_w, 2 * fh());
  UiOrientation guard;
  // The box is two lines high and starts three lines above the bottom; the text starts half a line
  // inside it, and one line below stays free.
  put_text(text, 0, (Machine->ui_width - w) / 2, Machine->ui_height - 5 * fh() / 2);
}

// Optional; when set, it gets each message once, as it is posted and already formatted.
void (*ui_message_listener)(const char* text) = nullptr;

void ui_show_message(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // A longer text is cut to 255 characters. The new message replaces one that is still showing.
  std::vsnprintf(ui.message, sizeof ui.message, fmt, args);
  va_end(args);
  if (ui_message_listener) ui_message_listener(ui.message);
  // About two seconds at the game's frame rate, or 120 frames without a machine setup.
  ui.message_frames = 2 * (Machine->setup ? Machine->setup->frame_rate : 60);
}

void ui_fill_rect(int x, int y, int w, int h, int color_index) {
  UiOrientation guard;
  // Only the low bit counts, so the index stays within the first two entries of the colour table.
  fill(x, y, w, h, color_index & 1);
}

void ui_fill_rect_pen(int x, int y, int w, int h, int pen) {
  UiOrientation guard;
  fill_pen(x, y, w, h, pen);
}

// ---- area ----

void ui_orient_rect(int left, int top, int right, int bottom) {
  // The corners may come in any order. The sorted rectangle is stored before the orientation is
  // undone, because the dirty marks need physical coordinates.
  area_physical = {std::min(left, right), std::max(left, right), std::min(top, bottom),
                   std::max(top, bottom)};
  const int o = Machine->ui_orientation;
  const int w = Machine->screen ? Machine->screen->width : 0;
  const int h = Machine->screen ? Machine->screen->height : 0;
  // Undo the UI orientation: the mirrors first, then the transposition.
  int x0 = area_physical.min_x, x1 = area_physical.max_x;
  int y0 = area_physical.min_y, y1 = area_physical.max_y;
  if (o & ORIENT_MIRROR_Y) {
    // The ends are swapped before mirroring so that y0 stays the smaller one: with h = 240, 0 to
    // 199 becomes 40 to 239.
    std::swap(y0, y1);
    y0 = h - 1 - y0;
    y1 = h - 1 - y1;
  }
  if (o & ORIENT_MIRROR_X) {
    std::swap(x0, x1);
    x0 = w - 1 - x0;
    x1 = w - 1 - x1;
  }
  if (o & ORIENT_TRANSPOSE) {
    // This comes after the mirrors, which use the screen's physical width and height; the other
    // way round, each axis would be mirrored with the wrong size.
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  Machine->ui_x = x0;
  Machine->ui_y = y0;
  Machine->ui_width = x1 - x0 + 1;
  Machine->ui_height = y1 - y0 + 1;
}

// ---- shared helpers ----

void ui_request_full_redraw() { machine_request_full_refresh(); }

void ui_show_frame() {
  ui_platform.present_frame();
  // Joysticks are sampled with each frame shown, so that a loop running without emulation, such as
  // the pause, still sees them move.
  input_host().sample_joysticks();
}

void ui_clear_screen() {
  if (Machine->screen) {
    UiOrientation guard;
    bitmap_fill(Machine->screen, 0, nullptr);
  }
  // The game's picture has been wiped as well, so it has to be drawn again in full.
  ui_request_full_redraw();
}

int ui_osd_is_open() { return ui.osd != 0; }
int ui_setup_is_open() { return ui.setup != 0; }

// ---- per run and per frame ----

void ui_init() {
  ui_setup_menu_init();
  ui_osd_init();
  // Closes both menus, drops a pending message and starts the keyboard hint again.
  ui = UiState{};
}

namespace {

// Does nothing when already closed, so callers need no test and no needless redraw is asked for.
void close_setup() {
  if (!ui.setup) return;
  ui.setup = 0;
  ui_request_full_redraw();
}

void close_osd() {
  if (!ui.osd) return;
  ui.osd = 0;
  ui_request_full_redraw();
}

// One step of the on-screen display.
void osd_step() {
  const int n = ui_osd_count();
  if (n <= 0) {
    close_osd();
    return;
  }
  // ui.osd counts from 1, as 0 means closed. The remainder keeps the selection valid if there are
  // now fewer adjusters: 5 with n = 3 gives 1.
  int sel = (ui.osd - 1) % n;
  if (ui_key_pressed_repeat(UIKEY_DOWN, 8)) sel = (sel + 1) % n;
  if (ui_key_pressed_repeat(UIKEY_UP, 8)) sel = (sel + n - 1) % n;
  const int right = ui_key_pressed_repeat(UIKEY_RIGHT, 8);
  const int left = ui_key_pressed_repeat(UIKEY_LEFT, 8);
  // Called in every frame, with 0 when no direction is pressed; right wins if both are.
  ui_osd_step(sel, right ? 1 : left ? -1 : 0);
  ui.osd = sel + 1;
  if (ui_key_pressed(UIKEY_OSD)) {
    // The position is kept as a plain index from 0, and menus_step adds the 1 back on opening.
    ui.osd_remembered = sel;
    close_osd();
  }
}

// Steps 2-5 of a frame: snapshot, cheats, setup menu, on-screen display.
// True when the user asked to quit.
bool menus_step(bool cheats) {
  if (ui_key_pressed(UIKEY_SNAPSHOT)) ui_platform.take_snapshot();
  // The pause loop passes false, so the cheats do not run while the game stands still.
  if (cheats && run_options.cheat) cheat_frame_update();
  if (ui.setup) {
    // The step returns the menu's next state, and 0 closes it. While the menu is open the cancel
    // key is not tested here, so it cannot quit the game.
    ui.setup = ui_setup_menu_step(ui.setup);
  } else if (ui_key_pressed(UIKEY_CANCEL)) {
    return true;
  } else if (ui_key_pressed(UIKEY_CONFIG_MENU)) {
    ui.setup = ui_setup_menu_reopen_state();
    // Opening either display closes the other, so the two never stay open together.
    close_osd();
  }
  if (ui.osd) {
    osd_step();
  } else if (!run_options.debug && ui_key_pressed(UIKEY_OSD)) {
    ui.osd = ui.osd_remembered + 1;
    close_setup();
  }
  return false;
}

void message_line_step() {
  if (ui.message_frames <= 0) return;
  ui_draw_message_line(ui.message);
  // The last frame of the message asks for the redraw that removes it.
  if (--ui.message_frames == 0) ui_request_full_redraw();
}

// Pause: frames keep being shown without emulation until UIKEY_PAUSE again.
// True when the user asked to quit meanwhile.
bool pause_loop() {
  // When a single step leads back here, the sound is already off and the pause already shown.
  if (!ui.single_step) {
    ui_platform.set_audible(0);
    ui_platform.show_paused(1);
  }
  ui.single_step = false;
  while (!ui_key_pressed(UIKEY_PAUSE)) {
    // Redraws the game's picture after something drawn over it has gone. If the frame is skipped,
    // the request stays pending for a later pass.
    if (machine_full_refresh && !ui_platform.frame_is_skipped()) {
      ui_clear_screen();
      if (Machine->setup && Machine->setup->vh_draw) Machine->setup->vh_draw(Machine->screen, 1);
      machine_full_refresh = 0;
    }
    if (menus_step(false) || ui_window_closed()) return true;
    message_line_step();
    ui_show_frame();
  }
  // Leaving with Shift held keeps the sound off and the pause shown during the single frame that
  // runs.
  if (shift_held()) {
    ui.single_step = true;  // the next frame pauses again: one frame advances
  } else {
    ui_platform.set_audible(1);
    ui_platform.show_paused(0);
  }
  return false;
}

}  // namespace

// Returns 1 when the run should end, else 0.
int ui_frame_update() {
  if (ui_window_closed()) return 1;  // closing the window quits like the cancel key
  if (Machine->game && (Machine->game->flags & SYSTEM_IS_COMPUTER)) {
    if (key_pressed_once(STDKEY_SCRLOCK)) {
      ui.keyboard_mode ^= 1;
      ui.keyboard_frames = 240;
      ui_request_full_redraw();
    }
    if (ui.keyboard_frames > 0) {
      const char* text = ui.keyboard_mode ? "Keyboard: user interface - ScrLock to toggle"
                                          : "Keyboard: emulation - ScrLock to toggle";
      ui_draw_string(text, (Machine->ui_width - text_len(text) * fw()) / 2, Machine->ui_height - fh());
      if (--ui.keyboard_frames == 0) ui_request_full_redraw();
    }
    if (ui.keyboard_mode == 0) {
      // Every key belongs to the emulated keyboard: the active cheats stay
      // applied, their hot keys wait for the user-interface mode.
      if (run_options.cheat) cheat_frame_apply_only();
      // Nothing below runs in this mode, so a message's frames are not counted down and the menu,
      // pause and reset keys have no effect.
      return 0;
    }
  }
  if (menus_step(true)) return 1;
  if (ui_key_pressed(UIKEY_RESET)) ui_platform.request_reset();
  // A pending single step enters the pause without the key.
  if (ui.single_step || ui_key_pressed(UIKEY_PAUSE)) {
    if (pause_loop()) return 1;
  }
  message_line_step();
  if (shift_held() && ui_key_pressed(UIKEY_FPS)) {
    ui.profiler = !ui.profiler;
    if (ui.profiler) {
      prof_start();
    } else {
      prof_stop();
      // Clears the profiler's last drawing off the screen.
      ui_request_full_redraw();
    }
  }
  if (ui.profiler) prof_draw();
  if (ui_key_pressed(UIKEY_GFX_VIEWER)) {
    // The sound is off for as long as the viewer runs, since the game does not advance until it
    // returns.
    ui_platform.set_audible(0);
    ui_gfx_viewer();
    ui_platform.set_audible(1);
  }
  return 0;
}
