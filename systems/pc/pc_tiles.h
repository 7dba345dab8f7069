// The PC adapters' graphics elements and the two operations that draw them.
//
// Every picture the three adapters show is made of tiles decoded from the
// character generator (region 1: the 4-KB font, then 256 bytes holding 0-255,
// so that tile n of a graphics set is the bit pattern of byte n):
//
//   MDA  0  9 x 32 text, column 8 repeats column 7, the font's two 2-KB
//           halves as rows 0-7 and 8-15         colour codes 0-255 (514 entries)
//        1  8 x 32, the 8 bits of n             code 256 (pens 0 and 10)
//   CGA  0  8 x 32 text, rows 0-7 four times    codes 0-255: (attr >> 4, attr & 15)
//        1  16 x 32, set 0 doubled in width     the same codes
//        2  8 x 32, the 8 bits of n             entries 512-513 (0, colour 16)
//        3  8 x 32, four 2-bit pixels of n, each 2 wide   entries 514-529
//   Tandy   the CGA's 0-3, then
//        4  8 x 32, two 4-bit pixels, each 4 wide        entries 530-545 (colours 0-15)
//        5  4 x 32, two 4-bit pixels, each 2 wide        entries 530-545
//        6  4 x 32, four 2-bit pixels, each 1 wide       entries 514-529
//
// A graphics tile repeats its one byte on all 32 rows; the frame hooks clip
// it to the rows a bank's line covers. The colour adapters draw every tile
// row on two rows of their 400-line bitmaps (pc_draw_char_double).
#pragma once
#include "core/driver.h"
#include "video/tiles.h"

struct PixelBitmap;
struct TileSet;

extern const TileLayout pc_mda_text_layout;
extern const TileDecodeEntry pc_mda_gfx_decode[];
extern const TileDecodeEntry pc_cga_gfx_decode[];
extern const TileDecodeEntry pc_t1t_gfx_decode[];

// Tile sets by their place in the decode lists.
inline constexpr int PC_TEXT_SET = 0;        // MDA text, CGA 80-column text
inline constexpr int PC_MDA_GRAPHICS_SET = 1;
inline constexpr int PC_WIDE_TEXT_SET = 1;   // CGA 40-column text
inline constexpr int PC_TWO_COLOUR_SET = 2;  // 640 x 200
inline constexpr int PC_FOUR_COLOUR_SET = 3; // 320 x 200
inline constexpr int PC_T1T_WIDE_16_SET = 4;
inline constexpr int PC_T1T_16_SET = 5;
inline constexpr int PC_T1T_FOUR_COLOUR_SET = 6;

// When the inclusive rectangles overlap: rect becomes their intersection and
// the result is 1; otherwise 0, rect unchanged.
int pc_clip_rect(PixelRect* rect, const PixelRect* clip);

// Tile `code` of `gfx` in colour code `colour`, opaque, top-left corner at
// (x, y), clipped to the bitmap and to `clip`; the drawn area is flagged
// dirty. Code and colour code wrap at their counts. No orientation.
void pc_draw_char(PixelBitmap* bitmap, const TileSet* gfx, int code, int colour, int x, int y,
                  const PixelRect* clip);
// As pc_draw_char, tile row r on bitmap row y + 2r; with "Fill odd scanlines"
// on it is copied to row y + 2r + 1 too, otherwise that row is left alone.
void pc_draw_char_double(PixelBitmap* bitmap, const TileSet* gfx, int code, int colour, int x, int y,
                         const PixelRect* clip);

// The monochrome adapter's ninth pixel column is lit only for the
// line-drawing characters 0xB0-0xDF: clears it in every other text tile.
void pc_mda_clear_ninth_column();
