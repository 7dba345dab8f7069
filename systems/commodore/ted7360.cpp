// The TED 7360's registers, timers, raster interrupt and renderer. The sound
// half of registers 14-18 is in ted7360_sound.cpp.
#include "systems/commodore/ted7360.h"

#include <cmath>
#include <cstring>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/pens.h"
#include "core/timer.h"
#include "systems/commodore/c16.h"
#include "systems/commodore/ted7360_sound.h"
#include "video/generic.h"

Ted7360 ted7360;

namespace {

Ted7360& t = ted7360;

// The palette as RRGGBB, luminance 0-7 by row, hues 0-15 across.
constexpr uint32_t kPalette[TED7360_COLOURS] = {
    0x060103, 0x2b2b2b, 0x670e0f, 0x003f42, 0x57006d, 0x004e00, 0x191c94, 0x383800,
    0x562000, 0x4b2800, 0x164800, 0x69072f, 0x004626, 0x062a80, 0x2a149b, 0x0b4900,
    0x000302, 0x3d3d3d, 0x751e20, 0x00504f, 0x6a1078, 0x045c00, 0x2a2aa3, 0x4c4700,
    0x692f00, 0x593800, 0x265600, 0x751541, 0x00583d, 0x153d8f, 0x3922ae, 0x195900,
    0x000304, 0x424242, 0x7b2820, 0x025659, 0x6f1a82, 0x0a6509, 0x3034a7, 0x505100,
    0x6e3600, 0x654000, 0x2c5c00, 0x7d1e45, 0x016145, 0x1c4599, 0x422dad, 0x1d6200,
    0x050002, 0x56555a, 0x903c3b, 0x176d72, 0x872d99, 0x1f7b15, 0x4649c1, 0x666300,
    0x844c0d, 0x735500, 0x407200, 0x91335e, 0x19745c, 0x3259ae, 0x593fc3, 0x327600,
    0x020106, 0x847e85, 0xbb6768, 0x459696, 0xaf58c3, 0x4aa73e, 0x7373ec, 0x928d11,
    0xaf7832, 0xa18020, 0x6c9e12, 0xba5f89, 0x469f83, 0x6185dd, 0x846cef, 0x5da329,
    0x02000a, 0xb2acb3, 0xe99292, 0x6cc3c1, 0xd986f0, 0x79d176, 0x9da1ff, 0xbdbe40,
    0xdca261, 0xd1a94c, 0x93c83d, 0xe98ab1, 0x6fcdab, 0x8ab4ff, 0xb29aff, 0x88cb59,
    0x02000a, 0xc7cac9, 0xffacac, 0x85d8e0, 0xf39cff, 0x92ea8a, 0xb7baff, 0xd6d35b,
    0xf3be79, 0xe6c565, 0xb0e057, 0xffa4cf, 0x89e5c8, 0xa4caff, 0xcab3ff, 0xa2e57a,
    0x010101, 0xffffff, 0xfff6f2, 0xd1ffff, 0xffe9ff, 0xdbffd3, 0xfdffff, 0xffffa3,
    0xffffc1, 0xffffb2, 0xfcffa2, 0xffeeff, 0xd1ffff, 0xebffff, 0xfff8ff, 0xedffbc,
};
// Spot checks of the table's order: 0x12 is luminance 1, hue 2.
static_assert(kPalette[0x12] == 0x751e20 && kPalette[0x71] == 0xffffff && kPalette[0x7e] == 0xfff8ff);

constexpr int kTimerFull = 65536;
constexpr int kColumns = 40, kCells = 1000;

double clock_hz() { return t.pal ? TED7360_PAL_CLOCK : TED7360_NTSC_CLOCK; }
int fps() { return t.pal ? 50 : 60; }
// Must agree with fps() and ted7360_lines(): 50 x 312 = 15600 and 60 x 261 = 15660.
double line_seconds() { return t.pal ? 1.0 / 15600 : 1.0 / 15660; }

// --- interrupts ---

void raise(int flag) {
  // The flag is recorded even while its source is masked. The CPU line is raised only when bit 7
  // goes from clear to set, so a second source arriving meanwhile adds its flag without another
  // call.
  t.reg[9] |= uint8_t(flag);
  if ((t.reg[10] & flag) && !(t.reg[9] & TED_IRQ_ANY)) {
    t.reg[9] |= TED_IRQ_ANY;
    c16_irq_line(1);
  }
}

// Drops bit 7 and the IRQ when no enabled flag is left.
void drop_if_clear() {
  if ((t.reg[9] & TED_IRQ_ANY) && !(t.reg[9] & t.reg[10] & TED_IRQ_SOURCES)) {
    t.reg[9] &= uint8_t(~TED_IRQ_ANY);
    c16_irq_line(0);
  }
}

void clear_flag(int flag) {
  t.reg[9] &= uint8_t(~flag);
  drop_if_clear();
}

// --- timers ---

constexpr int kTimerFlag[3] = {TED_IRQ_TIMER1, TED_IRQ_TIMER2, TED_IRQ_TIMER3};

// After the written count has run out, the timer goes on with the full 65536 ticks, about 74 ms on
// PAL, and interrupts again each time until it is stopped or rewritten.
void timer_done(int n) {
  // A one-shot restarted from its own callback stays.
  timer_restart(t.timer[n].record, kTimerFull / clock_hz());
  raise(kTimerFlag[n]);
}

void start_timer(int n) {
  int value = t.reg[size_t(2 * n)] | t.reg[size_t(2 * n + 1)] << 8;
  // A count of 0 means a full 65536 ticks. Otherwise the bytes are used as they stand: low 0x10
  // and high 0x27 give 10000 ticks, about 11.3 ms on PAL.
  if (value == 0) value = kTimerFull;
  const double delay = value / clock_hz();
  if (t.timer[n].live())
    timer_restart(t.timer[n].record, delay);
  else
    t.timer[n].take(timer_add_oneshot(delay, n, timer_done));
}

int timer_read(int reg) {
  const ChipTimer& timer = t.timer[reg / 2];
  // A stopped timer reads back the byte last written to it.
  if (!timer.live()) return t.reg[size_t(reg)];
  // Nothing counts down in the registers: each read works the count out from the time left. A full
  // 65536 reads as 0 in both bytes.
  const int left = int(timer.remaining() * clock_hz());
  return (reg & 1 ? left >> 8 : left) & 0xff;
}

// --- raster interrupt ---

void raster_done(int) {
  // Rearmed first for the same line one frame later, so an unchanged compare line interrupts once
  // a frame.
  timer_restart(t.raster_timer.record, 1.0 / fps());
  raise(TED_IRQ_RASTER);
}

void arm_raster() {
  const int line = ted7360_compare_line();
  // Nine bits can name lines up to 511. One the beam never reaches, such as 312 or more on PAL,
  // leaves no timer running.
  if (line >= ted7360_lines()) {
    t.raster_timer.discard();
    return;
  }
  int n = line - ted7360_rasterline();
  // A line already passed, or the one the beam is on, is met in the next frame. On PAL with the
  // beam at 200 and the compare line at 100, n is -100 + 312 = 212 lines, about 13.6 ms.
  if (n <= 0) n += ted7360_lines();
  const double delay = n * line_seconds();
  if (t.raster_timer.live())
    timer_restart(t.raster_timer.record, delay);
  else
    t.raster_timer.take(timer_add_oneshot(delay, 0, raster_done));
}

// --- rendering ---

uint8_t& pixel(int x, int y) { return t.picture[size_t(y * TED7360_WIDTH + x)]; }

int fetch(int address) { return t.fetch ? t.fetch(address) & 0xff : 0; }

// One line of eight pixels: hires (a colour for clear and set bits) or
// multicolour (a colour for each bit pair).
void hires(int x, int y, int data, int clear, int set) {
  for (int i = 0; i < 8; ++i) pixel(x + i, y) = uint8_t((data << i) & 0x80 ? set : clear);
}
void multicolour(int x, int y, int data, const int (&colours)[4]) {
  // Bits 7-6 are the leftmost pair, and each pair covers two pixels: 0x1B (00 01 10 11) draws
  // colours 0, 1, 2 and 3, two pixels each.
  for (int i = 0; i < 8; i += 2) {
    const uint8_t c = uint8_t(colours[(data >> (6 - i)) & 3]);
    pixel(x + i, y) = c;
    pixel(x + i + 1, y) = c;
  }
}

// Draws with the registers as they are now, so it has to run before a visible change is stored.
void render_line(int y) {
  const int m = (t.reg[20] & 0xf8) << 8;
  const bool bitmap = t.reg[6] & 0x20, multi = t.reg[7] & 0x10, reverse = !(t.reg[7] & 0x80);
  const int bg0 = t.reg[21] & 0x7f, bg1 = t.reg[22] & 0x7f, bg2 = t.reg[23] & 0x7f;
  const int row = y / 8, l = y % 8;
  const int cursor = (t.reg[12] & 3) << 8 | t.reg[13];
  for (int n = 0; n < kColumns; ++n) {
    const int cell = row * kColumns + n, x = n * 8;
    const int code = fetch(m + 0x400 + cell), a = fetch(m + cell);
    if (bitmap) {
      // The bitmap base moves in steps of 8 KB, and the eight bytes of a cell lie together, one
      // per line.
      const int data = fetch(((t.reg[18] & 0x38) << 10) + cell * 8 + l);
      // Each colour takes its luminance from the attribute and its hue from the code, crosswise:
      // with a = 0x35 and code = 0x2E, set bits get 0x52 and clear bits 0x3E.
      const int one = ((a & 7) << 4) | (code >> 4), zero = (a & 0x70) | (code & 0x0f);
      if (multi)
        multicolour(x, y, data, {bg0, one, zero, bg1});
      else
        hires(x, y, data, zero, one);
      continue;
    }
    // The character base moves in steps of 1 KB; the added 0x10000 is the address bit that selects
    // ROM.
    const int chars = ((t.reg[19] & 0xfc) << 8) + (t.reg[18] & 0x04 ? 0x10000 : 0);
    auto glyph = [&](int c) { return fetch(chars + c * 8 + l); };
    // Tested before the other modes, so the cursor covers its cell with a solid block in the
    // cell's own colour. Positions 1000 to 1023 match no cell.
    if (t.blink && cell == cursor) {
      hires(x, y, 0, a & 0x7f, a & 0x7f);
    } else if (reverse && (code & 0x80)) {
      // A multicolour cell only loses bit 7 of its code here, while a hires one has its two
      // colours swapped. Attribute bit 3 selects multicolour, so & 0x77 takes it out of the
      // colour, leaving hues 0 to 7.
      if (multi && (a & 0x08))
        multicolour(x, y, glyph(code & 0x7f), {bg0, bg1, bg2, a & 0x77});
      else
        hires(x, y, glyph(code & 0x7f), a & 0x7f, bg0);
    } else if (multi && (a & 0x08)) {
      multicolour(x, y, glyph(code), {bg0, bg1, bg2, a & 0x77});
    } else {
      hires(x, y, glyph(code), bg0, a & 0x7f);
    }
  }
}

uint16_t pen(int colour) {
  return Machine && Machine->pens ? Machine->pens[colour & 0x7f] : uint16_t(colour & 0x7f);
}

template <typename Pixel>
void copy_out(PixelBitmap* bitmap) {
  for (int y = 0; y < TED7360_HEIGHT && y < bitmap->height; ++y) {
    Pixel* out = static_cast<Pixel*>(bitmap->line[y]);
    for (int x = 0; x < TED7360_WIDTH && x < bitmap->width; ++x) out[x] = Pixel(pen(pixel(x, y)));
  }
}

// Registers whose change shows in the picture.
bool shows(int reg) { return reg == 6 || reg == 7 || reg == 12 || reg == 13 || (reg >= 18 && reg <= 25); }

}  // namespace

