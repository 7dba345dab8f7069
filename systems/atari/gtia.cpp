// GTIA's registers, colour table and player/missile pass.
//
// The colour table gives every line-buffer code its two pens. Hi-res codes
// (modes 2, 3 and F, and what players make of them) carry two pixels, a
// lit one in the base colour's hue with COLPF1's luminance; the table keeps
// those pairs current whenever a colour register changes, so that drawing
// a line needs no colour arithmetic.
#include "systems/atari/gtia.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#include "core/driver.h"
#include "input/inptport.h"
#include "sound/dac.h"
#include "systems/atari/atari_video.h"

// Turns register writes into ready-made drawing state, so that little is left to work out per
// line. A write enters at gtia_register_w, which refreshes pens in atari_video.colour_table for a
// colour register, or positions, graphics and colour usage in gtia for a player or missile
// register. gtia_player_missile_line then marks the objects in gtia.overlay, recolours the codes
// in the line buffer and ORs collisions into gtia.read_regs, where they pile up until a HITCLR
// write. It must run after the line's codes are built, since it both reads and replaces them.
GtiaState gtia;

namespace {

uint8_t* regs() { return gtia.write_regs; }

constexpr uint8_t kWidths[4] = {1, 2, 1, 4};

// Class of each line-buffer code (its priority-table row) and the playfield
// bits it counts as for collisions.
struct CodeClass {
  uint8_t row[256];
  uint8_t playfield[256];
};
constexpr CodeClass make_classes() {
  CodeClass c{};
  const struct {
    int code, row, playfield;
  } rows[] = {{0x01, 1, 0x01}, {0x02, 1, 0x02}, {0x04, 2, 0x04}, {0x08, 2, 0x08}, {0x40, 4, 0},    {0x80, 4, 0},
              {0x50, 5, 0x0f}, {0x90, 5, 0x0f}, {0x60, 6, 0x0f}, {0xa0, 6, 0x0f}, {0x70, 7, 0x0f}, {0xb0, 7, 0x0f}};
  // 0x40 and 0x80, with both pixels dark, touch no playfield, while their lit variants count as
  // 0x0f, all four. Codes not listed keep row 0 and playfield 0 from the zeroed start.
  for (const auto& r : rows) {
    c.row[r.code] = uint8_t(r.row);
    c.playfield[r.code] = uint8_t(r.playfield);
  }
  return c;
}
constexpr CodeClass kClasses = make_classes();
static_assert(kClasses.row[0x50] == 5 && kClasses.playfield[0x50] == 0x0f && kClasses.row[0x11] == 0);

// --- colour table ---

uint32_t& entry(int code) { return atari_video.colour_table[code]; }
void solid(int code, int colour) {
  const uint16_t p = atari_pen(colour);
  entry(code) = atari_pen_pair(p, p);
}
// With COLPF1 at 0x0a, colour 0x94 lights up as 0x9a.
int lit(int colour) { return (colour & 0xf0) | (regs()[GTIA_COLPF1] & 0x0f); }

// The four hi-res codes base, +0x10, +0x20, +0x30 over a base colour.
void hires_group(int base, int colour) {
  const uint16_t dark = atari_pen(colour), bright = atari_pen(lit(colour));
  entry(base) = atari_pen_pair(dark, dark);
  // The right pixel sits in the high half of the pair, so +0x10 lights the right one and +0x20 the
  // left.
  entry(base + 0x10) = atari_pen_pair(dark, bright);
  entry(base + 0x20) = atari_pen_pair(bright, dark);
  entry(base + 0x30) = atari_pen_pair(bright, bright);
}

// The bases are spaced so that no group overlaps another: player 2 has 0x4c, 0x5c, 0x6c and 0x7c.
// COLPF0 and COLPF1 own no group and fall through.
void hires_groups_of(int reg) {
  const int colour = regs()[reg];
  if (reg == GTIA_COLPF2) hires_group(0x40, colour);
  else if (reg == GTIA_COLPF3) hires_group(0x4f, colour);
  else if (reg == GTIA_COLBK) hires_group(0x80, colour);
  else if (reg >= GTIA_COLPM0 && reg <= GTIA_COLPM0 + 3) hires_group(0x48 + 2 * (reg - GTIA_COLPM0), colour);
}

// Position of each colour register in luma_hue.
int luma_index(int reg) {
  switch (reg) {
    case GTIA_COLPF3: return 4;
    case GTIA_COLPF1: return 5;
    case GTIA_COLPF2: return 6;
    case GTIA_COLBK: return 7;
    default: return reg >= GTIA_COLPM0 && reg <= GTIA_COLPM0 + 3 ? reg - GTIA_COLPM0 : -1;
  }
}

void colour_write(int reg, int data) {
  if (regs()[reg] == data) return;
  // Stored before the pens are made, because lit() and hires_groups_of() read the registers back
  // and would otherwise use the old colour.
  regs()[reg] = uint8_t(data);
  if (const int i = luma_index(reg); i >= 0) {
    gtia.luma_hue[i] = uint8_t(data & 0x0f);
    gtia.luma_hue[8 + i] = uint8_t(data & 0xf0);
  }
  if (reg >= GTIA_COLPM0 && reg <= GTIA_COLPM0 + 3) {
    const int n = reg - GTIA_COLPM0;
    solid(0x10 + (1 << n), data);
    solid(0x20 + (1 << n), data);
    solid(0xd0 + n, data);
  } else if (reg >= GTIA_COLPF0 && reg <= GTIA_COLPF3) {
    const int n = reg - GTIA_COLPF0;
    solid(1 << n, data);
    solid(0xd4 + n, data);
  } else {  // COLBK
    solid(0x00, data);
    for (int n = 0; n < 8; ++n) solid(0xd8 + n, data);
    for (int n = 0; n < 16; ++n) {
      // With COLBK at 0x94, code 0xc3 gets colour 0x93 (its hue, luminance 3) and code 0xe3 gets
      // 0x34 (hue 3, its luminance).
      solid(0xc0 + n, (data & 0xf0) + n);
      solid(0xe0 + n, n * 16 + (data & 0x0f));
    }
  }
  // COLPF1 lends its luminance to each lit pixel, so a change there makes all seven groups stale.
  if (reg == GTIA_COLPF1) {
    for (int r : {GTIA_COLPM0, GTIA_COLPM0 + 1, GTIA_COLPM0 + 2, GTIA_COLPM0 + 3, GTIA_COLPF2, GTIA_COLPF3, GTIA_COLBK})
      hires_groups_of(r);
  } else {
    hires_groups_of(reg);
  }
}

// --- player/missile drawing state ---

void refresh_player(int n) {
  const int pos = regs()[GTIA_HPOSP0 + n], graphics = regs()[GTIA_GRAFP0 + n];
  const int width = gtia.pm.player_width[n];
  const uint8_t bit = uint8_t(0x10 << n);
  // The lower bound is at least 12, which leaves 0 free to mean not drawn. At the upper end, a
  // player at 0xdf with width 4 ends at 223 + 31 = 254, still inside the 256-byte overlay.
  if (graphics != 0 && pos >= 16 - width && pos <= 0xdf) {
    gtia.pm.player_pos[n] = uint8_t(pos);
    gtia.pm.player_graphics[n] = uint8_t(graphics);
    gtia.usage[0] |= bit;
  } else {
    gtia.pm.player_pos[n] = 0;
    gtia.pm.player_graphics[n] = 0;
    gtia.usage[0] &= uint8_t(~bit);
  }
}

void refresh_missile(int n) {
  const int pos = regs()[GTIA_HPOSM0 + n];
  // With GRAFM at 0x24, missile 1 has the value 1 and is kept as 0x40, and missile 2 has the value
  // 2 and is kept as 0x80.
  const int bits = (regs()[GTIA_GRAFM] >> (2 * n)) & 3;
  if (bits != 0 && pos >= 16 - gtia.missile_width && pos <= 0xdf) {
    gtia.pm.missile_pos[n] = uint8_t(pos);
    gtia.pm.missile_graphics[n] = uint8_t(bits << 6);
    // PRIOR bit 4 gives the missiles COLPF3's colour bit instead of their player's, which is why a
    // PRIOR write refreshes them too.
    gtia.usage[1 + n] = regs()[GTIA_PRIOR] & 0x10 ? 0x08 : uint8_t(0x10 << n);
  } else {
    gtia.pm.missile_pos[n] = 0;
    gtia.pm.missile_graphics[n] = 0;
    gtia.usage[1 + n] = 0;
  }
}

void refresh_missiles() {
  for (int n = 0; n < 4; ++n) refresh_missile(n);
}

bool dac_configured() {
  const MachineSetup* setup = Machine ? Machine->setup : nullptr;
  if (!setup) return false;
  for (const SoundSlot& s : setup->sounds)
    if (s.kind == SOUND_DAC) return true;
  return false;
}

void hitclr() {
  uint32_t any = 0;
  for (int i = 0; i < 16; ++i) any |= gtia.read_regs[i];
  if (!any) return;
  std::memset(gtia.read_regs, 0, 16);
  for (AtariLineRecord* r : atari_video.line_records) {
    if (!r) continue;
    std::memset(r->collisions, 0, sizeof r->collisions);
    // A line that shows an object no longer matches its record, so it is rebuilt and its
    // collisions are found again; left unchanged, it would be skipped and report none.
    std::memset(r->pm_state.player_graphics, 0, 4);
    std::memset(r->pm_state.missile_graphics, 0, 4);
  }
  gtia.frames_since_hitclr = 0;
}

}  // namespace

