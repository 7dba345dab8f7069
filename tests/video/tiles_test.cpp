// Tile decoding, drawgfx and the pixel routines against small reference bitmaps.
#include <gtest/gtest.h>

#include <vector>

#include "video/palette.h"
#include "video/tiles.h"
#include "video/video_fixture.h"

namespace {

// A tile whose pixel (x, y) has pen (x + y) & 3, and one of a single pen.
std::vector<int> ramp() {
  std::vector<int> t(64);
  // In row order i % 8 is x and i / 8 is y, so entry 21 is pixel (5, 2) with pen 7 & 3 = 3.
  for (int i = 0; i < 64; ++i) t[i] = (i % 8 + i / 8) & 3;
  return t;
}
std::vector<int> flat(int pen) { return std::vector<int>(64, pen); }
// Pen (x & 3) with pen 0 nowhere in column 0..3 pattern: pens 1,2,3,1,...
std::vector<int> columns() {
  std::vector<int> t(64);
  // Every row reads 1,2,3,1,2,3,1,2, so the tile's pen usage has bits 1 to 3 set and bit 0 clear.
  for (int i = 0; i < 64; ++i) t[i] = 1 + (i % 8) % 3;
  return t;
}

using TilesTest = VideoTest;

TEST_F(TilesTest, DecodesPlanesMostSignificantFirstAndBuildsPenUsage) {
  TileSet* set = tiles({ramp(), flat(2)});
  EXPECT_EQ(set->width, 8);
  EXPECT_EQ(set->height, 8);
  EXPECT_EQ(set->color_granularity, 4u);
  EXPECT_EQ(set->char_modulo, 64);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(set->gfxdata[y * 8 + x], (x + y) & 3);
  // Bit n stands for pen n: the ramp sets bits 0 to 3, the flat tile only bit 2.
  EXPECT_EQ(set->pen_usage[0], 0xfu);
  EXPECT_EQ(set->pen_usage[1], 0x4u);
}

TEST_F(TilesTest, TransposedLayoutDecodesExchanged) {
  // Set before decoding, because the exchange of width and height checked below happens in the
  // decoder.
  Machine->orientation = ORIENT_TRANSPOSE;
  // 16 wide, 8 high, 1 plane: one bit per pixel, rows of two bytes.
  TileLayout l{};
  l.width = 16;
  l.height = 8;
  l.total = 1;
  l.planes = 1;
  for (int x = 0; x < 16; ++x) l.x_offset[x] = x;
  for (int y = 0; y < 8; ++y) l.y_offset[y] = 16 * y;
  l.char_increment = 128;
  uint8_t raw[16] = {};
  // Row 3 starts at byte 6; its second byte holds x 8 to 15, with x = 15 in the lowest bit. With
  // the axes exchanged, the one lit pixel must turn up at (3, 15).
  raw[2 * 3 + 1] = 0x01;  // layout pixel (15, 3)
  TileSet* set = tileset_decode(raw, &l);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->width, 8);
  EXPECT_EQ(set->height, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(set->gfxdata[y * 8 + x], x == 3 && y == 15) << x << "," << y;
  // This set was not made by tiles(), so the fixture does not own it and the test frees it.
  tileset_free(set);
}

TEST_F(TilesTest, OpaqueDrawUsesColourCodePensAndMarksDirty) {
  TileSet* set = tiles({ramp()});
  PixelBitmap* b = bitmap(32, 16);
  // Colour code 2 starts at entry 2 * 4 = 8 of the identity table, so pens 0 to 3 land as 8 to 11.
  drawgfx(b, set, 0, 2, 0, 0, 4, 3, nullptr, TRANSPARENCY_OPAQUE, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(b->row8(3 + y)[4 + x], 8 + ((x + y) & 3));
  EXPECT_EQ(b->row8(2)[4], 0);
  ASSERT_EQ(dirty_areas.size(), 1u);
  EXPECT_EQ(dirty_areas[0].min_x, 4);
  EXPECT_EQ(dirty_areas[0].max_x, 11);
  EXPECT_EQ(dirty_areas[0].min_y, 3);
  EXPECT_EQ(dirty_areas[0].max_y, 10);
}

TEST_F(TilesTest, CodeAndColourWrap) {
  TileSet* set = tiles({flat(0), flat(1), flat(2), flat(3)});
  PixelBitmap* b = bitmap(16, 8);
  // Code 4 + 3 = 7 wraps to tile 3 and colour 4 to code 0. An unwrapped colour would give 4 * 4 +
  // 3 = 19 instead.
  drawgfx(b, set, set->total_elements + 3, set->total_colors, 0, 0, 0, 0, nullptr,
          TRANSPARENCY_OPAQUE, 0);
  EXPECT_EQ(b->row8(0)[0], 3);  // tile 3, colour code 0
}

TEST_F(TilesTest, TileOutsideBitmapOrClipMarksNothing) {
  TileSet* set = tiles({flat(1)});
  PixelBitmap* b = bitmap(16, 16);
  const PixelRect clip{8, 15, 0, 15};
  // Each draw misses by a single pixel: columns -8 to -1 end just left of the bitmap, columns 0 to
  // 7 stop short of the clip's column 8, and row 16 is the first one below the bitmap.
  drawgfx(b, set, 0, 0, 0, 0, -8, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  drawgfx(b, set, 0, 0, 0, 0, 0, 0, &clip, TRANSPARENCY_OPAQUE, 0);
  drawgfx(b, set, 0, 0, 0, 0, 0, 16, nullptr, TRANSPARENCY_OPAQUE, 0);
  EXPECT_TRUE(dirty_areas.empty());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(b->row8(y)[x], 0);
}

TEST_F(TilesTest, ClipCutsTheTile) {
  TileSet* set = tiles({flat(1)});
  PixelBitmap* b = bitmap(16, 16);
  // The fields run min_x, max_x, min_y, max_y and the bounds are inclusive: columns 2 to 5 by rows
  // 3 to 4 leave 4 * 2 = 8 pixels.
  const PixelRect clip{2, 5, 3, 4};
  drawgfx(b, set, 0, 0, 0, 0, 0, 0, &clip, TRANSPARENCY_OPAQUE, 0);
  int drawn = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) drawn += b->row8(y)[x] == 1;
  EXPECT_EQ(drawn, 8);
  EXPECT_EQ(b->row8(3)[2], 1);
  EXPECT_EQ(b->row8(4)[5], 1);
}

TEST_F(TilesTest, PenUsageShortCut) {
  TileSet* set = tiles({flat(0), columns()});
  PixelBitmap* b = bitmap(16, 8);
  drawgfx(b, set, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_ONE_PEN, 0);
  EXPECT_TRUE(dirty_areas.empty());  // wholly transparent: returns before marking
  // Pen 0 nowhere in the tile: drawn as opaque, same pixels as the rule gives.
  drawgfx(b, set, 1, 1, 0, 0, 8, 0, nullptr, TRANSPARENCY_ONE_PEN, 0);
  EXPECT_EQ(dirty_areas.size(), 1u);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(b->row8(5)[8 + x], 4 + 1 + x % 3);
  // Mask mode: pens 0 and 2 skipped through the mask.
  PixelBitmap* m = bitmap(8, 8);
  // Bits 0 and 2 are set in 0x5. The tile has no pen 0, so only its pen 2 columns 1, 4 and 7 keep
  // the new bitmap's 0.
  drawgfx(m, set, 1, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_PEN_MASK, 0x5);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(m->row8(0)[x], (1 + x % 3) == 2 ? 0 : 1 + x % 3);
}

TEST_F(TilesTest, TransparencyModes) {
  TileSet* set = tiles({ramp()});
  struct Case {
    int mode, arg;
    int expect_at_pen[4];  // what lands over a background of 7 for each pen; -1 = unchanged
  };
  // Colour table entries behind the pens: game table k -> pen; entry 2 is colour 9.
  const Case cases[] = {
      {TRANSPARENCY_OPAQUE, 0, {0, 1, 2, 3}},
      {TRANSPARENCY_ONE_PEN, 2, {0, 1, -1, 3}},
      {TRANSPARENCY_PEN_MASK, 0x9, {-1, 1, 2, -1}},
      {TRANSPARENCY_THROUGH, 7, {0, 1, 2, 3}},
      {TRANSPARENCY_THROUGH, 6, {-1, -1, -1, -1}},
      {TRANSPARENCY_TABLE_COLOR, 9, {0, 1, -1, 3}},
      {9, 0, {-1, -1, -1, -1}},
  };
  // Entry 2 is 9 so that a colour can be told from a pen number: TRANSPARENCY_TABLE_COLOR with 9
  // has to skip pen 2, though no pen is numbered 9.
  std::vector<uint16_t> game_table{0, 1, 9, 3};
  Machine->game_colortable = game_table.data();
  // The same array as the set's own colortable, so pen k of colour code 0 lines up with
  // game_table[k].
  Machine->remapped_colortable = identity.data();
  setup.color_table_size = 4;
  for (const Case& c : cases) {
    PixelBitmap* b = bitmap(8, 8);
    // None of the expected drawn values is 7, so an untouched pixel can't be mistaken for a drawn
    // one. The same 7 makes TRANSPARENCY_THROUGH write everywhere with argument 7 and nowhere with
    // 6.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) b->row8(y)[x] = 7;
    dirty_areas.clear();
    drawgfx(b, set, 0, 0, 0, 0, 0, 0, nullptr, c.mode, c.arg);
    // The area is reported even when no pixel changes, as with THROUGH 6 or the unlisted mode 9.
    // The ramp uses all four pens, so the wholly transparent shortcut does not apply.
    EXPECT_EQ(dirty_areas.size(), 1u) << "mode " << c.mode;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int want = c.expect_at_pen[(x + y) & 3];
        EXPECT_EQ(b->row8(y)[x], want < 0 ? 7 : want) << "mode " << c.mode << " at " << x << "," << y;
      }
  }
  // game_table dies with the test body, before TearDown runs palette_teardown, so the machine
  // record must not keep pointing at it.
  Machine->game_colortable = nullptr;
  Machine->remapped_colortable = nullptr;
}

TEST_F(TilesTest, FlipsReadTheTileBackwards) {
  TileSet* set = tiles({ramp()});
  std::vector<int> t(64);
  for (int i = 0; i < 64; ++i) t[i] = i % 8 < 4 ? 1 : 2;
  TileSet* halves = tiles({t});
  PixelBitmap* b = bitmap(8, 8);
  drawgfx(b, halves, 0, 0, 1, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  EXPECT_EQ(b->row8(0)[0], 2);
  EXPECT_EQ(b->row8(0)[7], 1);
  drawgfx(b, set, 0, 0, 1, 1, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  // With both flips, pixel (0, 0) reads source (7, 7), pen 14 & 3 = 2, where the unflipped tile
  // has pen 0.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(b->row8(y)[x], ((7 - x) + (7 - y)) & 3);
}

TEST_F(TilesTest, MirrorXLandsReversedAtTheRightEdge) {
  Machine->orientation = ORIENT_MIRROR_X;
  std::vector<int> t(64);
  for (int i = 0; i < 64; ++i) t[i] = i % 8 == 0 ? 1 : 2;  // column 0 differs
  TileSet* set = tiles({t});
  PixelBitmap* b = bitmap(256, 8);
  // Logical columns 0 to 7 become 255 down to 248, so tile column 0 ends up at the far right.
  drawgfx(b, set, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  EXPECT_EQ(b->row8(0)[255], 1);
  for (int x = 248; x < 255; ++x) EXPECT_EQ(b->row8(0)[x], 2);
  EXPECT_EQ(b->row8(0)[247], 0);
  ASSERT_EQ(dirty_areas.size(), 1u);
  EXPECT_EQ(dirty_areas[0].min_x, 248);
  // A logical clip of the left 4 columns becomes the right 4.
  PixelBitmap* c = bitmap(256, 8);
  // Mirrored, columns 0 to 3 become 255 - 3 = 252 to 255. Column 252 shows tile column 3, pen 2,
  // and 251 stays blank.
  const PixelRect clip{0, 3, 0, 7};
  drawgfx(c, set, 0, 0, 0, 0, 0, 0, &clip, TRANSPARENCY_OPAQUE, 0);
  EXPECT_EQ(c->row8(0)[251], 0);
  EXPECT_EQ(c->row8(0)[252], 2);
}

TEST_F(TilesTest, TransposedOrientationPlacesAtExchangedPosition) {
  Machine->orientation = ORIENT_TRANSPOSE;
  TileSet* set = tiles({flat(3)});
  PixelBitmap* b = bitmap(32, 32);
  // Logical (16, 2) becomes physical (2, 16), so the tile covers columns 2 to 9 and rows 16 to 23.
  // The unexchanged place, row 2 column 16, must stay empty.
  drawgfx(b, set, 0, 0, 0, 0, 16, 2, nullptr, TRANSPARENCY_OPAQUE, 0);
  EXPECT_EQ(b->row8(16)[2], 3);
  EXPECT_EQ(b->row8(23)[9], 3);
  EXPECT_EQ(b->row8(2)[16], 0);
}

TEST_F(TilesTest, PenModesEightBit) {
  TileSet* set = tiles({flat(1), flat(2)});
  // The set's colortable points into identity, so this change reaches the tile already decoded:
  // pen 1 now stores 0x24.
  identity[1] = 0x24;
  struct Case {
    uint8_t mode;
    uint8_t before, after;
  };
  // Shadow halves the old pixel, 0xff >> 1 & 0x6d = 0x6d, and highlight doubles it, 0x6d << 1 =
  // 0xda. Mode 7 leaves the pixel alone just as PENMODE_SKIP does.
  const Case cases[] = {
      {PENMODE_SKIP, 0x55, 0x55},     {7, 0x55, 0x55},
      {PENMODE_DRAW, 0x55, 0x24},     {PENMODE_SHADOW, 0xff, 0x6d},
      {PENMODE_HIGHLIGHT, 0x6d, 0xda}, {PENMODE_BLEND, 0xff, 0x6d + 0x00},
  };
  for (const Case& c : cases) {
    PixelBitmap* b = bitmap(8, 8);
    b->row8(0)[0] = c.before;
    // The table is indexed by the tile's pen, 1, and not by the colour 0x24 behind it.
    pen_mode_table[1] = c.mode;
    drawgfx(b, set, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_MODE_TABLE, 0);
    // blend: (0xff >> 1 & 0x6d) + (0x24 >> 1 & 0x6d) = 0x6d + 0x00
    EXPECT_EQ(b->row8(0)[0], c.after) << int(c.mode);
  }
  // The argument pen is skipped whatever its mode.
  PixelBitmap* b = bitmap(8, 8);
  pen_mode_table[1] = PENMODE_DRAW;
  drawgfx(b, set, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_MODE_TABLE, 1);
  EXPECT_EQ(b->row8(0)[0], 0);
}

TEST_F(TilesTest, PenModesSixteenBitUseTheTopBitOfEachGun) {
  Machine->color_depth = 16;
  setup.color_count = 2;
  ASSERT_EQ(palette_setup(), 0);
  palette_fit_pens();
  // 0x4210 is the top bit of each five-bit gun. Green has six bits in RGB565, which gives 0x8410.
  const uint16_t m = palette_rgb15_pen(0x4210);
  EXPECT_EQ(m, 0x8410);  // RGB565 of the stand-in pens
  TileSet* set = tiles({flat(1)});
  PixelBitmap* b = bitmap(8, 8, 16);
  b->row16(0)[0] = 0xffff;
  b->row16(0)[1] = 0x1234;
  pen_mode_table[1] = PENMODE_SHADOW;
  drawgfx(b, set, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_MODE_TABLE, 0);
  EXPECT_EQ(b->row16(0)[0], (0xffff >> 1) & ~m & 0xffff);
  // 0x1234 >> 1 is 0x091a, and clearing the mask leaves 0x090a. The bit removed is green's lowest,
  // which the shift moved into the top of blue.
  EXPECT_EQ(b->row16(0)[1], (0x1234 >> 1) & ~m & 0xffff);
  b->row16(0)[0] = 0x1234;
  pen_mode_table[1] = PENMODE_HIGHLIGHT;
  drawgfx(b, set, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_MODE_TABLE, 0);
  // Bits under the mask stay put and the others move up: 0x0010 | 0x1224 << 1 = 0x2458. Blue's top
  // bit is thus not carried into green.
  EXPECT_EQ(b->row16(0)[0], ((0x1234 & m) | ((0x1234 & ~m) << 1)) & 0xffff);
}

TEST_F(TilesTest, MissingSetOrColoursShowMessagesAndEmptySetsDrawNothing) {
  PixelBitmap* b = bitmap(8, 8);
  drawgfx(b, nullptr, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  TileSet* set = tiles({flat(1)});
  set->colortable = nullptr;
  drawgfx(b, set, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  ASSERT_EQ(ui_messages.size(), 2u);
  EXPECT_EQ(ui_messages[0], "drawgfx() gfx == 0");
  EXPECT_EQ(ui_messages[1], "drawgfx() gfx->colortable == 0");
  // No colour codes, or no tiles: nothing drawn, no division by zero.
  TileSet* none = tiles({flat(1)}, 0);
  TileSet* empty = tiles({});
  drawgfx(b, none, 5, 5, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  drawgfx(b, empty, 5, 5, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  drawgfx_scaled(b, empty, 5, 5, 0, 0, 0, 0, nullptr, TRANSPARENCY_ONE_PEN, 0, 0x10000, 0x10000);
  EXPECT_EQ(b->row8(0)[0], 0);
  EXPECT_TRUE(dirty_areas.empty());
}

TEST_F(TilesTest, ScaledDrawDoublesAndAlwaysClips) {
  TileSet* set = tiles({ramp()});
  PixelBitmap* b = bitmap(32, 32);
  drawgfx_scaled(b, set, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0, 0x20000, 0x20000);
  EXPECT_EQ(b->row8(1)[1], 0);  // opaque mode draws nothing scaled
  // Scales are 16.16, so 0x20000 is 2.0. The tile has no pen 9, so even pen 0 is drawn and all 16
  // x 16 pixels can be compared.
  drawgfx_scaled(b, set, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_ONE_PEN, 9, 0x20000, 0x20000);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(b->row8(y)[x], ((x / 2) + (y / 2)) & 3);
  EXPECT_TRUE(dirty_areas.empty());
  // Far outside the bitmap without a clip: only the part inside is written.
  PixelBitmap* c = bitmap(16, 16);
  // Eight times as large, the tile spans -40 to 23 and covers the whole bitmap. Bitmap pixel 0 is
  // 40 pixels into it, which is source column 5.
  drawgfx_scaled(c, set, 0, 0, 0, 0, -40, -40, nullptr, TRANSPARENCY_ONE_PEN, 9, 0x80000,
                 0x80000);
  EXPECT_EQ(c->row8(0)[0], ((40 / 8) + (40 / 8)) & 3);
  drawgfx_scaled(c, set, 0, 0, 0, 0, 8, 8, nullptr, TRANSPARENCY_ONE_PEN, 9, 0x40000, 0x40000);
  EXPECT_EQ(c->row8(15)[15], (1 + 1) & 3);  // source (1, 1) of the 4x tile at 8
  // Scaled to nothing.
  drawgfx_scaled(c, set, 0, 1, 0, 0, 0, 0, nullptr, TRANSPARENCY_ONE_PEN, 9, 0x100, 0x100);
  EXPECT_EQ(c->row8(0)[0], 2);
}

TEST_F(TilesTest, ScaledTileUnderMirrorXLandsReversed) {
  Machine->orientation = ORIENT_MIRROR_X;
  std::vector<int> t(64, 2);
  for (int y = 0; y < 8; ++y) t[y * 8] = 1;  // column 0 differs
  TileSet* set = tiles({t});
  PixelBitmap* b = bitmap(32, 16);
  // The doubled tile fills columns 16 to 31, and its column 0 becomes the last two, 30 and 31.
  drawgfx_scaled(b, set, 0, 0, 0, 0, 0, 0, nullptr, TRANSPARENCY_ONE_PEN, 0, 0x20000, 0x20000);
  EXPECT_EQ(b->row8(0)[15], 0);
  EXPECT_EQ(b->row8(0)[16], 2);
  EXPECT_EQ(b->row8(0)[29], 2);
  EXPECT_EQ(b->row8(0)[30], 1);
  EXPECT_EQ(b->row8(15)[31], 1);
}

TEST_F(TilesTest, PixelRoutinesFollowTheOrientationTable) {
  struct Case {
    int orientation, px, py;
  };
  // Logical (3, 1) in a 10 x 6 physical bitmap.
  const Case cases[] = {{0, 3, 1}, {1, 6, 1}, {2, 3, 4}, {3, 6, 4},
                        {4, 1, 3}, {5, 8, 3}, {6, 1, 2}, {7, 8, 2}};
  for (const Case& c : cases) {
    Machine->orientation = c.orientation;
    for (int depth : {8, 16}) {
      Machine->color_depth = depth;
      setup.video_flags = VIDEO_TRACKS_DIRTY;
      // The routines are chosen from orientation, depth and flags at this call, so it has to
      // follow every change to them.
      pixel_funcs_select();
      PixelBitmap* b = bitmap(10, 6, depth);
      dirty_areas.clear();
      plot_pixel_fn(b, 3, 1, 0x1a5);
      const int stored = depth == 16 ? b->row16(c.py)[c.px] : b->row8(c.py)[c.px];
      // An 8-bit bitmap keeps only the low byte of 0x1a5.
      EXPECT_EQ(stored, depth == 16 ? 0x1a5 : 0xa5) << c.orientation;
      EXPECT_EQ(read_pixel_fn(b, 3, 1), stored);
      ASSERT_EQ(dirty_areas.size(), 1u);
      EXPECT_EQ(dirty_areas[0].min_x, c.px);
      EXPECT_EQ(dirty_areas[0].min_y, c.py);
    }
  }
  setup.video_flags = 0;
  Machine->orientation = 0;
  Machine->color_depth = 8;
  // Without this the transposed 16-bit routines of the last round would still be in place for the
  // 8-bit bitmaps below.
  pixel_funcs_select();
  dirty_areas.clear();
  PixelBitmap* a = bitmap(4, 4);
  PixelBitmap* b = bitmap(4, 4);
  plot_pixel_pair(a, b, 1, 2, 9);
  EXPECT_EQ(a->row8(2)[1], 9);
  EXPECT_EQ(b->row8(2)[1], 9);
  EXPECT_TRUE(dirty_areas.empty());
}

TEST_F(TilesTest, RegionCheckCoversTheLastTile) {
  TileLayout l = layout_8x8x2;
  l.total = 4;
  // Four tiles of 128 bits take 64 bytes, so data starting at 16 ends at byte 80; a region one
  // byte shorter must fail.
  const TileDecodeEntry e{1, 16, &l, 0, 1};
  EXPECT_TRUE(tileset_fits_region(e, 16 + 64));
  EXPECT_FALSE(tileset_fits_region(e, 16 + 63));
}

}  // namespace
