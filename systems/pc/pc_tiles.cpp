// The PC adapters' tile layouts, decode lists and character drawing.
#include "systems/pc/pc_tiles.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/bitmap.h"
#include "core/host/pens.h"
#include "input/inptport.h"
#include "systems/pc/pc.h"

namespace {

// Builds the tile layouts at compile time, lists the ones each adapter decodes, and draws decoded
// tiles into the frame bitmap. Both public draw calls go through draw_char, which wraps the codes,
// clips, and passes the rows to draw_rows and put_row for the bitmap's pixel size.
// pc_mda_clear_ninth_column edits decoded tiles, so it has to run after decoding. CRTC register 9
// gives at most 32 lines a character row, so 32 tile rows fill the tallest cell; the caller's clip
// cuts shorter ones.
constexpr int TILE_ROWS = 32;
constexpr int FONT_HALF = 0x800;  // the MDA font's second 2 KB: character rows 8-15

// What a layout reads: a font (8 bytes a character) or the byte patterns
// (one byte a tile, every row the same).
enum class Source { cga_font, mda_font, bytes };

// 256 tiles of `width` x 32: pixel k is the `planes`-bit field number
// k / `pixel_width` of the row byte (the high bits first), the last field
// repeated where the tile is wider than the byte.
consteval TileLayout layout(Source source, int width, int planes, int pixel_width) {
  TileLayout l{};
  l.width = uint16_t(width);
  l.height = TILE_ROWS;
  l.total = 256;
  l.planes = uint16_t(planes);
  for (int p = 0; p < planes; ++p) l.plane_offset[p] = p;
  const int fields = 8 / planes;
  // The clamp keeps a wide tile inside its own byte: in the 9-pixel text, k = 8 gives min(8, 7) =
  // 7, so column 8 repeats column 7 instead of reading the next byte.
  for (int k = 0; k < width; ++k) l.x_offset[k] = std::min(k / pixel_width, fields - 1) * planes;
  for (int r = 0; r < TILE_ROWS; ++r) {
    switch (source) {
      case Source::cga_font: l.y_offset[r] = (r & 7) * 8; break;
      // Offsets count bits, hence the factor 8. Row 8 reads bit 0x4000, the start of the second
      // half; row 16 has bit 3 clear again and returns to row 0.
      case Source::mda_font: l.y_offset[r] = ((r & 8) ? FONT_HALF * 8 : 0) + (r & 7) * 8; break;
      case Source::bytes: l.y_offset[r] = 0; break;
    }
  }
  // Also in bits: one byte to the next pattern tile, eight bytes to the next font character.
  l.char_increment = source == Source::bytes ? 8 : 64;
  return l;
}

constexpr TileLayout mda_text = layout(Source::mda_font, 9, 1, 1);
constexpr TileLayout eight_bits = layout(Source::bytes, 8, 1, 1);
constexpr TileLayout cga_text = layout(Source::cga_font, 8, 1, 1);
constexpr TileLayout cga_wide_text = layout(Source::cga_font, 16, 1, 2);
constexpr TileLayout four_colours = layout(Source::bytes, 8, 2, 2);
constexpr TileLayout sixteen_wide = layout(Source::bytes, 8, 4, 4);
constexpr TileLayout sixteen = layout(Source::bytes, 4, 4, 2);
constexpr TileLayout four_colours_narrow = layout(Source::bytes, 4, 2, 1);

static_assert(mda_text.x_offset[8] == 7 && mda_text.y_offset[8] == FONT_HALF * 8 && mda_text.y_offset[16] == 0);
static_assert(cga_wide_text.x_offset[15] == 7 && cga_text.y_offset[9] == 8);
static_assert(four_colours.x_offset[7] == 6 && sixteen_wide.x_offset[4] == 4 && sixteen.x_offset[3] == 4);
static_assert(four_colours_narrow.x_offset[3] == 6);

bool fill_odd_scanlines() { return inport_read(3) & PC_FILL_ODD_SCANLINES; }

template <typename P>
void put_row(PixelBitmap* b, int row, const uint8_t* src, const uint16_t* pens, const PixelRect& area) {
  // src already points at the pixel for area.min_x, so only the destination is moved here.
  P* d = static_cast<P*>(b->line[row]) + area.min_x;
  for (int k = 0, count = area.max_x - area.min_x + 1; k < count; ++k) d[k] = P(pens[src[k]]);
}

template <typename P>
void draw_rows(PixelBitmap* b, const uint8_t* tile, int line_modulo, const uint16_t* pens, const PixelRect& area,
               int x, int y, int row_step, bool fill) {
  // area lies within the tile, so the quotient is never negative and the exit test stops r before
  // the tile's height. With y = 0, row_step 2 and area.min_y = 5, r starts at 2: row 4 is above
  // the area and skipped, but its copy on row 5 is still drawn.
  for (int r = (area.min_y - y) / row_step;; ++r) {
    const int row = y + r * row_step;
    if (row > area.max_y) break;
    const uint8_t* src = tile + r * line_modulo + (area.min_x - x);
    if (row >= area.min_y) put_row<P>(b, row, src, pens, area);
    if (row_step == 2 && fill && row + 1 <= area.max_y) put_row<P>(b, row + 1, src, pens, area);
  }
}

// The shared body: tile rows `row_step` bitmap rows apart (1 or 2).
void draw_char(PixelBitmap* b, const TileSet* gfx, int code, int colour, int x, int y, const PixelRect* clip,
               int row_step, bool fill) {
  // The zero counts must be refused before the remainders below divide by them.
  if (!b || !gfx || !gfx->colortable || gfx->total_elements == 0 || gfx->total_colors == 0) return;
  // The unsigned cast keeps a negative code in range: with 256 tiles, -1 becomes 255 and 256
  // becomes 0.
  code = int(unsigned(code) % gfx->total_elements);
  colour = int(unsigned(colour) % gfx->total_colors);
  PixelRect area = {x, x + gfx->width - 1, y, y + row_step * gfx->height - 1};
  const PixelRect whole = {0, b->width - 1, 0, b->height - 1};
  // Clipping to the bitmap comes first and does not depend on the caller, so a null or oversized
  // clip cannot cause writes outside it. An empty result draws nothing and flags nothing.
  if (!pc_clip_rect(&area, &whole) || (clip && !pc_clip_rect(&area, clip))) return;
  const uint8_t* tile = gfx->gfxdata + size_t(code) * gfx->char_modulo;
  const uint16_t* pens = gfx->colortable + size_t(colour) * gfx->color_granularity;
  if (b->depth == 16)
    draw_rows<uint16_t>(b, tile, gfx->line_modulo, pens, area, x, y, row_step, fill);
  else
    draw_rows<uint8_t>(b, tile, gfx->line_modulo, pens, area, x, y, row_step, fill);
  // Covers the whole clipped area, including odd rows left unpainted when fill is off.
  osd_flag_dirty_area(area.min_x, area.min_y, area.max_x, area.max_y);
}

}  // namespace

