// The whole Amiga unthrottled on one core, through the system harness: the
// test Kickstart (its CPU busy in a loop, CIA and vertical-blank interrupts)
// on the test disk for 1,200 frames, the copper and four bitplanes drawing
// every line; each iteration is one whole run, start-up included. "x real
// time" is emulated frames per second over the machine's 60.
#include <benchmark/benchmark.h>

#include "harness/system_run.h"

namespace {

void BM_Amiga(benchmark::State& state) {
  constexpr int frames = 1200;
  long long done = 0;
  for (auto _ : state) {
    SystemRun run("amiga");
    run.rompath(AMIGA_ROM_DIR).image("disk.dsk").sound_device(-1);
    if (!run.run(frames)) {
      state.SkipWithError("the Amiga did not run (test Kickstart not built?)");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Amiga)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
