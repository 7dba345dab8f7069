// Vector display: one frame of 1,000 random lines on a 640x480 screen, drawn
// with Bresenham (argument 0) and antialiased (1); the list changes every
// frame, so every frame erases, marks and draws everything.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/options.h"
#include "core/host/pens.h"
#include "video/vector.h"

namespace {

void BM_VectorFrame(benchmark::State& state) {
  *Machine = MachineInstance{};
  MachineSetup setup{};
  setup.visible_rect = {0, 1023, 0, 767};
  setup.color_count = 256;
  Machine->setup = &setup;
  std::vector<uint8_t> rgb(256 * 3);
  for (int i = 0; i < 256 * 3; ++i) rgb[size_t(i)] = uint8_t(i / 3);
  std::vector<uint16_t> pens(256);
  osd_assign_pens(256, rgb.data(), pens.data());
  Machine->pens = pens.data();
  run_options.antialias = int(state.range(0));
  PixelBitmap* screen = osd_make_bitmap(640, 480, 8);
  if (vector_display_start() != 0) {
    state.SkipWithError("start failed");
    return;
  }
  vector_set_scale_shift(16);
  uint32_t seed = 1;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (auto _ : state) {
    vector_list_clear();
    for (int i = 0; i < 1000; ++i)
      vector_point_add(int(next() % (1023u << 16)), int(next() % (767u << 16)), 255,
                       i % 4 ? 255 : 0);
    vector_display_draw(screen, 0);
  }
  vector_display_stop();
  osd_discard_bitmap(screen);
  *Machine = MachineInstance{};
}
BENCHMARK(BM_VectorFrame)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
