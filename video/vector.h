// The vector display: turns a frame's list of beam movements into pixels of
// the 8-bit screen bitmap. Points carry a colour and an intensity (0 moves
// the beam without drawing); clip rows restrict the drawable area. Lines are
// drawn by Bresenham, or antialiased with a beam of adjustable width; every
// pixel is blended with what is on screen (additive or brightest-wins), the
// intensity goes through a gamma curve and optional random flicker, and the
// previous frame's pixels are erased. Rows equal to last frame's (with the row
// before them) are redrawn without marking dirty cells, so an unchanged
// picture costs no blitting.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct ArtworkRecord;

// One row of a display list. A clip row (status 2) holds its left, top,
// right and bottom edges in x, y, aux_a and aux_b.
struct VectorPoint {
  int32_t x, y;       // beam target in vector units
  int32_t col;        // colour index (MachineInstance.pens)
  int32_t intensity;  // 0..255, 0 = beam off
  int32_t aux_a;      // first pixel-list entry of the row (set while drawing)
  int32_t aux_b;      // entry after its last
  int32_t status;     // 1 new or changed, 0 unchanged, 2 clip row
};

inline constexpr int VECTOR_LIST_ROWS = 5000;  // 4,999 of them count
inline constexpr int VECTOR_MAX_PIXELS = 850000;
inline constexpr int VECTOR_STATUS_UNCHANGED = 0;
inline constexpr int VECTOR_STATUS_NEW = 1;
inline constexpr int VECTOR_STATUS_CLIP = 2;

// 0 on success, 1 when memory ran out (everything freed). Reads the pens, so
// it runs after the palette's pens are allocated.
int vector_display_start();
void vector_display_stop();

void vector_list_clear();
void vector_point_add(int x, int y, int col, int intensity);
void vector_clip_add(int x1, int y1, int x2, int y2);
// Coordinates have `shift` fraction bits (0..44).
void vector_set_scale_shift(int shift);
void vector_set_gamma(float gamma);
float vector_get_gamma();

// Video updates of the screen bitmap (8-bit only).
void vector_display_draw(PixelBitmap* bitmap, int full_refresh);
// Erased pixels show the backdrop's picture.
void vector_display_draw_backdrop(PixelBitmap* bitmap, ArtworkRecord* artwork, int full_refresh);
// The beam shows through the overlay's transparent colours as their shades.
void vector_display_draw_artwork(PixelBitmap* bitmap, ArtworkRecord* artwork, int full_refresh);
void vector_display_draw_overlay_backdrop(PixelBitmap* bitmap, ArtworkRecord* overlay,
                                          ArtworkRecord* backdrop, int full_refresh);

// The flicker's random numbers: a 15-bit linear congruential generator.
void vector_seed_random(uint32_t seed);
