// The Atari video's expansion, colour-usage and priority tables.
#include "systems/atari/atari_tables.h"

#include <cstring>

namespace {

// Base codes by 2-bit pixel value: text hi-res, map hi-res, four-colour,
// four-colour with PF3 for an inverse character.
constexpr uint8_t kTextHires[4] = {0x40, 0x50, 0x60, 0x70};
constexpr uint8_t kMapHires[4] = {0x80, 0x90, 0xa0, 0xb0};
// Each code but 0x00 is the usage bit of its colour register, so OR-ing the codes of a byte's
// pixels gives its colour-usage mask.
constexpr uint8_t kFour[4] = {0x00, 0x01, 0x02, 0x04};
constexpr uint8_t kFourInverse[4] = {0x00, 0x01, 0x02, 0x08};

// 0x1b is 00 01 10 11 in binary and gives 0, 1, 2, 3 for n = 0 to 3.
int pair(int b, int n) { return (b >> (6 - 2 * n)) & 3; }  // n = 0 leftmost

// --- priority rules ---
// Objects: players P0-P3, missiles M0-M3.
constexpr uint8_t P0 = 0x01, P1 = 0x02, P2 = 0x04, P3 = 0x08;
constexpr uint8_t M0 = 0x10, M1 = 0x20, M2 = 0x40, M3 = 0x80;

// List order is priority. With players 0 and 1 both present (k = 0x03), P0 is met before P1 and
// 0x11 wins. Each missile carries the code of its own player here.
constexpr AtariRuleList R0 = {{M0, 0x11}, {P0, 0x11}, {M1, 0x12}, {P1, 0x12}, {M2, 0x14}, {P2, 0x14}, {M3, 0x18}, {P3, 0x18}};
// Empty entries have object 0, which atari_build_priority_tables skips, so every combination of
// objects gives 0 and the code stays. Class 3 uses this list in all 32 rule sets.
constexpr AtariRuleList R1 = {};
// R2 to R5 serve classes 4 to 7 of rule sets 0-15. The result starts at 0x48 and adds 2 per player
// and 0x10 per class, so player 3 in class 7 gets 0x48 + 6 + 0x30 = 0x7e.
constexpr AtariRuleList R2 = {{M0, 0x48}, {P0, 0x48}, {M1, 0x4a}, {P1, 0x4a}, {M2, 0x4c}, {P2, 0x4c}, {M3, 0x4e}, {P3, 0x4e}};
constexpr AtariRuleList R3 = {{M0, 0x58}, {P0, 0x58}, {M1, 0x5a}, {P1, 0x5a}, {M2, 0x5c}, {P2, 0x5c}, {M3, 0x5e}, {P3, 0x5e}};
constexpr AtariRuleList R4 = {{M0, 0x68}, {P0, 0x68}, {M1, 0x6a}, {P1, 0x6a}, {M2, 0x6c}, {P2, 0x6c}, {M3, 0x6e}, {P3, 0x6e}};
constexpr AtariRuleList R5 = {{M0, 0x78}, {P0, 0x78}, {M1, 0x7a}, {P1, 0x7a}, {M2, 0x7c}, {P2, 0x7c}, {M3, 0x7e}, {P3, 0x7e}};
// A result of 0x00 does not decide. Player 2 alone gives 0, so the playfield code stays, while
// players 1 and 2 together (k = 0x06) give 0x12.
constexpr AtariRuleList R6 = {{M0, 0x11}, {P0, 0x11}, {M1, 0x12}, {P1, 0x12}, {M2, 0x00}, {P2, 0x00}, {M3, 0x00}, {P3, 0x00}};
constexpr AtariRuleList R7 = {{M0, 0x11}, {P0, 0x11}, {M1, 0x12}, {P1, 0x12}, {M2, 0xfe}, {P2, 0xfe}, {M3, 0xfe}, {P3, 0xfe}};
constexpr AtariRuleList R8 = {{M0, 0x00}, {P0, 0x00}, {M1, 0x00}, {P1, 0x00}, {M2, 0x00}, {P2, 0x00}, {M3, 0x00}, {P3, 0x00}};
constexpr AtariRuleList R9 = {{M0, 0xfe}, {P0, 0xfe}, {M1, 0xfe}, {P1, 0xfe}, {M2, 0x14}, {P2, 0x14}, {M3, 0x18}, {P3, 0x18}};
constexpr AtariRuleList R10 = {{M0, 0x00}, {P0, 0x00}, {M1, 0x00}, {P1, 0x00}, {M2, 0xfe}, {P2, 0xfe}, {M3, 0xfe}, {P3, 0xfe}};
constexpr AtariRuleList R11 = {{M0, 0x00}, {P0, 0xfe}, {M1, 0x00}, {P1, 0xfe}, {M2, 0x00}, {P2, 0x00}, {M3, 0x00}, {P3, 0x00}};
constexpr AtariRuleList R12 = {{M0, 0xfe}, {P0, 0xfe}, {M1, 0xfe}, {P1, 0xfe}, {M2, 0x00}, {P2, 0x00}, {M3, 0x00}, {P3, 0x00}};
constexpr AtariRuleList R13 = {{M0, 0x00}, {P0, 0x00}, {M1, 0x00}, {P1, 0x00}, {M2, 0x14}, {P2, 0x14}, {M3, 0x18}, {P3, 0x18}};
// From here on, for rule sets 16-31, the missiles stop following their players in classes 0 to 2:
// all four give 0x08, the code kFourInverse uses for its last colour. Standing last, they show
// only where no player rule has decided.
constexpr AtariRuleList R14 = {{P0, 0x11}, {P1, 0x12}, {P2, 0x14}, {P3, 0x18}, {M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}};
constexpr AtariRuleList R15 = {{P0, 0x48}, {P1, 0x4a}, {P2, 0x4c}, {P3, 0x4e}, {M0, 0x4f}, {M1, 0x4f}, {M2, 0x4f}, {M3, 0x4f}};
constexpr AtariRuleList R16 = {{P0, 0x58}, {P1, 0x5a}, {P2, 0x5c}, {P3, 0x5e}, {M0, 0x5f}, {M1, 0x5f}, {M2, 0x5f}, {M3, 0x5f}};
constexpr AtariRuleList R17 = {{P0, 0x68}, {P1, 0x6a}, {P2, 0x6c}, {P3, 0x6e}, {M0, 0x6f}, {M1, 0x6f}, {M2, 0x6f}, {M3, 0x6f}};
constexpr AtariRuleList R18 = {{P0, 0x78}, {P1, 0x7a}, {P2, 0x7c}, {P3, 0x7e}, {M0, 0x7f}, {M1, 0x7f}, {M2, 0x7f}, {M3, 0x7f}};
// Missiles stand between the two player pairs: M2 with P1 (k = 0x42) gives 0x12, M2 with P2 (k =
// 0x44) gives 0x08.
constexpr AtariRuleList R19 = {{P0, 0x11}, {P1, 0x12}, {M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}, {P2, 0x14}, {P3, 0x18}};
constexpr AtariRuleList R20 = {{P0, 0x11}, {P1, 0x12}, {M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}, {P2, 0x00}, {P3, 0x00}};
constexpr AtariRuleList R21 = {{P0, 0x48}, {P1, 0x4a}, {M0, 0x4f}, {M1, 0x4f}, {M2, 0x4f}, {M3, 0x4f}, {P2, 0x4c}, {P3, 0x4e}};
constexpr AtariRuleList R22 = {{P0, 0x58}, {P1, 0x5a}, {M0, 0x5f}, {M1, 0x5f}, {M2, 0x5f}, {M3, 0x5f}, {P2, 0x5c}, {P3, 0x5e}};
constexpr AtariRuleList R23 = {{P0, 0x68}, {P1, 0x6a}, {M0, 0x6f}, {M1, 0x6f}, {M2, 0x6f}, {M3, 0x6f}, {P2, 0x6c}, {P3, 0x6e}};
constexpr AtariRuleList R24 = {{P0, 0x78}, {P1, 0x7a}, {M0, 0x7f}, {M1, 0x7f}, {M2, 0x7f}, {M3, 0x7f}, {P2, 0x7c}, {P3, 0x7e}};
constexpr AtariRuleList R25 = {{P0, 0x11}, {P1, 0x12}, {M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}, {P2, 0xfe}, {P3, 0xfe}};
constexpr AtariRuleList R26 = {{M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}, {P0, 0x11}, {P1, 0x12}, {P2, 0x14}, {P3, 0x18}};
constexpr AtariRuleList R27 = {{M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}, {P0, 0x00}, {P1, 0x00}, {P2, 0x00}, {P3, 0x00}};
constexpr AtariRuleList R28 = {{M0, 0x4f}, {M1, 0x4f}, {M2, 0x4f}, {M3, 0x4f}, {P0, 0x48}, {P1, 0x4a}, {P2, 0x4c}, {P3, 0x4e}};
constexpr AtariRuleList R29 = {{M0, 0x5f}, {M1, 0x5f}, {M2, 0x5f}, {M3, 0x5f}, {P0, 0x58}, {P1, 0x5a}, {P2, 0x5c}, {P3, 0x5e}};
constexpr AtariRuleList R30 = {{M0, 0x6f}, {M1, 0x6f}, {M2, 0x6f}, {M3, 0x6f}, {P0, 0x68}, {P1, 0x6a}, {P2, 0x6c}, {P3, 0x6e}};
constexpr AtariRuleList R31 = {{M0, 0x7f}, {M1, 0x7f}, {M2, 0x7f}, {M3, 0x7f}, {P0, 0x78}, {P1, 0x7a}, {P2, 0x7c}, {P3, 0x7e}};
constexpr AtariRuleList R32 = {{M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}, {P0, 0xfe}, {P1, 0xfe}, {P2, 0x14}, {P3, 0x18}};
constexpr AtariRuleList R33 = {{M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}, {P0, 0x00}, {P1, 0x00}, {P2, 0xfe}, {P3, 0xfe}};
// Missiles come first, but each has its own player's code instead of the shared 0x4f of R28: M3
// with P0 (k = 0x81) gives 0x4e.
constexpr AtariRuleList R34 = {{M0, 0x48}, {M1, 0x4a}, {M2, 0x4c}, {M3, 0x4e}, {P0, 0x48}, {P1, 0x4a}, {P2, 0x4c}, {P3, 0x4e}};
constexpr AtariRuleList R35 = {{M0, 0x58}, {M1, 0x5a}, {M2, 0x5c}, {M3, 0x5e}, {P0, 0x58}, {P1, 0x5a}, {P2, 0x5c}, {P3, 0x5e}};
constexpr AtariRuleList R36 = {{M0, 0x68}, {M1, 0x6a}, {M2, 0x6c}, {M3, 0x6e}, {P0, 0x68}, {P1, 0x6a}, {P2, 0x6c}, {P3, 0x6e}};
constexpr AtariRuleList R37 = {{M0, 0x78}, {M1, 0x7a}, {M2, 0x7c}, {M3, 0x7e}, {P0, 0x78}, {P1, 0x7a}, {P2, 0x7c}, {P3, 0x7e}};
constexpr AtariRuleList R38 = {{M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}, {P0, 0xfe}, {P1, 0xfe}, {P2, 0x00}, {P3, 0x00}};
constexpr AtariRuleList R39 = {{P0, 0xfe}, {P1, 0xfe}, {P2, 0x14}, {P3, 0x18}, {M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}};
constexpr AtariRuleList R40 = {{P0, 0x48}, {P1, 0x4a}, {P2, 0x4c}, {P3, 0x4e}, {M0, 0x48}, {M1, 0x4a}, {M2, 0x4c}, {M3, 0x4e}};
constexpr AtariRuleList R41 = {{P0, 0x58}, {P1, 0x5a}, {P2, 0x5c}, {P3, 0x5e}, {M0, 0x58}, {M1, 0x5a}, {M2, 0x5c}, {M3, 0x5e}};
constexpr AtariRuleList R42 = {{P0, 0x68}, {P1, 0x6a}, {P2, 0x6c}, {P3, 0x6e}, {M0, 0x68}, {M1, 0x6a}, {M2, 0x6c}, {M3, 0x6e}};
constexpr AtariRuleList R43 = {{P0, 0x78}, {P1, 0x7a}, {P2, 0x7c}, {P3, 0x7e}, {M0, 0x78}, {M1, 0x7a}, {M2, 0x7c}, {M3, 0x7e}};
constexpr AtariRuleList R44 = {{P0, 0xfe}, {P1, 0xfe}, {P2, 0x00}, {P3, 0x00}, {M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}};
constexpr AtariRuleList R45 = {{P0, 0x11}, {P1, 0x12}, {P2, 0xfe}, {P3, 0xfe}, {M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}};
// Player results of 0x00 are passed over, so a missile listed after them still decides: P0 with M0
// (k = 0x11) gives 0x08.
constexpr AtariRuleList R46 = {{P0, 0x00}, {P1, 0x00}, {P2, 0x00}, {P3, 0x00}, {M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}};
constexpr AtariRuleList R47 = {{P0, 0x00}, {P1, 0x00}, {P2, 0xfe}, {P3, 0xfe}, {M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}};
constexpr AtariRuleList R48 = {{P0, 0x00}, {P1, 0x00}, {P2, 0x14}, {P3, 0x18}, {M0, 0x08}, {M1, 0x08}, {M2, 0x08}, {M3, 0x08}};


}  // namespace