void gtia_register_w(int offset, int data) {
  const int reg = offset & 0x1f;
  data &= 0xff;
  if (reg >= GTIA_COLPM0 && reg <= GTIA_COLBK) {
    colour_write(reg, data);
    return;
  }
  if (reg == GTIA_CONSOL) {
    if (regs()[reg] == data) return;
    regs()[reg] = uint8_t(data);
    // The console speaker; the a5200 has none.
    if (dac_configured()) dac_level_write(0, data & 0x08 ? 0x88 : 0x78);
    return;
  }
  if (reg == GTIA_HITCLR) hitclr();
  if ((reg >= GTIA_SIZEP0 && reg <= GTIA_SIZEM)) data &= 3;
  regs()[reg] = uint8_t(data);
  if (reg <= GTIA_HPOSP0 + 3) {
    refresh_player(reg);
  } else if (reg <= GTIA_HPOSM0 + 3) {
    refresh_missile(reg - GTIA_HPOSM0);
  } else if (reg <= GTIA_SIZEP0 + 3) {
    // The width is set first because refresh_player uses it for the left limit.
    gtia.pm.player_width[reg - GTIA_SIZEP0] = kWidths[data];
    refresh_player(reg - GTIA_SIZEP0);
  } else if (reg == GTIA_SIZEM) {
    gtia.missile_width = kWidths[data];
    refresh_missiles();
  } else if (reg <= GTIA_GRAFP0 + 3) {
    refresh_player(reg - GTIA_GRAFP0);
  } else if (reg == GTIA_GRAFM || reg == GTIA_PRIOR) {
    refresh_missiles();
  } else if (reg == GTIA_VDELAY) {
    for (int n = 0; n < 8; ++n) gtia.vdelay_bits[n] = uint8_t((data >> n) & 1);
  } else if (reg == GTIA_GRACTL) {
    for (int n = 0; n < 4; ++n) refresh_player(n);
    refresh_missiles();
  }
}

