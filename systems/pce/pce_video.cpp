// PC-Engine video: the VDC's ports and registers, the VCE's colour table,
// the line routine with its interrupts and the line renderer.
//
// VDC ports (0x1FE000-0x1FE003, and I/O ports 0-3 for ST0-ST2): 0 selects a
// register (write) or reads the status, clearing its raster, sprite-copy and
// vertical-blank bits; 2 and 3 are the low and high byte of the selected
// register. Register 2's low byte is latched and its high byte writes the
// whole word to video RAM at register 0, which then steps by the increment
// of register 5; register 2 reads the word at register 1 (not stepped).
//
// Registers with an effect: 0 write address, 1 read address, 2 data, 5
// control (bit 2 raster interrupt, bit 3 vertical-blank interrupt, bit 6
// sprites, bit 7 background; high byte bits 3-4 the increment 1/32/64/128),
// 6 raster compare (line + 64), 7 and 8 the background scroll, 9 map size
// (bits 4-5 width 32/64/128/128 tiles, bit 6 height 64 tiles else 32), 11
// width in tiles - 1 (low 6 bits), 13 height (9 bits), 15 sprite-copy
// control (bit 0 interrupt after the copy, bit 4 copy every frame), 19 the
// sprite table's word address (writing its high byte asks for one copy).
//
// VCE ports (0x1FE400-0x1FE407): 2 and 3 the index (9 bits), 4 and 5 the low
// and high byte of the entry at the index; the high byte's write sets the
// colour, copies entry 0 into every sixteenth entry (the backdrop every
// palette shares) and steps the index; reading 5 steps it as well.
//
// Every word address the VDC forms (writes, reads, tile and map fetches,
// sprite cells, the sprite-table source) is masked to its 32,768 words:
// tile numbers of 12 bits and sprite cells of 10 bits reach past them.
#include "systems/pce/pce_video.h"

#include <algorithm>
#include <new>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/services.h"
#include "video/bitmap_ops.h"
#include "video/palette.h"
#include "video/tiles.h"

PceVideo pce_video;

