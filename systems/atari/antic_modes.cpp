// ANTIC's mode-line renderers and GTIA's three mode renderers, one template
// instantiated per mode and playfield width so that each has its byte
// count, borders and tables fixed.
//
// A renderer fetches its N screen bytes (and, in the character modes, the
// character data) on every line of a row, keeps one value per byte in the
// line's record, and rebuilds the line buffer only when a value differs,
// the record was not yet copied, or a register the line can show changed.
// Only the colour registers its pixels (and the players and missiles) can
// show are compared: the colour-usage tables say which.
//
// Mode 9 fetches 8/10/12 bytes and draws each bit two colour clocks wide in
// PF0 (a quarter of mode 11's resolution across), as the chip does.
#include <array>
#include <cstring>
#include <utility>

#include "core/memory.h"
#include "systems/atari/antic_modes.h"

namespace {

struct ModeShape {
  int normal_bytes;  // screen bytes of a normal playfield
  int codes;         // line-buffer codes per byte
  int expansion;     // table offset; a value's codes are at value x 4
  int usage;         // usage table offset, indexed by the value
};

// Modes 0-15, then GTIA modes 9, 10, 11.
constexpr ModeShape kShapes[19] = {
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {40, 4, ATARI_HIRES_TEXT, ATARI_USAGE_HIRES_TEXT},
    {40, 4, ATARI_HIRES_TEXT, ATARI_USAGE_HIRES_TEXT},
    {40, 4, ATARI_FOUR_COLOUR, ATARI_USAGE_FOUR_COLOUR},
    {40, 4, ATARI_FOUR_COLOUR, ATARI_USAGE_FOUR_COLOUR},
    {20, 8, ATARI_ONE_BIT, ATARI_USAGE_ONE_BIT},
    {20, 8, ATARI_ONE_BIT, ATARI_USAGE_ONE_BIT},
    {10, 16, ATARI_FOUR_COLOUR_X4, ATARI_USAGE_STRIDE4},
    {10, 16, ATARI_ONE_BIT, ATARI_USAGE_STRIDE2},  // each bit's code twice
    {20, 8, ATARI_FOUR_COLOUR_X2, ATARI_USAGE_STRIDE2},
    {20, 8, ATARI_ONE_BIT, ATARI_USAGE_STRIDE2},
    {20, 8, ATARI_ONE_BIT, ATARI_USAGE_STRIDE2},
    {40, 4, ATARI_FOUR_COLOUR, ATARI_USAGE_FOUR_COLOUR},
    {40, 4, ATARI_FOUR_COLOUR, ATARI_USAGE_FOUR_COLOUR},
    {40, 4, ATARI_HIRES_MAP, ATARI_USAGE_HIRES_MAP},
    {40, 4, ATARI_GTIA9, ATARI_USAGE_GTIA9},
    {40, 4, ATARI_GTIA10, ATARI_USAGE_GTIA10},
    {40, 4, ATARI_GTIA11, ATARI_USAGE_GTIA11},
};
constexpr int bytes_of(int normal, int width) {
  return width == ANTIC_NARROW ? normal * 4 / 5 : width == ANTIC_WIDE ? normal * 6 / 5 : normal;
}
static_assert(bytes_of(40, ANTIC_NARROW) == 32 && bytes_of(20, ANTIC_WIDE) == 24 && bytes_of(10, ANTIC_NARROW) == 8);

inline int read(int address) { return bus16_read_byte(address & 0xffff); }

const uint8_t* antic_regs() { return antic.write_regs; }

// Does the record still describe the current state, for usage mask u?
bool matches(const AtariLineRecord* r, unsigned u) {
  const uint8_t* a = antic_regs();
  const uint8_t* g = gtia.write_regs;
  if (r->instruction != antic.instruction || r->dmactl != a[ANTIC_DMACTL] || r->chactl != a[ANTIC_CHACTL]) return false;
  if ((antic.instruction & 0x10) && r->hscrol != a[ANTIC_HSCROL]) return false;
  if ((antic.instruction & 0x20) && r->vscrol != a[ANTIC_VSCROL]) return false;
  if (std::memcmp(&r->pm_state, &gtia.pm, sizeof r->pm_state) != 0 || r->missile_width != gtia.missile_width) return false;
  for (int n = 0; n < 4; ++n) {
    if ((u & (1u << n)) && r->colpf[n] != g[GTIA_COLPF0 + n]) return false;
    if ((u & (0x10u << n)) && r->colpm[n] != g[GTIA_COLPM0 + n]) return false;
  }
  return r->colbk == g[GTIA_COLBK] && r->prior == g[GTIA_PRIOR];
}

void snapshot(AtariLineRecord* r) {
  const uint8_t* a = antic_regs();
  const uint8_t* g = gtia.write_regs;
  r->dirty = 1;
  r->instruction = antic.instruction;
  r->dmactl = a[ANTIC_DMACTL];
  r->chactl = a[ANTIC_CHACTL];
  r->hscrol = a[ANTIC_HSCROL];
  r->vscrol = a[ANTIC_VSCROL];
  r->pm_state = gtia.pm;
  r->missile_width = gtia.missile_width;
  for (int n = 0; n < 4; ++n) {
    r->colpf[n] = g[GTIA_COLPF0 + n];
    r->colpm[n] = g[GTIA_COLPM0 + n];
  }
  r->colbk = g[GTIA_COLBK];
  r->prior = g[GTIA_PRIOR];
}

// The value kept for screen byte c (see the fetch rules of each mode).
template <int Mode>
inline int fetch_value(int c) {
  const int row = antic.row;
  const int cb = antic.char_base;
  if constexpr (Mode == 2) {
    if (c & 0x80) return (read(cb + (c & 0x7f) * 8 + row) ^ antic.invert_mask) & antic.blank_mask;
    return read(cb + c * 8 + row);
  } else if constexpr (Mode == 3) {
    int d;
    if ((c & 0x60) == 0x60)  // descender: shifted down two lines
      d = row < 2 ? 0 : read(cb + (c & 0x7f) * 8 + (row & 7));
    else
      d = row > 7 ? 0 : read(cb + (c & 0x7f) * 8 + row);
    return c & 0x80 ? (d ^ antic.invert_mask) & antic.blank_mask : d;
  } else if constexpr (Mode == 4 || Mode == 5) {
    const int line = Mode == 4 ? row : row / 2;
    return read(cb + (c & 0x7f) * 8 + line) + (c & 0x80 ? 256 : 0);
  } else if constexpr (Mode == 6 || Mode == 7) {
    const int line = Mode == 6 ? row : row / 2;
    return (c >> 6) * 512 + read(cb + (c & 0x3f) * 8 + line) * 2;
  } else if constexpr (Mode == 8) {
    return c * 4;
  } else if constexpr (Mode >= 9 && Mode <= 12) {
    return c * 2;
  } else {
    return c;
  }
}

void build_codes(int border, int count, const uint8_t* codes) {
  uint8_t* buf = atari_video.line_buffer();
  std::memset(atari_video.codes, 0, ATARI_MARGIN);  // nothing of an earlier line's players stays
  std::memset(buf, 0, size_t(border));
  std::memcpy(buf + border, codes, size_t(count));
  std::memset(buf + border + count, 0, size_t(ATARI_LINE_CODES - border - count));
}

}  // namespace

