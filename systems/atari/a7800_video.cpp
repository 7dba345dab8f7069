// MARIA video of the Atari 7800.
//
// Registers (0x20-0x3F and mirrors; every write is also kept at region 0
// 0x20 + offset): 0x00 BACKGRND; 0x01-0x1F but every fourth the palettes,
// palette p colour k at 4p + k; 0x04 WSYNC (holds the CPU to the next line);
// 0x08 MSTAT (read: bit 7 vertical blank); 0x0C/0x10 DPPH/DPPL, the DLL;
// 0x14 CHBASE, the character base page; 0x1C CTRL: bits 6-5 = 2 turn DMA on
// (from line 16 of the next frame; any other value turns it off at once),
// bit 4 two-byte characters, bits 1-0 with the write mode the pixel layout.
//
// DLL entries are 3 bytes: bit 7 display-list interrupt, bits 6-5 holey
// mode, bits 3-0 zone height - 1; then the display list's address, high
// first. A display list is a run of 4-byte entries (address low, palette and
// width, address high, position) and 5-byte ones (address low, mode: bit 7
// write mode, bit 5 indirect; address high, palette and width, position),
// ended by an entry whose second byte is 0. Width w places 32 - w bytes.
//
// Layouts: 0 (160A) four 2-bit pixels a byte, each two columns wide; 3
// (320A) eight 1-bit pixels a byte in palette colour 2; 7 four pixels in
// colour 2 whose palettes come from the byte's low bits. The others draw
// nothing. Holey zones skip graphics fetched from addresses with A15 and A12
// (16-line holes) or A15 and A11 (8-line holes) set: nothing is drawn there
// and the position stays.
//
// Every address MARIA forms wraps at 16 bits, and a line reads at most
// MARIA_MAX_ENTRIES entries, so that no cartridge can take it outside the
// address space or keep it walking a list without an end.
#include "systems/atari/a7800_video.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/bitmap.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/interrupts.h"
#include "core/services.h"
#include "core/timer.h"
#include "cpu/m6502/m6502.h"
#include "input/inptport.h"
#include "video/bitmap_ops.h"
#include "video/tiles.h"

Maria maria;

// --- palette ---
// Each hue row runs in 6-bit DAC steps from its colour at luminance 0 to
// its colour at luminance 15, each step rounded down; steps below 0 or above
// 63 are clipped (a row may start below black or end beyond full, which
// gives the bright end its pastel). Hue 0 is the grey ramp.

namespace {

struct HueRamp {
  int dark[3], bright[3];
};
constexpr HueRamp kHues[16] = {
    {{0, 0, 0}, {63, 63, 63}},        // grey
    {{4, 0, 0}, {63, 54, 0}},         // gold
    {{8, 0, 0}, {63, 46, 8}},         // orange
    {{18, 0, 0}, {63, 40, 30}},       // red-orange
    {{16, 0, 20}, {63, 40, 63}},      // pink
    {{12, 0, 26}, {56, 36, 63}},      // purple
    {{6, 0, 32}, {44, 40, 63}},       // purple-blue
    {{0, 0, 34}, {36, 44, 63}},       // blue
    {{0, 4, 32}, {28, 52, 63}},       // blue
    {{0, 8, 28}, {20, 58, 63}},       // light blue
    {{0, 12, 20}, {16, 63, 56}},      // turquoise
    {{0, 14, 8}, {20, 63, 40}},       // green-blue
    {{-30, 12, -30}, {30, 60, 30}},   // green
    {{0, 10, 0}, {40, 63, 16}},       // yellow-green
    {{4, 8, 0}, {56, 58, 8}},         // orange-green
    {{8, 4, 0}, {63, 43, 0}},         // light orange
};

constexpr std::array<uint8_t, 256 * 3> make_palette() {
  std::array<uint8_t, 256 * 3> p{};
  for (int i = 0; i < 256; ++i) {
    const HueRamp& h = kHues[i >> 4];
    const int lum = i & 15;
    for (int c = 0; c < 3; ++c) {
      const int v = h.dark[c] * 15 + (h.bright[c] - h.dark[c]) * lum;
      const int step = v < 0 ? 0 : std::min(63, v / 15);
      p[size_t(3 * i + c)] = uint8_t(step * 4);
    }
  }
  return p;
}
constexpr std::array<uint8_t, 256 * 3> kPalette = make_palette();


constexpr uint32_t rgb(int i) {
  return uint32_t(kPalette[size_t(3 * i)]) << 16 | uint32_t(kPalette[size_t(3 * i + 1)]) << 8 |
         kPalette[size_t(3 * i + 2)];
}
// The colours the machine is known by.
static_assert(rgb(0x00) == 0x000000 && rgb(0x01) == 0x101010 && rgb(0x02) == 0x202020 && rgb(0x0f) == 0xfcfcfc);
static_assert(rgb(0x10) == 0x100000 && rgb(0x11) == 0x1c0c00 && rgb(0x1a) == 0xac9000);
static_assert(rgb(0x30) == 0x480000 && rgb(0x45) == 0x7c3488 && rgb(0x80) == 0x001080);
static_assert(rgb(0xc7) == 0x008800 && rgb(0xff) == 0xfcac00);

}  // namespace

