// Palette modes: static shrinking, dynamic pen allocation, direct colour,
// palette changes and the vh_open wiring of tile sets to their colours.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/host/pens.h"
#include "video/palette.h"
#include "video/tiles.h"
#include "video/video_fixture.h"

namespace {

// The palette builder reads its colours from here.
std::vector<uint32_t> builder_rgb;
std::vector<uint16_t> builder_table;

void build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  for (std::size_t i = 0; i < builder_rgb.size(); ++i) {
    palette[3 * i] = builder_rgb[i] >> 16 & 0xff;
    palette[3 * i + 1] = builder_rgb[i] >> 8 & 0xff;
    palette[3 * i + 2] = builder_rgb[i] & 0xff;
  }
  for (std::size_t i = 0; i < builder_table.size(); ++i) colortable[i] = builder_table[i];
}

uint32_t pen_rgb(int pen) {
  uint8_t r, g, b;
  osd_read_pen_rgb(pen, &r, &g, &b);
  return uint32_t(r) << 16 | g << 8 | b;
}

class PaletteTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    builder_table.clear();
  }
  void start(int colors, int flags, std::vector<uint32_t> rgb, int table = 0) {
    builder_rgb = std::move(rgb);
    setup.color_count = colors;
    setup.color_table_size = table;
    setup.video_flags = flags;
    setup.vh_build_palette = build_palette;
    ASSERT_EQ(palette_setup(), 0);
    palette_fit_pens();
  }
  static std::vector<uint32_t> distinct(int n) {
    std::vector<uint32_t> v;
    // Distinct in the top 6 bits of each gun, as the quick table sees colours.
    for (int i = 0; i < n; ++i)
      v.push_back(uint32_t(4 * i & 0xff) << 16 | (4 * (i >> 6)) << 8 | 0x40);
    return v;
  }
};