//                                                 class 0  1    2    3    4    5    6    7
const AtariPriorityRule* const atari_priority_rules[32][8] = {
    /*  0 */ {R0, R0, R0, R1, R2, R3, R4, R5},
    /*  1 */ {R0, R0, R0, R1, R2, R3, R4, R5},
    /*  2 */ {R0, R6, R6, R1, R2, R3, R4, R5},
    /*  3 */ {R0, R0, R7, R1, R2, R3, R4, R5},
    /*  4 */ {R0, R8, R8, R1, R2, R3, R4, R5},
    /*  5 */ {R0, R9, R10, R1, R2, R3, R4, R5},
    /*  6 */ {R0, R11, R8, R1, R2, R3, R4, R5},
    /*  7 */ {R0, R9, R10, R1, R2, R3, R4, R5},
    /*  8 */ {R0, R8, R0, R1, R2, R3, R4, R5},
    /*  9 */ {R0, R9, R0, R1, R2, R3, R4, R5},
    /* 10 */ {R0, R12, R7, R1, R2, R3, R4, R5},
    /* 11 */ {R0, R9, R7, R1, R2, R3, R4, R5},
    /* 12 */ {R0, R8, R10, R1, R2, R3, R4, R5},
    /* 13 */ {R0, R13, R10, R1, R2, R3, R4, R5},
    /* 14 */ {R0, R8, R10, R1, R2, R3, R4, R5},
    /* 15 */ {R0, R13, R10, R1, R2, R3, R4, R5},
    /* 16 */ {R14, R14, R14, R1, R15, R16, R17, R18},
    /* 17 */ {R14, R14, R14, R1, R15, R16, R17, R18},
    /* 18 */ {R19, R20, R20, R1, R21, R22, R23, R24},
    /* 19 */ {R19, R19, R25, R1, R21, R22, R23, R24},
    /* 20 */ {R26, R27, R27, R1, R28, R29, R30, R31},
    /* 21 */ {R26, R32, R33, R1, R34, R35, R36, R37},
    /* 22 */ {R26, R38, R27, R1, R34, R35, R36, R37},
    /* 23 */ {R26, R32, R33, R1, R34, R35, R36, R37},
    /* 24 */ {R14, R14, R14, R1, R15, R16, R17, R18},
    /* 25 */ {R14, R39, R14, R1, R40, R41, R42, R43},
    /* 26 */ {R14, R44, R45, R1, R15, R16, R17, R18},
    /* 27 */ {R14, R39, R45, R1, R15, R16, R17, R18},
    /* 28 */ {R14, R46, R47, R1, R15, R16, R17, R18},
    /* 29 */ {R14, R48, R47, R1, R15, R16, R17, R18},
    /* 30 */ {R14, R46, R47, R1, R15, R16, R17, R18},
    /* 31 */ {R14, R46, R47, R1, R15, R16, R17, R18},
};

