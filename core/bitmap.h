// PixelBitmap: every pixel buffer of the system (the screen bitmap handed to a
// frame's draw hook, off-screen bitmaps, artwork). Each has a margin of 16 rows
// above and below and at least 16 pixels left and right, so drawing code may
// overrun a clip edge by up to 16 pixels without touching another buffer.
#pragma once
#include <cstdint>

struct PixelBitmap {
  int width = 0;   // after orientation
  int height = 0;
  int depth = 8;   // 8 or 16 bits per pixel
  int rowpixels = 0;  // row pitch in pixels: ((width + 7) & ~7) + 32
  void* storage = nullptr;  // (height + 32) rows of rowpixels pixels, zero-filled
  void** line_table = nullptr;  // height + 32 row pointers
  void** line = nullptr;        // line_table + 16: line[y] is the first visible pixel of row y

  uint8_t* row8(int y) const { return static_cast<uint8_t*>(line[y]); }
  uint16_t* row16(int y) const { return static_cast<uint16_t*>(line[y]); }
};

// Creates a zero-filled bitmap (depth other than 16 is taken as 8), width and
// height exchanged when the machine's orientation transposes; null when
// memory runs out. Freed with osd_discard_bitmap (null is ignored).
PixelBitmap* osd_make_bitmap(int width, int height, int depth);
void osd_discard_bitmap(PixelBitmap* bitmap);
// Sets every visible pixel to 0; for the screen bitmap also marks the whole
// screen changed and asks the core for a full redraw.
void osd_wipe_bitmap(PixelBitmap* bitmap);