// Only later calculations use the new clock and line count; timers already running keep their
// delays.
void ted7360_set_dma_read(Ted7360Fetch fetch_routine, bool pal) {
  t.fetch = fetch_routine;
  t.pal = pal;
}

int ted7360_lines() { return t.pal ? TED7360_PAL_LINES : TED7360_NTSC_LINES; }

int ted7360_rasterline() {
  const double now = timer_now();
  // The beam is derived from the fraction of the current second, which works because a second
  // holds a whole number of frames. On PAL, 0.25 s is 3900 lines, and 3900 % 312 = 156.
  return int((now - std::floor(now)) * fps() * ted7360_lines()) % ted7360_lines();
}

int ted7360_compare_line() { return (t.reg[10] & 1) << 8 | t.reg[11]; }

void ted7360_render_to(int to) {
  if (to > TED7360_HEIGHT) to = TED7360_HEIGHT;
  for (int y = t.first_unrendered; y < to; ++y) render_line(y);
  // Only moves forward, so a line is drawn once per picture and a smaller `to` changes nothing.
  // ted7360_vh_draw starts it again at 0.
  if (to > t.first_unrendered) t.first_unrendered = to;
}

void ted7360_reset_timers() {
  for (ChipTimer& timer : t.timer) timer.discard();
  t.raster_timer.discard();
}

