#include "core/bitmap.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "core/driver.h"

PixelBitmap* osd_make_bitmap(int width, int height, int depth) {
  if (width < 0 || height < 0) return nullptr;
  // Callers give the emulated screen's size; a transposed picture is stored
  // turned, so the bitmap is as high as the screen is wide.
  if (Machine && (Machine->orientation & ORIENT_TRANSPOSE)) std::swap(width, height);
  auto* b = new (std::nothrow) PixelBitmap;
  if (!b) return nullptr;
  b->width = width;
  b->height = height;
  b->depth = depth == 16 ? 16 : 8;
  b->rowpixels = ((width + 7) & ~7) + 32;
  const std::size_t pixel = b->depth / 8;
  const std::size_t rows = static_cast<std::size_t>(height) + 32;
  b->storage = std::calloc(rows * b->rowpixels, pixel);
  b->line_table = static_cast<void**>(std::calloc(rows, sizeof(void*)));
  if (!b->storage || !b->line_table) {
    osd_discard_bitmap(b);
    return nullptr;
  }
  auto* base = static_cast<uint8_t*>(b->storage);
  for (std::size_t r = 0; r < rows; ++r) b->line_table[r] = base + (r * b->rowpixels + 16) * pixel;
  b->line = b->line_table + 16;
  osd_wipe_bitmap(b);  // the storage starts zero-filled; this also keeps the screen's dirty state right
  return b;
}

void osd_discard_bitmap(PixelBitmap* bitmap) {
  if (!bitmap) return;
  std::free(bitmap->storage);
  std::free(bitmap->line_table);
  delete bitmap;
}
