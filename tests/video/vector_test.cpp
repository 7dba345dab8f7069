// The vector display: list limits, Bresenham and antialiased beams, blending,
// clipping, change detection through the dirty grid, and the artwork variants.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "core/host/pens.h"
#include "log_capture.h"
#include "platform/present.h"
#include "video/artwork.h"
#include "video/vector.h"

namespace {

constexpr int kSize = 64;
constexpr int kPen = 200;  // colour (and pen) of most lines
// Full intensity is the top group of the intensity table, 252-255: a pen
// dimmed by 253/256.
constexpr int full(int pen) { return pen * 253 >> 8; }

using Pixel = std::pair<int, int>;

class VectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    *Machine = MachineInstance{};
    // One vector unit per pixel at shift 0; 16.16 pixels at shift 16.
    setup.visible_rect = {0, kSize, 0, kSize};
    setup.color_count = 256;
    setup.video_flags = VIDEO_IS_VECTOR;
    Machine->setup = &setup;
    Machine->color_depth = 8;
    // A grey ramp: pen i shows (i, i, i), colour i is pen i.
    std::vector<uint8_t> rgb(256 * 3);
    for (int i = 0; i < 256; ++i) rgb[size_t(i) * 3] = rgb[size_t(i) * 3 + 1] = rgb[size_t(i) * 3 + 2] = uint8_t(i);
    pens.resize(256);
    osd_assign_pens(256, rgb.data(), pens.data());
    Machine->pens = pens.data();
    saved = run_options;
    run_options.antialias = 0;
    run_options.translucency = 1;
    run_options.flicker = 0;
    run_options.beam = 0x10000;
    screen = osd_make_bitmap(kSize, kSize, 8);
    Machine->screen = screen;
    vector_set_scale_shift(0);
  }
  void TearDown() override {
    vector_display_stop();
    vector_set_gamma(1.2f);
    osd_discard_bitmap(screen);
    for (auto* b : extra) osd_discard_bitmap(b);
    run_options = saved;
    *Machine = MachineInstance{};
  }
  // A fresh start forgets the listed pixels, so the screen is wiped too.
  void start() {
    for (int y = 0; y < kSize; ++y) std::memset(screen->row8(y), 0, kSize);
    ASSERT_EQ(vector_display_start(), 0);
    vector_set_gamma(1.0f);
  }
  std::string log_text() { return log.text(); }
  int at(int x, int y) const { return screen->row8(y)[x]; }
  std::set<Pixel> lit() const {
    std::set<Pixel> s;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (at(x, y)) s.insert({x, y});
    return s;
  }
  static void clear_grid() { std::memset(osd_dirty_grid(), 0, DIRTY_GRID_ROWS * DIRTY_GRID_COLUMNS); }
  static std::set<int> marked_cells() {
    std::set<int> s;
    for (int i = 0; i < DIRTY_GRID_ROWS * DIRTY_GRID_COLUMNS; ++i)
      if (osd_dirty_grid()[i]) s.insert(i);
    return s;
  }
  static int cell(int x, int y) { return (y / 16) * DIRTY_GRID_COLUMNS + x / 16; }
  // One frame: clear, the rows, draw.
  void frame(const std::vector<std::vector<int>>& points) {
    vector_list_clear();
    for (const auto& p : points) vector_point_add(p[0], p[1], p[2], p[3]);
    vector_display_draw(screen, 0);
  }
  PixelBitmap* bitmap() {
    extra.push_back(osd_make_bitmap(kSize, kSize, 8));
    return extra.back();
  }

  MachineSetup setup{};
  std::vector<uint16_t> pens;
  RunOptions saved;
  LogCapture log;
  PixelBitmap* screen = nullptr;
  std::vector<PixelBitmap*> extra;
};

