// The Atari 8-bit video's lookup tables, built once at video start.
//
// Expansion tables turn one screen value into the line-buffer codes of 4, 8
// or 16 colour clocks; every renderer finds its codes at byte value x 4 of
// its table (the value it keeps per screen byte is scaled so), so one 32-bit
// read gives four codes. Colour-usage tables, indexed by the same value,
// tell which colour registers those pixels can show: bits 0-3 COLPF0-3,
// bits 4-7 COLPM0-3. The 64 priority tables (PRIOR & 0x3F) give, for a
// code's class (0-7) and the players and missiles on a colour clock, the
// code that replaces it (0 keeps it, 0xFF mixes two players' colours).
#pragma once
#include <cstdint>

// Byte offsets inside the expansion block.
inline constexpr int ATARI_HIRES_TEXT = 0;          // 256 x 4: modes 2, 3
inline constexpr int ATARI_FOUR_COLOUR = 1024;      // 512 x 4: modes 4, 5, 13, 14
inline constexpr int ATARI_ONE_BIT = 3072;          // 4 x 256 x 8: modes 6, 7, 9, 11, 12
inline constexpr int ATARI_FOUR_COLOUR_X4 = 11264;  // 256 x 16: mode 8
inline constexpr int ATARI_FOUR_COLOUR_X2 = 15360;  // 256 x 8: mode 10
inline constexpr int ATARI_HIRES_MAP = 17408;       // 256 x 4: mode 15
inline constexpr int ATARI_GTIA9 = 18432;           // 256 x 4 each: GTIA modes 9, 10, 11
inline constexpr int ATARI_GTIA10 = 19456;
inline constexpr int ATARI_GTIA11 = 20480;
inline constexpr int ATARI_EXPANSION_SIZE = 21504;

// Byte offsets inside the colour-usage block.
inline constexpr int ATARI_USAGE_HIRES_TEXT = 0;     // 256
inline constexpr int ATARI_USAGE_FOUR_COLOUR = 256;  // 512
inline constexpr int ATARI_USAGE_ONE_BIT = 768;      // 4 x 512
inline constexpr int ATARI_USAGE_STRIDE4 = 2816;     // 1024
inline constexpr int ATARI_USAGE_STRIDE2 = 3840;     // 512
inline constexpr int ATARI_USAGE_HIRES_MAP = 4352;   // 256
inline constexpr int ATARI_USAGE_GTIA9 = 4608;       // 256 each
inline constexpr int ATARI_USAGE_GTIA10 = 4864;
inline constexpr int ATARI_USAGE_GTIA11 = 5120;
inline constexpr int ATARI_USAGE_SIZE = 5376;

inline constexpr int ATARI_PRIORITY_TABLES = 64;
inline constexpr int ATARI_PRIORITY_SIZE = 8 * 256;

struct AtariTables {
  uint8_t* expansion = nullptr;  // ATARI_EXPANSION_SIZE bytes
  uint8_t* usage = nullptr;      // ATARI_USAGE_SIZE bytes, zeroed before the build
  uint8_t* priority[ATARI_PRIORITY_TABLES] = {};
};

// One (object, result) pair of a rule list: the first pair whose object is
// on the colour clock and whose result is not 0 decides.
struct AtariPriorityRule {
  uint8_t object;  // P0-P3 0x01-0x08, M0-M3 0x10-0x80
  uint8_t result;
};
using AtariRuleList = AtariPriorityRule[8];
// The rule list of each rule set (PRIOR & 31) and class.
extern const AtariPriorityRule* const atari_priority_rules[32][8];

void atari_build_lookup_tables(AtariTables& t);
void atari_build_priority_tables(AtariTables& t);
