// The whole Enterprise unthrottled on one core, through the system harness:
// the stand-in EXOS with its sector read and keyboard loop, every Nick line
// drawn each frame, for 1,000 frames; each iteration is one whole run,
// start-up included. "x real time" is emulated frames per second over the
// machine's 50.
#include <benchmark/benchmark.h>

#include <string>

#include "harness/system_run.h"

namespace {

void BM_Ep128(benchmark::State& state) {
  constexpr int frames = 1000;
  long long done = 0;
  for (auto _ : state) {
    SystemRun run("ep128");
    run.rompath(ENTERP_ROM_DIR).option("-hostfloppya").option(std::string(ENTERP_ROM_DIR) + "/ep128/test.vfd");
    run.sound_device(-1);
    if (!run.run(frames)) {
      state.SkipWithError("the Enterprise did not run (test images not built?)");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 50, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Ep128)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
