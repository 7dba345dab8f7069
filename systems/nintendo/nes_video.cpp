// NES video. Background tile bytes pick the pattern page (tile byte >> 6) OR
// the background page; the attribute byte of each 32 x 32 pixel block gives
// the colour code (0-3) of its four 16 x 16 quarters. Colour codes 0-3 are the
// background's, 4-7 the sprites'; the picture processor keeps the colour
// table's pens in step with the palette bytes at 0x3F00-0x3F1F.
//
// "Scanline" draws straight into the screen's rows as pens, 8 pixels a tile;
// "Experimental" keeps the four name tables drawn in a 512 x 480 bitmap
// (name table 0 at (0, 0), 1 at (256, 0), 2 at (0, 240), 3 at (256, 240)),
// redraws only the tiles marked dirty (a palette change alone redraws
// nothing) and copies it with the scroll.
// Sprites: 64, drawn from 63 down to 0 so that sprite 0 ends on top, with no
// limit per line; a behind-background sprite only paints pixels that still
// show the background colour.
#include "systems/nintendo/nes_video.h"

#include <cstdlib>
#include <cstring>

#include "core/bitmap.h"
#include "core/host/pens.h"
#include "input/inptport.h"
#include "systems/nintendo/nes.h"
#include "systems/nintendo/nes_ppu.h"
#include "video/bitmap_ops.h"
#include "video/tiles.h"

// clang-format off
constexpr uint8_t nes_palette[NES_COLOURS * 3] = {
  0x74,0x74,0x74, 0x24,0x18,0x8c, 0x00,0x00,0xa8, 0x44,0x00,0x9c, 0x8c,0x00,0x74, 0xa8,0x00,0x10, 0xa4,0x00,0x00, 0x7c,0x08,0x00,
  0x40,0x2c,0x00, 0x00,0x44,0x00, 0x00,0x50,0x00, 0x00,0x3c,0x14, 0x18,0x3c,0x5c, 0x00,0x00,0x00, 0x00,0x00,0x00, 0x00,0x00,0x00,
  0xbc,0xbc,0xbc, 0x00,0x70,0xec, 0x20,0x38,0xec, 0x80,0x00,0xf0, 0xbc,0x00,0xbc, 0xe4,0x00,0x58, 0xd8,0x28,0x00, 0xc8,0x4c,0x0c,
  0x88,0x70,0x00, 0x00,0x94,0x00, 0x00,0xa8,0x00, 0x00,0x90,0x38, 0x00,0x80,0x88, 0x00,0x00,0x00, 0x00,0x00,0x00, 0x00,0x00,0x00,
  0xfc,0xfc,0xfc, 0x3c,0xbc,0xfc, 0x5c,0x94,0xfc, 0x40,0x88,0xfc, 0xf4,0x78,0xfc, 0xfc,0x74,0xb4, 0xfc,0x74,0x60, 0xfc,0x98,0x38,
  0xf0,0xbc,0x3c, 0x80,0xd0,0x10, 0x4c,0xdc,0x48, 0x58,0xf8,0x98, 0x00,0xe8,0xd8, 0x00,0x00,0x00, 0x00,0x00,0x00, 0x00,0x00,0x00,
  0xfc,0xfc,0xfc, 0xa8,0xe4,0xfc, 0xc4,0xd4,0xfc, 0xd4,0xc8,0xfc, 0xfc,0xc4,0xfc, 0xfc,0xc4,0xd8, 0xfc,0xbc,0xb0, 0xfc,0xd8,0xa8,
  0xfc,0xe4,0xa0, 0xe0,0xfc,0xa0, 0xa8,0xf0,0xbc, 0xb0,0xfc,0xcc, 0x9c,0xfc,0xf0, 0x00,0x00,0x00, 0x00,0x00,0x00, 0x00,0x00,0x00,
  0x00,0x00,0x00, 0x00,0x00,0x00, 0x00,0x00,0x00, 0x00,0x00,0x00, 0x00,0x00,0x00, 0x00,0x00,0x00, 0xfc,0x00,0x00, 0x00,0xfc,0x00,
  0x00,0x00,0xfc,
};
// clang-format on

uint8_t* nes_ppu_memory = nullptr;
uint8_t* nes_sprite_ram = nullptr;
uint8_t* nes_nt_dirty[4] = {};

