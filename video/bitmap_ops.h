// Whole-bitmap operations: copy, scaled copy, scrolled (wrapping) copy and
// fill. All take logical coordinates and apply the machine orientation; a
// source bitmap is taken to be stored in display orientation already, so the
// orientation moves its place and clip but never inverts its flips. Source and
// destination have the same depth.
#pragma once

#include "core/bitmap.h"
#include "core/driver.h"

void bitmap_blit(PixelBitmap* dest, const PixelBitmap* src, int flipx, int flipy, int sx, int sy,
                 const PixelRect* clip, int transparency, int transparent_color);
void copybitmapzoom(PixelBitmap* dest, const PixelBitmap* src, int flipx, int flipy, int sx,
                    int sy, const PixelRect* clip, int transparency, int transparent_color,
                    int scale_x, int scale_y);
// rows horizontal scroll values (one per band of rows) or cols vertical ones;
// the source wraps around. A null clip is the whole destination.
void bitmap_blit_scrolled(PixelBitmap* dest, const PixelBitmap* src, int rows,
                          const int* row_scroll, int cols, const int* col_scroll,
                          const PixelRect* clip, int transparency, int transparent_color);
// Fills the clip area (the whole bitmap when clip is null) and marks it dirty.
void bitmap_fill(PixelBitmap* dest, int pen, const PixelRect* clip);
