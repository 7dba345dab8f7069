// The Atari 8-bit machines' tables: the palette and its colour table, and
// the key tables' layout (end rows, the rows the two layouts differ in).
#include <gtest/gtest.h>

#include <vector>

#include "input/input.h"
#include "systems/atari/atari.h"

namespace {

uint32_t rgb(int n) {
  const uint8_t* c = atari_palette + 3 * n;
  return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

TEST(AtariPalette, ColourBytesSelectHueAndLuminancePairs) {
  std::vector<uint8_t> palette(128 * 3);
  std::vector<uint16_t> table(256);
  atari_vh_init_palette(palette.data(), table.data(), nullptr);
  EXPECT_EQ(palette, std::vector<uint8_t>(atari_palette, atari_palette + 128 * 3));
  for (int i = 0; i < 256; i++) ASSERT_EQ(table[size_t(i)], i / 2) << i;
  struct Entry {
    int colour;  // a colour register byte
    uint32_t rgb;
  };
  for (const Entry& e : std::vector<Entry>{{0x00, 0x000000}, {0x0f, 0xfcfcfc}, {0x94, 0x004478},
                                           {0x46, 0x8c4094}, {0x9e, 0x00bcfc}, {0xff, 0xfcac00}})
    EXPECT_EQ(rgb(table[size_t(e.colour)]), e.rgb) << std::hex << e.colour;
}

TEST(AtariKeys, TablesEndAfterTheirRowsAndDifferWhereTheLayoutsDo) {
  EXPECT_EQ(a800_key_table_1[A800_KEY_ROWS].key, ATARI_KEYS_END);
  EXPECT_EQ(a800_key_table_2[A800_KEY_ROWS].key, ATARI_KEYS_END);
  EXPECT_EQ(a5200_keypad_table[A5200_KEYPAD_ROWS].key, ATARI_KEYS_END);
  // Y and Z swap; PGUP is BREAK (low six bits 3) in both; row 43 of the
  // second table has no host key.
  EXPECT_EQ(a800_key_table_1[21].key, STDKEY_Y);
  EXPECT_EQ(a800_key_table_1[21].codes[0], 0x2b);
  EXPECT_EQ(a800_key_table_2[21].codes[0], 0x17);
  EXPECT_EQ(a800_key_table_2[44].codes[0], 0x2b);
  EXPECT_EQ(a800_key_table_1[73].key, STDKEY_PGUP);
  EXPECT_EQ(a800_key_table_1[73].codes[1] & 0x3f, 3);
  EXPECT_EQ(a800_key_table_2[43].key, 0);
  // The cursor keys and left Ctrl are the rows the joystick setting skips.
  std::vector<int> joystick_rows;
  for (int i = 0; i < A800_KEY_ROWS; i++)
    if (a800_key_table_1[i].joystick) joystick_rows.push_back(i);
  EXPECT_EQ(joystick_rows, (std::vector<int>{29, 72, 75, 77, 80}));
  EXPECT_EQ(a5200_keypad_table[16].key, STDKEY_F7);
  EXPECT_EQ(a5200_keypad_table[16].codes[0] & 0x3f, 0x10);  // BREAK
}

}  // namespace
