// The whole VZ200 unthrottled on one core, through the system harness: the
// test snapshot's program (text screen, keyboard reads, a speaker tone) on
// the stub ROMs for 1,000 frames; each iteration is one whole run, start-up
// included. "x real time" is emulated frames per second over the machine's 50.
#include <benchmark/benchmark.h>

#include "systems/vtech/vz_fixture.h"

namespace {

void BM_Vz200(benchmark::State& state) {
  constexpr int frames = 1000;
  long long done = 0;
  for (auto _ : state) {
    vz_fixture::VzRun vz("vz200");
    vz.with(vz_fixture::snapshot(vz_fixture::program(0))).sound_device(-1);
    if (!vz.run.run(frames)) {
      state.SkipWithError("the VZ200 did not run (test program not built?)");
      return;
    }
    done += vz.run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 50, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Vz200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
