// PNG files: the writer of screen snapshots (libpng). An 8-bit bitmap is
// written palettised with the 256 pens' colours, a 16-bit bitmap as RGB.
#pragma once
// (libpng itself is included as <png.h>.)

struct OsdFile;
struct PixelBitmap;

// Writes `bitmap` to the open file; false when libpng or the file fails.
bool png_write_screen(OsdFile* file, const PixelBitmap* bitmap);