void antic_blank_renderer(AtariLineRecord* r) {
  if (r->dirty || !matches(r, gtia_usage_mask())) {
    snapshot(r);
    std::memset(atari_video.codes, 0, sizeof atari_video.codes);
  }
  --antic.rows_left;
}

template <int Mode, int Width>
void antic_mode_line(AtariLineRecord* r) {
  constexpr ModeShape shape = kShapes[Mode];
  constexpr int n = bytes_of(shape.normal_bytes, Width);
  constexpr int count = n * shape.codes;
  constexpr int border = (ATARI_LINE_CODES - count) / 2;
  static_assert(n <= 48 && count <= ATARI_LINE_CODES);
  constexpr bool character_mode = Mode >= 2 && Mode <= 7;
  const uint8_t* usage = atari_video.tables.usage + shape.usage;

  unsigned u = gtia_usage_mask();
  bool changed = false;
  const int page = antic.scan_page, offset = antic.scan_offset;
  for (int i = 0; i < n; ++i) {
    const int v = fetch_value<Mode>(read(page + ((offset + i) & 0x0fff)));
    u |= usage[v];
    if (!changed && v == r->screen_data[i]) continue;
    r->screen_data[i] = uint16_t(v);
    changed = true;
  }

  if (changed || r->dirty || !matches(r, u)) {
    snapshot(r);
    const uint8_t* table = atari_video.tables.expansion + shape.expansion;
    uint8_t codes[ATARI_LINE_CODES];
    for (int i = 0; i < n; ++i) {
      const uint8_t* from = table + r->screen_data[i] * 4;
      if constexpr (Mode == 9) {
        for (int k = 0; k < 8; ++k) codes[i * 16 + 2 * k] = codes[i * 16 + 2 * k + 1] = from[k];
      } else {
        std::memcpy(codes + i * shape.codes, from, shape.codes);
      }
    }
    build_codes(border, count, codes);
  }

  antic.dma_cycles += n;
  if (--antic.rows_left == 0)
    antic.scan_offset = (antic.scan_offset + n) & 0x0fff;
  else if (character_mode)
    antic.row = uint8_t(antic.write_regs[ANTIC_CHACTL] & 4 ? antic.row - 1 : antic.row + 1);
}

