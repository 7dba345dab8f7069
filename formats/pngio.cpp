/*
 * Encodes a bitmap as a PNG through libpng, one row at a time, with the output going through
 * callbacks to an already open OsdFile that stays open afterwards. Colours come from the current
 * pens: as a 256-entry palette for indexed bitmaps, or looked up pixel by pixel for 16-bit ones.
 */
#include "formats/pngio.h"

// <png.h> would find this directory's png.h first: libpng by its own directory.
#include <png.h>

#include <vector>

#include "core/bitmap.h"
#include "core/host/files.h"
#include "core/host/pens.h"

namespace {

// png_error does not return: it jumps to the setjmp in png_write_screen, so a short write abandons
// the whole picture.
void write_data(png_structp png, png_bytep data, png_size_t length) {
  auto* f = static_cast<OsdFile*>(png_get_io_ptr(png));
  if (osd_fputbytes(f, data, int(length)) != int(length)) png_error(png, "write failed");
}

void flush_data(png_structp png) {
  auto* f = static_cast<OsdFile*>(png_get_io_ptr(png));
  if (f->file) std::fflush(f->file);
}

}  // namespace

bool png_write_screen(OsdFile* file, const PixelBitmap* bitmap) {
  if (!file || !bitmap || bitmap->width <= 0 || bitmap->height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const bool paletted = bitmap->depth != 16;
  const int w = bitmap->width, h = bitmap->height;
  std::vector<png_color> palette(256);
  // Both vectors are built before setjmp, so a longjmp skips no destructor and they are freed on
  // the failure path too. A row 320 pixels wide takes 320 bytes as indices, 960 as RGB.
  std::vector<uint8_t> row(size_t(w) * (paletted ? 1 : 3));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, file, write_data, flush_data);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (paletted) {
    for (int i = 0; i < 256; i++) {
      uint8_t r, g, b;
      osd_read_pen_rgb(i, &r, &g, &b);
      palette[size_t(i)] = {r, g, b};
    }
    // The palette must be set before png_write_info, which writes the header chunks ahead of the
    // pixel rows.
    png_set_PLTE(png, info, palette.data(), 256);
  }
  png_write_info(png, info);
  for (int y = 0; y < h; y++) {
    if (paletted) {
      std::copy(bitmap->row8(y), bitmap->row8(y) + w, row.begin());
    } else {
      const uint16_t* src = bitmap->row16(y);
      for (int x = 0; x < w; x++) {
        osd_read_pen_rgb(src[x], &row[size_t(x) * 3], &row[size_t(x) * 3 + 1], &row[size_t(x) * 3 + 2]);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}