// Fills both blocks for each of the 256 screen byte values. Expansion entries are assigned, but
// usage entries are OR-ed in, so usage must be zero beforehand, as atari_vh_start allocates it.
void atari_build_lookup_tables(AtariTables& t) {
  uint8_t* e = t.expansion;
  uint8_t* u = t.usage;
  for (int b = 0; b < 256; ++b) {
    int four = 0, four_inverse = 0;
    for (int n = 0; n < 4; ++n) {
      const int p = pair(b, n);
      e[ATARI_HIRES_TEXT + b * 4 + n] = kTextHires[p];
      e[ATARI_HIRES_MAP + b * 4 + n] = kMapHires[p];
      e[ATARI_FOUR_COLOUR + b * 4 + n] = kFour[p];
      e[ATARI_FOUR_COLOUR + (256 + b) * 4 + n] = kFourInverse[p];
      // Wide pixels repeat their code: four pixels x 4 fill 16 codes here, and four x 2 fill 8 in
      // the next table.
      for (int r = 0; r < 4; ++r) e[ATARI_FOUR_COLOUR_X4 + b * 16 + n * 4 + r] = kFour[p];
      for (int r = 0; r < 2; ++r) e[ATARI_FOUR_COLOUR_X2 + b * 8 + n * 2 + r] = kFour[p];
      four |= kFour[p];
      four_inverse |= kFourInverse[p];
    }
    // One block per playfield colour k, with bit 7 leftmost. For b = 0x81 and k = 2 the eight
    // codes are 4, 0, 0, 0, 0, 0, 0, 4.
    for (int k = 0; k < 4; ++k)
      for (int bit = 0; bit < 8; ++bit)
        e[ATARI_ONE_BIT + (k * 256 + b) * 8 + bit] = (b >> (7 - bit)) & 1 ? uint8_t(1 << k) : 0;
    const int high = b >> 4, low = b & 15;
    const int gtia_base[3] = {ATARI_GTIA9, ATARI_GTIA10, ATARI_GTIA11};
    const int gtia_code[3] = {0xc0, 0xd0, 0xe0};
    for (int g = 0; g < 3; ++g) {
      // Two 4-bit pixels, each two codes wide: b = 0x5a in the first table gives 0xc5, 0xc5, 0xca,
      // 0xca.
      uint8_t* at = e + gtia_base[g] + b * 4;
      at[0] = at[1] = uint8_t(gtia_code[g] | high);
      at[2] = at[3] = uint8_t(gtia_code[g] | low);
    }

    u[ATARI_USAGE_HIRES_TEXT + b] |= b == 0 ? 0x04 : 0x06;
    u[ATARI_USAGE_FOUR_COLOUR + b] |= uint8_t(four);
    u[ATARI_USAGE_FOUR_COLOUR + 256 + b] |= uint8_t(four_inverse);
    // The index is scaled so that times 4 it finds the byte's codes: b x 2 x 4 is b x 8, and k x
    // 512 x 4 is k x 256 x 8. A zero byte lights nothing and keeps 0.
    if (b != 0)
      for (int k = 0; k < 4; ++k) u[ATARI_USAGE_ONE_BIT + k * 512 + b * 2] |= uint8_t(1 << k);
    // The same scaling: mode 8 has 16 codes a byte, hence b x 4, and mode 10 has 8, hence b x 2.
    // The entries between stay 0.
    u[ATARI_USAGE_STRIDE4 + b * 4] |= uint8_t(four);
    u[ATARI_USAGE_STRIDE2 + b * 2] |= uint8_t(four);
    if (b != 0) u[ATARI_USAGE_HIRES_MAP + b] |= 0x02;
    u[ATARI_USAGE_GTIA10 + b] |= low < 4 ? uint8_t(0x10 << low) : low < 8 ? uint8_t(1 << (low - 4)) : 0;
  }
}

