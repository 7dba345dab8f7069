// The whole TRS-80 unthrottled on one core, through the system harness: the
// test /CMD program (32-column screen, a square wave on the DAC) on the
// stand-in ROM for 1,000 frames, and the ROM's own run (the disk read, the
// 40 Hz interrupt, keyboard scans); each iteration is one whole run, start-up
// included. "x real time" is emulated frames per second over the machine's 60.
#include <benchmark/benchmark.h>

#include <string>

#include "harness/system_run.h"

namespace {

void run_trs80(benchmark::State& state, const char* image) {
  constexpr int frames = 1000;
  long long done = 0;
  for (auto _ : state) {
    SystemRun run("trs80");
    run.rompath(TRS80_ROM_DIR).image(image).sound_device(-1);
    if (!run.run(frames)) {
      state.SkipWithError("the TRS-80 did not run (test images not built?)");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}

void BM_Trs80Cmd(benchmark::State& state) { run_trs80(state, "prog.cmd"); }
void BM_Trs80Disk(benchmark::State& state) { run_trs80(state, "test.dsk"); }
BENCHMARK(BM_Trs80Cmd)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Trs80Disk)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
