// The Atari scanline video engine: the frame of 260 lines, the timed steps
// inside a visible line, the line cache and the copy into the bitmap with
// the optional colour artifacts of hi-res pixels.
//
// A visible line (0-247): at the frame interrupt ANTIC steps its display
// list; 15 cycles in the line is built (and the display-list interrupt of
// a row's last line is set for cycle 22); the CPU is then held for ANTIC's
// DMA cycles (plus 9 of memory refresh); at cycle 114 a WSYNC wait ends and
// the line goes to the bitmap. The timers count a line as exactly 64 us, a
// little less than the frame interrupts' 1/15,600 s, so that every step of
// a line is done before the next line's interrupt.
#include "systems/atari/atari_video.h"

#include <cassert>
#include <cstring>
#include <new>
#include <utility>

#include "core/bitmap.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/interrupts.h"
#include "core/timer.h"
#include "input/inptport.h"
#include "systems/atari/antic_modes.h"
#include "systems/atari/atari.h"
#include "video/bitmap_ops.h"

AtariVideoState atari_video;
void (*atari_keyboard_scan)() = nullptr;

uint16_t atari_pen(int colour) {
  const MachineInstance* m = Machine;
  if (m && m->remapped_colortable) return m->remapped_colortable[colour & 0xff];
  return uint16_t(colour & 0xff);
}

void atari_after_cycles(int cycles, int line, void (*callback)(int)) {
  TimerRecord* t = timer_add_oneshot(cycles * ATARI_CYCLE_SECONDS, line, callback);
  assert(t && "the timer pool is exhausted");
  if (!t) callback(line);
}

