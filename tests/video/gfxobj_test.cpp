// Graphics-object lists: creation limits, visibility, clip and drawing order.
#include <gtest/gtest.h>

#include <vector>

#include "video/gfxobj.h"
#include "video/video_fixture.h"

namespace {

// Replaces drawing with a recorder to check which objects of a list are drawn and in what order.
// Objects made by the fixture call record(), which appends their code to this shared vector,
// emptied by SetUp before each test. The last test clears draw_fn instead, so that real tile
// pixels land on Machine->screen.
std::vector<int> drawn;  // codes in drawing order
void record(PixelBitmap*, GfxObject* o) { drawn.push_back(o->code); }

class GfxObjTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    gfxobjs_open();
    drawn.clear();
    set = tiles({std::vector<int>(64, 1)});
    Machine->screen = bitmap(256, 224);
  }
  void TearDown() override {
    gfxobjs_close();
    VideoTest::TearDown();
  }
  // Gives an 8 x 8 object that is on screen by default, with changed set so that the next update
  // works out its visibility.
  GfxObject object(int code, int priority, int sx = 10) {
    GfxObject o{};
    o.gfx = set;
    o.code = code;
    o.priority = priority;
    o.sx = sx;
    o.sy = 10;
    o.width = o.height = 8;
    o.draw_fn = record;
    o.changed = 1;
    return o;
  }
  TileSet* set = nullptr;
};

TEST_F(GfxObjTest, AtMostFifteenPriorities) {
  EXPECT_EQ(gfxobj_create(4, 16, nullptr), nullptr);
  GfxObjectList* list = gfxobj_create(4, 15, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->flags, GFXOBJ_SORT_PRIORITY);
  EXPECT_EQ(list->objects[0].changed, 255);
  EXPECT_EQ(list->objects[2].next, &list->objects[3]);
}

TEST_F(GfxObjTest, DrawsByPriorityBucketsInEitherDirection) {
  GfxObjectList* list = gfxobj_create(5, 3, nullptr);
  const int prio[5] = {2, 0, 1, 2, 0};
  for (int i = 0; i < 5; ++i) list->objects[i] = object(i, prio[i]);
  list->objects[2].width = 0;   // never drawn
  list->objects[3].sx = 300;    // right of the visible area
  list->objects[4].priority = 20;  // no such bucket: left out
  gfxobjs_update_all();
  gfxobj_draw(list);
  // Only objects 1 (priority 0) and 0 (priority 2) are left, and the low bucket comes first.
  EXPECT_EQ(drawn, (std::vector<int>{1, 0}));
  list->flags = GFXOBJ_SORT_PRIORITY | GFXOBJ_HIGH_FIRST;
  list->objects[2].width = 8;
  // Object 2 was hidden by the last update, so it is flagged again for its new width to count.
  list->objects[2].changed = 1;
  drawn.clear();
  gfxobj_update(list);
  gfxobj_draw(list);
  EXPECT_EQ(drawn, (std::vector<int>{0, 2, 1}));
}

TEST_F(GfxObjTest, WindowGivesClipAndTileCorner) {
  GfxObjectList* list = gfxobj_create(1, 1, nullptr);
  GfxObject& o = list->objects[0];
  o = object(0, 0, -2);
  o.draw_fn = nullptr;
  o.width = 4;
  o.height = 3;
  o.left_margin = 2;
  o.top_margin = 1;
  gfxobj_update(list);
  EXPECT_TRUE(o.visible);
  // The margins move the tile's corner back from the window: x = -2 - 2 = -4, y = 10 - 1 = 9. The
  // window covers x -2 to 1, which the screen edge cuts to 0 to 1.
  EXPECT_EQ(o.draw_x, -4);
  EXPECT_EQ(o.draw_y, 9);
  EXPECT_EQ(o.clip.min_x, 0);
  EXPECT_EQ(o.clip.max_x, 1);
  o.flipx = 1;
  o.changed = 1;
  gfxobj_update(list);
  // When flipped, the left margin counts from the tile's right edge. The result is -4 again, as 2
  // + 4 + 2 fills the 8-pixel tile evenly.
  EXPECT_EQ(o.draw_x, -2 + 4 + 2 - 8);
  gfxobj_draw(list);
  EXPECT_EQ(Machine->screen->row8(10)[0], 1);
  EXPECT_EQ(Machine->screen->row8(10)[2], 0);  // outside the window
  EXPECT_EQ(Machine->screen->row8(9)[0], 0);
}

}  // namespace
