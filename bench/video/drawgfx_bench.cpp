// drawgfx throughput: 8x8 tiles of 2 planes drawn over a 256x224 screen,
// opaque and with one transparent pen, at 8 and 16 bits per pixel, unflipped
// (argument 0) and mirrored (1).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "video/tiles.h"

namespace {

struct Scene {
  TileSet* set = nullptr;
  PixelBitmap* screen = nullptr;
  std::vector<uint16_t> pens = std::vector<uint16_t>(256);

  explicit Scene(int depth) {
    TileLayout l{};
    l.width = l.height = 8;
    l.total = 256;
    l.planes = 2;
    l.plane_offset[1] = 64;
    for (int i = 0; i < 8; ++i) {
      l.x_offset[i] = i;
      l.y_offset[i] = 8 * i;
    }
    l.char_increment = 128;
    // Pixels in runs, as drawn graphics have them: the pen changes at about
    // one pixel in four, and pen 0 (the transparent one) covers about a third.
    std::vector<uint8_t> raw(16 * 256);
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
    int pen = 0;
    for (int n = 0; n < 256; ++n)
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          if (next() % 4 == 0) pen = next() % 3 == 0 ? 0 : 1 + next() % 3;
          if (pen & 2) raw[16 * n + y] |= 0x80 >> x;
          if (pen & 1) raw[16 * n + 8 + y] |= 0x80 >> x;
        }
    *Machine = MachineInstance{};
    set = tileset_decode(raw.data(), &l);
    for (int i = 0; i < 256; ++i) pens[i] = static_cast<uint16_t>(i * 257);
    set->colortable = pens.data();
    set->total_colors = 64;
    screen = osd_make_bitmap(256, 224, depth);
  }
  ~Scene() {
    tileset_free(set);
    osd_discard_bitmap(screen);
  }
};

void run(benchmark::State& state, int depth, int transparency) {
  Scene s(depth);
  const int flip = static_cast<int>(state.range(0));
  unsigned code = 0;
  for (auto _ : state) {
    for (int y = 0; y < 224; y += 8)
      for (int x = 0; x < 256; x += 8, ++code)
        drawgfx(s.screen, s.set, code & 255, (code >> 3) & 63, flip, 0, x, y, nullptr,
                transparency, 0);
    benchmark::ClobberMemory();
  }
  state.counters["tiles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 32 * 28,
                         benchmark::Counter::kIsRate);
}

void BM_Opaque8(benchmark::State& st) { run(st, 8, TRANSPARENCY_OPAQUE); }
void BM_Transparent8(benchmark::State& st) { run(st, 8, TRANSPARENCY_ONE_PEN); }
void BM_Opaque16(benchmark::State& st) { run(st, 16, TRANSPARENCY_OPAQUE); }
void BM_Transparent16(benchmark::State& st) { run(st, 16, TRANSPARENCY_ONE_PEN); }

}  // namespace

BENCHMARK(BM_Opaque8)->Arg(0)->Arg(1);
BENCHMARK(BM_Transparent8)->Arg(0)->Arg(1);
BENCHMARK(BM_Opaque16)->Arg(0)->Arg(1);
BENCHMARK(BM_Transparent16)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
