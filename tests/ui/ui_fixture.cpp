/*
 * Gives each test a small fake machine and reads the drawn text back by comparing screen pixels
 * with font glyphs. SetUp points the global Machine at a static instance and installs the platform
 * callbacks; TearDown undoes both. The callbacks are plain functions, so they reach the running
 * test through current, which allows one live fixture at a time. The text readers all end in
 * glyph_at, which needs the font and bitmap made by SetUp.
 */
#include "ui/ui_fixture.h"

#include <cstring>

#include "core/bitmap.h"
#include "core/host/options.h"
#include "video/tiles.h"

namespace {
MachineInstance* saved_machine = nullptr;
MachineInstance test_machine;
RunOptions saved_run_options;
UiFixture* current = nullptr;

void present_frame() {
  // Counted before the script runs, so a script sees its first frame as 1.
  current->shown++;
  if (current->script) current->script(current->shown);
}
int yes() { return 1; }
int no() { return 0; }
void snapshot() { current->snapshots++; }
void set_audible(int on) { current->audible.push_back(on); }
void show_paused(int on) { current->paused.push_back(on); }
void reset() { current->resets++; }
}  // namespace

void UiFixture::SetUp() {
  current = this;
  saved_machine = Machine;
  saved_run_options = run_options;
  test_machine = MachineInstance{};
  Machine = &test_machine;
  setup.frame_rate = 60;
  setup.visible_rect = {0, 255, 0, 191};
  driver.name = "uitest";
  driver.description = "UI Test System";
  driver.year = "1983";
  driver.manufacturer = "Fixture";
  driver.setup = &setup;
  Machine->setup = &setup;
  Machine->game = &driver;
  run_options.cheat = 0;
  run_options.debug = 0;
  input_set_host(&host);
  for (int i = 0; i < DEFAULT_INPUT_ROWS; i++) default_inputs[i] = builtin_default_inputs[i];
  static const InputPort none[] = {port_end()};
  use_ports(none);
  Machine->screen = osd_make_bitmap(SCREEN_W, SCREEN_H, 8);
  ui_orient_rect(0, 0, SCREEN_W - 1, SCREEN_H - 1);
  // The font variant follows the area set just before: 320 x 312 gives the 6 x 8 font.
  Machine->ui_font = ui_font_build();
  ui_platform = {present_frame, yes, snapshot, set_audible, show_paused, no, reset, no};
  ui_init();
}

void UiFixture::TearDown() {
  ui_platform_reset();
  input_set_host(nullptr);
  // Font and bitmap are reached through Machine, so they go before the saved pointer returns.
  tileset_free(Machine->ui_font);
  osd_discard_bitmap(Machine->screen);
  run_options = saved_run_options;
  Machine = saved_machine;
  current = nullptr;
}

void UiFixture::clear_screen() {
  for (int y = 0; y < SCREEN_H; y++) std::memset(Machine->screen->row8(y), 0, SCREEN_W);
}

int UiFixture::frame() {
  clear_screen();
  return ui_frame_update();
}

bool UiFixture::glyph_at(int x, int y, int code, int color) const {
  const TileSet* f = Machine->ui_font;
  const int w = f->width, h = f->height;
  if (x < 0 || y < 0 || x + w > SCREEN_W || y + h > SCREEN_H) return false;
  for (int r = 0; r < h; r++)
    for (int col = 0; col < w; col++) {
      // One byte per pixel. Background pixels must match too, so a partly overdrawn glyph is not
      // recognised; colour 1 compares with table entries 2 and 3.
      const int bit = f->gfxdata[code * f->char_modulo + r * w + col];
      if (Machine->screen->row8(y + r)[x + col] != ui_font_colortable[color * 2 + bit]) return false;
    }
  return true;
}

char UiFixture::char_at(int x, int y, int* color) const {
  for (int c = 0; c < 2; c++) {
    // Blank cells read as spaces, not as one of the empty codes.
    if (glyph_at(x, y, ' ', c)) {
      if (color) *color = c;
      return ' ';
    }
    for (int code = 1; code < 256; code++)
      if (glyph_at(x, y, code, c)) {
        if (color) *color = c;
        return char(code);
      }
  }
  return 0;
}

std::string UiFixture::text_at(int x, int y, int count) const {
  std::string s;
  for (int i = 0; i < count; i++) {
    char c = char_at(x + i * Machine->ui_font->width, y);
    s += c ? c : '?';
  }
  return s;
}

bool UiFixture::find_text(const std::string& text, int* fx, int* fy) const {
  const int w = Machine->ui_font->width, h = Machine->ui_font->height;
  const int n = int(text.size());
  for (int y = 0; y + h <= SCREEN_H; y++)
    for (int x = 0; x + n * w <= SCREEN_W; x++) {
      int i = 0;
      // Each character may match in either colour, so partly highlighted text is found too. The
      // cast keeps codes above 127 from becoming negative glyph numbers.
      while (i < n && (glyph_at(x + i * w, y, uint8_t(text[size_t(i)]), 0) ||
                       glyph_at(x + i * w, y, uint8_t(text[size_t(i)]), 1)))
        i++;
      if (i == n) {
        if (fx) *fx = x;
        if (fy) *fy = y;
        return true;
      }
    }
  return false;
}
