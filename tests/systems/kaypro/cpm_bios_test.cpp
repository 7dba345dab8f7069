// The CP/M disk formats on their own: image offsets of the sector orders,
// records outside the track, the format ids and their aliases, the key
// planes.
#include "systems/kaypro/cpm_bios.h"

#include <gtest/gtest.h>

#include "systems/kaypro/cpm_formats.h"
#include "systems/kaypro/kaypro.h"

namespace {

TEST(CpmFormats, ImageOffsets) {
  const int kay2 = cpm_format_find("kay2"), athd = cpm_format_find("ATHD"), a1 = cpm_format_find("A1");
  ASSERT_GE(kay2, 0);
  ASSERT_GE(athd, 0);
  ASSERT_GE(a1, 0);
  struct Case {
    int format, track, record;
    long offset;
  } cases[] = {
      {kay2, 3, 5, 16000},             // 3 x 5120 + 512 + 128
      {kay2, 0, 39, 39 * 128},         // one CP/M track is one side
      {kay2, 79, 0, 79 * 5120},
      {kay2, 0, 40, -1},               // record past the track
      {kay2, 80, 0, -1},               // track past the disk
      {athd, 1, 36, 72 * 128 + 9 * 512},  // IDs from 1: index 9 is ID 10
      {a1, 2, 0, 2 * 26 * 128},        // IDs interleaved: sector index 0 is ID 1
      {a1, 2, 1, 2 * 26 * 128 + 6 * 128},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cpm_image_offset(c.format, c.track, c.record), c.offset) << c.format << " " << c.track << " " << c.record;
}

TEST(CpmFormats, LookupFollowsAliasesAndRefusesUnknownIds) {
  EXPECT_EQ(cpm_format_lookup(0, "KAY2"), 0);
  EXPECT_EQ(cpm_format_lookup(0, "Kay2"), 0);
  EXPECT_EQ(cpm_format_lookup(0, "NONE"), 1);
  EXPECT_EQ(cpm_format_lookup(0, nullptr), 1);
  EXPECT_EQ(cpm_format_lookup(0, "AMSD"), 1) << "its target has no sourced geometry";
  for (int i = 0; cpm_formats[i].id; ++i) {
    const CpmDiskFormat& f = cpm_formats[i];
    SCOPED_TRACE(f.id);
    EXPECT_NE(f.source, nullptr);
    if (f.alias) continue;
    EXPECT_EQ(f.dpb.spt * 128, f.sectors * f.length) << "a CP/M track is one side of a cylinder";
    EXPECT_LE(f.sectors, 31);
  }
}

TEST(KayproKeys, Planes) {
  struct Case {
    int modifiers, row, bit, code;
  } cases[] = {
      {0, 2, 0, 'q'}, {1, 2, 0, 'Q'}, {2, 2, 0, 0x11}, {3, 2, 0, 0x11}, {4, 2, 0, 'Q'},
      {1, 0, 2, '@'}, {3, 0, 2, 0x00}, {3, 0, 6, 0x1e}, {3, 1, 3, 0x1f}, {2, 3, 2, 0x1b},
      {3, 3, 3, 0x1d}, {3, 6, 6, '/'}, {1, 6, 6, '?'}, {7, 9, 0, 0x0b}, {5, 5, 3, '|'},
      {0, 3, 4, 0x0d}, {0, 7, 0, 0x0a}, {6, 4, 0, 0x01},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kaypro_key_code(c.modifiers, c.row, c.bit), c.code) << c.modifiers << " " << c.row << " " << c.bit;
}

}  // namespace