TEST_F(PaletteTest, DefaultPaletteAndColourTable) {
  setup.color_count = 8;
  setup.color_table_size = 10;
  ASSERT_EQ(palette_setup(), 0);
  palette_fit_pens();
  uint8_t r, g, b;
  palette_get_color(5, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(Machine->game_colortable[9], 1);
  EXPECT_EQ(Machine->remapped_colortable[9], Machine->pens[1]);
  EXPECT_EQ(palette_transparent_color, -1);
}

TEST_F(PaletteTest, StaticShrinkSharesSlotsOfEqualColours) {
  std::vector<uint32_t> rgb;
  for (int i = 0; i < 300; ++i) rgb.push_back(distinct(200)[i % 200]);
  start(300, 0, rgb);
  EXPECT_NE(log_text().find("shrinking 300 colors palette...\n"), std::string::npos);
  EXPECT_NE(log_text().find("shrinked palette uses 200 colors\n"), std::string::npos);
  EXPECT_EQ(Machine->pens[250], Machine->pens[50]);
  EXPECT_EQ(pen_rgb(Machine->pens[250]), rgb[50]);
  EXPECT_TRUE(ui_messages.empty());
}

TEST_F(PaletteTest, StaticShrinkOutOfSlotsUsesSlot255) {
  start(300, 0, distinct(300));
  EXPECT_NE(log_text().find("error: ran out of free pens to shrink the palette.\n"),
            std::string::npos);
  EXPECT_NE(log_text().find("shrinked palette uses 256 colors\n"), std::string::npos);
  ASSERT_FALSE(ui_messages.empty());
  EXPECT_EQ(ui_messages[0], "cannot shrink static palette");
  EXPECT_EQ(Machine->pens[256], Machine->pens[255]);
  EXPECT_EQ(Machine->pens[299], Machine->pens[255]);
  EXPECT_NE(Machine->pens[254], Machine->pens[255]);
}

TEST_F(PaletteTest, ChangeColourMisuseIsLogged) {
  start(4, 0, distinct(4));
  palette_change_color(1, 1, 2, 3);
  EXPECT_NE(log_text().find("Error: palette_change_color() called, but VIDEO_MODIFIES_PALETTE "
                            "not set.\n"),
            std::string::npos);
  palette_teardown();
  start(4, VIDEO_MODIFIES_PALETTE, distinct(4));
  palette_change_color(4, 1, 2, 3);
  EXPECT_NE(log_text().find("error: palette_change_color() called with color 4, but only 4 "
                            "allocated.\n"),
            std::string::npos);
}

TEST_F(PaletteTest, DynamicGivesShownColoursTheirOwnPens) {
  start(10, VIDEO_MODIFIES_PALETTE, distinct(10));
  ASSERT_NE(palette_color_use, nullptr);
  EXPECT_EQ(palette_transparent_pen, 254);  // slot 1 of the stand-in pens
  palette_update_pens();
  std::set<int> pens;
  for (int c = 0; c < 10; ++c) {
    pens.insert(Machine->pens[c]);
    EXPECT_EQ(pen_rgb(Machine->pens[c]), builder_rgb[c]) << c;
  }
  EXPECT_EQ(pens.size(), 10u);
  EXPECT_EQ(pens.count(255), 0u);  // reserved pens 0 and 1 (display 255, 254) stay free
  EXPECT_EQ(pens.count(254), 0u);
  // See-through colours take the transparent pen.
  palette_color_use[3] = COLORUSE_SHOWN | COLORUSE_SEETHROUGH;
  palette_update_pens();
  EXPECT_EQ(Machine->pens[3], palette_transparent_pen);
}

TEST_F(PaletteTest, DynamicChangeReloadsAnUnsharedPenInPlace) {
  start(4, VIDEO_MODIFIES_PALETTE, distinct(4));
  palette_update_pens();
  const uint16_t pen = Machine->pens[2];
  palette_change_color(2, 10, 20, 30);
  uint8_t r, g, b;
  palette_get_color(2, &r, &g, &b);
  EXPECT_EQ(r, builder_rgb[2] >> 16);  // kept until the recalculation
  EXPECT_EQ(palette_update_pens(), nullptr);
  EXPECT_EQ(Machine->pens[2], pen);
  EXPECT_EQ(pen_rgb(pen), 0x0a141eu);
  palette_get_color(2, &r, &g, &b);
  EXPECT_EQ(r, 10);
}

TEST_F(PaletteTest, DynamicSameColourTwiceLeavesNoPendingChange) {
  start(4, VIDEO_MODIFIES_PALETTE, distinct(4));
  palette_update_pens();
  const uint32_t old = builder_rgb[1];
  palette_change_color(1, 10, 20, 30);
  palette_change_color(1, old >> 16, old >> 8 & 0xff, old & 0xff);
  palette_update_pens();
  EXPECT_EQ(pen_rgb(Machine->pens[1]), old);
  uint8_t r, g, b;
  palette_get_color(1, &r, &g, &b);
  EXPECT_EQ(r, old >> 16);
}

TEST_F(PaletteTest, DynamicSharesPensWhenColoursOutnumberThem) {
  std::vector<uint32_t> rgb;
  for (int i = 0; i < 300; ++i) rgb.push_back(distinct(100)[i % 100]);
  start(300, VIDEO_MODIFIES_PALETTE, rgb);
  palette_update_pens();
  for (int c = 0; c < 300; ++c) EXPECT_EQ(pen_rgb(Machine->pens[c]), rgb[c]) << c;
  EXPECT_EQ(Machine->pens[150], Machine->pens[50]);
  EXPECT_EQ(log_text().find("left out"), std::string::npos);
}

TEST_F(PaletteTest, DynamicReportsColoursLeftOut) {
  start(300, VIDEO_MODIFIES_PALETTE, distinct(300));
  palette_update_pens();
  // 252 free pens for 300 distinct colours: 48 left out, reported as 47.
  EXPECT_NE(log_text().find("Error: no way to shrink the palette to 256 colors, left out 47 "
                            "colors.\n"),
            std::string::npos);
  // Hiding colours frees their pens for the others.
  for (int c = 0; c < 100; ++c) palette_color_use[c] = 0;
  palette_update_pens();
  for (int c = 100; c < 300; ++c) palette_color_use[c] = COLORUSE_NORMAL | 0;
  palette_color_use[299] = COLORUSE_SHOWN;  // flags changed: it looks for a pen again
  palette_update_pens();
  EXPECT_EQ(pen_rgb(Machine->pens[299]), builder_rgb[299]);
}

TEST_F(PaletteTest, DynamicPensAlwaysShowTheirColoursAcrossFrames) {
  // 400 colours over 150 RGB values; each frame shows a random half and changes a few.
  std::vector<uint32_t> values = distinct(150), rgb;
  for (int i = 0; i < 400; ++i) rgb.push_back(values[(i * 7) % 150]);
  start(400, VIDEO_MODIFIES_PALETTE, rgb);
  uint32_t seed = 1;
  auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
  for (int frame = 0; frame < 60; ++frame) {
    for (int c = 0; c < 400; ++c) palette_color_use[c] = next() % 2 ? COLORUSE_NORMAL : 0;
    for (int k = 0; k < 10; ++k) {
      const uint32_t v = values[next() % 150];
      palette_change_color(next() % 400, v >> 16, v >> 8 & 0xff, v & 0xff);
    }
    palette_update_pens();
    for (int c = 0; c < 400; ++c) {
      if (!(palette_color_use[c] & COLORUSE_SHOWN)) continue;
      uint8_t r, g, b;
      palette_get_color(c, &r, &g, &b);
      ASSERT_EQ(pen_rgb(Machine->pens[c]), uint32_t(r) << 16 | g << 8 | b)
          << "frame " << frame << " colour " << c;
    }
  }
  EXPECT_EQ(log_text().find("left out"), std::string::npos);
}

TEST_F(PaletteTest, DynamicCountersDriveClearUsage) {
  start(8, VIDEO_MODIFIES_PALETTE, distinct(8), 8);
  palette_count_pens_add(0, 0x5, 1);     // colours 0 and 2 visible
  palette_count_list_add(4, 3, (const uint8_t[]){1, 1, 3}, 2);  // colours 5 and 7 cached
  palette_clear_usage();
  EXPECT_EQ(palette_color_use[0], COLORUSE_SHOWN);
  EXPECT_EQ(palette_color_use[1], 0);
  EXPECT_EQ(palette_color_use[2], COLORUSE_SHOWN);
  EXPECT_EQ(palette_color_use[5], COLORUSE_KEPT);
  EXPECT_EQ(palette_color_use[7], COLORUSE_KEPT);
  palette_count_pens_sub(0, 0x1, 1);
  palette_clear_usage();
  EXPECT_EQ(palette_color_use[0], 0);
}

TEST_F(PaletteTest, DirectModeUsesTheRgbLookup) {
  Machine->color_depth = 16;
  start(4, VIDEO_MODIFIES_PALETTE, {0xff0000, 0x00ff00, 0x0000ff, 0x808080});
  // Pens are the display's 16-bit pixels: read back through the display.
  EXPECT_EQ(pen_rgb(Machine->pens[0]), 0xff0000u);
  EXPECT_EQ(pen_rgb(Machine->pens[1]), 0x00ff00u);
  EXPECT_EQ(pen_rgb(Machine->pens[3]), 0x848284u);  // 80h through 5-bit red and blue, 6-bit green
  palette_update_pens();
  palette_change_color(2, 0xff, 0xff, 0xff);
  const uint8_t* changed = palette_update_pens();
  ASSERT_NE(changed, nullptr);  // a kept colour changed pen
  EXPECT_EQ(changed[2], 1);
  EXPECT_EQ(changed[1], 0);
  EXPECT_EQ(pen_rgb(Machine->pens[2]), 0xffffffu);
  EXPECT_EQ(palette_update_pens(), nullptr);
}

TEST_F(PaletteTest, SystemNeedingSixteenBitsOnEightBitDisplayUsesFixedPalette) {
  game.flags = SYSTEM_NEEDS_16BIT;
  start(2, 0, {0xff0000, 0x20c040});
  // 3-3-2 index of the colour; the stand-in gives 256 colours pens 0-255 in order.
  EXPECT_EQ(Machine->pens[0], 0xe0);
  EXPECT_EQ(Machine->pens[1], 0x20 | 6 << 2 | 1);
}

// A fixture system: decoded through the decode list, pens fitted, sets pointed
// at their colour codes, drawn with their colours.
TEST_F(PaletteTest, FixtureSystemTilesDrawWithTheirColours) {
  static const TileLayout layout = [] {
    TileLayout l = layout_8x8x2;
    l.total = 2;
    return l;
  }();
  static const TileDecodeEntry decode[] = {
      {0, 0, &layout, 4, 2},  // colour codes 1 and 2 of the table
      {-1, 0, nullptr, 0, 0},
  };
  std::vector<uint8_t> region = encode_8x8x2({std::vector<int>(64, 1), std::vector<int>(64, 3)});
  Machine->region_base[0] = region.data();
  Machine->region_size[0] = static_cast<int>(region.size());
  setup.gfx_decode = decode;
  builder_rgb = distinct(8);
  builder_table = {0, 0, 0, 0, 4, 5, 6, 7, 3, 2, 1, 0};
  setup.color_count = 8;
  setup.color_table_size = 12;
  setup.vh_build_palette = build_palette;
  // The display opening: palette tables, sets decoded, (display), pens fitted.
  ASSERT_EQ(palette_setup(), 0);
  int bad = 0;
  ASSERT_EQ(tilesets_decode_all(decode, &bad), 0);
  tilesets_fit_colors(decode);
  EXPECT_EQ(Machine->gfx[0]->total_colors, 2u);
  PixelBitmap* b = bitmap(16, 8);
  drawgfx(b, Machine->gfx[0], 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  drawgfx(b, Machine->gfx[0], 1, 1, 0, 0, 8, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  EXPECT_EQ(b->row8(0)[0], Machine->pens[5]);  // code 0: entry 4 + pen 1 -> colour 5
  EXPECT_EQ(b->row8(0)[8], Machine->pens[0]);  // code 1: entry 8 + pen 3 -> colour 0
  EXPECT_EQ(pen_rgb(b->row8(0)[0]), builder_rgb[5]);
  EXPECT_EQ(pen_rgb(b->row8(0)[8]), builder_rgb[0]);
  // The table-colour mode compares the driver's entries: entry 9 is colour 2.
  drawgfx(b, Machine->gfx[0], 0, 1, 0, 0, 0, 0, nullptr, TRANSPARENCY_TABLE_COLOR, 2);
  EXPECT_EQ(b->row8(0)[0], Machine->pens[5]);
  drawgfx(b, Machine->gfx[0], 0, 1, 0, 0, 0, 0, nullptr, TRANSPARENCY_TABLE_COLOR, 3);
  EXPECT_EQ(b->row8(0)[0], Machine->pens[2]);
  EXPECT_TRUE(ui_messages.empty());
  // Colour codes beyond the table are dropped.
  static const TileDecodeEntry beyond[] = {{0, 0, &layout, 8, 5}, {-1, 0, nullptr, 0, 0}};
  tilesets_attach_colors(beyond);
  EXPECT_EQ(Machine->gfx[0]->total_colors, 1u);
  tilesets_free_all();
  // A list whose tiles reach past the region fails and names the row.
  Machine->region_size[0] = 31;
  EXPECT_EQ(tilesets_decode_all(decode, &bad), 1);
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(Machine->gfx[0], nullptr);
}

}  // namespace
