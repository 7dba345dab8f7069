// Artwork: a picture laid behind (backdrop) or over (overlay) the emulated
// screen, loaded from an 8-bit palettised PNG of the artwork directory or
// built from coloured rectangles and discs. Its colours take a block of the
// palette that the driver reserves. For vector displays an overlay also gets,
// per transparent colour, a ramp of brighter shades (HSV value raised towards
// 1) and a table that picks the shade for a given beam brightness.
#pragma once
#include <cstdint>

#include "core/bitmap.h"
#include "core/driver.h"
#include "video/tiles.h"

struct ArtworkRecord {
  PixelBitmap* artwork = nullptr;        // display pens: the picture as shown
  PixelBitmap* orig_artwork = nullptr;   // raw colour indexes (0 = first colour of the block)
  PixelBitmap* vector_bitmap = nullptr;  // vector displays only
  uint8_t* orig_palette = nullptr;       // 3 bytes (red, green, blue) per colour
  uint32_t num_pens_used = 0;
  uint8_t* transparency = nullptr;       // one alpha byte per colour
  uint32_t num_pens_trans = 0;           // colours below this index are the transparent ones
  uint32_t start_pen = 0;                // palette entry of colour 0
  uint8_t* brightness = nullptr;         // overlays: 256 bytes, luminance of each display pen
  uint8_t* Talpha = nullptr;             // overlays: num_pens_trans x 256 display pens
  // The palette entries behind Talpha, kept so that every re-pen starts from them.
  uint16_t* talpha_entries = nullptr;
};

// One rectangle or disc of an overlay; a piece whose x0 is negative ends a list.
struct OverlayPiece {
  int32_t x0;  // rectangle: left column; disc: centre column
  int32_t x1;  // rectangle: right column (inclusive); disc: radius
  int32_t y0;  // rectangle: top row; disc: centre row
  int32_t y1;  // rectangle: bottom row (inclusive); -1 marks a disc
  uint8_t red, green, blue;
  uint8_t alpha;  // 255 = opaque
};
static_assert(sizeof(OverlayPiece) == 20);

// One flag per display pen 0-255: set where the pen shows black.
extern uint8_t artwork_black_pens[256];

// The display pen of a palette entry (MachineInstance.pens); the entry itself
// outside the machine's colours.
inline int artwork_display_pen(int entry) {
  const int colors = Machine->setup ? Machine->setup->color_count : 0;
  return Machine->pens && entry >= 0 && entry < colors ? Machine->pens[entry] : entry;
}

// Openers: null when the artwork option is off (silently), or on any failure
// (reason in the error log). The picture is scaled to fill width x height
// (the screen bitmap's size for artwork_open_png).
ArtworkRecord* artwork_open_png(const char* file, unsigned start_pen, unsigned max_pens);
ArtworkRecord* artwork_open_png_sized(const char* file, unsigned start_pen, unsigned max_pens,
                                      int width, int height);
ArtworkRecord* overlay_create_from_pieces(const OverlayPiece* pieces, unsigned start_pen,
                                          unsigned max_pens);
// Rescales a piece list in place; the first piece gives the reference size.
void overlay_scale_pieces(OverlayPiece* pieces, int width, int height);
// Fills `palette` (3 bytes per entry, start_pen + max_pens entries) with the
// overlay's colours and shades and builds Talpha and brightness. 1, or 0 on
// lack of memory.
int overlay_build(ArtworkRecord* artwork, uint8_t* palette, unsigned max_pens);
void overlay_repen(ArtworkRecord* artwork);
void artwork_repen(ArtworkRecord* artwork);
// Loads the block's colours (3 bytes each) into the palette; only when the
// machine modifies its palette.
void artwork_set_palette(ArtworkRecord* artwork, const uint8_t* colours);
// 1 when any flag of artwork_black_pens changed.
int artwork_update_black_pens();

// Places src at logical (x, y) and shows it wherever dest is black.
void artwork_blit_behind(PixelBitmap* dest, const PixelBitmap* src, int x, int y,
                         const PixelRect* clip);
// An opaque tile whose black pixels show the backdrop at the same place.
void drawgfx_over_backdrop(PixelBitmap* dest, const TileSet* gfx, unsigned code, unsigned color,
                           int flipx, int flipy, int sx, int sy, const PixelRect* clip,
                           const PixelBitmap* backdrop);
// Every dest pixel other than the pen of entry 0 takes the overlay's pixel.
void overlay_draw_over(PixelBitmap* dest, const ArtworkRecord* artwork);

void artwork_release(ArtworkRecord* artwork);
