// Genesis video chip: memories, the control and data ports, the transfers.
//
// Control port (0xC00004): a word 100x xxxx vvvv vvvv writes register x with
// v and makes the next word a first word again. Any other word is half of a
// command: the first gives address bits 0-13 and code bits 0-1 (word bits
// 14-15), the second address bits 14-15 (word bits 0-1) and code bits 2-5
// (word bits 4-7). Code bit 5 with transfers enabled (register 1 bit 4)
// starts a transfer of register 23's mode: 0 from the cartridge, 1 from work
// RAM (both complete at once), 2 a fill done at the next data-port write, 3
// (video RAM copy) nothing.
//
// Data port (0xC00000): writes and reads at the address by code (1 video RAM
// write, 3 colour RAM write, 5 vertical-scroll RAM write, 0, 8, 4 the reads),
// then the address steps by register 15. Addresses are kept to each memory's
// size (video RAM 64 KB, colour RAM 128 bytes, vertical-scroll RAM 80 bytes)
// (writes past vertical-scroll RAM's 80 bytes are dropped, reads there give
// 0) and transfer sources wrap inside the cartridge's 4 MB or work RAM's 64 KB,
// whatever the registers say.
//
// Status (0xC00004 read): bit 3 (the vertical blank) flickers from a
// pseudo-random sequence, everything else reads 0; the H/V counter reads 0.
#include "systems/sega/genesis_vdp.h"

#include <algorithm>
#include <cstring>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "systems/sega/genesis.h"
#include "video/bitmap_ops.h"
#include "video/palette.h"
#include "video/tiles.h"

GenesisVdp genesis_vdp;

namespace {

GenesisVdp& v = genesis_vdp;

// One of the three memories: its words, its byte-address mask and its size
// in bytes (vertical-scroll RAM decodes 7 bits but has 80 bytes).
struct Memory {
  uint16_t* words;
  unsigned mask, bytes;
};

// The memory an access code (or a transfer's code) writes to; words null for
// codes that name none.
Memory memory_for(int code) {
  switch (code) {
    case 0: case 1: case 33: return {v.vram, GENESIS_VRAM_MASK, GENESIS_VRAM_MASK + 1};
    case 3: case 8: case 35: return {v.cram, GENESIS_CRAM_MASK, GENESIS_CRAM_MASK + 1};
    case 4: case 5: case 37: return {v.vsram, GENESIS_VSRAM_MASK, GENESIS_VSRAM_BYTES};
    default: return {nullptr, 0, 0};
  }
}

// The word that holds byte address a; null past the memory's end.
uint16_t* word_at(const Memory& m, unsigned a) {
  a &= m.mask;
  return a < m.bytes ? &m.words[a >> 1] : nullptr;
}

// Marks what a write at byte address a changed, for the renderer's redraws.
void mark_changed(const Memory& m, unsigned a) {
  if (m.words == v.vram) {
    v.tile_changed[0][(a & GENESIS_VRAM_MASK) >> 5] = 1;
    v.tile_changed[1][(a & GENESIS_VRAM_MASK) >> 5] = 1;
  } else if (m.words == v.cram) {
    v.colour_changed[(a & GENESIS_CRAM_MASK) >> 1] = 1;
  }
}

// The chip's byte at a: the word's high byte when a is even.
void put_byte(const Memory& m, unsigned a, int byte) {
  uint16_t* w = word_at(m, a);
  if (!w) return;
  *w = (a & 1) ? uint16_t((*w & 0xff00) | (byte & 0xff)) : uint16_t((*w & 0x00ff) | (byte & 0xff) << 8);
  mark_changed(m, a);
}

// A word at byte address a, high byte first (an odd address straddles two words).
void put_word(const Memory& m, unsigned a, unsigned word) {
  if ((a & 1) == 0) {
    if (uint16_t* w = word_at(m, a)) {
      *w = uint16_t(word);
      mark_changed(m, a);
    }
  } else {
    put_byte(m, a, int(word >> 8));
    put_byte(m, a + 1, int(word));
  }
}

// new = (old & keep) | data, the keep-mask in the data's upper 16 bits.
uint16_t merge(unsigned old, int data) { return uint16_t((old & (unsigned(data) >> 16)) | (unsigned(data) & 0xffff)); }

unsigned load16(const uint8_t* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return w;
}

void transfer_copy() {
  const Memory m = memory_for(v.code);
  if (!m.words) {
    logerror("Unknown get_dma_dest_address id %x!!\n", v.code);
    return;
  }
  const uint8_t* cart = Machine->region_base[0];
  const bool from_cart = v.dma_mode == 0;
  if (from_cart && (!cart || Machine->region_size[0] < GENESIS_CART_MAX)) return;
  const unsigned wrap = from_cart ? GENESIS_CART_MAX - 1 : 0xffff;
  const uint8_t* source = from_cart ? cart : genesis_work_ram;
  unsigned from = v.dma_source & wrap, to = v.address;
  for (int n = 0; n < v.dma_length; ++n) {
    put_word(m, to, load16(source + from));
    from = (from + 2) & wrap;
    to = (to + unsigned(v.increment)) & 0xffff;
  }
}

void fill(int data) {
  v.fill_value = merge(v.fill_value, data);
  const Memory m = memory_for(v.code);
  if (!m.words) {
    logerror("Unknown get_dma_dest_address id %x!!\n", v.code);
    return;
  }
  unsigned at = v.address;
  for (int n = 0; n < v.dma_length; ++n) {
    put_byte(m, at, v.fill_value >> 8);
    put_byte(m, at + 1, v.fill_value & 0xff);
    at = (at + unsigned(v.increment)) & 0xffff;
  }
}

void start_transfer() {
  switch (v.dma_mode) {
    case 0:
    case 1: transfer_copy(); break;
    case 2: logerror("VRAM FILL pending, awaiting fill data set\n"); break;
    case 3: break;
    default: logerror("unknown vdp dma mode type %x\n", v.dma_mode); break;
  }
}

constexpr int cells(int field) { return field == 0 ? 32 : field == 1 ? 64 : field == 3 ? 128 : field; }

}  // namespace