namespace {

PceVideo& v = pce_video;

constexpr uint8_t kIncrements[4] = {1, 32, 64, 128};
constexpr int kMapWidths[4] = {32, 64, 128, 128};
constexpr int kSpriteHeights[4] = {16, 32, 64, 64};

uint16_t vram_word(unsigned address) { return v.vram[address & PCE_VRAM_MASK]; }

void free_video() {
  osd_discard_bitmap(v.bitmap);
  delete[] v.vram;
  v.bitmap = nullptr;
  v.vram = nullptr;
}

// The picture's first column and row in the line bitmap (it is centred).
int picture_left() { return PCE_BITMAP_WIDTH / 2 - v.screen_width / 2; }
int picture_top() { return PCE_BITMAP_HEIGHT / 2 - v.screen_height / 2; }

void copy_sprite_table() {
  const unsigned from = v.vdc_regs[19];
  for (unsigned i = 0; i < 256; ++i) v.sprite_table[i / 4][i % 4] = vram_word(from + i);
}

// One line of the picture as colour numbers, `width` of them (at most 512),
// with room before it for the background's fine scroll.
constexpr int kLineMax = 512;

void background_line(uint16_t* out, int line) {
  const uint16_t* r = v.vdc_regs;
  const int map_width = kMapWidths[(r[9] >> 4) & 3];
  const unsigned y = (r[8] + unsigned(line)) & ((r[9] & 0x40) ? 0x1ff : 0xff);
  const unsigned x_scroll = r[7];
  const unsigned map_row = (y / 8) * unsigned(map_width);
  const unsigned tile_line = y & 7;
  const int columns = v.screen_width / 8 + 1;
  uint16_t* p = out - (x_scroll & 7);
  for (int i = 0; i < columns; ++i, p += 8) {
    const unsigned column = (unsigned(i) + x_scroll / 8) & unsigned(map_width - 1);
    const uint16_t entry = vram_word(map_row + column);
    const unsigned tile = entry & 0xfff, base = unsigned(entry >> 12) * 16;
    const uint16_t low = vram_word(tile * 16 + tile_line), high = vram_word(tile * 16 + tile_line + 8);
    for (int k = 0; k < 8; ++k) {
      const int bit = 7 - k;
      const unsigned value = ((low >> bit) & 1) | ((low >> (bit + 8)) & 1) << 1 | ((high >> bit) & 1) << 2 |
                             ((high >> (bit + 8)) & 1) << 3;
      p[k] = uint16_t(base + value);
    }
  }
}

// 16 pixels of a sprite cell's line into out[x..x+15] (within the width).
void sprite_cell_line(uint16_t* out, int width, int x, unsigned cell, unsigned cell_line, bool flip_x,
                      unsigned base) {
  const unsigned a = cell * 64 + cell_line;
  const uint16_t p0 = vram_word(a), p1 = vram_word(a + 16), p2 = vram_word(a + 32), p3 = vram_word(a + 48);
  for (int k = 0; k < 16; ++k) {
    const int at = x + k;
    if (at < 0 || at >= width) continue;
    const int bit = flip_x ? k : 15 - k;
    const unsigned value =
        ((p0 >> bit) & 1) | ((p1 >> bit) & 1) << 1 | ((p2 >> bit) & 1) << 2 | ((p3 >> bit) & 1) << 3;
    if (value) out[at] = uint16_t(base + value);
  }
}

// Sprites 63 down to 0, so that sprite 0 ends on top.
void sprite_line(uint16_t* out, int line) {
  const int width = v.screen_width;
  for (int i = 63; i >= 0; --i) {
    const uint16_t* s = v.sprite_table[i];
    const int raw_y = s[0] & 0x3ff, raw_x = s[1] & 0x3ff;
    const int top = raw_y - 64, left = raw_x - 32;
    if (raw_y == 0 || raw_x == 0 || left > width) continue;
    const uint16_t attr = s[3];
    const int height = kSpriteHeights[(attr >> 12) & 3];
    if (line < top || line >= top + height) continue;
    const bool wide = attr & 0x100, flip_x = attr & 0x800, flip_y = attr & 0x8000;
    int row = line - top;
    if (flip_y) row = height - 1 - row;
    const unsigned cell = ((s[2] >> 1) & 0x3ff) + 2 * unsigned(row / 16);
    const unsigned base = 256 + unsigned(attr & 15) * 16;
    if (wide) {
      sprite_cell_line(out, width, left, cell + (flip_x ? 1 : 0), unsigned(row & 15), flip_x, base);
      sprite_cell_line(out, width, left + 16, cell + (flip_x ? 0 : 1), unsigned(row & 15), flip_x, base);
    } else {
      sprite_cell_line(out, width, left, cell, unsigned(row & 15), flip_x, base);
    }
  }
}

template <typename Pixel>
void put_line(Pixel* row, const uint16_t* colours, int width) {
  const uint16_t* pens = Machine ? Machine->pens : nullptr;
  const int left = picture_left();
  const int first = std::max(0, -left), last = std::min(width, PCE_BITMAP_WIDTH - left);
  for (int x = first; x < last; ++x) row[left + x] = Pixel(pens ? pens[colours[x]] : colours[x]);
}

}  // namespace

int pce_vh_start() {
  logerror("*** pce_vh_start\n");
  free_video();
  v = PceVideo{};
  v.vram = new (std::nothrow) uint16_t[PCE_VRAM_WORDS]();
  if (!v.vram) return 1;
  const int depth = Machine && Machine->screen ? Machine->screen->depth : Machine ? Machine->color_depth : 8;
  v.bitmap = osd_make_bitmap(PCE_BITMAP_WIDTH, PCE_BITMAP_HEIGHT, depth);
  if (!v.bitmap) {
    free_video();
    return 1;
  }
  return 0;
}

void pce_vh_stop() {
  logerror("*** pce_vh_stop\n");
  free_video();
}

PceClip pce_picture_clip() {
  const int left = picture_left(), top = picture_top();
  return {left, left + v.screen_width - 1, top, top + v.screen_height - 1};
}

void pce_vh_draw(PixelBitmap* screen, int) {
  if (!v.bitmap) return;
  const PceClip c = pce_picture_clip();
  // Kept within the bitmap: a picture wider or taller than it shows its middle.
  const PixelRect clip = {std::max(c.left, 0), std::min(c.right, PCE_BITMAP_WIDTH - 1), std::max(c.top, 0),
                          std::min(c.bottom, PCE_BITMAP_HEIGHT - 1)};
  palette_update_pens();
  if (clip.min_x > clip.max_x || clip.min_y > clip.max_y) return;
  bitmap_blit(screen, v.bitmap, 0, 0, 0, 0, &clip, TRANSPARENCY_OPAQUE, 0);
}