// Fills tables s and s + 32 together from the same rules; the upper one also marks overlapping
// pairs of players for mixing. All 64 tables must be allocated, with ATARI_PRIORITY_SIZE bytes
// each.
void atari_build_priority_tables(AtariTables& t) {
  auto player0_mix = [](int v) { return v == 0x11 || v == 0x48 || v == 0x58 || v == 0x68 || v == 0x78; };
  auto player2_mix = [](int v) { return v == 0x14 || v == 0x4c || v == 0x5c || v == 0x6c || v == 0x7c; };
  for (int s = 0; s < 32; ++s)
    for (int c = 0; c < 8; ++c) {
      const AtariPriorityRule* rules = atari_priority_rules[s][c];
      for (int k = 0; k < 256; ++k) {
        int v = 0;
        // The first usable rule wins and ends the search. The test of object is needed because (k
        // & 0) == 0 holds for an empty entry.
        for (int r = 0; r < 8; ++r)
          if ((k & rules[r].object) == rules[r].object && rules[r].object && rules[r].result) {
            v = rules[r].result;
            break;
          }
        t.priority[s][c * 256 + k] = uint8_t(v);
        // Mixing needs the winning code to be that of the pair's first player and both players to
        // be present. In rule set 0, class 0, k = 0x03 gives 0x11 in table 0 and 0xff in table 32,
        // while k = 0x0d (P0, P2, P3) gives 0x11 in both, since P0 wins without P1.
        const bool mix = (player0_mix(v) && (k & 3) == 3) || (player2_mix(v) && (k & 0x0c) == 0x0c);
        t.priority[s + 32][c * 256 + k] = mix ? 0xff : uint8_t(v);
      }
    }
}
