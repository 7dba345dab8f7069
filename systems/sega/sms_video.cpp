// Master System and Game Gear video display processor.
//
// Ports: data (0xBE) reaches video RAM or, after a colour-RAM set-up, colour
// RAM; control (0xBD/0xBF) takes byte pairs: 0x80-0x8F in the second byte
// writes a register, 0xC0-0xFF sets the colour-RAM address, anything else a
// VRAM address (with bit 6 clear a read set-up that fills the read-ahead
// buffer); reading the status clears the frame and line flags, the pending
// pair and the interrupt request; the V counter (0x7E/0x7F) is the line.
//
// Registers: 0 bit 3 sprites 8 pixels left, bit 4 line interrupt enable, bit 5
// blank the leftmost column, bit 6 no horizontal scroll on lines 0-15; 1 bit 1
// 8 x 16 sprites, bit 5 frame interrupt enable, bit 6 display on; 2 name
// table; 5 sprite table; 6 bit 2 sprite tiles from 256; 7 backdrop; 8 and 9
// horizontal and vertical scroll; 10 line counter reload.
//
// Quirks kept: the line counter runs on lines 0-192 only and reloads on line
// 0; the frame flag is set at the end of line 192's call and the frame
// interrupt is requested from line 193 until the status is read. There is no
// sprite limit per line, no collision and no overflow flag.
#include "systems/sega/sms_video.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/display.h"
#include "core/interrupts.h"
#include "core/services.h"
#include "video/bitmap_ops.h"
#include "video/palette.h"
#include "video/tiles.h"

SmsVdp sms_vdp;

namespace {

constexpr int CACHE_FLIP_X = 32768, CACHE_FLIP_Y = 65536;
constexpr int CACHE_SIZE = int(sizeof SmsVdp::tile_cache);
constexpr int CACHE_ROWS = CACHE_SIZE / 8;  // 8-pixel rows, all four copies

SmsVdp& v = sms_vdp;

void recompute_bases() {
  v.name_base = uint16_t((v.reg[2] << 10) & 0x3800);
  v.sprite_base = uint16_t((v.reg[5] << 7) & 0x3f00);
}

void step_vram_address() { v.vram_address = uint16_t((v.vram_address + 1) & 0x3fff); }

void step_cram_address() { v.cram_address = uint8_t((v.cram_address + 1) & (v.game_gear ? 63 : 31)); }

// The backdrop's colour number. Register 7 is masked to 4 bits so that the
// colour stays within the 32 sprite-palette pens.
int backdrop() { return 16 + (v.reg[7] & 15); }

// The pens of the 32 colours as the line is drawn (the colour numbers
// themselves when no pens are set, as in a bare test). When they differ from
// the pens the converted tile rows were made with, every row goes stale.
constexpr std::array<uint16_t, 32> colour_numbers = [] {
  std::array<uint16_t, 32> n{};
  for (int c = 0; c < 32; ++c) n[c] = uint16_t(c);
  return n;
}();
const uint16_t* line_pens() {
  const uint16_t* pens = Machine->pens ? Machine->pens : colour_numbers.data();
  if (std::memcmp(pens, v.row_pens, sizeof v.row_pens) != 0) {
    std::memcpy(v.row_pens, pens, sizeof v.row_pens);
    if (++v.pen_generation == 0) {
      std::fill(v.pen_row_stamp.begin(), v.pen_row_stamp.end(), 0);
      v.pen_generation = 1;
    }
  }
  return v.row_pens;
}

template <typename Pixel>
std::vector<Pixel>& pen_rows() {
  if constexpr (sizeof(Pixel) == 1) return v.pen_rows8;
  else return v.pen_rows16;
}

// 8 pens from column x on, wrapping at the right edge.
template <typename Pixel>
void put_tile_row(Pixel* row, unsigned x, const Pixel* src) {
  if (x <= 248) {
    std::memcpy(row + x, src, 8 * sizeof(Pixel));
  } else {
    const unsigned n = 256 - x;
    std::memcpy(row + x, src, n * sizeof(Pixel));
    std::memcpy(row, src + n, (8 - n) * sizeof(Pixel));
  }
}

// Draws line y straight as final pens into a row of the line bitmap.
template <typename Pixel>
void draw_line_into(Pixel* row, int y) {
  const uint16_t* pens = line_pens();
  Pixel pen[32];
  for (int c = 0; c < 32; ++c) pen[c] = Pixel(pens[c]);
  const Pixel back = pen[backdrop()];
  if (!(v.reg[1] & 0x40)) {
    std::fill_n(row, 256, back);
    return;
  }
  // Background: each tile row from the converted rows, a stale one converted
  // first (the name entry's palette bit picks the half of the rows).
  const int row_v = (y + v.reg[9]) % 224;
  const uint8_t* names = &v.vram[v.name_base + (row_v >> 3) * 64];
  const unsigned cache_row = unsigned(row_v & 7) * 8;
  const unsigned h = ((v.reg[0] & 0x40) && y < 16) ? 0 : v.reg[8];
  std::vector<Pixel>& rows = pen_rows<Pixel>();
  if (rows.empty()) {
    rows.resize(2 * CACHE_SIZE);
    v.pen_row_stamp.assign(2 * CACHE_ROWS, 0);
  }
  Pixel* const converted = rows.data();
  uint32_t* const stamps = v.pen_row_stamp.data();
  const uint32_t generation = v.pen_generation;
  // Bits 0-11 of the entry (tile, mirroring, palette) times 64 index the
  // converted rows as bits 0-10 index the tile cache.
  static_assert(CACHE_SIZE == 0x800 * 64);
  for (unsigned c = 0; c < 32; ++c) {
    const unsigned e = names[2 * c] | names[2 * c + 1] << 8;
    const unsigned at = (e & 0xfff) * 64 + cache_row;
    Pixel* src = converted + at;
    if (stamps[at / 8] != generation) {
      const Pixel* half = pen + ((e >> 7) & 16);
      for (int i = 0; i < 8; ++i) src[i] = half[v.tile_cache[(at & (CACHE_SIZE - 1)) + i]];
      stamps[at / 8] = generation;
    }
    put_tile_row(row, (h + 8 * c) & 0xff, src);
  }
  // Sprites, drawn from the last one counted down to sprite 0 (on top).
  const uint8_t* table = &v.vram[v.sprite_base];
  int count = 0;
  while (count < 64 && table[count] != 0xd0) ++count;
  const int height = (v.reg[1] & 0x02) ? 16 : 8;
  const int shift = (v.reg[0] & 0x08) ? 8 : 0;
  const int tile_base = (v.reg[6] & 0x04) ? 256 : 0;
  for (int i = count - 1; i >= 0; --i) {
    int top = table[i] + 1;
    if (top > 240) top -= 256;
    if (y < top || y >= top + height) continue;
    const int x = table[0x80 + 2 * i] - shift;
    int tile = table[0x81 + 2 * i] + tile_base;
    if (height == 16) tile &= ~1;
    const uint8_t* src = &v.tile_cache[tile * 64 + (y - top) * 8];
    for (int j = 0; j < 8; ++j)
      if (src[j]) row[(x + j) & 0xff] = pen[src[j] | 16];
  }
  if (v.reg[0] & 0x20) std::fill_n(row, 8, back);
}

}  // namespace

