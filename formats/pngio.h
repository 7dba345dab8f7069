// PNG files: the writer of screen snapshots and the reader of artwork
// pictures (both on libpng). An 8-bit bitmap is written palettised with the
// 256 pens' colours, a 16-bit bitmap as RGB. The reader takes any PNG apart
// into its header, palette, transparency and raw rows; the artwork loader then
// keeps only 8-bit (or smaller) palettised, non-interlaced pictures.
#pragma once
// (libpng itself is included as <png.h>.)
#include <cstdint>
#include <vector>

struct OsdFile;
struct PixelBitmap;

// Writes `bitmap` to the open file; false when libpng or the file fails.
bool png_write_screen(OsdFile* file, const PixelBitmap* bitmap);

// Limits of the reader: pictures beyond them are refused before any pixel
// memory is taken.
inline constexpr uint32_t PNG_MAX_SIDE = 8192;                // pixels, width and height
inline constexpr uint64_t PNG_MAX_IMAGE_BYTES = 64ull << 20;  // inflated rows
inline constexpr uint32_t PNG_MAX_CHUNK_BYTES = 8u << 20;     // one ancillary chunk

struct PngPicture {
  uint32_t width = 0, height = 0;
  int bit_depth = 0;   // bits per sample
  int color_type = 0;  // 3 = palette
  int interlace = 0;   // 0 none, 1 Adam7 (the rows are read de-interlaced)
  std::vector<uint8_t> palette;  // 3 bytes (red, green, blue) per entry
  int num_palette = 0;
  std::vector<uint8_t> trans;  // one alpha byte per entry from the first on
  int num_trans = 0;           // never more than num_palette
  std::vector<uint8_t> image;  // height rows of rowbytes bytes
  std::size_t rowbytes = 0;
};

// Reads a whole PNG from the open file. False, with the reason in the error
// log, for a file that is not a PNG, is truncated or corrupt, or lies beyond
// the limits above. (An overload beside libpng's own png_read_image.)
bool png_read_image(OsdFile* file, PngPicture* picture);
// Palette pictures of 1, 2 or 4 bits: one byte per pixel afterwards.
void png_unpack_pixels(PngPicture* picture);
// Drops the palette entries that no pixel uses, keeping the order of the rest
// (so the transparent entries stay first). False, logged, when a pixel names
// an entry beyond the palette. Expects one byte per pixel.
bool png_drop_unused_pens(PngPicture* picture);
