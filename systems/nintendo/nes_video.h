// NES video: the fixed 64-colour palette (and a few extra colours), the
// picture memory, and two renderers chosen with the "Renderer" setting:
// "Scanline" draws each visible line from the scan-line interrupt with the
// scroll, name table and pattern pages of that line; "Experimental" redraws
// changed tiles of all four name tables into a 512 x 480 bitmap and copies
// it once a frame with the scroll, then draws the sprites over it.
#pragma once
#include <cstdint>

#include "core/driver.h"

struct PixelBitmap;
struct TileSet;

inline constexpr int NES_COLOURS = 73;

extern const uint8_t nes_palette[NES_COLOURS * 3];

void nes_vh_init_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* prom);
int nes_vh_start();
void nes_vh_stop();
void nes_vh_draw(PixelBitmap* bitmap, int full_refresh);
void nes_draw_scanline(int line, int lines_since_split);
void nes_draw_sprite_line(int line);
void nes_draw_tile_row(PixelBitmap* bitmap, const TileSet* set, unsigned tile, unsigned colour, int flipx, int row,
                       int x, int y, const PixelRect* clip, int transparency, int transparent_colour);
// The off-screen bitmap of the "Experimental" renderer (512 x 480).
PixelBitmap* nes_offscreen_bitmap();
// The tile set the cartridge draws from (0: CHR ROM, 1: pattern RAM).
TileSet* nes_tile_set();
