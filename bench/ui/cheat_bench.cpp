// The cheat engine's per-frame cost and a search step, on a fake CPU row
// over a flat 64 KB memory with a write map of ROM, RAM and a bank:
// - a frame of 15 active cheats (a mix of the types) and 20 watches shown,
//   drawn into a 320 x 240 screen: it should stay under 1 % of a 60 fps
//   frame (167 us);
// - one check of a speed-0 search (every mapped byte read through the bus)
//   over 64 KB: under 50 ms.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/bitmap.h"
#include "core/driver.h"
#include "ui/cheat_engine.h"
#include "ui/cheat_search.h"
#include "ui/ui.h"
#include "video/tiles.h"

namespace {

uint8_t memory[0x10000];

constexpr MemWriteRange write_map[] = {
    {.start = 0x0000, .end = 0xbfff, .handler = MAP_ROM},
    {.start = 0xc000, .end = 0xdfff, .handler = MAP_RAM},
    {.start = 0xe000, .end = 0xffff, .handler = MAP_BANK1},
    {},
};

constexpr CheatBus flat_bus = {
    [] { return 1; },
    [](int) { return 16; },
    [](int, int a) { return int(memory[a & 0xffff]); },
    [](int, int a, int d) { memory[a & 0xffff] = uint8_t(d); },
    [](int) { return &write_map[0]; },
};

struct Machine64k {
  MachineInstance machine;
  MachineSetup setup;
  SystemDriver driver;
  MachineInstance* saved = Machine;
  Machine64k() {
    driver.name = "bench";
    driver.setup = &setup;
    machine.setup = &setup;
    machine.game = &driver;
    Machine = &machine;
    Machine->screen = osd_make_bitmap(320, 240, 8);
    ui_orient_rect(0, 0, 319, 239);
    Machine->ui_font = ui_font_build();
    cheat_bus = flat_bus;
  }
  ~Machine64k() {
    cheat_engine_close();
    cheat_bus_reset();
    tileset_free(Machine->ui_font);
    osd_discard_bitmap(Machine->screen);
    Machine = saved;
  }
};

void BM_CheatFrame15Cheats20Watches(benchmark::State& state) {
  Machine64k m;
  cheat = CheatState{};
  watch_reset();
  constexpr int types[] = {0, 2, 5, 8, 20, 22, 40, 42, 500, 520, 540, 0, 5, 8, 20};
  for (int i = 0; i < CHEAT_ACTIVE_MAX; i++) {
    CheatEntry c = cheat_blank_entry();
    c.type = types[i];
    c.address = 0xc000 + i;
    c.data = 0x11 * (i & 7);
    cheat.active[cheat.active_count++] = c;
  }
  cheat.enabled = 1;
  for (int i = 0; i < WATCH_COUNT; i++) watch_state.watches[i].address = 0xc000 + i;
  watch_state.set = watch_state.shown = 1;
  int frame = 0;
  for (auto _ : state) {
    memory[0xc000 + (frame++ % 16)] ^= 0x5a;  // the game changes a byte
    cheat_frame_apply_only();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CheatFrame15Cheats20Watches)->Unit(benchmark::kMicrosecond);

void BM_SearchSpeed0Step64K(benchmark::State& state) {
  Machine64k m;
  search_engine_reset();
  search.speed = 0;
  search.kind = 5;
  if (search_alloc()) {
    state.SkipWithError("no memory for the search");
    return;
  }
  search_first_step(-1);
  for (auto _ : state) {
    search_next_step(0);
    benchmark::ClobberMemory();
  }
  search_engine_free();
}
BENCHMARK(BM_SearchSpeed0Step64K)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