const TileLayout pc_mda_text_layout = mda_text;

// clang-format off
const TileDecodeEntry pc_mda_gfx_decode[] = {
    {.memory_region = PC_FONT_REGION, .start = 0,                .layout = &mda_text,   .color_codes_start = 0,   .total_color_codes = 256},
    {.memory_region = PC_FONT_REGION, .start = PC_BYTE_PATTERNS, .layout = &eight_bits, .color_codes_start = 512, .total_color_codes = 1},
    {.memory_region = -1, .start = 0, .layout = nullptr, .color_codes_start = 0, .total_color_codes = 0},
};

// An entry's position is its set number, so the order must match the constants in pc_tiles.h.
// color_codes_start indexes colour table entries, not codes: 256 text pairs end at 512, the
// two-colour pair at 514, and four palettes of four at 530.
constexpr TileDecodeEntry cga_sets[] = {
    {.memory_region = PC_FONT_REGION, .start = 0,                .layout = &cga_text,      .color_codes_start = 0,   .total_color_codes = 256},
    {.memory_region = PC_FONT_REGION, .start = 0,                .layout = &cga_wide_text, .color_codes_start = 0,   .total_color_codes = 256},
    {.memory_region = PC_FONT_REGION, .start = PC_BYTE_PATTERNS, .layout = &eight_bits,    .color_codes_start = 512, .total_color_codes = 1},
    {.memory_region = PC_FONT_REGION, .start = PC_BYTE_PATTERNS, .layout = &four_colours,  .color_codes_start = 514, .total_color_codes = 4},
};
// The 16-colour sets share entries 530-545, which pc_t1t_build_palette fills; the last set reuses
// the CGA's four-colour palettes.
constexpr TileDecodeEntry t1t_sets[] = {
    {.memory_region = PC_FONT_REGION, .start = PC_BYTE_PATTERNS, .layout = &sixteen_wide,        .color_codes_start = 530, .total_color_codes = 1},
    {.memory_region = PC_FONT_REGION, .start = PC_BYTE_PATTERNS, .layout = &sixteen,             .color_codes_start = 530, .total_color_codes = 1},
    {.memory_region = PC_FONT_REGION, .start = PC_BYTE_PATTERNS, .layout = &four_colours_narrow, .color_codes_start = 514, .total_color_codes = 4},
};
constexpr TileDecodeEntry list_end = {.memory_region = -1, .start = 0, .layout = nullptr, .color_codes_start = 0, .total_color_codes = 0};
// Ties the lists to the set numbers: adding or removing an entry would shift the Tandy sets.
static_assert(std::size(cga_sets) == PC_T1T_WIDE_16_SET && std::size(cga_sets) + std::size(t1t_sets) == 7);