namespace {

AtariLineRecord* record_of(int line) { return atari_video.line_records[line]; }

void next_line() {
  if (++antic.line == ATARI_LINES) {
    antic.line = 0;
    antic.rows_left = 0;
    ++gtia.frames_since_hitclr;
  }
}

void release_wsync() {
  if (!antic.wsync_pending) return;
  cpu_fire_trigger(ANTIC_TRIGGER_WSYNC);
  antic.wsync_pending = 0;
}

// Trigger latches from input port 3 (0 = pressed); with GRACTL bit 2 a
// press stays latched until latching is turned off.
void latch_triggers(bool xl) {
  const int port = inport3_r(0);
  uint8_t* trig = gtia.read_regs + GTIA_TRIG0;
  if (!(gtia.write_regs[GTIA_GRACTL] & 4))
    for (int n = 0; n < 4; ++n) trig[n] = 1;
  for (int n = 0; n < 4; ++n) trig[n] &= uint8_t((port >> n) & 1);
  // The XL has two joystick ports; its TRIG3 is the cartridge-sense line.
  if (xl) {
    trig[2] = 1;
    trig[3] = uint8_t(atari_xl_cartridge_sense());
  }
}

int scanline_interrupt(bool xl) {
  const int line = antic.line;
  if (!atari_video.line_records[0]) return intgen_none();  // the video did not start
  if (line <= ATARI_LAST_DISPLAY_LINE) {
    atari_scanline_render(record_of(line));
    atari_after_cycles(15, line, atari_line_timer);
    return intgen_none();
  }
  if (line == ATARI_VBLANK_LINE) {
    latch_triggers(xl);
    if (atari_keyboard_scan) atari_keyboard_scan();
    atari_video.renderer = antic_blank_renderer;
    antic.rows_left = 12;
    if (antic.write_regs[ANTIC_NMIEN] & 0x40) {
      antic.read_regs[ANTIC_NMIST] |= 0x40;
      cpu_drive_nmi_line(0, LINE_STATE_PULSE);
    }
  }
  release_wsync();
  atari_line_to_bitmap(record_of(line));
  next_line();
  return intgen_none();
}

// --- the copy into the bitmap ---

template <typename Pixel>
void plain_copy(const uint8_t* src, Pixel* dst) {
  const uint32_t* table = atari_video.colour_table;
  if constexpr (sizeof(Pixel) == 1) {
    // Two 8-bit pixels a code, written as one 16-bit store.
    for (int i = 0; i < ATARI_COPIED_CODES; ++i) {
      const uint32_t pair = table[src[i]];
      const uint8_t both[2] = {uint8_t(pair), uint8_t(pair >> 16)};
      std::memcpy(dst + 2 * i, both, 2);
    }
  } else {
    for (int i = 0; i < ATARI_COPIED_CODES; ++i) {
      const uint32_t pair = table[src[i]];
      dst[2 * i] = Pixel(pair);
      dst[2 * i + 1] = Pixel(pair >> 16);
    }
  }
}

// Hi-res pixels through an NTSC set: a lone lit or dark pixel takes one of
// two tints by its phase; a pixel's pattern is centred on the pixel before
// it, so the picture lags one hi-res pixel.
template <typename Pixel>
void artifacts(const uint8_t* src, Pixel* dst, int count, int first_code, int base_reg, bool swap_tints) {
  const int b = gtia.write_regs[base_reg] & 0xf0, lum = gtia.write_regs[GTIA_COLPF1] & 0x0f;
  const Pixel background = Pixel(atari_pen(gtia.write_regs[base_reg]));
  const Pixel plain = Pixel(atari_pen(b | lum));
  Pixel tint_a = Pixel(atari_pen(((b + 0x30) & 0xf0) | lum));
  Pixel tint_b = Pixel(atari_pen(((b + 0x70) & 0xf0) | lum));
  if (swap_tints) std::swap(tint_a, tint_b);
  auto pick = [&](int pattern, bool left) {
    switch (pattern) {
      case 2: return left ? tint_a : tint_b;
      case 5: return left ? tint_b : tint_a;
      case 3: case 6: case 7: return plain;
      default: return background;
    }
  };
  int s = 0;
  for (int i = 0; i < count * 4; ++i) {
    const int code = src[i];
    s = (s << 2) & 0xff;
    const int bits = code - first_code;
    if (bits >= 0 && bits <= 0x30 && (bits & 0x0f) == 0) {
      s |= bits >> 4;
      dst[2 * i] = pick((s >> 1) & 7, true);
      dst[2 * i + 1] = pick(s & 7, false);
    } else {
      dst[2 * i] = dst[2 * i + 1] = Pixel(atari_video.colour_table[code]);
    }
  }
}

template <typename Pixel>
void copy_line(const uint8_t* src, Pixel* dst) {
  const int mode = antic.instruction & 0x0f;
  if (atari_video.artifacts && (mode == 2 || mode == 3))
    artifacts(src, dst, ATARI_COPIED_CODES / 4, 0x40, GTIA_COLPF2, false);
  else if (atari_video.artifacts && mode == 15)
    artifacts(src, dst, ATARI_COPIED_CODES / 4, 0x80, GTIA_COLBK, true);
  else
    plain_copy(src, dst);
}

void release_tables() {
  AtariTables& t = atari_video.tables;
  for (uint8_t*& p : t.priority) {
    delete[] p;
    p = nullptr;
  }
  delete[] t.expansion;
  delete[] t.usage;
  t.expansion = t.usage = nullptr;
  for (AtariLineRecord*& r : atari_video.line_records) {
    delete r;
    r = nullptr;
  }
}

}  // namespace

int a800_scanline_interrupt() { return scanline_interrupt(false); }
int a800xl_scanline_interrupt() { return scanline_interrupt(true); }
int a5200_scanline_interrupt() { return scanline_interrupt(false); }

void atari_line_timer(int line) {
  AtariLineRecord* r = record_of(line);
  antic.read_regs[ANTIC_NMIST] &= ~0x80;
  if (antic.rows_left == 1 && (antic.instruction & 0x80) && (antic.write_regs[ANTIC_NMIEN] & 0x80))
    atari_after_cycles(7, line, atari_dli_nmi);
  atari_video.renderer(r);
  if (r->dirty) {
    gtia_player_missile_line(r);
    std::memcpy(r->collisions, gtia.read_regs, sizeof r->collisions);
  } else if (gtia.frames_since_hitclr <= 1) {
    for (int i = 0; i < 16; ++i) gtia.read_regs[i] |= r->collisions[i];
  }
  antic.dma_cycles += 9;  // memory refresh
  timer_cpu_hold_until(0, ANTIC_TRIGGER_DMA);
  atari_after_cycles(antic.dma_cycles, line, atari_dma_end);
}