int sms_vdp_start(int game_gear) {
  PixelBitmap* old = v.bitmap;
  v = SmsVdp{};
  osd_discard_bitmap(old);
  v.game_gear = game_gear;
  std::memset(v.tile_dirty, 1, sizeof v.tile_dirty);
  std::memset(v.color_dirty, 1, sizeof v.color_dirty);
  v.any_tile_dirty = v.any_color_dirty = 1;
  const int depth = Machine->screen ? Machine->screen->depth : Machine->color_depth;
  v.bitmap = osd_make_bitmap(256, 224, depth);
  return v.bitmap ? 0 : 1;
}

int sms_vh_start() { return sms_vdp_start(0); }
int gamegear_vh_start() { return sms_vdp_start(1); }

void sms_vh_stop() {
  osd_discard_bitmap(v.bitmap);
  v.bitmap = nullptr;
}

void sms_vh_draw(PixelBitmap* screen, int) {
  sms_vdp_update_palette();
  palette_update_pens();
  const PixelRect* clip = Machine->setup ? &Machine->setup->visible_rect : nullptr;
  bitmap_blit(screen, v.bitmap, 0, 0, 0, 0, clip, TRANSPARENCY_OPAQUE, 0);
}

int sms_scanline_interrupt() {
  v.line = (v.line + 1) % SMS_LINES;
  if (v.line < SMS_VISIBLE_LINES && !core_services.frame_is_skipped()) {
    sms_vdp_update_tile_cache();
    sms_vdp_draw_line(v.line);
  }
  if (v.line <= SMS_VISIBLE_LINES) {
    if (v.line == SMS_VISIBLE_LINES) v.frame_flag_pending = 1;
    if (v.line == 0) v.line_counter = v.reg[10];
    if (v.line_counter) {
      --v.line_counter;
    } else {
      v.line_counter = v.reg[10];
      v.status |= SMS_STATUS_LINE;
    }
    if ((v.status & SMS_STATUS_LINE) && (v.reg[0] & 0x10)) v.irq_pending = 1;
  } else if (v.line < 224) {
    if ((v.status & SMS_STATUS_FRAME) && (v.reg[1] & 0x20)) v.irq_pending = 1;
  }
  if (v.frame_flag_pending) {
    v.frame_flag_pending = 0;
    v.status |= SMS_STATUS_FRAME;
  }
  return v.irq_pending ? 0x38 : intgen_none();
}

