// The whole Vectrex unthrottled on one core, through the system harness: the
// test cartridge on the stand-in BIOS (tests/systems/vectrex/vectrex_roms.h)
// drawing its square and dot fifty times a second and playing its tone, for
// 1,000 frames; each iteration is one whole run, start-up included.
// "x real time" is emulated frames per second over the machine's 40.
#include <benchmark/benchmark.h>

#include "harness/system_run.h"
#include "systems/vectrex/vectrex_roms.h"

namespace {

void BM_Vectrex(benchmark::State& state) {
  constexpr int frames = 1000;
  long long done = 0;
  for (auto _ : state) {
    SystemRun run("vectrex");
    run.dir().write("roms/vectrex/system.img", vectrex_test_bios());
    run.dir().write("roms/test.bin", vectrex_test_cart());
    run.image("test.bin").sound_device(-1);
    if (!run.run(frames)) {
      state.SkipWithError("the Vectrex did not run");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 40, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Vectrex)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