void pce_draw_line(int line) {
  if (!v.bitmap || !v.vram) return;
  const int row = line + picture_top();
  if (row < 0 || row >= PCE_BITMAP_HEIGHT) return;
  uint16_t buffer[8 + kLineMax + 16] = {};
  uint16_t* colours = buffer + 8;
  const int width = std::min(v.screen_width, kLineMax);
  if (v.vdc_regs[5] & 0x80) {
    background_line(colours, line);
    if (v.vdc_regs[5] & 0x40) sprite_line(colours, line);
  }
  if (v.bitmap->depth == 16)
    put_line(v.bitmap->row16(row), colours, width);
  else
    put_line(v.bitmap->row8(row), colours, width);
}

int pce_scanline_interrupt() {
  const uint16_t* r = v.vdc_regs;
  int result = 0;
  v.line = (v.line + 1) % PCE_LINES;
  if (v.line < v.screen_height && !core_services.frame_is_skipped()) pce_draw_line(v.line);
  if ((r[5] & 0x04) && int(r[6] & 0x3ff) - 64 == v.line) {
    v.vdc_status |= PCE_STATUS_RASTER;
    result = PCE_VIDEO_IRQ;
  }
  if (v.line == PCE_VBLANK_LINE) {
    v.vdc_status |= PCE_STATUS_VBLANK;
    if ((r[15] & 0x10) || v.satb_request) {
      v.satb_request = false;
      copy_sprite_table();
      v.vdc_status |= PCE_STATUS_SATB;
      if (r[15] & 0x01) result = PCE_VIDEO_IRQ;
    }
    if (r[5] & 0x08) result = PCE_VIDEO_IRQ;
  }
  return result;
}

int pce_vdc_port_r(int offset) {
  switch (offset & 3) {
    case 0: {
      const int status = v.vdc_status;
      v.vdc_status &= uint8_t(~(PCE_STATUS_RASTER | PCE_STATUS_SATB | PCE_STATUS_VBLANK));
      return status;
    }
    case 2:
    case 3:
      if (v.vdc_select != 2 || !v.vram) return 0;
      return (offset & 1) ? vram_word(v.vdc_regs[1]) >> 8 : vram_word(v.vdc_regs[1]) & 0xff;
    default: return 0;
  }
}

void pce_vdc_port_w(int offset, int data) {
  data &= 0xff;
  uint16_t& reg = v.vdc_regs[v.vdc_select];
  switch (offset & 3) {
    case 0: v.vdc_select = uint8_t(data & 0x1f); return;
    case 2:
      reg = uint16_t((reg & 0xff00) | data);
      switch (v.vdc_select) {
        case 2: v.vdc_latch = uint8_t(data); break;
        case 11: v.screen_width = (data & 0x3f) * 8 + 8; break;
        case 13: v.screen_height = (v.screen_height & 0x100) | data; break;
      }
      return;
    case 3:
      reg = uint16_t((reg & 0x00ff) | data << 8);
      switch (v.vdc_select) {
        case 2:
          if (v.vram) v.vram[v.vdc_regs[0] & PCE_VRAM_MASK] = uint16_t(v.vdc_latch | data << 8);
          v.vdc_latch = 0;
          v.vdc_regs[0] = uint16_t((v.vdc_regs[0] + v.vdc_increment) & PCE_VRAM_MASK);
          break;
        case 5: v.vdc_increment = kIncrements[(data >> 3) & 3]; break;
        case 13: v.screen_height = (v.screen_height & 0xff) | (data & 1) << 8; break;
        case 19: v.satb_request = true; break;
      }
      return;
    default: return;
  }
}

int pce_vce_port_r(int offset) {
  switch (offset & 7) {
    case 4: return v.colour_table[v.vce_index] & 0xff;
    case 5: {
      const int high = v.colour_table[v.vce_index] >> 8;
      v.vce_index = uint16_t((v.vce_index + 1) % PCE_COLOURS);
      return high;
    }
    default: return 0;
  }
}

void pce_vce_port_w(int offset, int data) {
  data &= 0xff;
  uint16_t& entry = v.colour_table[v.vce_index];
  switch (offset & 7) {
    case 2: v.vce_index = uint16_t((v.vce_index & 0x100) | data); return;
    case 3: v.vce_index = uint16_t((v.vce_index & 0xff) | (data & 1) << 8); return;
    case 4: entry = uint16_t((entry & 0xff00) | data); return;
    case 5: {
      entry = uint16_t((entry & 0x00ff) | data << 8);
      for (int i = 16; i < PCE_COLOURS; i += 16) v.colour_table[i] = v.colour_table[0];
      const int c = entry;
      palette_change_color(v.vce_index, ((c >> 3) & 7) * 32, ((c >> 6) & 7) * 32, (c & 7) * 32);
      v.vce_index = uint16_t((v.vce_index + 1) % PCE_COLOURS);
      return;
    }
    default: return;
  }
}