const std::array<uint8_t, 256 * 3> a7800_palette = kPalette;

void a7800_vh_init_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  std::memcpy(palette, kPalette.data(), kPalette.size());
  for (int i = 0; i < 256; ++i) colortable[i] = uint16_t(i);
}

namespace {

Maria& m = maria;

uint8_t* region0() { return Machine->region_base[0]; }

// The pen of a colour value (the value itself when no pens are set, as in a
// bare test).
uint16_t pen_of(int value) { return Machine->pens ? Machine->pens[value & 0xff] : uint16_t(value & 0xff); }

void load_zone() {
  const uint8_t* mem = region0();
  const uint8_t head = mem[m.dll];
  m.dli = head >> 7;
  m.holey = (head >> 5) & 3;
  m.offset = head & 0x0f;
  m.dl = mem[(m.dll + 1) & 0xffff] << 8 | mem[(m.dll + 2) & 0xffff];
}

bool in_hole(int address) {
  return (m.holey == 2 && (address & 0x9000) == 0x9000) || (m.holey == 1 && (address & 0x8800) == 0x8800);
}

// One graphics byte in layout `mode` from column `pos` on (which wraps to 0
// beyond 510); the column after it.
template <typename Pixel>
int put_byte(Pixel* row, int pos, int mode, int c, int byte) {
  auto step = [](int p, int by) { return p + by > 510 ? 0 : p + by; };
  switch (mode) {
    case 0:  // four 2-bit pixels, two columns each
      for (int shift = 6; shift >= 0; shift -= 2) {
        if (const int v = (byte >> shift) & 3) row[pos] = row[pos + 1] = Pixel(m.palette[c][v]);
        pos = step(pos, 2);
      }
      break;
    case 3:  // eight 1-bit pixels in colour 2
      for (int bit = 0x80; bit; bit >>= 1) {
        if (byte & bit) row[pos] = Pixel(m.palette[c][2]);
        pos = step(pos, 1);
      }
      break;
    default:  // 7: four pixels in colour 2, palettes from the low bits
      for (int k = 0; k < 4; ++k) {
        if (byte & (0x80 >> k)) {
          const int p = (c & 4) + (k < 2 ? (byte >> 2) & 3 : byte & 3);
          row[pos] = row[pos + 1] = Pixel(m.palette[p][2]);
        }
        pos = step(pos, 2);
      }
      break;
  }
  return pos;
}

template <typename Pixel>
void build_line(Pixel* row) {
  const uint8_t* mem = region0();
  std::fill_n(row, 320, Pixel(m.background));
  const int ctrl = mem[MARIA_REGISTERS + MARIA_CTRL];
  const int zone_row = m.offset << 8;
  int at = m.dl;
  for (int entry = 0; entry < MARIA_MAX_ENTRIES; ++entry) {
    const int second = mem[(at + 1) & 0xffff];
    if (second == 0) break;
    const int low = mem[at], high = mem[(at + 2) & 0xffff];
    int palette_width, position, indirect = 0;
    if ((second & 0x5f) == 0x40) {
      m.write_mode = second >> 7;
      indirect = second & 0x20;
      palette_width = mem[(at + 3) & 0xffff];
      position = mem[(at + 4) & 0xffff];
      at = (at + 5) & 0xffff;
    } else {
      palette_width = second;
      position = mem[(at + 3) & 0xffff];
      at = (at + 4) & 0xffff;
    }
    const int mode = (ctrl & 3) | (m.write_mode ? 4 : 0);
    if (mode != 0 && mode != 3 && mode != 7) {
      logerror("Undefined mode: %x", unsigned(mode));
      continue;
    }
    const int c = palette_width >> 5;
    const int count = (~palette_width & 0x1f) + 1;
    const int base = high << 8 | low;
    int pos = position * 2;
    auto fetch = [&](int address) {
      address &= 0xffff;
      if (!in_hole(address)) pos = put_byte(row, pos, mode, c, mem[address]);
    };
    for (int i = 0; i < count; ++i) {
      if (!indirect) {
        fetch(base + i + zone_row);
        continue;
      }
      const int graphics = zone_row + (mem[(base + i) & 0xffff] | m.char_base);
      fetch(graphics);
      if (ctrl & 0x10) fetch(graphics + 1);
    }
  }
}

}  // namespace

