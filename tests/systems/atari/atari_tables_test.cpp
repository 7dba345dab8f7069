// The Atari video lookup tables: expansion and colour-usage entries and the
// priority tables built from the rule lists.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "systems/atari/atari_tables.h"

namespace {

// Builds a complete set of lookup tables for each test and checks chosen entries against literal
// values. The vectors own the memory and `t` holds only raw pointers into them, so both builder
// calls come after the pointers are set. A copy of this struct would still point into the
// original's buffers. The tests then read entries either through the vectors or through `t`, with
// offsets worked out by hand in their case lists.
struct Tables {
  std::vector<uint8_t> expansion = std::vector<uint8_t>(ATARI_EXPANSION_SIZE);
  std::vector<uint8_t> usage = std::vector<uint8_t>(ATARI_USAGE_SIZE);
  std::vector<std::vector<uint8_t>> priority;
  AtariTables t;
  Tables() {
    t.expansion = expansion.data();
    t.usage = usage.data();
    for (int n = 0; n < ATARI_PRIORITY_TABLES; ++n) {
      priority.emplace_back(ATARI_PRIORITY_SIZE);
      // Growing `priority` moves its inner vectors, which keep their heap blocks, so pointers
      // stored on earlier rounds stay valid.
      t.priority[n] = priority.back().data();
    }
    atari_build_lookup_tables(t);
    atari_build_priority_tables(t);
  }
  // Widens the bytes to int so that they compare directly with the case lists and print as numbers
  // on failure.
  std::vector<int> codes(int offset, int count) const {
    return std::vector<int>(expansion.begin() + offset, expansion.begin() + offset + count);
  }
};

TEST(AtariTables, ExpansionEntries) {
  const Tables tables;
  // Offsets scale by the codes each byte expands to: 4, 8 or 16. For example 0x1B is the bit pairs
  // 00 01 10 11, which hires_text turns into 0x40, 0x50, 0x60, 0x70, while four_colour_x4 repeats
  // 0, 1, 2, 4 four times each.
  const struct {
    const char* what;
    int offset;
    std::vector<int> codes;
  } cases[] = {
      {"hires_text 0x1B", ATARI_HIRES_TEXT + 0x1b * 4, {0x40, 0x50, 0x60, 0x70}},
      {"hires_map 0x1B", ATARI_HIRES_MAP + 0x1b * 4, {0x80, 0x90, 0xa0, 0xb0}},
      {"four_colour 0xFF", ATARI_FOUR_COLOUR + 0xff * 4, {4, 4, 4, 4}},
      {"four_colour 256 + 0xFF (inverse)", ATARI_FOUR_COLOUR + 0x1ff * 4, {8, 8, 8, 8}},
      {"one_bit sub-table 3, 0x81", ATARI_ONE_BIT + (3 * 256 + 0x81) * 8, {8, 0, 0, 0, 0, 0, 0, 8}},
      {"four_colour_x4 0x1B", ATARI_FOUR_COLOUR_X4 + 0x1b * 16, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4}},
      {"four_colour_x2 0xE4", ATARI_FOUR_COLOUR_X2 + 0xe4 * 8, {4, 4, 2, 2, 1, 1, 0, 0}},
      {"gtia9 0x3A", ATARI_GTIA9 + 0x3a * 4, {0xc3, 0xc3, 0xca, 0xca}},
      {"gtia10 0x3A", ATARI_GTIA10 + 0x3a * 4, {0xd3, 0xd3, 0xda, 0xda}},
      {"gtia11 0x3A", ATARI_GTIA11 + 0x3a * 4, {0xe3, 0xe3, 0xea, 0xea}},
  };
  for (const auto& c : cases) EXPECT_EQ(tables.codes(c.offset, int(c.codes.size())), c.codes) << c.what;
}