int gtia_register_r(int offset) {
  const int reg = offset & 0x1f;
  // A bit last written as 1 reads as 1 whatever the port gives.
  if (reg == GTIA_CONSOL) gtia.read_regs[reg] = uint8_t((inport0_r(0) | regs()[GTIA_CONSOL]) & 7);
  return gtia.read_regs[reg];
}

void gtia_reset() {
  // Going through the normal writes also brings the widths to 1 and takes the players and missiles
  // off the line.
  for (int reg = 0; reg < 32; ++reg) gtia_register_w(reg, 0);
  std::memset(gtia.read_regs, 0, sizeof gtia.read_regs);
  gtia.read_regs[GTIA_CONSOL] = 7;
  for (int reg = 0x14; reg <= 0x1e; ++reg) gtia.read_regs[reg] = 0xff;
  solid(0xfe, 0x3e);
  solid(0xff, 0xff);
}

void gtia_player_missile_line(AtariLineRecord*) {
  if (antic.line > 255) return;
  const uint8_t* table = atari_video.tables.priority[gtia.write_regs[GTIA_PRIOR] & 0x3f];
  uint8_t* overlay = gtia.overlay;
  for (int n = 0; n < 4; ++n) {
    const int p = gtia.pm.player_pos[n];
    if (!p) continue;
    // At position 100 and width 2, graphics bit 7 covers clocks 100-101 and bit 6 covers 102-103.
    const int w = gtia.pm.player_width[n];
    const int g = gtia.pm.player_graphics[n];
    for (int k = 0; k < 8; ++k)
      if (g & (0x80 >> k))
        for (int i = 0; i < w; ++i) overlay[p + k * w + i] |= uint8_t(1 << n);
  }
  const int mw = gtia.missile_width;
  for (int n = 0; n < 4; ++n) {
    const int p = gtia.pm.missile_pos[n];
    if (!p) continue;
    const int g = gtia.pm.missile_graphics[n];
    for (int i = 0; i < mw; ++i) {
      if (g & 0x80) overlay[p + i] |= uint8_t(0x10 << n);
      if (g & 0x40) overlay[p + mw + i] |= uint8_t(0x10 << n);
    }
  }
  uint8_t* codes = atari_video.line_buffer() - antic.hscroll_offset;  // clock 32 + hscroll
  // Collisions are gathered by player/missile byte first (the playfields
  // each combination touched; a line has few combinations), then per object.
  uint16_t touched[256] = {};  // bit 8: the combination occurred
  uint8_t seen[ATARI_LINE_CODES];
  int seen_count = 0;
  for (int x0 = 32; x0 < 224; x0 += 8) {
    uint64_t group;
    std::memcpy(&group, overlay + x0, 8);
    if (!group) continue;  // most of a line has no player or missile
    for (int x = x0; x < x0 + 8; ++x) {
      const int k = overlay[x];
      if (!k) continue;
      // Clearing while reading leaves clocks 32-223 empty for the next line. Bits outside that
      // span may stay set, but this pass does not read them.
      overlay[x] = 0;
      const int code = codes[x - 32];
      if (!touched[k]) seen[seen_count++] = uint8_t(k);
      // Collisions use the code as it was before the priority table replaces it. Bit 8 keeps the
      // entry non-zero even over plain background, so a combination is listed in seen only once.
      touched[k] |= 0x100 | kClasses.playfield[code];
      if (const uint8_t v = table[kClasses.row[code] * 256 + k]) codes[x - 32] = v;
    }
  }
  uint8_t pf[8] = {}, pl[8] = {};  // players 0-3, then missiles 0-3
  for (int i = 0; i < seen_count; ++i) {
    const int k = seen[i];
    // With k = 0x21 over code 0x02, player 0 and missile 1 both get playfield bit 0x02. Both also
    // get player bit 0, which is masked off below for player 0 but kept for the missile.
    for (unsigned objects = unsigned(k); objects; objects &= objects - 1) {
      const int n = std::countr_zero(objects);
      pf[n] |= uint8_t(touched[k]);
      pl[n] |= uint8_t(k & 0x0f);
    }
  }
  uint8_t* c = gtia.read_regs;
  for (int n = 0; n < 4; ++n) {
    c[GTIA_P0PF + n] |= pf[n];
    c[GTIA_P0PL + n] |= uint8_t(pl[n] & ~(1 << n));  // a player never collides with itself
    c[GTIA_M0PF + n] |= pf[4 + n];
    c[GTIA_M0PL + n] |= pl[4 + n];
  }
}
