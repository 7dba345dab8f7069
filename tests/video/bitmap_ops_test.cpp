// Bitmap copy, zoom, scroll and fill against small reference bitmaps.
#include <gtest/gtest.h>

#include "video/bitmap_ops.h"
#include "video/tiles.h"
#include "video/video_fixture.h"

namespace {

// Fixture for the bitmap operations. Pixels carry their own coordinates, so a wrong result tells
// which source pixel was read. The helpers pick byte or word rows by the bitmap's depth, which
// lets one test body run for both.
class BitmapOpsTest : public VideoTest {
 protected:
  // A bitmap whose pixel (x, y) holds (x + 16 y) & 0xff (low byte), + 0x100 at 16 bits.
  PixelBitmap* pattern(int w, int h, int depth = 8) {
    PixelBitmap* b = bitmap(w, h, depth);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) set(b, x, y, value(x, y, depth));
    return b;
  }
  static int value(int x, int y, int depth) {
    // Pixel (7,3) holds 0x37, or 0x137 at 16 bits, where a copy that loses the high byte would
    // show. Values repeat once x reaches 16: (16,0) equals (0,1).
    return ((x + 16 * y) & 0xff) | (depth == 16 ? 0x100 : 0);
  }
  static int get(const PixelBitmap* b, int x, int y) {
    return b->depth == 16 ? b->row16(y)[x] : b->row8(y)[x];
  }
  static void set(PixelBitmap* b, int x, int y, int v) {
    if (b->depth == 16)
      b->row16(y)[x] = static_cast<uint16_t>(v);
    else
      b->row8(y)[x] = static_cast<uint8_t>(v);
  }
};

TEST_F(BitmapOpsTest, BlitCopiesWithFlipsAndClip) {
  for (int depth : {8, 16}) {
    PixelBitmap* src = pattern(8, 4, depth);
    PixelBitmap* dst = bitmap(16, 8, depth);
    // Placed at (2,1), so source (0,0) lands there and source (7,3) at (9,4).
    bitmap_blit(dst, src, 0, 0, 2, 1, nullptr, TRANSPARENCY_OPAQUE, 0);
    EXPECT_EQ(get(dst, 2, 1), value(0, 0, depth));
    EXPECT_EQ(get(dst, 9, 4), value(7, 3, depth));
    PixelBitmap* flipped = bitmap(16, 8, depth);
    const PixelRect clip{0, 3, 0, 7};
    // With both flips on an 8x4 source, destination (3,3) shows source (7-3, 3-3) = (4,0). Column
    // 4 is the first one outside the clip and stays 0.
    bitmap_blit(flipped, src, 1, 1, 0, 0, &clip, TRANSPARENCY_OPAQUE, 0);
    EXPECT_EQ(get(flipped, 0, 0), value(7, 3, depth));
    EXPECT_EQ(get(flipped, 3, 3), value(4, 0, depth));
    EXPECT_EQ(get(flipped, 4, 0), 0);
  }
}

TEST_F(BitmapOpsTest, BlitModes) {
  PixelBitmap* src = pattern(4, 1);
  set(src, 1, 0, 9);
  struct Case {
    int mode, arg;
    int expect[4];
  };
  // The source row is 0 9 2 3 and the destination 5 5 6 5. ONE_PEN skips source pen 9; THROUGH
  // writes only where the destination holds 5, so the 6 survives. The last two modes leave the
  // destination as it was.
  const Case cases[] = {
      {TRANSPARENCY_ONE_PEN, 9, {0, 5, 2, 3}},
      {TRANSPARENCY_THROUGH, 5, {0, 9, 6, 3}},
      {TRANSPARENCY_PEN_MASK, 0, {5, 5, 6, 5}},
      {TRANSPARENCY_MODE_TABLE, 0, {5, 5, 6, 5}},
  };
  for (const Case& c : cases) {
    PixelBitmap* dst = bitmap(4, 1);
    for (int x = 0; x < 4; ++x) set(dst, x, 0, x == 2 ? 6 : 5);
    bitmap_blit(dst, src, 0, 0, 0, 0, nullptr, c.mode, c.arg);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(get(dst, x, 0), c.expect[x]) << "mode " << c.mode;
  }
  // None of these blits may report a dirty area.
  EXPECT_TRUE(dirty_areas.empty());
}

