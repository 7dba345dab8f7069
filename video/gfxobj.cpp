// Graphics objects and their lists.
#include "video/gfxobj.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps a chain of object lists, works out where each object is drawn and links the visible ones
// in priority order. gfxobj_update re-evaluates objects whose changed flag is set and, for sorted
// lists, rebuilds the links that gfxobj_draw follows. A driver that moves an object must therefore
// set changed and update before drawing. gfxobjs_close frees all lists in the chain.
constexpr int kBuckets = 16;
GfxObjectList* chain = nullptr;

void evaluate(GfxObject* o) {
  o->changed = 0;
  // Without a setup the area is empty (max below min), so any clip cut to it is empty too.
  const PixelRect area = Machine->setup ? Machine->setup->visible_rect : PixelRect{0, -1, 0, -1};
  o->visible = o->gfx && o->width && o->height && o->sx <= area.max_x &&
               o->sy <= area.max_y && area.min_x < o->sx + o->width &&
               area.min_y < o->sy + o->height;
  if (!o->visible) return;
  // A flipped tile has its margin on the right. For a 16-wide tile with left_margin 2, width 8 and
  // sx 100, the corner is at 98 unflipped and at 94 flipped; both show columns 2 to 9 at 100 to
  // 107.
  o->draw_x = o->flipx ? o->sx + o->width + o->left_margin - o->gfx->width
                       : o->sx - o->left_margin;
  o->draw_y = o->flipy ? o->sy + o->height + o->top_margin - o->gfx->height
                       : o->sy - o->top_margin;
  o->clip = {std::max(o->sx, area.min_x), std::min(o->sx + o->width - 1, area.max_x),
             std::max(o->sy, area.min_y), std::min(o->sy + o->height - 1, area.max_y)};
}

}  // namespace

void gfxobjs_open() { chain = nullptr; }

GfxObjectList* gfxobj_create(int count, int priorities, const GfxObject* templ) {
  if (priorities > 15 || count < 0) return nullptr;
  auto* list = static_cast<GfxObjectList*>(std::calloc(1, sizeof(GfxObjectList)));
  if (!list) return nullptr;
  // At least one element is requested, so that a null result can only mean failure.
  list->objects = static_cast<GfxObject*>(std::calloc(count ? count : 1, sizeof(GfxObject)));
  if (!list->objects) {
    std::free(list);
    return nullptr;
  }
  for (int i = 0; i < count; ++i) {
    GfxObject& o = list->objects[i];
    if (templ) o = *templ;
    // Overrides the template's flag, so the first update evaluates every object.
    o.changed = 255;
    o.next = i + 1 < count ? &list->objects[i + 1] : nullptr;
  }
  list->first = count ? list->objects : nullptr;
  list->priorities = priorities;
  list->count = count;
  list->flags = GFXOBJ_SORT_PRIORITY;
  list->next = chain;
  chain = list;
  return list;
}

void gfxobj_update(GfxObjectList* list) {
  if (!list) return;
  if (!(list->flags & GFXOBJ_SORT_PRIORITY)) {
    for (GfxObject* o = list->first; o; o = o->next)
      if (o->changed) evaluate(o);
    return;
  }
  GfxObject* head[kBuckets] = {};
  GfxObject* tail[kBuckets] = {};
  // The array is walked, not the drawing list, since hidden objects are off that list and could
  // never return to it.
  for (int n = 0; n < list->count; ++n) {
    GfxObject* o = &list->objects[list->flags & GFXOBJ_FROM_END ? list->count - 1 - n : n];
    if (o->changed) evaluate(o);
    // An object whose priority has no bucket is left out of the drawing list.
    if (!o->visible || o->priority < 0 || o->priority >= kBuckets) continue;
    (head[o->priority] ? tail[o->priority]->next : head[o->priority]) = o;
    tail[o->priority] = o;
  }
  GfxObject* first = nullptr;
  GfxObject* last = nullptr;
  for (int b = 0; b < kBuckets; ++b) {
    const int p = list->flags & GFXOBJ_HIGH_FIRST ? kBuckets - 1 - b : b;
    if (!head[p]) continue;
    (last ? last->next : first) = head[p];
    last = tail[p];
  }
  // Links left from earlier updates survive in the objects; without this cut the list could run on
  // into them.
  if (last) last->next = nullptr;
  list->first = first;
}

void gfxobjs_update_all() {
  for (GfxObjectList* list = chain; list; list = list->next) gfxobj_update(list);
}

void gfxobj_draw(GfxObjectList* list) {
  if (!list) return;
  for (GfxObject* o = list->first; o; o = o->next) {
    if (!o->visible) continue;
    if (o->draw_fn)
      o->draw_fn(Machine->screen, o);
    else
      drawgfx(Machine->screen, o->gfx, o->code, o->color, o->flipx, o->flipy, o->draw_x,
              o->draw_y, &o->clip, o->transparency, o->transparent_color);
  }
}

void gfxobjs_close() {
  while (chain) {
    // The link is read before its list is freed.
    GfxObjectList* next = chain->next;
    std::free(chain->objects);
    std::free(chain);
    chain = next;
  }
}