int sms_vcounter_r(int) { return v.line; }

int sms_vdp_data_port_r(int) {
  if (v.cram_mode) {
    const int value = v.cram[v.cram_address];
    step_cram_address();
    return value;
  }
  const int value = v.read_buffer;
  v.read_buffer = v.vram[v.vram_address];
  step_vram_address();
  return value;
}

void sms_vdp_data_port_w(int, int data) {
  const uint8_t byte = uint8_t(data);
  if (v.cram_mode) {
    if (v.cram[v.cram_address] != byte) {
      v.cram[v.cram_address] = byte;
      v.color_dirty[v.game_gear ? v.cram_address / 2 : v.cram_address] = 1;
      v.any_color_dirty = 1;
    }
    step_cram_address();
    return;
  }
  if (v.vram[v.vram_address] != byte) {
    v.vram[v.vram_address] = byte;
    v.tile_dirty[v.vram_address >> 5] = 1;
    v.any_tile_dirty = 1;
  }
  v.read_buffer = byte;
  step_vram_address();
}

int sms_vdp_status_r(int) {
  const int value = v.status;
  v.status &= 0x1f;
  v.latch_pending = 0;
  v.irq_pending = 0;
  return value;
}

void sms_vdp_control_port_w(int, int data) {
  if (!v.latch_pending) {
    v.latch_pending = 1;
    v.latched = uint8_t(data);
    return;
  }
  v.latch_pending = 0;
  if ((data & 0xf0) == 0x80) {
    v.reg[data & 0x0f] = v.latched;
    recompute_bases();
  } else if ((data & 0xc0) == 0xc0) {
    v.cram_address = uint8_t(v.latched & (v.game_gear ? 63 : 31));
    v.cram_mode = 1;
  } else {
    v.vram_address = uint16_t(((data << 8) | v.latched) & 0x3fff);
    v.cram_mode = 0;
    if (!(data & 0x40)) {
      v.read_buffer = v.vram[v.vram_address];
      step_vram_address();
    }
  }
}

void sms_vdp_update_tile_cache() {
  if (!v.any_tile_dirty) return;
  for (int t = 0; t < SMS_TILES; ++t) {
    if (!v.tile_dirty[t]) continue;
    v.tile_dirty[t] = 0;
    if (!v.pen_row_stamp.empty())
      for (int copy = 0; copy < 4; ++copy)
        for (int half = 0; half < 2; ++half)
          std::fill_n(&v.pen_row_stamp[half * CACHE_ROWS + copy * (CACHE_FLIP_X / 8) + t * 8], 8, 0);
    uint8_t* plain = &v.tile_cache[t * 64];
    for (int r = 0; r < 8; ++r) {
      const uint8_t* planes = &v.vram[t * 32 + r * 4];
      for (int c = 0; c < 8; ++c) {
        const int bit = 7 - c;
        const uint8_t pixel = uint8_t(((planes[0] >> bit) & 1) | ((planes[1] >> bit) & 1) << 1 |
                                      ((planes[2] >> bit) & 1) << 2 | ((planes[3] >> bit) & 1) << 3);
        plain[r * 8 + c] = pixel;
        plain[CACHE_FLIP_X + r * 8 + (7 - c)] = pixel;
        plain[CACHE_FLIP_Y + (7 - r) * 8 + c] = pixel;
        plain[CACHE_FLIP_X + CACHE_FLIP_Y + (7 - r) * 8 + (7 - c)] = pixel;
      }
    }
  }
  v.any_tile_dirty = 0;
}

void sms_vdp_update_palette() {
  if (!v.any_color_dirty) return;
  for (int j = 0; j < 32; ++j) {
    if (!v.color_dirty[j]) continue;
    v.color_dirty[j] = 0;
    if (v.game_gear) {
      const int a = v.cram[2 * j], b = v.cram[2 * j + 1];
      palette_change_color(j, (a & 0x0f) << 4, (a >> 4) << 4, (b & 0x0f) << 4);
    } else {
      const int a = v.cram[j];
      palette_change_color(j, (a & 3) << 6, ((a >> 2) & 3) << 6, ((a >> 4) & 3) << 6);
    }
  }
  v.any_color_dirty = 0;
}

void sms_vdp_draw_line(int y) {
  PixelBitmap* b = v.bitmap;
  if (!b) return;
  if (b->depth == 16)
    draw_line_into(b->row16(y), y);
  else
    draw_line_into(b->row8(y), y);
}