int ted7360_register_r(int reg) {
  reg &= 31;
  switch (reg) {
    case 0: case 1: case 2: case 3: case 4: case 5: return timer_read(reg);
    case 7: return t.pal ? t.reg[7] & ~0x40 : t.reg[7] | 0x40;
    case 8: return c16_keyboard_matrix_read();
    // Reading has a side effect: the raster flag is dropped, and the IRQ with it if no other
    // enabled flag is set.
    case 11: clear_flag(TED_IRQ_RASTER); return t.reg[11];
    case 19: return (t.reg[19] & 0xfe) | (c16_rom_is_on() ? 1 : 0);
    case 28: return 0xfe | (ted7360_rasterline() >> 8);
    case 29: return ted7360_rasterline() & 0xff;
    case 30: {
      const double now = timer_now();
      const double beam = (now - std::floor(now)) * fps() * ted7360_lines() * 456;
      // The line is divided into 456 steps and halved, so the result runs from 0 to 227.
      return (int64_t(beam) % 456) / 2;
    }
    case 31: return ((ted7360_rasterline() << 4) & 0x70) | (t.reg[31] & 0x0f);
    default: return t.reg[size_t(reg)];
  }
}

void ted7360_register_w(int reg, int data) {
  reg &= 31;
  data &= 0xff;
  // These registers are also stored below, since register 18 holds picture bits beside voice 1's
  // high bits.
  if (reg >= 14 && reg <= 18) ted7360_sound_register_w(reg, data);
  switch (reg) {
    case 0: case 2: case 4:
      t.reg[size_t(reg)] = uint8_t(data);
      // The low byte stops the timer, and only a write of the high byte starts it again, so it
      // does not run on half of a new value.
      t.timer[reg / 2].discard();
      clear_flag(kTimerFlag[reg / 2]);
      return;
    case 1: case 3: case 5:
      t.reg[size_t(reg)] = uint8_t(data);
      clear_flag(kTimerFlag[reg / 2]);
      start_timer(reg / 2);
      return;
    case 9: {
      t.reg[9] = uint8_t((t.reg[9] & TED_IRQ_ANY) | (data & 0x7f));
      if (ted7360_compare_line() != ted7360_rasterline()) t.reg[9] &= uint8_t(~TED_IRQ_RASTER);
      const bool enabled = t.reg[9] & t.reg[10] & TED_IRQ_SOURCES;
      if ((t.reg[9] & TED_IRQ_ANY) && !enabled) {
        t.reg[9] &= uint8_t(~TED_IRQ_ANY);
        c16_irq_line(0);
      } else if (!(t.reg[9] & TED_IRQ_ANY) && enabled) {
        t.reg[9] |= TED_IRQ_ANY;
        c16_irq_line(1);
      }
      return;
    }
    case 10: {
      const bool new_line = (t.reg[10] ^ data) & 1;
      // Bits 5 and 7 read back as 1 whatever was written.
      t.reg[10] = uint8_t(data | 0xa0);
      // Masking a source also forgets its pending flag, so enabling it again later does not bring
      // back an old interrupt.
      t.reg[9] &= uint8_t(~(TED_IRQ_SOURCES & ~data));
      drop_if_clear();
      if (new_line) arm_raster();
      return;
    }
    case 11: {
      const bool new_line = t.reg[11] != data;
      t.reg[11] = uint8_t(data);
      clear_flag(TED_IRQ_RASTER);
      if (new_line) arm_raster();
      return;
    }
    default:
      // Lines above the beam are drawn with the old value before the new one is stored; this is
      // what makes changes in mid-picture visible.
      if (shows(reg) && t.reg[size_t(reg)] != data) ted7360_render_to(ted7360_rasterline());
      t.reg[size_t(reg)] = uint8_t(data);
      return;
  }
}