void genesis_vdp_register_w(int n, int value) {
  if (n < 0 || n >= 24) return;
  const int b = value & 0xff;
  v.reg[n] = uint8_t(b);
  switch (n) {
    case 0: v.counter_latch = b & 0x02; v.line_irq = b & 0x10; break;
    case 1:
      v.display = b & 0x40;
      v.frame_irq = b & 0x20;
      v.dma_enable = b & 0x10;
      v.lines = (b & 0x08) ? 240 : 224;
      break;
    // The name-table bases take the address bits the chip decodes.
    case 2: v.plane_a = uint32_t(b & 0x38) << 10; break;
    case 3: v.window = uint32_t(b & 0x3e) << 10; break;
    case 4: v.plane_b = uint32_t(b & 0x07) << 13; break;
    case 5: v.sprites = uint32_t(b & 0x7f) << 9; break;
    case 7:
      v.backdrop = b & 0x3f;
      v.colour_changed[0] = 1;
      break;
    case 10: v.line_counter = b; break;
    case 11:
      v.hscroll_mode = b & 3;
      v.vscroll_mode = (b >> 2) & 1;
      logerror("scroll modes %x, %x\n", v.hscroll_mode, v.vscroll_mode);
      break;
    case 12:
      v.width = (b & 1) ? 320 : 256;
      v.interlace = (b >> 1) & 3;
      logerror("screen width, interlace flag = %d, %d\n", v.width, v.interlace);
      break;
    case 13: v.hscroll = uint32_t(b & 0x3f) << 10; break;
    case 15: v.increment = b; break;
    case 16:
      v.plane_w = cells(b & 3);
      v.plane_h = cells((b >> 4) & 3);
      logerror("initial h scrollsize = %x\n", b);
      logerror("scrollsizes are %d, %d\n", v.plane_w, v.plane_h);
      break;
    case 17: v.window_x = b; break;
    case 18: v.window_y = b; break;
    case 19:
      v.dma_length = (v.dma_length & 0xff00) | b;
      logerror("DMA length low.. length is %x\n", v.dma_length);
      break;
    case 20:
      v.dma_length = (v.dma_length & 0x00ff) | b << 8;
      logerror("DMA length high.. length is %x\n", v.dma_length);
      break;
    case 21: v.dma_source = (v.dma_source & ~0x1feu) | uint32_t(b) << 1; break;
    case 22: v.dma_source = (v.dma_source & ~0x1fe00u) | uint32_t(b) << 9; break;
    case 23:
      v.dma_source = (v.dma_source & 0x1ffffu) | uint32_t(b & 0x7f) << 17;
      v.dma_mode = b >> 6;
      logerror("23:%x, %x\n", v.dma_source, v.dma_mode);
      break;
    default: break;
  }
}

