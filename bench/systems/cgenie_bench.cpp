// The whole Colour Genie unthrottled on one core, through the system
// harness: the stand-in ROM's TV-set screen with the AY tone and the disk
// read, and the /CMD program's graphics screen, for 1,000 frames; each
// iteration is one whole run, start-up included. "x real time" is emulated
// frames per second over the machine's 60.
#include <benchmark/benchmark.h>

#include "harness/system_run.h"

namespace {

void run_cgenie(benchmark::State& state, const char* image) {
  constexpr int frames = 1000;
  long long done = 0;
  for (auto _ : state) {
    SystemRun run("cgenie");
    run.rompath(CGENIE_ROM_DIR).image(image).sound_device(-1);
    if (!run.run(frames)) {
      state.SkipWithError("the Colour Genie did not run (test images not built?)");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}

void BM_CgenieDisk(benchmark::State& state) { run_cgenie(state, "test.dsk"); }
void BM_CgenieCmd(benchmark::State& state) { run_cgenie(state, "prog.cmd"); }
BENCHMARK(BM_CgenieDisk)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CgenieCmd)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