const TileDecodeEntry pc_cga_gfx_decode[] = {cga_sets[0], cga_sets[1], cga_sets[2], cga_sets[3], list_end};
const TileDecodeEntry pc_t1t_gfx_decode[] = {cga_sets[0], cga_sets[1], cga_sets[2], cga_sets[3],
                                             t1t_sets[0], t1t_sets[1], t1t_sets[2], list_end};
// clang-format on

int pc_clip_rect(PixelRect* rect, const PixelRect* clip) {
  const PixelRect r = {std::max(rect->min_x, clip->min_x), std::min(rect->max_x, clip->max_x),
                       std::max(rect->min_y, clip->min_y), std::min(rect->max_y, clip->max_y)};
  // Edges are inclusive, so equal ones still overlap: 0-8 against 8-20 leaves the single column 8.
  if (r.min_x > r.max_x || r.min_y > r.max_y) return 0;
  *rect = r;
  return 1;
}

void pc_draw_char(PixelBitmap* bitmap, const TileSet* gfx, int code, int colour, int x, int y,
                  const PixelRect* clip) {
  draw_char(bitmap, gfx, code, colour, x, y, clip, 1, false);
}

void pc_draw_char_double(PixelBitmap* bitmap, const TileSet* gfx, int code, int colour, int x, int y,
                         const PixelRect* clip) {
  // The switch is read for each tile. The frame hooks redraw everything when it changes, because
  // clean cells would otherwise keep their old odd rows.
  draw_char(bitmap, gfx, code, colour, x, y, clip, 2, fill_odd_scanlines());
}

void pc_mda_clear_ninth_column() {
  TileSet* text = Machine->gfx[PC_TEXT_SET];
  if (!text || text->width < 9) return;
  for (unsigned code = 0; code < text->total_elements; ++code) {
    // These characters keep the copy of column 7, so horizontal lines join across neighbouring
    // cells.
    if (code >= 0xb0 && code <= 0xdf) continue;
    uint8_t* tile = text->gfxdata + size_t(code) * text->char_modulo;
    // Pixel value 0 selects the background pen of whichever colour code the tile is drawn in.
    for (int r = 0; r < text->height; ++r) tile[r * text->line_modulo + 8] = 0;
  }
}