void maria_draw_line() {
  PixelBitmap* b = m.bitmap;
  if (!b || m.line >= b->height) return;
  if (b->depth == 16)
    build_line(b->row16(m.line));
  else
    build_line(b->row8(m.line));
}

int a7800_scanline_interrupt() {
  m.line = (m.line + 1) % MARIA_LINE_COUNT;
  if (m.wsync) {
    cpu_fire_trigger(MARIA_WSYNC_TRIGGER);
    m.wsync = 0;
  }
  if (m.line == MARIA_DMA_LINE && (m.dma_requested || m.dma_active)) {
    const uint8_t* mem = region0();
    m.dma_requested = 0;
    m.dma_active = 1;
    m.dll = mem[MARIA_REGISTERS + MARIA_DPPH] << 8 | mem[MARIA_REGISTERS + MARIA_DPPL];
    load_zone();
  }
  if (m.line >= MARIA_DMA_LINE && m.dma_active) {
    // A skipped frame is never shown: its zones are walked, not drawn.
    if (m.line <= MARIA_LAST_DRAWN && !core_services.frame_is_skipped()) maria_draw_line();
    if (m.offset) {
      --m.offset;
    } else {
      m.dll = (m.dll + 3) & 0xffff;
      load_zone();
    }
  }
  if (m.dli) {
    m.dli = 0;
    return M6502_INT_NMI;
  }
  return M6502_INT_NONE;
}

// --- registers ---

void maria_register_w(int offset, int data) {
  offset &= 0x1f;
  data &= 0xff;
  if (offset == MARIA_BACKGRND) {
    m.background = pen_of(data);
  } else if (offset & 3) {
    m.palette[offset >> 2][offset & 3] = pen_of(data);
  } else if (offset == MARIA_WSYNC) {
    timer_cpu_hold_until(0, MARIA_WSYNC_TRIGGER);
    m.wsync = 1;
  } else if (offset == MARIA_CHBASE) {
    m.char_base = data << 8;
  } else if (offset == MARIA_CTRL) {
    logerror("MARIA CTRL=%x\n", unsigned(data));
    m.dma_requested = (data & 0x60) == 0x40;
    if (!m.dma_requested) m.dma_active = 0;
  }
  region0()[MARIA_REGISTERS + offset] = uint8_t(data);
}

int maria_register_r(int offset) {
  offset &= 0x1f;
  if (offset == MARIA_MSTAT) return inport_read(2);
  logerror("undefined MARIA read %x\n", unsigned(offset));
  return region0()[MARIA_REGISTERS + offset];
}

// --- video start, stop, draw ---

int a7800_vh_start() {
  PixelBitmap* old = m.bitmap;
  m = Maria{};
  osd_discard_bitmap(old);
  const MachineSetup* setup = Machine->setup;
  const int depth = Machine->screen ? Machine->screen->depth : Machine->color_depth;
  m.bitmap = osd_make_bitmap(setup ? setup->bitmap_width : 640, setup ? setup->bitmap_height : 263, depth);
  return m.bitmap ? 0 : 1;
}

void a7800_vh_stop() {
  osd_discard_bitmap(m.bitmap);
  m.bitmap = nullptr;
}

void a7800_vh_draw(PixelBitmap* screen, int) {
  m.line = 0;
  const PixelRect* clip = Machine->setup ? &Machine->setup->visible_rect : nullptr;
  bitmap_blit(screen, m.bitmap, 0, 0, 0, 0, clip, TRANSPARENCY_OPAQUE, 0);
}

// The frame ends here whether it was drawn or skipped: the line count starts
// again, so that a skipped frame does not shift the next frame's lines.
void a7800_vh_frame_end() { m.line = 0; }