TEST(AtariTables, UsageEntries) {
  const Tables tables;
  // A usage byte is the OR of the colours an entry needs: 0xE4 holds pairs 3, 2, 1, 0, giving 4 |
  // 2 | 1 = 0x07, or 8 | 2 | 1 = 0x0b in the second half. In the gtia10 cases the low nibble
  // decides: 0x35 gives 0x02, without the 0x80 that a low nibble of 3 brings.
  const struct {
    const char* what;
    int offset, usage;
  } cases[] = {
      {"hires_text 0", ATARI_USAGE_HIRES_TEXT + 0, 0x04},
      {"hires_text 1", ATARI_USAGE_HIRES_TEXT + 1, 0x06},
      {"four_colour 0xE4", ATARI_USAGE_FOUR_COLOUR + 0xe4, 0x07},
      {"four_colour 256 + 0xE4", ATARI_USAGE_FOUR_COLOUR + 256 + 0xe4, 0x0b},
      {"one_bit k=2, byte 5", ATARI_USAGE_ONE_BIT + 2 * 512 + 5 * 2, 0x04},
      {"one_bit odd index", ATARI_USAGE_ONE_BIT + 2 * 512 + 5 * 2 + 1, 0},
      {"stride4 0x40", ATARI_USAGE_STRIDE4 + 0x40 * 4, 0x01},
      {"stride2 0xC0", ATARI_USAGE_STRIDE2 + 0xc0 * 2, 0x04},
      {"hires_map 0", ATARI_USAGE_HIRES_MAP + 0, 0},
      {"hires_map 9", ATARI_USAGE_HIRES_MAP + 9, 0x02},
      {"gtia9 0xFF", ATARI_USAGE_GTIA9 + 0xff, 0},
      {"gtia10 0x3A (value 10)", ATARI_USAGE_GTIA10 + 0x3a, 0},
      {"gtia10 0x35 (value 5: COLPF1)", ATARI_USAGE_GTIA10 + 0x35, 0x02},
      {"gtia10 0x03 (value 3: COLPM3)", ATARI_USAGE_GTIA10 + 0x03, 0x80},
      {"gtia11 0x12", ATARI_USAGE_GTIA11 + 0x12, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(tables.usage[size_t(c.offset)], c.usage) << c.what;
}

TEST(AtariTables, PriorityEntries) {
  const Tables tables;
  // `table` is the PRIOR value in decimal, `row` the playfield class and `k` the objects present:
  // players in bits 0-3, missiles in bits 4-7. So 0x12 is missile 0 with player 1. A result of 0
  // leaves the playfield code as it is.
  const struct {
    const char* what;
    int table, row, k, result;
  } cases[] = {
      {"PRIOR 0: player 0 over PF0", 0, 1, 0x01, 0x11},
      {"PRIOR 4: PF0 over player 0", 4, 1, 0x01, 0x00},
      {"PRIOR 0: missile 2 on background", 0, 0, 0x40, 0x14},
      {"PRIOR 0: player over a hi-res pair", 0, 5, 0x02, 0x5a},
      {"class 3 never changes", 0, 3, 0xff, 0x00},
      {"PRIOR 0x20: players 0 and 1 mix", 32, 0, 0x03, 0xff},
      {"PRIOR 0x20: players 2 and 3 mix", 32, 0, 0x0c, 0xff},
      {"PRIOR 0x20: player 0 alone", 32, 0, 0x01, 0x11},
      {"PRIOR 0x20: players 0 and 2 do not mix", 32, 0, 0x05, 0x11},
      {"PRIOR 0x10: missile 0 is a fifth player", 16, 0, 0x10, 0x08},
      {"PRIOR 0x10: the player comes first", 16, 0, 0x11, 0x11},
      {"PRIOR 2: PF2 over players 2, 3 (zero results skip)", 2, 2, 0x04, 0x00},
      {"PRIOR 2: players 0, 1 over PF2", 2, 2, 0x05, 0x11},
      {"PRIOR 6: P0 over PF0 gives FE", 6, 1, 0x01, 0xfe},
      {"PRIOR 6: M0 over PF0 keeps it, P1 decides", 6, 1, 0x12, 0xfe},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tables.t.priority[c.table][c.row * 256 + c.k], c.result) << c.what;
}

}  // namespace