TEST_F(BitmapOpsTest, BlitUnderMirrorXIsPlacedButNotReversed) {
  Machine->orientation = ORIENT_MIRROR_X;
  PixelBitmap* src = pattern(256, 4);
  PixelBitmap* dst = bitmap(256, 4);
  // Source and destination are equally wide, so the mirrored position is 0 again and the rows have
  // to match unreversed.
  bitmap_blit(dst, src, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  for (int x = 0; x < 256; ++x) EXPECT_EQ(get(dst, x, 2), value(x, 2, 8));
  // A narrower source at logical x = 0 sits at the right edge.
  PixelBitmap* small = pattern(4, 1);
  PixelBitmap* d2 = bitmap(16, 1);
  // Position 0 mirrors to 16 - 4 - 0 = 12, and the pixels keep their order from there.
  bitmap_blit(d2, small, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  EXPECT_EQ(get(d2, 12, 0), value(0, 0, 8));
  EXPECT_EQ(get(d2, 15, 0), value(3, 0, 8));
}

TEST_F(BitmapOpsTest, ScrolledRowValueMinus256CopiesAt256And0) {
  PixelBitmap* src = pattern(256, 2);
  PixelBitmap* dst = bitmap(512, 2);
  // The destination is twice as wide as the source, so a copy at -256 alone would leave it blank;
  // wrapping has to fill both halves.
  const int scroll[1] = {-256};
  bitmap_blit_scrolled(dst, src, 1, scroll, 0, nullptr, nullptr, TRANSPARENCY_OPAQUE, 0);
  for (int x = 0; x < 512; ++x) EXPECT_EQ(get(dst, x, 1), value(x % 256, 1, 8)) << x;
}

TEST_F(BitmapOpsTest, ScrolledRowAndColumnLayouts) {
  PixelBitmap* src = pattern(8, 8);
  // One horizontal scroll of 3: destination x shows source (x - 3) mod 8.
  PixelBitmap* dst = bitmap(8, 8);
  const int three[1] = {3};
  const PixelRect all{0, 7, 0, 7};
  // Adding 5 is the same as subtracting 3 modulo 8 and keeps the operand of % from going negative:
  // destination 0 shows source 5.
  bitmap_blit_scrolled(dst, src, 1, three, 0, nullptr, &all, TRANSPARENCY_OPAQUE, 0);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(get(dst, x, 5), value((x + 5) % 8, 5, 8));
  // Two column bands with their own vertical scroll.
  PixelBitmap* cols = bitmap(8, 8);
  // Each band is 4 columns wide. Scrolled by 1, row 0 shows source row -1, which wraps to 7;
  // scrolled by -2 it shows row 2.
  const int vs[2] = {1, -2};
  bitmap_blit_scrolled(cols, src, 0, nullptr, 2, vs, &all, TRANSPARENCY_OPAQUE, 0);
  EXPECT_EQ(get(cols, 1, 0), value(1, 7, 8));
  EXPECT_EQ(get(cols, 6, 0), value(6, 2, 8));
  // Tiled both ways.
  PixelBitmap* tiled = bitmap(8, 8);
  // Destination (0,0) shows source (-2,1), wrapped to (6,1), and (7,7) shows (5,8), wrapped to
  // (5,0).
  const int h[1] = {2}, v[1] = {-1};
  bitmap_blit_scrolled(tiled, src, 1, h, 1, v, nullptr, TRANSPARENCY_OPAQUE, 0);
  EXPECT_EQ(get(tiled, 0, 0), value(6, 1, 8));
  EXPECT_EQ(get(tiled, 7, 7), value(5, 0, 8));
  // Two rows and two columns: nothing.
  PixelBitmap* none = bitmap(8, 8);
  const int two[2] = {1, 2};
  bitmap_blit_scrolled(none, src, 2, two, 2, two, &all, TRANSPARENCY_OPAQUE, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(get(none, x, y), 0);
}

TEST_F(BitmapOpsTest, ZoomDoublesIntoBlocksAndClipsToTheDestination) {
  PixelBitmap* src = pattern(4, 4);
  PixelBitmap* dst = bitmap(8, 8);
  // Scales are 16.16 fixed point, so 0x20000 is 2.0 and a source pixel becomes a 2x2 block.
  copybitmapzoom(dst, src, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0, 0x20000, 0x20000);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(get(dst, x, y), value(x / 2, y / 2, 8));
  // Far off the destination without a clip: only what falls inside is written.
  PixelBitmap* off = bitmap(4, 4);
  // At a scale of 16 the picture is 64 pixels wide and starts at -30, so destination 0 is scaled
  // pixel 30, and 30 / 16 is source pixel 1.
  copybitmapzoom(off, src, 0, 0, -30, -30, nullptr, TRANSPARENCY_OPAQUE, 0, 0x100000, 0x100000);
  EXPECT_EQ(get(off, 0, 0), value(1, 1, 8));
  // Scaled to nothing, and TRANSPARENCY_THROUGH: nothing drawn.
  PixelBitmap* z = bitmap(4, 4);
  // 0x1000 is 1/16, which leaves 4 / 16 = 0 columns.
  copybitmapzoom(z, src, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0, 0x1000, 0x10000);
  copybitmapzoom(z, src, 0, 0, 0, 0, nullptr, TRANSPARENCY_THROUGH, 0, 0x10000, 0x10000);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(get(z, x, y), 0);
  // Only the unsupported mode gives a message; the empty size is passed over silently.
  ASSERT_EQ(ui_messages.size(), 1u);
  EXPECT_EQ(ui_messages[0], "copybitmapzoom() TRANSPARENCY_THROUGH");
}

TEST_F(BitmapOpsTest, ZoomUnderMirrorXIsPlacedByItsScaledSize) {
  Machine->orientation = ORIENT_MIRROR_X;
  PixelBitmap* src = pattern(4, 1);
  PixelBitmap* dst = bitmap(16, 2);
  // Doubled, the source is 8 wide, so logical 0 puts it at 16 - 8 = 8. With the unscaled width it
  // would start at 12.
  copybitmapzoom(dst, src, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0, 0x20000, 0x20000);
  EXPECT_EQ(get(dst, 7, 0), 0);
  EXPECT_EQ(get(dst, 8, 0), value(0, 0, 8));  // not reversed: the source is stored mirrored
  EXPECT_EQ(get(dst, 15, 1), value(3, 0, 8));
}

TEST_F(BitmapOpsTest, FillWordsAndBytes) {
  // Both bytes of 0x0101 are equal, so a plain byte fill could produce it; 0x1234 has to be
  // written as words.
  for (int pen : {0x1234, 0x0101}) {
    PixelBitmap* b = bitmap(8, 4, 16);
    const PixelRect clip{1, 6, 1, 2};
    // The list is emptied for each pen, since exactly one area is expected per fill.
    dirty_areas.clear();
    bitmap_fill(b, pen, &clip);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(get(b, x, y), x >= 1 && x <= 6 && y >= 1 && y <= 2 ? pen : 0);
    ASSERT_EQ(dirty_areas.size(), 1u);
    EXPECT_EQ(dirty_areas[0].max_x, 6);
  }
  Machine->orientation = ORIENT_TRANSPOSE | ORIENT_MIRROR_X;
  PixelBitmap* b = bitmap(8, 4);  // physical 8 x 4: logical 4 x 8
  // Swapping the axes turns logical (0,0) and (0,1) into (0,0) and (1,0), and mirroring within a
  // width of 8 turns those into (7,0) and (6,0).
  const PixelRect logical{0, 0, 0, 1};  // logical column 0, rows 0-1
  bitmap_fill(b, 0x77, &logical);
  EXPECT_EQ(get(b, 7, 0), 0x77);
  EXPECT_EQ(get(b, 6, 0), 0x77);
  EXPECT_EQ(get(b, 5, 0), 0);
  EXPECT_EQ(get(b, 7, 1), 0);
  // A null clip fills the whole bitmap, checked at a corner the first fill did not reach.
  bitmap_fill(b, 0x12, nullptr);
  EXPECT_EQ(get(b, 0, 3), 0x12);
}

}  // namespace
