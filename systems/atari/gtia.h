// GTIA, the Atari's colour and player/missile chip: 32 registers (address &
// 0x1F) for player and missile positions, sizes and graphics, the nine
// colour registers, PRIOR, VDELAY, GRACTL, HITCLR and CONSOL; reads give the
// sixteen collision registers, the trigger latches and CONSOL. For the
// scanline engine it keeps the colour table of the line-buffer codes
// current, overlays players and missiles on each rebuilt line through the
// priority tables (recording collisions, never of a player with itself),
// and renders the GTIA modes 9-11.
#pragma once
#include <cstdint>

struct AtariLineRecord;

// Write registers.
inline constexpr int GTIA_HPOSP0 = 0x00, GTIA_HPOSM0 = 0x04, GTIA_SIZEP0 = 0x08, GTIA_SIZEM = 0x0c;
inline constexpr int GTIA_GRAFP0 = 0x0d, GTIA_GRAFM = 0x11, GTIA_COLPM0 = 0x12, GTIA_COLPF0 = 0x16;
inline constexpr int GTIA_COLPF1 = 0x17, GTIA_COLPF2 = 0x18, GTIA_COLPF3 = 0x19, GTIA_COLBK = 0x1a;
inline constexpr int GTIA_PRIOR = 0x1b, GTIA_VDELAY = 0x1c, GTIA_GRACTL = 0x1d, GTIA_HITCLR = 0x1e;
inline constexpr int GTIA_CONSOL = 0x1f;
// Read registers.
inline constexpr int GTIA_M0PF = 0x00, GTIA_P0PF = 0x04, GTIA_M0PL = 0x08, GTIA_P0PL = 0x0c;
inline constexpr int GTIA_TRIG0 = 0x10;

// What decides where players and missiles are drawn; the line records keep
// a copy to tell whether a line must be rebuilt.
struct GtiaPmState {
  uint8_t player_pos[4];       // 0 = not drawn
  uint8_t player_width[4];     // colour clocks per bit: 1, 2, 1, 4 by size
  uint8_t player_graphics[4];  // while drawn, else 0
  uint8_t missile_pos[4];
  uint8_t missile_graphics[4];  // the missile's two bits in bits 7-6 while drawn
};
static_assert(sizeof(GtiaPmState) == 20);

struct GtiaState {
  uint8_t write_regs[32];
  uint8_t read_regs[32];  // 0x00-0x0F: the collisions, as four words M?PF, P?PF, M?PL, P?PL
  GtiaPmState pm;
  uint32_t frames_since_hitclr;
  uint8_t missile_width;
  uint8_t usage[5];  // colour usage of the players (0) and of missiles 0-3 (1-4)
  uint8_t vdelay_bits[8];
  uint8_t luma_hue[16];  // luminances of COLPM0-3, COLPF3, COLPF1, COLPF2, COLBK, then their hues
  uint8_t overlay[256];  // player (bits 0-3) and missile (4-7) bits per colour clock
};
extern GtiaState gtia;

int gtia_register_r(int offset);
void gtia_register_w(int offset, int data);
void gtia_reset();
// Players and missiles over the line buffer; collisions recorded.
void gtia_player_missile_line(AtariLineRecord* record);
// OR of the five colour-usage bytes: the colours players and missiles show.
inline unsigned gtia_usage_mask() {
  return gtia.usage[0] | gtia.usage[1] | gtia.usage[2] | gtia.usage[3] | gtia.usage[4];
}

using AtariRenderer = void (*)(AtariLineRecord*);
// GTIA modes 9, 10 and 11 (ANTIC mode 15 with PRIOR bits 6-7 set).
void gtia_mode9_narrow(AtariLineRecord*);
void gtia_mode9_normal(AtariLineRecord*);
void gtia_mode9_wide(AtariLineRecord*);
void gtia_mode10_narrow(AtariLineRecord*);
void gtia_mode10_normal(AtariLineRecord*);
void gtia_mode10_wide(AtariLineRecord*);
void gtia_mode11_narrow(AtariLineRecord*);
void gtia_mode11_normal(AtariLineRecord*);
void gtia_mode11_wide(AtariLineRecord*);
