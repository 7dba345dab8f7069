/*
 * Gives each test a fresh machine record, hooks recorders into the display and message callbacks,
 * and undoes this afterwards. The recorders append to two global vectors that SetUp empties. Pen
 * grids are packed into planar bytes and run through the real decoder, under whatever orientation
 * the test has set by then. Bitmaps and tile sets handed out stay owned by the fixture, and
 * TearDown frees them.
 */
#include "core/services.h"
#include "video/video_fixture.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/errorlog.h"
#include "core/host/pens.h"
#include "platform/display.h"
#include "ui/ui.h"
#include "video/palette.h"

std::vector<PixelRect> dirty_areas;
std::vector<std::string> ui_messages;

// Recorders of the areas reported to the display's dirty grid and of the UI's
// message line.
static void record_dirty_area(int xmin, int ymin, int xmax, int ymax) {
  // The callback passes both minimums first, while PixelRect keeps the x pair before the y pair.
  dirty_areas.push_back({xmin, xmax, ymin, ymax});
}

namespace {
void record_message(const char* text) { ui_messages.emplace_back(text); }
}  // namespace

const TileLayout layout_8x8x2 = [] {
  TileLayout l{};
  l.width = 8;
  l.height = 8;
  l.total = 0;
  l.planes = 2;
  l.plane_offset[0] = 0;
  l.plane_offset[1] = 64;
  for (int i = 0; i < 8; ++i) {
    l.x_offset[i] = i;
    l.y_offset[i] = 8 * i;
  }
  l.char_increment = 128;
  return l;
}();

std::vector<uint8_t> encode_8x8x2(const std::vector<std::vector<int>>& tiles) {
  std::vector<uint8_t> raw(16 * tiles.size());
  for (std::size_t n = 0; n < tiles.size(); ++n)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int pen = tiles[n][y * 8 + x];
        // The high pen bit goes to the first eight bytes, leftmost pixel in the top bit: pen 2 at
        // (3, 1) sets 0x10 in byte 1, pen 1 there sets it in byte 9.
        if (pen & 2) raw[16 * n + y] |= 0x80 >> x;
        if (pen & 1) raw[16 * n + 8 + y] |= 0x80 >> x;
      }
  return raw;
}

void VideoTest::SetUp() {
  *Machine = MachineInstance{};
  setup.visible_rect = {0, 255, 0, 223};
  Machine->setup = &setup;
  Machine->game = &game;
  Machine->color_depth = 8;
  std::memset(pen_mode_table, 0, sizeof pen_mode_table);
  dirty_areas.clear();
  display_dirty_observer = record_dirty_area;
  ui_messages.clear();
  core_services.show_message = record_message;
  for (int i = 0; i < 1024; ++i) identity.push_back(static_cast<uint16_t>(i));
}

void VideoTest::TearDown() {
  display_dirty_observer = nullptr;
  palette_teardown();
  for (auto* b : bitmaps_) osd_discard_bitmap(b);
  for (auto* s : sets_) tileset_free(s);
  core_services = core_services_default;
  *Machine = MachineInstance{};
}


PixelBitmap* VideoTest::bitmap(int w, int h, int depth) {
  // The sizes the tests give are physical: no exchange for a transposed orientation.
  const int orientation = Machine->orientation;
  Machine->orientation = 0;
  bitmaps_.push_back(osd_make_bitmap(w, h, depth));
  Machine->orientation = orientation;
  return bitmaps_.back();
}

TileSet* VideoTest::tiles(const std::vector<std::vector<int>>& pixels, uint32_t colors) {
  TileLayout l = layout_8x8x2;
  l.total = static_cast<uint32_t>(pixels.size());
  const auto raw = encode_8x8x2(pixels);
  TileSet* set = tileset_decode(raw.data(), &l);
  // The set only borrows this storage: tests may change entries of identity, but growing it could
  // leave the pointer dangling.
  set->colortable = identity.data();
  set->total_colors = colors;
  sets_.push_back(set);
  return set;
}
