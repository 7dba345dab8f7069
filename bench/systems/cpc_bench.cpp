// The whole CPC6128 unthrottled on one core, through the system harness, for
// 1,000 frames a run (start-up included), the full screen drawn every frame:
// the test snapshot's program (keyboard rows read through the 8255 and the
// sound chip, a tone, 300 interrupts a second) and the free diagnostics ROM
// (its RAM and ROM tests, then its result screen). "x real time" is emulated
// frames per second over the machine's 50.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "harness/system_run.h"

namespace {

void run_cpc(benchmark::State& state, const std::vector<std::string>& images) {
  constexpr int frames = 1000;
  long long done = 0;
  for (auto _ : state) {
    SystemRun run("cpc6128");
    run.rompath(CPC_ROM_DIR).sound_device(-1);
    for (const std::string& image : images) run.image(image);
    if (!run.run(frames)) {
      state.SkipWithError("the CPC6128 did not run (test images not written?)");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 50, benchmark::Counter::kIsRate);
}

void BM_Cpc6128Snapshot(benchmark::State& state) { run_cpc(state, {"own.sna"}); }
void BM_Cpc6128Diagnostics(benchmark::State& state) { run_cpc(state, {}); }
BENCHMARK(BM_Cpc6128Snapshot)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Cpc6128Diagnostics)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
