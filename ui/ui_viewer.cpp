// The tile and palette viewer: stops the emulation and shows the running
// machine's palette (256 colours a page) or one of its decoded graphics sets
// (a page of tiles in one colour code), for checking a driver's tile decoding
// and colours. It runs its own frame loop until the user leaves.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "input/inptport.h"
#include "input/input.h"
#include "ui/ui.h"
#include "ui/ui_services.h"
#include "video/palette.h"
#include "video/tiles.h"

namespace {

// Lies one below set 0, so left and right step between the palette and the sets by plain
// arithmetic.
constexpr int PALETTE_PAGE = -1;

bool viewer_open = false;

struct Viewer {
  int page = PALETTE_PAGE;  // -1 the palette, else graphics set n
  int palette_page = 0;
  int first = 0;  // first tile code shown
  int color = 0;  // colour code of the tiles
  bool redraw = true;
};

int color_count() { return Machine->setup ? Machine->setup->color_count : 0; }
int fw() { return std::max(Machine->ui_font_width, 1); }
int fh() { return std::max(Machine->ui_font_height, 1); }

void recalc_pens() {
  palette_update_pens();
  palette_update_pens();
}

struct SetPage {
  int columns, rows, size;
};
// One text line is kept for the title: a 256 x 224 area with an 8 pixel font and 8 x 8 tiles gives
// 32 columns, 216 / 8 = 27 rows and 864 tiles. Columns and rows are at least 1, so a page step
// cannot be 0.
SetPage set_page(const TileSet* g) {
  SetPage p;
  p.columns = std::max(Machine->ui_width / std::max(g->width, 1), 1);
  p.rows = std::max((Machine->ui_height - fh()) / std::max(g->height, 1), 1);
  p.size = p.columns * p.rows;
  return p;
}

void draw_palette(const Viewer& v) {
  const int n = color_count(), base = v.palette_page * 256;
  if (palette_color_use) {
    // Marks this page's colours 3 and the rest 0. This precedes the drawing because the pens are
    // read from Machine->pens after the update.
    for (int i = 0; i < n; i++) palette_color_use[i] = i >= base && i < base + 256 ? 3 : 0;
    recalc_pens();
  }
  char text[8];
  for (int c = 0; c < 16; c++) {
    std::snprintf(text, sizeof text, "%X", c);
    ui_draw_string(text, 3 * fw() + c * 4 * fw() / 3, 2 * fh());
  }
  for (int row = 0; row < 16 && base + row * 16 < n; row++) {
    // The label is the colour index without its last hex digit: page 1, row 2 prints 12 and starts
    // at colour 0x120, or 288.
    std::snprintf(text, sizeof text, "%3X", v.palette_page * 16 + row);
    ui_draw_string(text, 0, (row + 3) * fh());
    for (int c = 0; c < 16 && base + row * 16 + c < n; c++) {
      const int colour = base + row * 16 + c;
      const int pen = Machine->pens ? Machine->pens[colour] : colour;
      // With a 6 pixel font the swatches start 8 pixels apart but are 9 wide; the next one covers
      // the excess.
      ui_fill_rect_pen(3 * fw() + c * 4 * fw() / 3, (row + 3) * fh(), 3 * fw() / 2, fh(), pen);
    }
  }
  ui_draw_string("PALETTE", 0, 0);
}

// The colour index behind entry i of a set's colour code, for the usage marks.
int code_color(int set, int code, int i, int granularity) {
  // A start of 16, code 2, granularity 4 and i = 1 give entry 16 + 8 + 1 = 25. A colour table then
  // translates the entry; past its end the result is -1, which draw_set skips.
  const TileDecodeEntry* d = Machine->setup->gfx_decode;
  const int entry = (d ? d[set].color_codes_start : 0) + code * granularity + i;
  if (Machine->setup->color_table_size > 0 && Machine->game_colortable)
    return entry < Machine->setup->color_table_size ? Machine->game_colortable[entry] : -1;
  return entry;
}

void draw_set(Viewer& v) {
  const TileSet* g = Machine->gfx[v.page];
  const int total = int(g->total_elements);
  if (palette_color_use) {
    const int n = color_count();
    for (int i = 0; i < n; i++) palette_color_use[i] = 7;
    for (int i = 0; i < int(g->color_granularity); i++) {
      const int c = code_color(v.page, v.color, i, int(g->color_granularity));
      if (c >= 0 && c < n) palette_color_use[c] = 3;
    }
    recalc_pens();
  }
  const SetPage p = set_page(g);
  // A start past the end moves back to the last full page, or to 0 in a set smaller than a page.
  if (v.first >= total) v.first = std::max(total - p.size, 0);
  const int differ = Machine->ui_orientation ^ Machine->orientation;
  int last = v.first;
  if (g->colortable && g->total_colors) {
    const int saved = Machine->orientation;
    // The page is laid out in the UI's orientation, and mirror bits in which the two orientations
    // differ become tile flips. The machine's own value must return after the loop, or it would
    // keep the UI's.
    Machine->orientation = Machine->ui_orientation;
    for (int k = 0; k < p.size && v.first + k < total; k++) {
      last = v.first + k;
      drawgfx(Machine->screen, g, unsigned(last), unsigned(v.color), differ & ORIENT_MIRROR_X,
              differ & ORIENT_MIRROR_Y, Machine->ui_x + (k % p.columns) * g->width,
              Machine->ui_y + fh() + (k / p.columns) * g->height, nullptr, TRANSPARENCY_OPAQUE, 0);
    }
    Machine->orientation = saved;
  }
  char title[64];
  std::snprintf(title, sizeof title, "GFXSET %d COLOR %2X CODE %X-%X", v.page, v.color, v.first, last);
  ui_draw_string(title, 0, 0);
}

bool set_exists(int n) { return n >= 0 && n < MAX_GFX_SETS && Machine->gfx[n]; }

// Reads the keys of one pass; false when the user leaves.
bool viewer_keys(Viewer& v) {
  const bool shift = key_is_down(STDKEY_LSHIFT) || key_is_down(STDKEY_RSHIFT);
  const bool ctrl = key_is_down(STDKEY_LCONTROL) || key_is_down(STDKEY_RCONTROL);
  const TileSet* g = v.page >= 0 ? Machine->gfx[v.page] : nullptr;
  // The page keys move by a whole page, with Ctrl by one row and with Shift by one tile; Shift
  // wins if both are held.
  int step = 1;
  if (g && !shift) step = ctrl ? set_page(g).columns : set_page(g).size;

  // The repeating keys are read up front, so the branches below do not decide which of them are
  // polled.
  const bool right = ui_key_pressed_repeat(UIKEY_RIGHT, 8);
  const bool left = ui_key_pressed_repeat(UIKEY_LEFT, 8);
  const bool down_page = key_pressed_repeat(STDKEY_PGDN, 4);
  const bool up_page = key_pressed_repeat(STDKEY_PGUP, 4);
  const bool up = ui_key_pressed_repeat(UIKEY_UP, 6);
  const bool down = ui_key_pressed_repeat(UIKEY_DOWN, 6);
  const int before[4] = {v.page, v.palette_page, v.first, v.color};

  // Stops at the first empty slot, so a set behind a gap is not reached.
  if (right && set_exists(v.page + 1)) {
    v.page++;
    v.first = v.color = 0;
  } else if (left && v.page > PALETTE_PAGE) {
    v.page--;
    v.first = v.color = 0;
  }
  // The page may just have changed, so g is fetched again before its totals are used.
  g = v.page >= 0 ? Machine->gfx[v.page] : nullptr;
  if (down_page) {
    if (g && v.first + step < int(g->total_elements)) v.first += step;
    if (!g && (v.palette_page + 1) * 256 < color_count()) v.palette_page++;
  }
  if (up_page) {
    if (g) v.first = std::max(v.first - step, 0);
    if (!g) v.palette_page = std::max(v.palette_page - 1, 0);
  }
  if (g && up && v.color < int(g->total_colors) - 1) v.color++;
  if (g && down && v.color > 0) v.color--;
  const int after[4] = {v.page, v.palette_page, v.first, v.color};
  // A key that changed nothing, for instance at a limit, causes no redraw.
  if (!std::equal(before, before + 4, after)) v.redraw = true;

  if (ui_key_pressed(UIKEY_SNAPSHOT)) ui_platform.take_snapshot();
  return !(ui_key_pressed(UIKEY_GFX_VIEWER) || ui_key_pressed(UIKEY_CANCEL));
}

}  // namespace

int ui_gfx_viewer_is_open() { return viewer_open ? 1 : 0; }

void ui_gfx_viewer() {
  if (!Machine->screen) return;
  viewer_open = true;
  std::vector<uint8_t> saved_use;
  // Drawing overwrites the usage marks, so they are copied first and put back on leaving.
  if (palette_color_use) saved_use.assign(palette_color_use, palette_color_use + color_count());
  Viewer v;
  v.page = set_exists(0) ? 0 : PALETTE_PAGE;
  for (;;) {
    if (v.redraw) {
      ui_clear_screen();
      if (v.page == PALETTE_PAGE)
        draw_palette(v);
      else
        draw_set(v);
      v.redraw = false;
    }
    ui_show_frame();
    // Without a user the viewer leaves after a single frame.
    if (!ui_platform.interactive() || !viewer_keys(v)) break;
  }
  ui_clear_screen();
  if (palette_color_use) {
    // The pen update has to see 7 for the whole palette, not the marks of the last page shown; the
    // saved marks return after it.
    std::fill(palette_color_use, palette_color_use + color_count(), uint8_t(7));
    palette_update_pens();
    std::copy(saved_use.begin(), saved_use.end(), palette_color_use);
  }
  viewer_open = false;
}