namespace {

// Made by nes_vh_start and released by free_all; only nes_vh_draw paints into it, so the line
// renderer never touches it.
PixelBitmap* offscreen = nullptr;
const NesPpu& p = nes_ppu;

// Every pointer is nulled after its release because this runs at stop, at the start of
// nes_vh_start and again when an allocation there fails; a stale pointer would be freed twice.
void free_all() {
  std::free(nes_ppu_memory);
  std::free(nes_sprite_ram);
  nes_ppu_memory = nes_sprite_ram = nullptr;
  for (uint8_t*& d : nes_nt_dirty) {
    std::free(d);
    d = nullptr;
  }
  osd_discard_bitmap(offscreen);
  offscreen = nullptr;
}

// The tile of a tile byte through the page table, inside the set.
unsigned tile_of(const TileSet* set, int page, int t) {
  // The page picks one of eight 1 KB entries of 64 tiles, and the low six bits pick the tile
  // inside it. Tile byte 0x9a with page bits 4 gives page 2 | 4 = 6, so the result is
  // nes_vrom_page[6] + 0x1a. The modulo keeps a large bank number inside the decoded set.
  return unsigned(nes_vrom_page[page & 7] + (t & 0x3f)) % set->total_elements;
}

// The colour code of name-table address a from its attribute byte.
int attribute_code(int a) {
  // One attribute byte covers 4 x 4 tiles, and address bits 6 and 1 choose its two-bit field. For
  // a = 0x2046 (row 2, column 6) the byte is at 0x23c1 and the shift is 4 + 2 = 6, the bottom
  // right quarter.
  const int at = (a & 0x3c00) + 0x3c0 + (((a & 0x380) >> 4) | ((a & 0x1f) >> 2));
  return (nes_ppu_memory[at] >> (((a & 0x40) >> 4) + (a & 2))) & 3;
}

// Draws one background line into row. k counts lines since the last split and, with the vertical
// scroll, selects the source line; the destination was already chosen by the caller.
template <typename Pixel>
void background_line(Pixel* row, const TileSet* set, int line, int k) {
  // Starting left of the edge shows part of the first tile: scroll 13 gives x = -5 and column 1,
  // so three pixels of that tile appear and the loop fetches 33 tiles instead of 32.
  int x = -(p.PPU_Scroll_X & 7);
  int y = k + p.PPU_Scroll_Y;
  if (y < 0) return;
  int nt = p.ppu_one_screen ? p.ppu_one_screen : p.PPU_name_table;
  if (y > 239) {
    y -= 240;
    if (!p.ppu_one_screen) nt ^= 0x800;
  }
  int row_address = nt + (y >> 3) * 32;
  int column = p.PPU_Scroll_X >> 3;
  const int fine = y & 7;
  (void)line;
  while (x <= 255) {
    const int a = (row_address + column) & 0x3fff;
    const int t = nes_ppu_memory[a];
    const unsigned tile = tile_of(set, (t >> 6) | p.ppu_bg_page, t);
    const uint8_t* src = set->gfxdata + size_t(tile) * size_t(set->char_modulo) + fine * set->line_modulo;
    // The colour table is read again for each tile, so a palette change shows from the next line
    // drawn, while lines already in the bitmap keep their pens.
    const uint16_t* pens = set->colortable + attribute_code(a) * 4;
    for (int i = 0; i < 8; ++i) {
      const int px = x + i;
      if (px >= 0 && px <= 255) row[px] = Pixel(pens[src[i]]);
    }
    x += 8;
    // After column 31 the line goes on in the horizontal neighbour. Row offsets stay below 0x400,
    // so the XOR changes only the table bit.
    if (++column > 31) {
      column = 0;
      if (!p.ppu_one_screen) row_address ^= 0x400;
    }
  }
}

// Draws a single row of a tile, clipped and mirrored for the screen's orientation. row selects the
// source row and y the destination line; they are independent, which lets a caller flip a sprite
// vertically by passing another row.
template <typename Pixel>
void tile_row(PixelBitmap* b, const TileSet* set, unsigned tile, unsigned colour, int flipx, int row, int x, int y,
              const PixelRect* clip, int transparency, int transparent) {
  const int width = set->width;
  if (Machine->orientation & ORIENT_MIRROR_X) {
    x = b->width - width - x;
    flipx = !flipx;
  }
  if (Machine->orientation & ORIENT_MIRROR_Y) y = b->height - set->height - y;
  int x0 = x, x1 = x + width - 1;
  int cmin_x = 0, cmax_x = b->width - 1, cmin_y = 0, cmax_y = b->height - 1;
  if (clip) {
    // The clip is mirrored too, since x already is: on a 256-pixel bitmap a clip of 0-7 becomes
    // 248-255, with minimum and maximum changing places.
    cmin_x = clip->min_x, cmax_x = clip->max_x, cmin_y = clip->min_y, cmax_y = clip->max_y;
    if (Machine->orientation & ORIENT_MIRROR_X) {
      cmin_x = b->width - 1 - clip->max_x;
      cmax_x = b->width - 1 - clip->min_x;
    }
  }
  if (x0 < cmin_x) x0 = cmin_x;
  if (x1 > cmax_x) x1 = cmax_x;
  if (x0 > x1) return;
  if (y < cmin_y) y = cmin_y;
  if (y > cmax_y) y = cmax_y;
  if (y < 0 || y >= b->height) return;
  osd_flag_dirty_area(x0, y, x1, y);
  const long rows = long(set->total_elements) * set->height;
  // row may exceed the tile's height, which is how 8 x 16 sprites reach their lower half: tile 5
  // with row 11 and height 8 is source row 51, row 3 of tile 6.
  const long source_row = (long(tile % set->total_elements) * set->height + row) % rows;
  const uint8_t* src = set->gfxdata + source_row * set->line_modulo;
  const uint16_t* pens = set->colortable + colour * set->color_granularity;
  Pixel* dst = reinterpret_cast<Pixel*>(b->line[y]);
  // These two modes compare finished pixels, so the colour index must become a host pen first.
  // One-pen mode compares raw tile values and keeps its number.
  if (transparency == TRANSPARENCY_TABLE_COLOR || transparency == TRANSPARENCY_THROUGH)
    transparent = Machine->pens ? Machine->pens[transparent] : transparent;
  for (int px = x0; px <= x1; ++px) {
    // Counted from the unclipped x, so cutting off the left edge doesn't shift the pattern.
    const int i = px - x;
    const int pen = src[flipx ? width - 1 - i : i];
    const Pixel out = Pixel(pens[pen]);
    switch (transparency) {
      case TRANSPARENCY_ONE_PEN: if (pen == transparent) continue; break;
      case TRANSPARENCY_TABLE_COLOR: if (out == Pixel(transparent)) continue; break;
      // The only mode that looks at the destination, so the background of this line must be drawn
      // beforehand.
      case TRANSPARENCY_THROUGH: if (dst[px] != Pixel(transparent)) continue; break;
      default: break;
    }
    dst[px] = out;
  }
}

struct SpriteTile {
  unsigned tile;
  int height;
};

// For 8 x 16 sprites bit 0 of the tile byte selects the upper 256 tiles and ppu_sprite_page is
// ignored: 0x41 becomes 0x140, page 5, tile 0. For 8 x 8 sprites the page comes from
// ppu_sprite_page.
SpriteTile sprite_tile(const TileSet* set, int t) {
  if (p.ppu_control1 & 0x20) {
    if (t & 1) t = (t & 0xfe) | 0x100;
    return {tile_of(set, t >> 6, t), 16};
  }
  return {tile_of(set, (t >> 6) | p.ppu_sprite_page, t), 8};
}

// Without a machine setup the clip is null, which tile_row takes as the whole bitmap.
const PixelRect* visible() { return Machine->setup ? &Machine->setup->visible_rect : nullptr; }

}  // namespace

