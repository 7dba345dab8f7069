// The PC adapters' tile sets as decoded from a character generator of our
// own, and the character drawing: clipping, wrapping codes and colour codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "systems/pc/pc.h"
#include "systems/pc/pc_tiles.h"
#include "video/tiles.h"

namespace {

// Row `row` of tile `code` of the set decoded by `entry`, one pen a pixel.
std::vector<int> tile_row(const TileDecodeEntry& entry, const std::vector<uint8_t>& region, int code, int row) {
  TileSet* set = tileset_decode(region.data() + entry.start, entry.layout);
  std::vector<int> pixels;
  if (!set) return pixels;
  const uint8_t* p = set->gfxdata + code * set->char_modulo + row * set->line_modulo;
  pixels.assign(p, p + set->width);
  tileset_free(set);
  return pixels;
}

TEST(PcTiles, SetsDecodeTheCharacterGenerator) {
  ASSERT_EQ(Machine->orientation, 0);
  // A font whose character 0xC4 has row r = 0x80 >> r in its first 2 KB and
  // 0x01 << r in its second; the byte patterns after it.
  std::vector<uint8_t> region(0x1100, 0);
  for (int r = 0; r < 8; ++r) region[0xc4 * 8 + r] = uint8_t(0x80 >> r), region[0x800 + 0xc4 * 8 + r] = uint8_t(1 << r);
  for (int n = 0; n < 256; ++n) region[PC_BYTE_PATTERNS + n] = uint8_t(n);
  struct Case {
    const char* what;
    const TileDecodeEntry& entry;
    int code, row;
    std::vector<int> pixels;
  };
  const Case cases[] = {
      {"MDA text, row 0", pc_mda_gfx_decode[0], 0xc4, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"MDA text, row 8: the second 2 KB, column 8 repeats 7", pc_mda_gfx_decode[0], 0xc4, 8, {0, 0, 0, 0, 0, 0, 0, 1, 1}},
      {"MDA text, row 23 repeats row 7", pc_mda_gfx_decode[0], 0xc4, 23, {0, 0, 0, 0, 0, 0, 0, 1, 1}},
      {"MDA graphics byte", pc_mda_gfx_decode[1], 0xa5, 31, {1, 0, 1, 0, 0, 1, 0, 1}},
      {"CGA text, row 17 is row 1", pc_cga_gfx_decode[0], 0xc4, 17, {0, 1, 0, 0, 0, 0, 0, 0}},
      {"CGA 40 columns, pixels doubled", pc_cga_gfx_decode[1], 0xc4, 1, {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"640 x 200 byte", pc_cga_gfx_decode[2], 0x81, 5, {1, 0, 0, 0, 0, 0, 0, 1}},
      {"320 x 200: 0x1B = 0, 1, 2, 3", pc_cga_gfx_decode[3], 0x1b, 0, {0, 0, 1, 1, 2, 2, 3, 3}},
      {"Tandy 8-pixel 16 colours", pc_t1t_gfx_decode[4], 0x5c, 0, {5, 5, 5, 5, 12, 12, 12, 12}},
      {"Tandy 4-pixel 16 colours", pc_t1t_gfx_decode[5], 0x5c, 0, {5, 5, 12, 12}},
      {"Tandy 4-pixel four colours", pc_t1t_gfx_decode[6], 0x1b, 9, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(tile_row(c.entry, region, c.code, c.row), c.pixels) << c.what;
}

TEST(PcTiles, ClipRectIntersectsInclusiveRectangles) {
  struct Case {
    PixelRect rect, clip;
    int result;
    PixelRect after;
  };
  const Case cases[] = {
      {{0, 15, 0, 15}, {8, 31, 4, 9}, 1, {8, 15, 4, 9}},
      {{0, 7, 0, 7}, {7, 9, 7, 9}, 1, {7, 7, 7, 7}},    // one shared corner pixel
      {{0, 7, 0, 7}, {8, 9, 0, 7}, 0, {0, 7, 0, 7}},    // side by side: unchanged
      {{0, 7, 10, 12}, {0, 7, 0, 9}, 0, {0, 7, 10, 12}},
  };
  for (const Case& c : cases) {
    PixelRect r = c.rect;
    EXPECT_EQ(pc_clip_rect(&r, &c.clip), c.result);
    const std::vector<int> got = {r.min_x, r.max_x, r.min_y, r.max_y};
    EXPECT_EQ(got, (std::vector<int>{c.after.min_x, c.after.max_x, c.after.min_y, c.after.max_y}));
  }
}

TEST(PcTiles, DrawCharWrapsAndClips) {
  // Two 2 x 2 tiles, two colour codes of two pens.
  uint8_t pixels[8] = {0, 1, 1, 0, 1, 1, 0, 0};
  uint16_t pens[4] = {10, 11, 20, 21};
  TileSet set{};
  set.width = set.height = 2, set.total_elements = 2, set.color_granularity = 2;
  set.colortable = pens, set.total_colors = 2, set.gfxdata = pixels;
  set.line_modulo = 2, set.char_modulo = 4;
  PixelBitmap* b = osd_make_bitmap(4, 3, 8);
  ASSERT_TRUE(b);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) b->row8(y)[x] = 0xee;
  // Code 3 is tile 1, colour code 3 is code 1; clipped to x <= 2 and by the
  // bitmap's bottom.
  const PixelRect clip = {0, 2, 0, 9};
  pc_draw_char(b, &set, 3, 3, 1, 2, &clip);
  const uint8_t expected[3][4] = {{0xee, 0xee, 0xee, 0xee}, {0xee, 0xee, 0xee, 0xee}, {0xee, 21, 21, 0xee}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b->row8(y)[x], expected[y][x]) << x << "," << y;
  pc_draw_char(b, &set, 0, 0, -1, 0, nullptr);  // half off the left edge: column 1 of tile 0
  EXPECT_EQ(b->row8(0)[0], 11);
  EXPECT_EQ(b->row8(1)[0], 10);
  osd_discard_bitmap(b);
}

}  // namespace
