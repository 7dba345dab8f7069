// Generic video RAM, colour RAM and sprite RAM with the dirty buffer.
#include "video/generic.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/driver.h"
#include "core/errorlog.h"
#include "video/bitmap_ops.h"
#include "video/tiles.h"

// Holds byte-wide video, colour and sprite RAM handlers and notes which cells changed, so that a
// driver need redraw only those. generic_vh_start allocates the dirty buffer and the bitmap, the
// write handlers mark a cell when its byte really changes, and generic_vh_end releases both. The
// two RAMs share one dirty index, so an offset must mean the same cell in each. Clearing the marks
// after a redraw is left to the driver.
uint8_t* videoram = nullptr;
int videoram_size = 0;
uint8_t* colorram = nullptr;
uint8_t* dirtybuffer = nullptr;
PixelBitmap* generic_bitmap = nullptr;

namespace {

PixelBitmap* make_screen_bitmap() {
  const MachineSetup* setup = Machine->setup;
  if (!setup) return nullptr;
  // The real screen's depth comes first because bitmap_blit needs source and destination of equal
  // depth.
  const int depth = Machine->screen ? Machine->screen->depth : Machine->color_depth;
  return osd_make_bitmap(setup->bitmap_width, setup->bitmap_height, depth);
}

// The inner max keeps the upper bound from falling below 0, which std::clamp requires. With size
// 256, a length of 300 copies 256 bytes and -5 copies none.
void copy_clamped(uint8_t* dest, int size, const uint8_t* source, int length) {
  if (!dest || !source) return;
  std::memcpy(dest, source, std::clamp(length, 0, std::max(size, 0)));
}

}  // namespace

int generic_vh_start() {
  dirtybuffer = nullptr;
  generic_bitmap = nullptr;
  if (videoram_size == 0) {
    logerror("Error: generic_vh_start() called but videoram_size not initialized\n");
    return 1;
  }
  if (videoram_size < 0) return 1;
  dirtybuffer = static_cast<uint8_t*>(std::malloc(videoram_size));
  if (!dirtybuffer) return 1;
  // Every cell starts dirty, so the first redraw covers the whole screen.
  std::memset(dirtybuffer, 1, videoram_size);
  generic_bitmap = make_screen_bitmap();
  // A failed start leaves both pointers null and nothing for the caller to release.
  if (!generic_bitmap) {
    std::free(dirtybuffer);
    dirtybuffer = nullptr;
    return 1;
  }
  return 0;
}

void generic_vh_end() {
  std::free(dirtybuffer);
  dirtybuffer = nullptr;
  osd_discard_bitmap(generic_bitmap);
  generic_bitmap = nullptr;
}

int generic_fullbitmap_vh_start() {
  generic_bitmap = make_screen_bitmap();
  return generic_bitmap ? 0 : 1;
}

void generic_fullbitmap_vh_end() {
  osd_discard_bitmap(generic_bitmap);
  generic_bitmap = nullptr;
}

void generic_fullbitmap_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  if (!full_refresh || !Machine->setup) return;
  bitmap_blit(bitmap, generic_bitmap, 0, 0, 0, 0, &Machine->setup->visible_rect,
              TRANSPARENCY_OPAQUE, 0);
}

int generic_vram_r(int offset) { return videoram[offset]; }
int generic_cram_r(int offset) { return colorram[offset]; }

void generic_vram_w(int offset, int data) {
  // The comparison uses the narrowed byte: writing 0x141 over 0x41 changes nothing and marks
  // nothing.
  if (videoram[offset] == static_cast<uint8_t>(data)) return;
  if (dirtybuffer) dirtybuffer[offset] = 1;
  videoram[offset] = static_cast<uint8_t>(data);
}

void generic_cram_w(int offset, int data) {
  if (colorram[offset] == static_cast<uint8_t>(data)) return;
  // The buffer is null when only the full bitmap was started.
  if (dirtybuffer) dirtybuffer[offset] = 1;
  colorram[offset] = static_cast<uint8_t>(data);
}

int generic_spriteram_r(int offset) { return spriteram[offset]; }
void generic_spriteram_w(int offset, int data) { spriteram[offset] = static_cast<uint8_t>(data); }
int generic_spriteram_2_r(int offset) { return spriteram_2[offset]; }
void generic_spriteram_2_w(int offset, int data) {
  spriteram_2[offset] = static_cast<uint8_t>(data);
}

// Offset and data are ignored; a write of any value copies the whole sprite RAM.
void generic_buffer_spriteram_w(int, int) {
  copy_clamped(spriteram_buffer, spriteram_size, spriteram, spriteram_size);
}
void generic_buffer_spriteram_2_w(int, int) {
  copy_clamped(spriteram_2_buffer, spriteram_2_size, spriteram_2, spriteram_2_size);
}
void generic_buffer_spriteram_from(const uint8_t* source, int length) {
  copy_clamped(spriteram_buffer, spriteram_size, source, length);
}
void generic_buffer_spriteram_2_from(const uint8_t* source, int length) {
  copy_clamped(spriteram_2_buffer, spriteram_2_size, source, length);
}
