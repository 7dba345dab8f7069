// Every palette-RAM layout decoding a sample value, and the stores behind them.
#include <gtest/gtest.h>

#include <cstring>

#include "video/palette.h"
#include "video/paletteram.h"
#include "video/video_fixture.h"

namespace {

using K = PaletteRamKind;

struct DecodeCase {
  K kind;
  unsigned value;
  int r, g, b;
};

// Hand-worked values; 4-bit guns widen x17, 5-bit guns as v << 3 | v >> 2.
const DecodeCase decode_cases[] = {
    // 0b101'011'10: red bits 5,7 = 33 + 151; green bits 2,3 = 33 + 71; blue bit 1 = 151.
    {K::byte_rrrgggbb, 0xae, 184, 104, 151},
    // 0b10'011'101: red bits 0,2 = 184; green bits 3,4 = 104; blue bit 7 = 151.
    {K::byte_bbgggrrr, 0x9d, 184, 104, 151},
    // intensity 2 (bits 6-7), red 1, green 0, blue 3: (1<<2|2)*17, 0, (3<<2|2)*17.
    {K::byte_iibbggrr, 0xb1, 102, 0, 238},
    // intensity 1 (bits 0-1), red 3, green 0, blue 2.
    {K::byte_bbggrrii, 0x8d, 221, 0, 153},
    {K::pair_444_rg_b, 0x0321, 17, 34, 51},
    {K::pair_444_b_rg, 0x2103, 17, 34, 51},
    {K::split_444_rg_b, 0x0321, 17, 34, 51},
    {K::word_444_bgr, 0x0321, 17, 34, 51},
    {K::pair_444_gr_b, 0x0312, 17, 34, 51},
    {K::pair_444_b_gr, 0x1203, 17, 34, 51},
    {K::split_444_gr_b, 0x0312, 17, 34, 51},
    {K::split_444_bg_r, 0x0132, 17, 34, 51},
    {K::pair_444_gb_r, 0x0123, 17, 34, 51},
    {K::word_444_rgb, 0x0123, 17, 34, 51},
    {K::pair_444_rg_bx, 0x3012, 17, 34, 51},
    {K::split_444_bx_gr, 0x1230, 17, 34, 51},
    {K::word_444_rgbx, 0x1230, 17, 34, 51},
    {K::pair_444_br_rx, 0x1032, 17, 34, 51},
    {K::split_444_rx_bg, 0x3210, 17, 34, 51},
    {K::word_444_bgrx, 0x3210, 17, 34, 51},
    // red 1, green 2, blue 31: 8, 16, 255.
    {K::pair_555_even_low, 0x7c41, 8, 16, 255},
    {K::pair_555_even_high, 0x7c41, 8, 16, 255},
    {K::word_555_bgr, 0x7c41, 8, 16, 255},
    {K::pair_555_rgb, 0x0444, 8, 16, 33},
    {K::word_555_rgb, 0x0444, 8, 16, 33},
    // intensity 15 gives m = 17: 0x1 * 17, 0x2 * 17, 0xf * 17.
    {K::word_444_irgb, 0xf12f, 17, 34, 255},
    // intensity 3 gives m = 5: guns 0xc, 0x8, 0x4 -> 60, 40, 20.
    {K::word_444_rgbi, 0xc843, 60, 40, 20},
};

TEST(PaletteRamDecode, EveryKindDecodesItsSampleValue) {
  static_assert(std::size(decode_cases) == static_cast<std::size_t>(PaletteRamKind::count));
  for (const DecodeCase& c : decode_cases) {
    int r = -1, g = -1, b = -1;
    paletteram_decode(c.kind, c.value, &r, &g, &b);
    EXPECT_EQ(r, c.r) << "kind " << static_cast<int>(c.kind);
    EXPECT_EQ(g, c.g) << "kind " << static_cast<int>(c.kind);
    EXPECT_EQ(b, c.b) << "kind " << static_cast<int>(c.kind);
  }
}

class PaletteRamTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    setup.color_count = 16;
    setup.video_flags = VIDEO_MODIFIES_PALETTE;
    Machine->color_depth = 16;  // direct: the stored RGB is visible at once
    ASSERT_EQ(palette_setup(), 0);
    palette_fit_pens();
    std::memset(ram1, 0, sizeof ram1);
    std::memset(ram2, 0, sizeof ram2);
    paletteram = ram1;
    paletteram_2 = ram2;
  }
  void TearDown() override {
    paletteram = paletteram_2 = nullptr;
    VideoTest::TearDown();
  }
  uint32_t color(int c) {
    uint8_t r, g, b;
    palette_get_color(c, &r, &g, &b);
    return uint32_t(r) << 16 | g << 8 | b;
  }
  uint8_t ram1[32], ram2[32];
};

TEST_F(PaletteRamTest, BytePairSplitAndWordStores) {
  paletteram_w<K::byte_rrrgggbb>(3, 0xe0);
  EXPECT_EQ(ram1[3], 0xe0);
  EXPECT_EQ(color(3), 0xff0000u);
  // Pair: colour 2 from bytes 4 (even) and 5 (odd).
  paletteram_w<K::pair_444_rg_b>(5, 0x0f);
  paletteram_w<K::pair_444_rg_b>(4, 0x21);
  EXPECT_EQ(color(2), 0x1122ffu);
  // Split: colour 6 from byte 6 of both RAMs.
  paletteram_w<K::split_444_rg_b>(6, 0x21);
  paletteram_2_w<K::split_444_rg_b>(6, 0x03);
  EXPECT_EQ(color(6), 0x112233u);
  // Word: the high half keeps bits.
  const uint16_t old = 0x0120;
  std::memcpy(ram1 + 8, &old, 2);
  paletteram_w<K::word_444_bgr>(8, 0xff00 << 16 | 0x000f);
  EXPECT_EQ(paletteram_word_rd(8), 0x010f);
  EXPECT_EQ(color(4), 0xff0011u);
  EXPECT_EQ(paletteram_rd(3), 0xe0);
  EXPECT_EQ(paletteram_2_rd(6), 0x03);
}

}  // namespace