TileSet* nes_tile_set() { return Machine->gfx[nes_chr_banks ? 0 : 1]; }
PixelBitmap* nes_offscreen_bitmap() { return offscreen; }

void nes_vh_init_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  std::memcpy(palette, nes_palette, sizeof nes_palette);
  // Eight colour codes of four pens each, starting as 0, 1, 2, 3 repeated until palette writes
  // replace them.
  for (int i = 0; i < 32; ++i) colortable[i] = uint16_t(i & 3);
}

// Returns 0 on success, or 1 after releasing whatever was allocated. Releasing first lets it be
// called again without a stop in between.
int nes_vh_start() {
  free_all();
  nes_ppu_memory = static_cast<uint8_t*>(std::calloc(0x4000, 1));
  const int depth = Machine->screen ? Machine->screen->depth : Machine->color_depth;
  offscreen = osd_make_bitmap(512, 480, depth);
  nes_sprite_ram = static_cast<uint8_t*>(std::calloc(256, 1));
  bool ok = nes_ppu_memory && offscreen && nes_sprite_ram;
  for (uint8_t*& d : nes_nt_dirty) {
    // The flags start at 1 so that the first nes_vh_draw paints all tiles of the four tables.
    d = static_cast<uint8_t*>(std::malloc(960));
    if (d)
      std::memset(d, 1, 960);
    else
      ok = false;
  }
  std::memset(nes_tile_dirty, 0, sizeof nes_tile_dirty);
  if (!ok) {
    free_all();
    return 1;
  }
  return 0;
}

void nes_vh_stop() { free_all(); }

void nes_draw_tile_row(PixelBitmap* bitmap, const TileSet* set, unsigned tile, unsigned colour, int flipx, int row,
                       int x, int y, const PixelRect* clip, int transparency, int transparent_colour) {
  if (!bitmap || !set) return;
  if (bitmap->depth == 16)
    tile_row<uint16_t>(bitmap, set, tile, colour, flipx, row, x, y, clip, transparency, transparent_colour);
  else
    tile_row<uint8_t>(bitmap, set, tile, colour, flipx, row, x, y, clip, transparency, transparent_colour);
}

