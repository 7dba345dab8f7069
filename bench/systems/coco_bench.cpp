// The whole Color Computer unthrottled on one core, through the system
// harness: the test cartridge (text, semigraphics and graphics screens, the
// keyboard poll, then the DAC tone loop) on the stub ROM for 1,200 frames;
// each iteration is one whole run, start-up included. "x real time" is
// emulated frames per second over the machine's 60.
#include <benchmark/benchmark.h>

#include "systems/dragon/dragon_fixture.h"

namespace {

void BM_Coco(benchmark::State& state) {
  constexpr int frames = 1200;
  long long done = 0;
  for (auto _ : state) {
    dragon_fixture::DragonRun coco("coco");
    coco.with_cartridge(false).sound_device(-1);
    if (!coco.run.run(frames)) {
      state.SkipWithError("the Color Computer did not run");
      return;
    }
    done += coco.run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Coco)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
