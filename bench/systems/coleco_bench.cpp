// The whole Colecovision, unthrottled on one core, through the program's
// front end and lifecycle: the test BIOS boots the test cartridge (whose Z80
// never idles), with the video drawn and the sound rendered at 44.1 kHz every
// frame and played by the audio kit's null device; each iteration is one whole run, start-up included. Reports emulated frames per second and
// the multiple of real time (60 frames a second).
#include <benchmark/benchmark.h>

#include "systems/coleco/coleco_boot.h"

namespace {

void BM_Coleco_WholeMachine(benchmark::State& state) {
  ColecoMachine m;
  const int frames = int(state.range(0));
  long long total = 0;
  for (auto _ : state) {
    if (m.boot("test.rom", frames, false, AUDIO_DEVICE_NULL) != 0) {
      state.SkipWithError("the Colecovision did not start (test ROMs not built?)");
      return;
    }
    total += program_run.frames;
  }
  state.counters["frames/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(total) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Coleco_WholeMachine)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