void atari_dli_nmi(int) {
  antic.read_regs[ANTIC_NMIST] |= 0x80;
  cpu_drive_nmi_line(0, LINE_STATE_PULSE);
}

void atari_dma_end(int line) {
  cpu_fire_trigger(ANTIC_TRIGGER_DMA);
  if (antic.wsync_pending) timer_cpu_hold_until(0, ANTIC_TRIGGER_WSYNC);
  atari_after_cycles(99 - antic.dma_cycles, line, atari_line_end);
  antic.dma_cycles = 0;
}

void atari_line_end(int line) {
  release_wsync();
  atari_line_to_bitmap(record_of(line));
  next_line();
}

void atari_line_to_bitmap(AtariLineRecord* r) {
  const int line = antic.line;
  if (line < ATARI_FIRST_COPIED_LINE || line > ATARI_LAST_COPIED_LINE || !r->dirty) return;
  PixelBitmap* bitmap = Machine ? Machine->screen : nullptr;
  const int y = line - ATARI_FIRST_COPIED_LINE;
  if (bitmap && bitmap->width >= 16 + 2 * ATARI_COPIED_CODES && y < bitmap->height) {
    const uint8_t* src = atari_video.line_buffer() + 8 - antic.hscroll_offset;
    if (bitmap->depth == 16)
      copy_line(src, bitmap->row16(y) + 16);
    else
      copy_line(src, bitmap->row8(y) + 16);
  }
  r->dirty = 0;
}

void atari_artifacts_mode_2_3(const uint8_t* source, uint8_t* destination, int count) {
  artifacts(source, destination, count, 0x40, GTIA_COLPF2, false);
}

void atari_artifacts_mode_f(const uint8_t* source, uint8_t* destination, int count) {
  artifacts(source, destination, count, 0x80, GTIA_COLBK, true);
}

void atari_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  const int setting = inport0_r(0) & 0x40;
  if (setting != atari_video.artifacts) {
    atari_video.artifacts = setting;
    full_refresh = 1;
  }
  if (!full_refresh) return;
  for (AtariLineRecord* r : atari_video.line_records)
    if (r) r->dirty = 1;
  if (bitmap) {
    const PixelRect* visible = Machine && Machine->setup ? &Machine->setup->visible_rect : nullptr;
    bitmap_fill(bitmap, Machine && Machine->pens ? Machine->pens[0] : 0, visible);
  }
}

int atari_vh_start() {
  release_tables();
  antic = AnticState{};
  gtia = GtiaState{};
  atari_video = AtariVideoState{};
  AtariTables& t = atari_video.tables;
  t.expansion = new (std::nothrow) uint8_t[ATARI_EXPANSION_SIZE]();
  t.usage = new (std::nothrow) uint8_t[ATARI_USAGE_SIZE]();
  bool ok = t.expansion && t.usage;
  const uint16_t pen0 = atari_pen(0);
  for (uint32_t& e : atari_video.colour_table) e = atari_pen_pair(pen0, pen0);
  if (ok) atari_build_lookup_tables(t);
  for (uint8_t*& p : t.priority) ok = ok && (p = new (std::nothrow) uint8_t[ATARI_PRIORITY_SIZE]()) != nullptr;
  if (ok) atari_build_priority_tables(t);
  for (AtariLineRecord*& r : atari_video.line_records) ok = ok && (r = new (std::nothrow) AtariLineRecord{}) != nullptr;
  atari_video.renderer = antic_blank_renderer;
  if (ok) return 0;
  release_tables();
  return 1;
}

void atari_vh_stop() { release_tables(); }
