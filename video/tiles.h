// Tiles: the graphics elements (characters, sprites) that emulated video
// hardware keeps in ROM in its own bit-plane layout. A TileLayout says where
// each bit of each pixel lies; decoding turns a set of tiles into one byte per
// pixel (TileSet), stored already transposed when the display is rotated.
// drawgfx then draws one tile into a PixelBitmap with flips, clipping,
// transparency and the machine's orientation.
#pragma once
#include <cstdint>

#include "core/bitmap.h"
#include "core/driver.h"

// Bit offsets count from the start of the graphics data; bit 0 is the most
// significant bit of the first byte.
struct TileLayout {
  uint16_t width;   // at most 64
  uint16_t height;  // at most 64
  uint32_t total;   // tiles in the set
  uint16_t planes;  // bits per pixel, 1 to 8
  int32_t plane_offset[8];  // plane 0 is the most significant bit of the pen
  int32_t x_offset[64];
  int32_t y_offset[64];
  int32_t char_increment;  // bits from one tile to the next
};

// One row of a driver's graphics decode list; memory_region -1 ends the list.
struct TileDecodeEntry {
  int memory_region;
  int start;  // byte offset in the region
  const TileLayout* layout;
  int color_codes_start;  // first entry of the set in the colour table
  int total_color_codes;
};

struct TileSet {
  int width;   // as stored: the layout's height when the orientation transposes
  int height;
  uint32_t total_elements;
  uint32_t color_granularity;  // pens per colour code, 1 << planes
  const uint16_t* colortable;  // the set's first display pen (set when the display opens)
  uint32_t total_colors;       // colour codes
  uint32_t* pen_usage;         // per tile, bit p = pen p occurs; null when granularity > 32
  uint8_t* gfxdata;            // one byte per pixel, tile after tile
  int line_modulo;             // = width
  int char_modulo;             // = width * height
};

// Transparency modes of drawgfx and the bitmap copies.
inline constexpr int TRANSPARENCY_OPAQUE = 0;
inline constexpr int TRANSPARENCY_ONE_PEN = 1;      // skip one source pen
inline constexpr int TRANSPARENCY_TABLE_COLOR = 2;  // skip one colour-table entry
inline constexpr int TRANSPARENCY_THROUGH = 3;      // draw only over one display pen
inline constexpr int TRANSPARENCY_PEN_MASK = 4;     // skip the pens of a 32-bit mask
inline constexpr int TRANSPARENCY_MODE_TABLE = 5;   // per-pen modes of pen_mode_table

// Values of pen_mode_table (anything above PENMODE_BLEND skips too).
inline constexpr uint8_t PENMODE_SKIP = 0;
inline constexpr uint8_t PENMODE_DRAW = 1;
inline constexpr uint8_t PENMODE_SHADOW = 2;
inline constexpr uint8_t PENMODE_HIGHLIGHT = 3;
inline constexpr uint8_t PENMODE_BLEND = 4;

// Filled by drivers before drawing in TRANSPARENCY_MODE_TABLE.
extern uint8_t pen_mode_table[256];

// Decodes `layout->total` tiles from src (the first byte of the set's data).
// Null when memory runs out. colortable and total_colors are left for the caller.
TileSet* tileset_decode(const uint8_t* src, const TileLayout* layout);
// Decodes tile n again (drivers whose tiles live in RAM).
void tileset_decode_one(TileSet* set, unsigned n, const uint8_t* src, const TileLayout* layout);
void tileset_free(TileSet* set);

// True when every bit of every tile of the entry lies inside a region of
// region_size bytes (checked before decoding).
bool tileset_fits_region(const TileDecodeEntry& entry, int region_size);

// The display opening's work on a decode list (at most MAX_GFX_SETS rows up
// to the row of region -1):
// Decodes every set into Machine->gfx[i]. 0 on success; 1 on failure, with
// every set freed and *bad_entry = the row that lies past its region's end
// (-1 when memory ran out).
int tilesets_decode_all(const TileDecodeEntry* decode, int* bad_entry);
// Once the display is open: fits the palette's pens, then points every set at
// its colour codes.
void tilesets_fit_colors(const TileDecodeEntry* decode);
// Points every decoded set of the list at its colour codes (the remapped
// colour table from color_codes_start, or the colours' pens when the setup has
// no colour table), limited to the table's end.
void tilesets_attach_colors(const TileDecodeEntry* decode);
// Frees the 32 sets of Machine->gfx.
void tilesets_free_all();

// Draws tile `code` in colour code `color` with its top-left corner at (sx, sy)
// in logical coordinates. clip null: the whole bitmap.
void drawgfx(PixelBitmap* dest, const TileSet* gfx, unsigned code, unsigned color, int flipx,
             int flipy, int sx, int sy, const PixelRect* clip, int transparency,
             int transparent_color);
// The same scaled by 16.16 factors; only TRANSPARENCY_ONE_PEN and
// TRANSPARENCY_TABLE_COLOR draw. Never marks dirty areas.
void drawgfx_scaled(PixelBitmap* dest, const TileSet* gfx, unsigned code, unsigned color,
                    int flipx, int flipy, int sx, int sy, const PixelRect* clip,
                    int transparency, int transparent_color, int scale_x, int scale_y);

// Single pixels in logical coordinates, chosen for the running machine's depth
// and orientation by pixel_funcs_select. No bounds checks.
using PlotPixelFn = void (*)(PixelBitmap* bitmap, int x, int y, int pen);
using ReadPixelFn = int (*)(PixelBitmap* bitmap, int x, int y);
extern PlotPixelFn plot_pixel_fn;
extern ReadPixelFn read_pixel_fn;
void pixel_funcs_select();
void plot_pixel_pair(PixelBitmap* bitmap1, PixelBitmap* bitmap2, int x, int y, int pen);
