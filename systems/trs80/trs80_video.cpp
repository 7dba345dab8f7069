// The TRS-80 Model I picture: 1 KB of video RAM as 16 rows of 64 characters
// of 12 x 36 screen pixels, or of 32 double-width ones (only the even bytes
// show), from a character generator rebuilt from the 1 KB character ROM plus
// 128 block-graphics characters (2 x 3 blocks from bits 0-5). "Colors" picks
// the pair of pens, "Scanlines" blanks every third line, "Video RAM" "7 bit"
// shows the bytes as the machine without its lower-case modification does.
#include <cstring>

#include "core/driver.h"
#include "core/host/pens.h"
#include "input/inptport.h"
#include "systems/trs80/trs80.h"
#include "video/bitmap_ops.h"
#include "video/generic.h"
#include "video/tiles.h"

namespace {

constexpr int kColumns = 64, kCellWidth = 12, kCellHeight = 36;

int last_colors = 0;
int last_scanlines = 0;

// Blanks (on) or restores (off) the third line of every tripled row of
// every tile of both sets.
void apply_scanlines(bool on) {
  for (int s = 0; s < 2; ++s) {
    TileSet* set = Machine->gfx[s];
    if (!set) continue;
    for (uint32_t t = 0; t < set->total_elements; ++t) {
      uint8_t* tile = set->gfxdata + size_t(t) * size_t(set->char_modulo);
      for (int y = 2; y < set->height; y += 3) {
        uint8_t* line = tile + y * set->line_modulo;
        if (on)
          std::memset(line, 0, size_t(set->width));
        else
          std::memcpy(line, line - set->line_modulo, size_t(set->width));
      }
    }
  }
}

}  // namespace

int trs80_translate(int byte, bool seven_bit) {
  if (!seven_bit) return byte;
  if (byte < 0x20) return byte + 0x40;
  if (byte >= 0x60 && byte < 0x80) return byte - 0x20;
  if (byte >= 0xc0) return byte - 0x40;
  return byte;
}

void trs80_decode_roms() {
  uint8_t* r = Machine->region_base[1];
  // 12 rows per character: the ROM's 8 rows (5 pixels in bits 4-0) moved to
  // bits 7-3 and four blank rows; then the block graphics.
  uint8_t chars[0x600];
  for (int c = 0; c < 128; ++c)
    for (int row = 0; row < 12; ++row)
      chars[12 * c + row] = row < 8 ? uint8_t(r[0x800 + 8 * c + row] << 3) : 0;
  std::memcpy(r, chars, sizeof chars);
  for (int c = 128; c < 256; ++c) {
    uint8_t* g = r + 0x600 + 12 * (c - 128);
    for (int band = 0; band < 3; ++band) {
      const int bits = c >> (2 * band);
      const uint8_t row = uint8_t((bits & 1 ? 0xe0 : 0) | (bits & 2 ? 0x1c : 0));
      for (int k = 0; k < 4; ++k) g[4 * band + k] = row;
    }
  }
  last_colors = 0;
  last_scanlines = 0;
}

void trs80_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  constexpr uint8_t rgb[9][3] = {{0x00, 0x00, 0x00}, {0xff, 0x00, 0x00}, {0x00, 0xff, 0x00},
                                 {0xff, 0xff, 0x00}, {0x00, 0x00, 0xff}, {0xff, 0x00, 0xff},
                                 {0x00, 0xff, 0xff}, {0xff, 0xff, 0xff}, {0x3f, 0x3f, 0x3f}};
  std::memcpy(palette, rgb, sizeof rgb);
  constexpr uint16_t table[16] = {0, 2, 2, 0, 0, 7, 7, 0, 4, 3, 4, 7, 8, 7, 7, 8};
  std::memcpy(colortable, table, sizeof table);
}

int trs80_vh_start() {
  videoram_size = 1024;
  if (generic_vh_start()) return 1;
  std::memset(dirtybuffer, 0, size_t(videoram_size));
  return 0;
}

void trs80_vh_stop() {
  generic_vh_end();
  trs80_stop_machine();
}

void trs80_screen_ram_w(int offset, int data) {
  if (!videoram || offset < 0 || offset >= videoram_size || videoram[offset] == data) return;
  videoram[offset] = uint8_t(data);
  if (dirtybuffer) dirtybuffer[offset] = 1;
}

void trs80_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  if (!dirtybuffer || !videoram) return;
  const int settings = inport_read(0);
  const int colors = settings & TRS80_SET_COLORS;
  const int scanlines = settings & TRS80_SET_SCANLINES;
  const PixelRect& visible = Machine->setup->visible_rect;
  bool full = full_refresh;
  if (colors != last_colors) {
    last_colors = colors;
    bitmap_fill(bitmap, Machine->pens[0], &visible);
    full = true;
  }
  if (scanlines != last_scanlines) {
    last_scanlines = scanlines;
    apply_scanlines(scanlines != 0);
    full = true;
  }
  if (full) std::memset(dirtybuffer, 1, size_t(videoram_size));
  const bool seven_bit = settings & TRS80_SET_VIDEO_7BIT;
  const bool wide = trs80_port_latch() & TRS80_LATCH_32_COLUMNS;
  const int width = wide ? 2 * kCellWidth : kCellWidth;
  for (int i = videoram_size - 1; i >= 0; --i) {
    if (wide && (i & 1)) continue;
    if (!dirtybuffer[i]) continue;
    dirtybuffer[i] = 0;
    const int x = (i % kColumns) * kCellWidth, y = (i / kColumns) * kCellHeight;
    const PixelRect clip = {x, x + width - 1, y, y + kCellHeight - 1};
    drawgfx(bitmap, Machine->gfx[wide ? 1 : 0], unsigned(trs80_translate(videoram[i], seven_bit)), unsigned(colors),
            0, 0, x, y, &clip, TRANSPARENCY_OPAQUE, 0);
    osd_flag_dirty_area(clip.min_x, clip.min_y, clip.max_x, clip.max_y);
  }
}