void gtia_mode9_narrow(AtariLineRecord* r) { antic_mode_line<16, ANTIC_NARROW>(r); }
void gtia_mode9_normal(AtariLineRecord* r) { antic_mode_line<16, ANTIC_NORMAL>(r); }
void gtia_mode9_wide(AtariLineRecord* r) { antic_mode_line<16, ANTIC_WIDE>(r); }
void gtia_mode10_narrow(AtariLineRecord* r) { antic_mode_line<17, ANTIC_NARROW>(r); }
void gtia_mode10_normal(AtariLineRecord* r) { antic_mode_line<17, ANTIC_NORMAL>(r); }
void gtia_mode10_wide(AtariLineRecord* r) { antic_mode_line<17, ANTIC_WIDE>(r); }
void gtia_mode11_narrow(AtariLineRecord* r) { antic_mode_line<18, ANTIC_NARROW>(r); }
void gtia_mode11_normal(AtariLineRecord* r) { antic_mode_line<18, ANTIC_NORMAL>(r); }
void gtia_mode11_wide(AtariLineRecord* r) { antic_mode_line<18, ANTIC_WIDE>(r); }

namespace {

// One row of the renderer table: no playfield, narrow, normal, wide; with
// horizontal scrolling each width fetches as the next wider one.
template <int Mode>
constexpr std::array<AtariRenderer, 5> row_of(bool scrolled) {
  if (scrolled)
    return {antic_blank_renderer, antic_mode_line<Mode, ANTIC_NORMAL>, antic_mode_line<Mode, ANTIC_WIDE>,
            antic_mode_line<Mode, ANTIC_WIDE>, antic_blank_renderer};
  return {antic_blank_renderer, antic_mode_line<Mode, ANTIC_NARROW>, antic_mode_line<Mode, ANTIC_NORMAL>,
          antic_mode_line<Mode, ANTIC_WIDE>, antic_blank_renderer};
}
constexpr std::array<AtariRenderer, 5> kBlankRow = {antic_blank_renderer, antic_blank_renderer, antic_blank_renderer,
                                                    antic_blank_renderer, antic_blank_renderer};

template <size_t... M>
constexpr auto half_of(bool scrolled, std::index_sequence<M...>) {
  return std::array<std::array<AtariRenderer, 5>, 19>{kBlankRow, kBlankRow, row_of<int(M) + 2>(scrolled)...};
}
constexpr auto kOff = half_of(false, std::make_index_sequence<17>{});
constexpr auto kOn = half_of(true, std::make_index_sequence<17>{});

}  // namespace

const AtariRendererTable antic_mode_renderer = {kOff, kOn};
