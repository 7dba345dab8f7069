// PNG files for the reader's tests, written through libpng: palettised at 1-8
// bits (one byte per pixel given), or raw rows for the other colour types.
#pragma once
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

struct PngMaker {
  uint32_t width = 4, height = 2;
  int depth = 8;
  int type = PNG_COLOR_TYPE_PALETTE;
  bool interlace = false;
  std::vector<uint8_t> palette;  // 3 bytes per entry
  std::vector<uint8_t> trans;
  std::vector<uint8_t> pixels;   // palette: one index per pixel; else raw rows

  std::string bytes() const {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
          static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, depth, type,
                 interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> plte;
    for (size_t i = 0; i + 2 < palette.size(); i += 3) plte.push_back({palette[i], palette[i + 1], palette[i + 2]});
    if (!plte.empty()) png_set_PLTE(png, info, plte.data(), int(plte.size()));
    if (!trans.empty()) png_set_tRNS(png, info, trans.data(), int(trans.size()), nullptr);
    // Pixels beyond the palette are written as given (the reader must cope).
    png_set_check_for_invalid_index(png, 0);
    png_write_info(png, info);
    const bool palettised = type == PNG_COLOR_TYPE_PALETTE;
    if (palettised && depth < 8) png_set_packing(png);
    const size_t row = palettised ? width : pixels.size() / height;
    std::vector<png_bytep> rows(height);
    std::vector<uint8_t> copy = pixels;
    for (uint32_t y = 0; y < height; ++y) rows[y] = copy.data() + y * row;
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
  }
};

// Big-endian 32-bit words of a PNG file.
inline void put_be32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (24 - 8 * i));
}
inline uint32_t get_be32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | uint8_t(s[at + size_t(i)]);
  return v;
}
// Recomputes the CRC of the chunk whose length word is at `chunk` (after an
// edit of its data), so that libpng reads on to the edited values.
inline void fix_crc(std::string& s, size_t chunk) {
  const uint32_t length = get_be32(s, chunk);
  const auto* p = reinterpret_cast<const Bytef*>(s.data() + chunk + 4);
  put_be32(s, chunk + 8 + length, uint32_t(crc32(0, p, uInt(length + 4))));
}
// The IHDR chunk follows the 8-byte signature; its width and height words.
inline constexpr size_t kIhdr = 8, kIhdrWidth = 16, kIhdrHeight = 20;
