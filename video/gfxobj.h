// Graphics objects: movable tiles (position, flips, a visible window inside the
// tile, a priority) kept in lists that drivers create. Once a frame a list is
// brought up to date (visibility, clip, drawing order by priority) and drawn.
#pragma once
#include "core/bitmap.h"
#include "core/driver.h"
#include "video/tiles.h"

struct GfxObject {
  int transparency;
  int transparent_color;
  const TileSet* gfx;  // null: never visible
  int code;
  int color;
  int priority;  // 0 to the list's priority count - 1
  int sx, sy;    // top-left corner of the visible window on the screen
  int flipx, flipy;
  int top_margin;   // first tile row of the visible window
  int left_margin;  // first tile column of the visible window
  int width, height;  // size of the visible window; 0 = invisible
  GfxObject* next;    // the drawing list
  void (*draw_fn)(PixelBitmap* bitmap, GfxObject* object);  // replaces drawgfx when set
  int changed;  // nonzero: re-evaluate at the next update
  int visible;
  int draw_x, draw_y;  // where the tile's corner is drawn
  PixelRect clip;      // the window limited to the visible area
};

inline constexpr int GFXOBJ_SORT_PRIORITY = 1;  // order the drawing list by priority
inline constexpr int GFXOBJ_FROM_END = 2;       // visit the array from its end
inline constexpr int GFXOBJ_HIGH_FIRST = 4;     // priorities from the highest down

struct GfxObjectList {
  int count;
  int priorities;
  GfxObject* objects;
  GfxObject* first;  // the drawing list
  int flags;
  GfxObjectList* next;  // global chain, newest first
};

void gfxobjs_open();
// Null when priorities is above 15 or memory is short. template may be null.
GfxObjectList* gfxobj_create(int count, int priorities, const GfxObject* templ);
void gfxobjs_update_all();
void gfxobj_update(GfxObjectList* list);
void gfxobj_draw(GfxObjectList* list);
void gfxobjs_close();
