// Screen snapshots: the visible part of the screen bitmap as a PNG file.
#include <cstdio>
#include <cstring>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/machine_services.h"
#include "core/romload.h"
#include "formats/pngio.h"

void snapshot_save() {
  static int counter = 0;  // one counter for the whole run
  if (!Machine->game || !Machine->screen) return;
  const char* name = Machine->game->name;
  char file[32];
  std::snprintf(file, sizeof file, "%.8s", name);
  while (osd_fexists(file, FILEKIND_SNAPSHOT)) std::snprintf(file, sizeof file, "%.4s%04d", name, counter++);
  OsdFile* f = osd_fopen(nullptr, file, FILEKIND_SNAPSHOT, 1);
  if (!f) {
    machine_report_save_failure("The snapshot %s.png could not be written", file);
    return;
  }
  const PixelBitmap* screen = Machine->screen;
  if (Machine->setup && (Machine->setup->video_flags & VIDEO_IS_VECTOR)) {
    png_write_screen(f, screen);
  } else {
    PixelRect v = Machine->setup ? Machine->setup->visible_rect : PixelRect{0, screen->width - 1, 0, screen->height - 1};
    // Keep the area inside the bitmap.
    if (v.min_x < 0) v.min_x = 0;
    if (v.min_y < 0) v.min_y = 0;
    if (v.max_x >= screen->width) v.max_x = screen->width - 1;
    if (v.max_y >= screen->height) v.max_y = screen->height - 1;
    int w = v.max_x - v.min_x + 1, h = v.max_y - v.min_y + 1;
    // osd_make_bitmap turns the size of a transposed picture: ask for the
    // turned size so that the copy is w x h as cut out.
    const bool turned = Machine->orientation & ORIENT_TRANSPOSE;
    if (PixelBitmap* copy = w > 0 && h > 0 ? osd_make_bitmap(turned ? h : w, turned ? w : h, screen->depth) : nullptr) {
      size_t pixel = screen->depth == 16 ? 2 : 1;
      for (int y = 0; y < h; y++)
        std::memcpy(copy->line[y], static_cast<uint8_t*>(screen->line[v.min_y + y]) + size_t(v.min_x) * pixel,
                    size_t(w) * pixel);
      png_write_screen(f, copy);
      osd_discard_bitmap(copy);
    }
  }
  if (osd_frelease(f) != 0) machine_report_save_failure("The snapshot %s.png could not be written", file);
}
