// The PNG reader: libpng does the chunk parsing, CRC checks and inflation;
// this file bounds what a file may ask for (side lengths, ancillary chunk
// sizes, inflated image size, transparency entries) and turns the result into
// a PngPicture. Every libpng complaint goes to the error log; a failure is a
// false result, never an abort.
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "formats/pngio.h"

namespace {

// A short read never returns to libpng: png_error goes through report_error to the setjmp in
// read_with_libpng, which frees the structs and returns false.
void read_data(png_structp png, png_bytep data, png_size_t length) {
  auto* f = static_cast<OsdFile*>(png_get_io_ptr(png));
  if (osd_fgetbytes(f, data, int(length)) != int(length)) png_error(png, "file truncated");
}

// libpng requires that an error handler not return, hence the jump after logging.
void report_error(png_structp png, png_const_charp message) {
  logerror("PNG error: %s\n", message);
  png_longjmp(png, 1);
}

// Returns normally, so decoding goes on after a warning.
void report_warning(png_structp, png_const_charp message) { logerror("PNG warning: %s\n", message); }

// The libpng part. After a longjmp only memory reached through the pointer
// arguments is used again, so no local changed after setjmp is read.
bool read_with_libpng(OsdFile* file, PngPicture* picture, std::vector<png_bytep>* rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, report_error, report_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Errors raised by the calls below land here. The row pointers belong to the caller, so the jump
  // bypasses no vector destructor in this function.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, file, read_data);
  // Set before png_read_info, so that an oversized header or ancillary chunk is caught while the
  // chunks are parsed, before the image is allocated.
  png_set_user_limits(png, PNG_MAX_SIDE, PNG_MAX_SIDE);
  png_set_chunk_malloc_max(png, PNG_MAX_CHUNK_BYTES);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
  picture->width = width;
  picture->height = height;
  picture->bit_depth = depth;
  picture->color_type = type;
  picture->interlace = interlace != PNG_INTERLACE_NONE;
  // Must precede png_read_update_info; libpng then merges the Adam7 passes into full rows.
  if (picture->interlace) png_set_interlace_handling(png);
  png_read_update_info(png, info);
  picture->rowbytes = png_get_rowbytes(png, info);
  // Multiplied in 64 bits so the product cannot wrap. At 8192x8192, one byte per pixel gives
  // exactly 64 MiB and passes; RGB at 8 bits per sample needs three times that and is refused.
  if (uint64_t(picture->rowbytes) * height > PNG_MAX_IMAGE_BYTES) {
    logerror("PNG image too large: %ux%u, %u bits per sample\n", unsigned(width), unsigned(height), unsigned(depth));
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  picture->image.resize(picture->rowbytes * height);
  rows->resize(height);
  // These pointers lead into picture->image, which must not be resized until the rows have been
  // read.
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = picture->image.data() + y * picture->rowbytes;
  ::png_read_image(png, rows->data());
  // Reads through to the end of the PNG, so damage after the pixel data also fails the read.
  png_read_end(png, nullptr);

  // plte and alpha point to memory owned by libpng, so their contents are copied out before the
  // structs are destroyed.
  png_colorp plte = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &plte, &entries) && plte) {
    picture->num_palette = std::clamp(entries, 0, 256);
    picture->palette.resize(size_t(picture->num_palette) * 3);
    for (int i = 0; i < picture->num_palette; ++i) {
      picture->palette[size_t(i) * 3] = plte[i].red;
      picture->palette[size_t(i) * 3 + 1] = plte[i].green;
      picture->palette[size_t(i) * 3 + 2] = plte[i].blue;
    }
  }
  png_bytep alpha = nullptr;
  int alphas = 0;
  // Only for palette pictures is tRNS a list of alpha values; for grey and RGB it names a single
  // transparent colour.
  if (type == PNG_COLOR_TYPE_PALETTE && png_get_tRNS(png, info, &alpha, &alphas, nullptr) && alpha) {
    // Alpha values only for entries the palette has.
    picture->num_trans = std::clamp(alphas, 0, picture->num_palette);
    picture->trans.assign(alpha, alpha + picture->num_trans);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

// The picture is reset before reading and again on failure, so old contents or a half-read image
// never reach the caller.
bool png_read_image(OsdFile* file, PngPicture* picture) {
  if (!file || !picture) return false;
  *picture = PngPicture{};
  std::vector<png_bytep> rows;
  if (read_with_libpng(file, picture, &rows)) return true;
  *picture = PngPicture{};
  return false;
}

// Does nothing for depths of 8 and more or for pictures without a palette. Run it before
// png_drop_unused_pens, which takes each byte as one pixel.
void png_unpack_pixels(PngPicture* picture) {
  const int depth = picture->bit_depth;
  if (depth >= 8 || depth <= 0 || picture->color_type != PNG_COLOR_TYPE_PALETTE) return;
  const uint32_t w = picture->width, h = picture->height;
  std::vector<uint8_t> bytes(size_t(w) * h);
  const int per_byte = 8 / depth, mask = (1 << depth) - 1;
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* src = picture->image.data() + y * picture->rowbytes;
    uint8_t* dst = bytes.data() + size_t(y) * w;
    // The leftmost pixel sits in the most significant bits.
    for (uint32_t x = 0; x < w; ++x) {
      // At 2 bits, x = 0 to 3 gives shifts 6, 4, 2, 0, so the byte 0x1b unpacks to 0, 1, 2, 3.
      // Padding bits at the end of a row are never read.
      const int shift = 8 - depth * int(x % per_byte + 1);
      dst[x] = uint8_t((src[x / per_byte] >> shift) & mask);
    }
  }
  picture->image = std::move(bytes);
  picture->rowbytes = w;
  picture->bit_depth = 8;
}

// Marks the used entries, checks them, then compacts palette and alphas in place and renumbers the
// pixels. The check comes before any change, so a false result leaves the picture as it was.
bool png_drop_unused_pens(PngPicture* picture) {
  std::array<bool, 256> used{};
  for (uint32_t y = 0; y < picture->height; ++y) {
    const uint8_t* row = picture->image.data() + y * picture->rowbytes;
    for (uint32_t x = 0; x < picture->width; ++x) used[row[x]] = true;
  }
  for (int i = picture->num_palette; i < 256; ++i)
    if (used[size_t(i)]) {
      logerror("PNG pixel uses colour %d of a palette of %d\n", i, picture->num_palette);
      return false;
    }
  std::array<uint8_t, 256> remap{};
  int kept = 0, kept_trans = 0;
  // kept never exceeds i, so moving entries down overwrites none still to be read. With 6 entries,
  // 3 alphas and pixels using 0, 2 and 5, these become 0, 1 and 2, and two alphas remain.
  for (int i = 0; i < picture->num_palette; ++i) {
    if (!used[size_t(i)]) continue;
    remap[size_t(i)] = uint8_t(kept);
    std::copy_n(&picture->palette[size_t(i) * 3], 3, &picture->palette[size_t(kept) * 3]);
    if (i < picture->num_trans) picture->trans[size_t(kept_trans++)] = picture->trans[size_t(i)];
    ++kept;
  }
  picture->num_palette = kept;
  picture->palette.resize(size_t(kept) * 3);
  picture->num_trans = kept_trans;
  picture->trans.resize(size_t(kept_trans));
  // Every pixel value passed the check above, so each has a remap entry set by the loop.
  for (uint32_t y = 0; y < picture->height; ++y) {
    uint8_t* row = picture->image.data() + y * picture->rowbytes;
    for (uint32_t x = 0; x < picture->width; ++x) row[x] = remap[row[x]];
  }
  return true;
}