void ted7360_frame_tick() {
  // The cursor changes state every 16th call, so a full on and off cycle takes 32.
  if (++t.frame_count % 16) return;
  t.blink = !t.blink;
  const int cursor = (t.reg[12] & 3) << 8 | t.reg[13];
  // The cursor registers can hold up to 1023, past the 1000 cells, hence the bounds.
  if (dirtybuffer && cursor < kCells && cursor < videoram_size) dirtybuffer[cursor] = 1;
}

void c16_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  for (int i = 0; i < TED7360_COLOURS; ++i) {
    palette[3 * i] = uint8_t(kPalette[i] >> 16);
    palette[3 * i + 1] = uint8_t(kPalette[i] >> 8);
    palette[3 * i + 2] = uint8_t(kPalette[i]);
    colortable[i] = uint16_t(i);
  }
}

int ted7360_vh_start() {
  videoram_size = kCells;
  t.first_unrendered = 0;
  return generic_vh_start();
}

void ted7360_vh_stop() { generic_vh_end(); }

void ted7360_vh_draw(PixelBitmap* bitmap, int) {
  // Draws what is left below the last change, then lets the next picture start at the top.
  ted7360_render_to(TED7360_HEIGHT);
  t.first_unrendered = 0;
  const PixelRect& v = Machine->setup->visible_rect;
  osd_flag_dirty_area(v.min_x, v.min_y, v.max_x < TED7360_WIDTH ? v.max_x : TED7360_WIDTH - 1,
                      v.max_y < TED7360_HEIGHT ? v.max_y : TED7360_HEIGHT - 1);
  if (bitmap->depth == 16)
    copy_out<uint16_t>(bitmap);
  else
    copy_out<uint8_t>(bitmap);
}