void genesis_vdp_control_port_w(int offset, int data) {
  v.control = (v.control & (unsigned(data) >> 16)) | (unsigned(data) & 0xffff);
  if (offset != 0 && offset != 2) return;
  const unsigned word = v.control & 0xffff;
  if ((word & 0xe000) == 0x8000) {
    genesis_vdp_register_w(int(word >> 8) & 0x1f, int(word));
    v.first_word = 1;
  } else if (v.first_word) {
    v.address = uint16_t(word & 0x3fff);
    v.code = int(word & 0xc000) >> 14;
    v.first_word = 0;
  } else {
    v.address = uint16_t(v.address | (word & 3) << 14);
    v.code |= int(word & 0xf0) >> 2;
    v.first_word = 1;
    logerror("vdp id is %x\n", v.code);
    logerror("address set, %x\n", v.address);
    if (v.dma_enable && (v.code & GEN_TRANSFER)) start_transfer();
  }
}

void genesis_vdp_data_port_w(int offset, int data) {
  if (v.dma_enable && (v.code & GEN_TRANSFER)) {
    if (offset == 0 || offset == 2) fill(data);
    return;
  }
  if (v.address & 1) logerror("!");
  const Memory m = memory_for(v.code);
  if (v.code == GEN_VRAM_WRITE || v.code == GEN_CRAM_WRITE || v.code == GEN_VSRAM_WRITE) {
    if (uint16_t* w = word_at(m, v.address)) {
      *w = merge(*w, data);
      mark_changed(m, v.address);
    }
  } else {
    logerror("unknown vdp port write type %x\n", v.code);
  }
  if (v.increment == 1) logerror("1");
  v.address = uint16_t(v.address + v.increment);
}

int genesis_vdp_data_port_r(int) {
  int word = 0;
  if (v.code == GEN_VRAM_READ || v.code == GEN_CRAM_READ || v.code == GEN_VSRAM_READ) {
    const Memory m = memory_for(v.code);
    const uint16_t* w = word_at(m, v.address);
    word = w ? *w : 0;
  } else {
    logerror("unknown vdp port read type %x\n", v.code);
  }
  logerror("reading from... %x\n", v.address);
  v.address = uint16_t(v.address + v.increment);
  return word;
}

int genesis_vdp_status_r(int) { return v.status_noise.next() & 0x08; }
int genesis_hv_counter_r(int) { return 0; }
void genesis_hv_counter_w(int, int) {}

void genesis_vh_init_palette(uint8_t* palette, uint16_t*, const uint8_t*) {
  const int colours = Machine->setup ? Machine->setup->color_count : 64;
  for (int i = 0; i < colours; ++i) {
    *palette++ = (i & 1) ? 0xff : 0;
    *palette++ = (i & 2) ? 0xff : 0;
    *palette++ = (i & 4) ? 0xff : 0;
  }
}

int genesis_vh_start() {
  genesis_vh_stop();
  // A fresh chip: memories and registers cleared, screen width 256, 224
  // lines, planes of 32 x 32 cells, every enable off.
  v = GenesisVdp{};
  const int depth = Machine->screen ? Machine->screen->depth : Machine->color_depth;
  v.frame = osd_make_bitmap(GENESIS_FRAME_W, GENESIS_FRAME_H, depth);
  if (!v.frame) return 1;
  try {
    v.sprite_map.assign(size_t(GENESIS_SPRITE_MAP) * GENESIS_SPRITE_MAP, 0);
  } catch (const std::bad_alloc&) {
    genesis_vh_stop();
    return 1;
  }
  std::memset(v.tile_changed, 1, sizeof v.tile_changed);
  std::memset(v.colour_changed, 1, sizeof v.colour_changed);
  v.status_noise.seed(1);
  return 0;
}

void genesis_vh_stop() {
  osd_discard_bitmap(v.frame);
  v.frame = nullptr;
  std::vector<uint8_t>().swap(v.sprite_map);
}

void genesis_vdp_update_colours() {
  auto give = [](int colour, unsigned c) { palette_change_color(colour, (c << 4) & 0xe0, c & 0xe0, (c >> 4) & 0xe0); };
  for (int i = 1; i < 64; ++i) {
    if (!v.colour_changed[i]) continue;
    give(i, v.cram[i]);
    v.colour_changed[i] = 0;
  }
  if (v.colour_changed[0]) {
    give(0, v.cram[v.backdrop]);
    v.colour_changed[0] = 0;
  }
}

void genesis_vh_draw(PixelBitmap* screen, int) {
  if (v.frame_irq && v.display) genesis_render_frame(0);
  palette_update_pens();
  const PixelRect* clip = Machine->setup ? &Machine->setup->visible_rect : nullptr;
  bitmap_blit(screen, v.frame, 0, 0, 0, 0, clip, TRANSPARENCY_OPAQUE, 0);
}
