// The whole Apple IIc unthrottled on one core, through the system harness:
// the stand-in ROM reads the test disk's first sector, plays the speaker
// tone, then shows the hi-res page and plays the Mockingboard tone and from
// frame 135 on runs in mixed hi-res mode (9,216 tiles a frame, the heaviest
// picture) with the AY-3-8910 playing; each iteration is one whole run of
// 1,200 frames, start-up included, the sound mixed every frame and played
// nowhere. "x real time" is emulated frames per second over the machine's 60.
#include <benchmark/benchmark.h>

#include "harness/system_run.h"

namespace {

void BM_Apple2c_MixedHires(benchmark::State& state) {
  constexpr int frames = 1200;
  long long done = 0;
  for (auto _ : state) {
    SystemRun run("apple2c");
    run.rompath(ORVO_APPLE2_ROMS).image("test.dsk").sound_device(-1);
    if (!run.run(frames)) {
      state.SkipWithError("the Apple IIc did not start (test ROMs not built?)");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Apple2c_MixedHires)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