TEST_F(VectorTest, BresenhamPlotsBothEndPoints) {
  start();
  frame({{0, 0, kPen, 0}, {3, 1, kPen, 255}});
  EXPECT_EQ(lit(), (std::set<Pixel>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  EXPECT_EQ(at(0, 0), full(kPen));
  // Steep and leftward: (3,1) to (1,6).
  frame({{3, 1, kPen, 0}, {1, 6, kPen, 255}});
  EXPECT_EQ(lit(), (std::set<Pixel>{{3, 1}, {3, 2}, {2, 3}, {2, 4}, {1, 5}, {1, 6}}));
}

TEST_F(VectorTest, IntensityZeroOnlyMovesTheBeam) {
  start();
  frame({{10, 10, kPen, 0}, {20, 30, kPen, 0}});
  EXPECT_TRUE(lit().empty());
  // The next segment starts where the dark ones left the beam.
  frame({{5, 5, kPen, 0}, {5, 8, kPen, 255}});
  EXPECT_EQ(lit(), (std::set<Pixel>{{5, 5}, {5, 6}, {5, 7}, {5, 8}}));
  // A frame of moves only erases and lists nothing, so the next marks nothing.
  frame({{1, 1, kPen, 0}});
  EXPECT_TRUE(lit().empty());
  clear_grid();
  frame({{1, 1, kPen, 0}});
  EXPECT_TRUE(marked_cells().empty());
}

TEST_F(VectorTest, ListKeeps4999RowsAndWarnsPerExtraRow) {
  start();
  vector_list_clear();
  for (int i = 0; i < VECTOR_LIST_ROWS - 1; ++i) vector_point_add(0, 0, kPen, 0);
  EXPECT_EQ(log_text(), "");
  vector_point_add(40, 40, kPen, 255);  // the 5,000th: into the last slot, not counted
  EXPECT_EQ(log_text(), "*** Warning! Vector list overflow!\n");
  vector_point_add(40, 41, kPen, 255);
  EXPECT_EQ(log_text(), "*** Warning! Vector list overflow!\n*** Warning! Vector list overflow!\n");
  vector_display_draw(screen, 0);
  EXPECT_TRUE(lit().empty());
}

TEST_F(VectorTest, SameListTwiceMarksNoCells) {
  start();
  // Rows in cells of their own: a line in cell (0,0), one in (1,1), one in (2,2).
  const std::vector<std::vector<int>> list = {
      {2, 2, kPen, 0}, {6, 2, kPen, 255}, {20, 20, kPen, 0}, {24, 20, kPen, 255}, {36, 36, kPen, 0},
      {40, 36, kPen, 255}};
  frame(list);
  const auto picture = lit();
  clear_grid();
  frame(list);
  EXPECT_TRUE(marked_cells().empty());
  EXPECT_EQ(lit(), picture);  // erased and redrawn all the same
  // A different first row: it and the row after it are marked, the rest not.
  auto changed = list;
  changed[0] = {3, 3, kPen, 0};
  clear_grid();
  frame(changed);
  frame(list);  // and back
  clear_grid();
  frame(changed);
  EXPECT_EQ(marked_cells(), (std::set<int>{cell(2, 2)}));
  // The second row changes: its old pixels and those of the next row's.
  auto second = list;
  second[1] = {6, 3, kPen, 255};
  clear_grid();
  frame(second);
  EXPECT_EQ(marked_cells(), (std::set<int>{cell(2, 2)}));
  // A row drawn in a new place marks its new cells, the old ones are erased.
  auto moved = list;
  moved[4] = {50, 50, kPen, 0};
  moved[5] = {54, 50, kPen, 255};
  frame(list);
  clear_grid();
  frame(moved);
  EXPECT_EQ(marked_cells(), (std::set<int>{cell(36, 36), cell(50, 50)}));
  EXPECT_EQ(at(36, 36), 0);
  EXPECT_EQ(at(50, 50), full(kPen));
}

TEST_F(VectorTest, ClipRows) {
  start();
  vector_list_clear();
  vector_clip_add(0, 0, 4, kSize);
  vector_point_add(0, 2, kPen, 0);
  vector_point_add(9, 2, kPen, 255);
  vector_display_draw(screen, 0);
  EXPECT_EQ(lit(), (std::set<Pixel>{{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
  EXPECT_EQ(log_text(), "");
  // An empty clip rectangle is an error and leaves the whole bitmap drawable.
  vector_list_clear();
  vector_clip_add(5, 0, 5, 10);
  vector_point_add(0, 2, kPen, 0);
  vector_point_add(9, 2, kPen, 255);
  vector_display_draw(screen, 0);
  EXPECT_EQ(lit().size(), 10u);
  EXPECT_EQ(log_text(), "Error in clipping parameters.\n");
}

TEST_F(VectorTest, BlendingAddsOrKeepsTheBrighter) {
  for (int translucency : {1, 0}) {
    run_options.translucency = translucency;
    start();
    frame({{0, 10, 100, 0}, {20, 10, 100, 255}, {10, 0, 120, 0}, {10, 20, 120, 255}});
    EXPECT_EQ(at(10, 10), translucency ? full(100) + full(120) : full(120)) << translucency;
    EXPECT_EQ(at(5, 10), full(100));
    vector_display_stop();
  }
}

TEST_F(VectorTest, FlickerStaysInRangeAndFollowsTheSeed) {
  run_options.flicker = 255;
  start();
  auto run = [&](uint32_t seed) {
    vector_seed_random(seed);
    std::vector<int> values;
    for (int i = 0; i < 40; ++i) {
      frame({{1, 1, 255, 0}, {1, 2, 255, i % 2 ? 200 : 255}});
      values.push_back(at(1, 2));
    }
    return values;
  };
  const auto a = run(7), b = run(7);
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::set<int>(a.begin(), a.end()).size() > 4, true);
  for (int v : a) EXPECT_LE(v, 255);
  vector_display_stop();
  run_options.flicker = 0;
  start();
  frame({{1, 1, 255, 0}, {1, 2, 255, 200}});
  EXPECT_EQ(at(1, 2), (255 * 201) >> 8);  // intensity 200 lies in group 200..203
}

TEST_F(VectorTest, AntialiasedBeams) {
  run_options.antialias = 1;
  vector_set_scale_shift(16);  // coordinates in 16.16 pixels
  start();
  // beam 1.0: end points rounded to whole pixels; a span of a full pixel and
  // an empty one per column.
  frame({{0x28000 - 0x100, 0x50000 + 0x3000, kPen, 0}, {0x80000 + 0x2000, 0x50000, kPen, 255}});
  std::set<Pixel> row5;
  for (int x = 2; x <= 8; ++x) row5.insert({x, 5});
  EXPECT_EQ(lit(), row5);
  vector_display_stop();
  // beam 2.0 on a line between rows: half, full, half.
  run_options.beam = 0x20000;
  start();
  frame({{0x20000, 0x58000, kPen, 0}, {0x80000, 0x58000, kPen, 255}});
  for (int x = 2; x <= 8; ++x) {
    EXPECT_EQ(at(x, 5), full(kPen)) << x;
    EXPECT_NEAR(at(x, 4), kPen / 2, 8) << x;
    EXPECT_NEAR(at(x, 6), kPen / 2, 8) << x;
    EXPECT_EQ(at(x, 3) + at(x, 7), 0) << x;
  }
  // A steep line: one horizontal span per row.
  frame({{0x108000, 0x20000, kPen, 0}, {0x108000, 0x90000, kPen, 255}});
  for (int y = 2; y <= 9; ++y) EXPECT_EQ(at(16, y), full(kPen)) << y;
  EXPECT_EQ(at(5, 5), 0);  // last frame's line erased
}

TEST_F(VectorTest, OrientationMirrorsAndTransposes) {
  Machine->orientation = ORIENT_MIRROR_X;
  start();
  frame({{0, 0, kPen, 0}, {3, 1, kPen, 255}});
  EXPECT_EQ(lit(), (std::set<Pixel>{{63, 0}, {62, 0}, {61, 1}, {60, 1}}));
  Machine->orientation = ORIENT_TRANSPOSE;
  frame({{0, 0, kPen, 0}, {3, 1, kPen, 255}});
  EXPECT_EQ(lit(), (std::set<Pixel>{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
}

TEST_F(VectorTest, GammaCurve) {
  start();
  vector_set_gamma(2.0f);
  EXPECT_FLOAT_EQ(vector_get_gamma(), 2.0f);
  // Intensity 64 becomes 255 * sqrt(64 / 255) = 127, in group 124..127.
  frame({{1, 1, 255, 0}, {1, 1, 255, 64}});
  EXPECT_EQ(at(1, 1), (255 * 125) >> 8);
}

TEST_F(VectorTest, StopIsSafeTwiceAndDrawingAfterItDoesNothing) {
  start();
  vector_display_stop();
  vector_display_stop();
  vector_point_add(1, 1, kPen, 255);
  vector_display_draw(screen, 0);
  EXPECT_TRUE(lit().empty());
}

// The speed text shows how many video updates drew vectors in the last second.
TEST_F(VectorTest, EveryDrawCountsOneUpdate) {
  start();
  present.vector_updates = 0;
  frame({{0, 0, kPen, 0}, {3, 1, kPen, 255}});
  frame({});
  vector_display_draw_backdrop(screen, nullptr, 1);  // falls back to the plain draw
  EXPECT_EQ(present.vector_updates, 3);
  present.vector_updates = 0;
}

// Hand-made artwork records of screen size.
class VectorArtworkTest : public VectorTest {
 protected:
  ArtworkRecord record(int picture_pen, int index) {
    ArtworkRecord a{};
    a.artwork = bitmap();
    a.orig_artwork = bitmap();
    a.vector_bitmap = bitmap();
    for (int y = 0; y < kSize; ++y) {
      std::memset(a.artwork->row8(y), picture_pen, kSize);
      std::memset(a.orig_artwork->row8(y), index, kSize);
    }
    return a;
  }
};

TEST_F(VectorArtworkTest, BackdropShowsWhereTheBeamWas) {
  start();
  ArtworkRecord back = record(30, 0);
  back.artwork->row8(2)[2] = 31;
  vector_list_clear();
  vector_point_add(0, 2, kPen, 0);
  vector_point_add(4, 2, kPen, 255);
  vector_display_draw_backdrop(screen, &back, 1);
  EXPECT_EQ(at(1, 2), full(kPen) + 30);  // added to the picture
  EXPECT_EQ(at(10, 10), 30);  // the full refresh copied the picture
  vector_list_clear();
  vector_display_draw_backdrop(screen, &back, 0);
  EXPECT_EQ(at(1, 2), 30);
  EXPECT_EQ(at(2, 2), 31);
}

TEST_F(VectorArtworkTest, OverlayTintsTheBeamThroughTransparentColours) {
  start();
  // Left half: transparent overlay colour 0; right half: opaque colour 1.
  ArtworkRecord over = record(40, 0);
  for (int y = 0; y < kSize; ++y) std::memset(over.orig_artwork->row8(y) + 32, 1, 32);
  over.num_pens_trans = 1;
  uint8_t brightness[256], talpha[256];
  for (int i = 0; i < 256; ++i) {
    brightness[i] = uint8_t(i);
    talpha[i] = uint8_t(i / 2 + 1);  // shade pen for each brightness
  }
  over.brightness = brightness;
  over.Talpha = talpha;
  vector_list_clear();
  vector_point_add(28, 5, kPen, 0);
  vector_point_add(36, 5, kPen, 255);
  vector_display_draw_artwork(screen, &over, 1);
  EXPECT_EQ(at(29, 5), full(kPen) / 2 + 1);
  EXPECT_EQ(at(34, 5), 40);  // behind the opaque part
  EXPECT_EQ(over.vector_bitmap->row8(5)[34], full(kPen));
  // The next frame restores the picture where the beam was.
  vector_list_clear();
  vector_display_draw_artwork(screen, &over, 0);
  EXPECT_EQ(at(29, 5), 40);

  // Overlay over backdrop: the backdrop shows through the transparent part.
  ArtworkRecord back = record(50, 0);
  vector_list_clear();
  vector_point_add(28, 5, kPen, 0);
  vector_point_add(36, 5, kPen, 255);
  vector_display_draw_overlay_backdrop(screen, &over, &back, 1);
  EXPECT_EQ(at(10, 10), 50);
  EXPECT_EQ(at(40, 10), 40);
  EXPECT_EQ(at(29, 5), full(kPen) / 2 + 1);
  over.brightness = nullptr;
  over.Talpha = nullptr;
}

}  // namespace
