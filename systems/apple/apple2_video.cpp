// Apple II video: the palette, the six page bitmaps (text, lo-res and hi-res
// for pages 1 and 2) and the frame, redrawn whole every frame.
//
// Text and lo-res pages are 1,024 bytes: eight groups of 128, each holding
// three rows of 40 cells (rows g, g + 8 and g + 16) and 8 bytes never shown.
// The hi-res page is 8 KB: the same pattern for the 64 lines of each third,
// with bits 10-12 of the offset giving the line within a text row. Bit 7 of
// a hi-res byte shifts its seven dots one pixel to the right.
#include "systems/apple/apple2_video.h"

#include <algorithm>
#include <cstring>

#include "core/bitmap.h"
#include "core/driver.h"
#include "systems/apple/apple2.h"
#include "video/bitmap_ops.h"
#include "video/tiles.h"

// clang-format off
const uint8_t apple2_palette[16 * 3] = {
    0x00, 0x00, 0x00,  0xd0, 0x00, 0x30,  0x00, 0x00, 0x90,  0xd0, 0x20, 0xd0,
    0x00, 0x70, 0x20,  0x50, 0x50, 0x50,  0x20, 0x20, 0xf0,  0x60, 0xa0, 0xf0,
    0x80, 0x50, 0x00,  0xf0, 0x60, 0x00,  0xa0, 0xa0, 0xa0,  0xf0, 0x90, 0x80,
    0x10, 0xd0, 0x00,  0xf0, 0xf0, 0x00,  0x40, 0xf0, 0x90,  0xf0, 0xf0, 0xf0,
};
// clang-format on

namespace {

enum Kind { TEXT, LORES, HIRES, KINDS };
PixelBitmap* pages[2][KINDS] = {};

constexpr PixelRect whole = {0, APPLE2_SCREEN_WIDTH - 1, 0, APPLE2_SCREEN_HEIGHT - 1};
constexpr PixelRect top = {0, APPLE2_SCREEN_WIDTH - 1, 0, APPLE2_MIXED_SPLIT - 1};
constexpr PixelRect bottom = {0, APPLE2_SCREEN_WIDTH - 1, APPLE2_MIXED_SPLIT, APPLE2_SCREEN_HEIGHT - 1};

// Cell position of a text-page offset; bytes 120-127 of a group land on
// columns 0-7 of rows 16-23, drawn first so that bytes 80-87 cover them.
struct Cell {
  int x, y;
};
Cell text_cell(int i) {
  const int group = (i >> 7) & 7, c = i & 0x7f;
  const int row = group + (c >= 80 ? 16 : c >= 40 ? 8 : 0);
  return {(c % 40) * 14, row * 16};
}

// An opaque, unflipped tile in colour code 12 (what drawgfx draws, without
// its general cases: up to 9,216 of these a frame). A tile past the right
// edge is cut there. Turned displays go through drawgfx.
template <typename Pixel>
void put_tile(PixelBitmap* bitmap, const TileSet* set, int code, int x, int y) {
  const uint8_t* src = set->gfxdata + size_t(code) * size_t(set->char_modulo);
  const uint16_t* pens = set->colortable + APPLE2_GREEN * set->color_granularity;
  const int width = std::min(set->width, bitmap->width - x);
  for (int row = 0; row < set->height; ++row, src += set->line_modulo) {
    Pixel* dst = static_cast<Pixel*>(bitmap->line[y + row]) + x;
    for (int i = 0; i < width; ++i) dst[i] = Pixel(pens[src[i]]);
  }
}

void draw(PixelBitmap* bitmap, int set, int code, int x, int y) {
  const TileSet* tiles = Machine->gfx[set];
  if (Machine->orientation || !tiles->colortable)
    drawgfx(bitmap, tiles, unsigned(code), APPLE2_GREEN, 0, 0, x, y, nullptr, TRANSPARENCY_OPAQUE, 0);
  else if (bitmap->depth == 16)
    put_tile<uint16_t>(bitmap, tiles, code, x, y);
  else
    put_tile<uint8_t>(bitmap, tiles, code, x, y);
}

const uint8_t* source() { return Machine->region_base[0] + (a2.ramrd ? APPLE2_AUX : 0); }
int page() { return a2.page2 ? 1 : 0; }

PixelBitmap* render_text() {
  PixelBitmap* b = pages[page()][TEXT];
  const uint8_t* mem = source() + (page() ? 0x800 : 0x400);
  for (int i = 1023; i >= 0; --i) {
    const Cell cell = text_cell(i);
    draw(b, APPLE2_TEXT_SET, mem[i], cell.x, cell.y);
  }
  return b;
}

PixelBitmap* render_lores() {
  PixelBitmap* b = pages[page()][LORES];
  const uint8_t* mem = source() + (page() ? 0x800 : 0x400);
  for (int i = 1023; i >= 0; --i) {
    const Cell cell = text_cell(i);
    draw(b, (i & 1) ? APPLE2_LORES_ODD_SET : APPLE2_LORES_EVEN_SET, mem[i], cell.x, cell.y);
  }
  return b;
}

PixelBitmap* render_hires() {
  PixelBitmap* b = pages[page()][HIRES];
  const uint8_t* mem = source() + (page() ? 0x4000 : 0x2000);
  for (int i = 8191; i >= 0; --i) {
    const int group = (i >> 7) & 7, c = i & 0x7f;
    const int third = c >= 80 ? 2 : c >= 40 ? 1 : 0;
    const int line = 64 * third + 8 * group + ((i >> 10) & 7);
    const int v = mem[i];
    draw(b, APPLE2_HIRES_SET, v & 0x7f, (c % 40) * 14 + (v & 0x80 ? 1 : 0), 2 * line);
  }
  return b;
}

void copy(PixelBitmap* screen, const PixelBitmap* from, const PixelRect& clip) {
  bitmap_blit(screen, from, 0, 0, 0, 0, &clip, TRANSPARENCY_OPAQUE, 0);
}

}  // namespace

void apple2_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  std::memcpy(palette, apple2_palette, sizeof apple2_palette);
  for (int c = 0; c < 16; ++c) colortable[2 * c] = uint16_t(c), colortable[2 * c + 1] = 0;
}

int apple2_vh_start() {
  for (auto& p : pages)
    for (PixelBitmap*& b : p) {
      b = osd_make_bitmap(APPLE2_SCREEN_WIDTH, APPLE2_SCREEN_HEIGHT, Machine->color_depth);
      if (!b) {
        apple2_vh_stop();
        return 1;
      }
    }
  return 0;
}

void apple2_vh_stop() {
  for (auto& p : pages)
    for (PixelBitmap*& b : p) {
      osd_discard_bitmap(b);
      b = nullptr;
    }
}

void apple2_vh_draw(PixelBitmap* screen, int) {
  if (!pages[0][TEXT]) return;
  if (a2.text) {
    copy(screen, render_text(), whole);
  } else if (a2.hires && a2.mixed) {
    PixelBitmap* text = render_text();
    copy(screen, render_hires(), top);
    copy(screen, text, bottom);
  } else if (a2.hires) {
    copy(screen, render_hires(), whole);
  } else if (a2.mixed) {
    PixelBitmap* text = render_text();
    copy(screen, render_lores(), top);
    copy(screen, text, bottom);
  } else {
    copy(screen, render_lores(), whole);
  }
}