void nes_draw_scanline(int line, int lines_since_split) {
  PixelBitmap* b = Machine->screen;
  const TileSet* set = nes_tile_set();
  // Input port 2 selects the renderer: zero draws here, any other value in nes_vh_draw, so a frame
  // isn't drawn by both.
  if (inport_read(2) != 0 || line < 0 || line > 239 || !b || !set || !nes_ppu_memory) return;
  if (b->depth == 16)
    background_line(b->row16(line), set, line, lines_since_split);
  else
    background_line(b->row8(line), set, line, lines_since_split);
  // Sprites follow the background because a behind-background sprite tests the pixels already in
  // the row.
  if (p.ppu_control2 & 0x10) nes_draw_sprite_line(line);
}

void nes_draw_sprite_line(int line) {
  const TileSet* set = nes_tile_set();
  if (!set || !nes_sprite_ram) return;
  for (int s = 63; s >= 0; --s) {
    const uint8_t* e = nes_sprite_ram + 4 * s;
    const int y = e[0] + 1;
    const SpriteTile st = sprite_tile(set, e[1]);
    if (line < y || line >= y + st.height) continue;
    const int attr = e[2];
    // The flip spans the full height, so in a 16-line sprite offset 3 reads row 12 and the two
    // tiles also change places.
    const int row = (attr & 0x80) ? st.height - 1 - (line - y) : line - y;
    const bool behind = attr & 0x20;
    nes_draw_tile_row(Machine->screen, set, st.tile, unsigned((attr & 3) + 4), (attr >> 6) & 1, row, e[3], line,
                      visible(), behind ? TRANSPARENCY_THROUGH : TRANSPARENCY_ONE_PEN,
                      behind ? p.ppu_background_colour : 0);
  }
}

void nes_vh_draw(PixelBitmap* bitmap, int) {
  if (inport_read(2) == 0) {
    // Written through nes_ppu because p is a const reference to the same object.
    nes_ppu.ppu_render_lines = 1;
    return;
  }
  const TileSet* set = nes_tile_set();
  if (!set || !offscreen || !nes_ppu_memory) return;
  for (int n = 0; n < 4; ++n) {
    for (int i = 0; i < 960; ++i) {
      if (!nes_nt_dirty[n][i]) continue;
      nes_nt_dirty[n][i] = 0;
      const int a = 0x2000 + 0x400 * n + i;
      const int t = nes_ppu_memory[a];
      // Tables 1 and 3 lie 256 pixels to the right, 2 and 3 lie 240 down: table 3, tile 33 lands
      // at (264, 248).
      drawgfx(offscreen, set, tile_of(set, (t >> 6) | p.ppu_bg_page, t), unsigned(attribute_code(a)), 0, 0,
              (i & 31) * 8 + 256 * (n & 1), (i >> 5) * 8 + 240 * (n >> 1), nullptr, TRANSPARENCY_OPAQUE, 0);
    }
  }
  // The screen's corner shows the point (scroll x, scroll y) of the selected
  // name table, as the line renderer draws it: the copy moves the bitmap by
  // minus that point, wrapped around the four tables.
  const int nt = ((p.ppu_one_screen ? p.ppu_one_screen : p.PPU_name_table) >> 10) & 3;
  // Scroll 10 in table 1 is point 266, so the copy moves by 512 - 266 = 246; the outer modulo
  // turns 512 into 0.
  const int scroll_x = (512 - (p.PPU_Scroll_X + 256 * (nt & 1)) % 512) % 512;
  const int scroll_y = ((480 - (p.PPU_Scroll_Y + 240 * (nt >> 1))) % 480 + 480) % 480;
  bitmap_blit_scrolled(bitmap, offscreen, 1, &scroll_x, 1, &scroll_y, visible(), TRANSPARENCY_OPAQUE, 0);
  for (int s = 63; s >= 0; --s) {
    const uint8_t* e = nes_sprite_ram + 4 * s;
    if (e[0] >= 239) continue;
    const int attr = e[2];
    // The background colour is turned into a host pen here before drawgfx gets it;
    // nes_draw_tile_row does that step itself.
    const bool behind = attr & 0x20;
    drawgfx(bitmap, set, sprite_tile(set, e[1]).tile, unsigned((attr & 3) + 4), (attr >> 6) & 1, (attr >> 7) & 1,
            e[3], e[0] + 1, visible(), behind ? TRANSPARENCY_THROUGH : TRANSPARENCY_ONE_PEN,
            behind ? (Machine->pens ? Machine->pens[p.ppu_background_colour] : p.ppu_background_colour) : 0);
  }
}
