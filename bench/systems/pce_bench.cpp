// The whole PC-Engine unthrottled on one core, through the system harness
// (command line, lifecycle, frame output; only the presentation is left out):
// the test HuCard (a scrolled background with a raster split, sprites, three
// interrupts a frame, the pad, a sprite-table copy a frame) for 600 frames,
// each of its 239 lines drawn as the line routine reaches it; the system has
// no sound. Each iteration is one whole run, start-up included. "x real time"
// is emulated frames per second over the machine's 60.
#include <benchmark/benchmark.h>

#include <string>

#include "harness/system_run.h"

namespace {

constexpr int FRAMES = 600;

void BM_PcEngine(benchmark::State& state) {
  long long done = 0;
  for (auto _ : state) {
    SystemRun run("pce");
    run.image(std::string(PCE_CARD_DIR) + "/test.pce").sound_device(-1);
    if (!run.run(FRAMES)) {
      state.SkipWithError("the test HuCard did not run (PCE_CARD_DIR)");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PcEngine)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
