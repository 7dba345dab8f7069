// The whole C16 (PAL) unthrottled on one core, through the system harness
// (the program's front end and lifecycle; only the presentation is left
// out): the stand-in KERNAL calls the test cartridge and starts the test
// program, which loads drive 8's "$" listing, scans the keyboard through the
// latch without pause while timer 1 and the raster line interrupt, with the
// whole picture rendered and voice 1 mixed at 44.1 kHz every frame and
// played by the audio kit's null device; each iteration is one whole run,
// start-up included. Reports emulated frames per second and the multiple of
// real time (50 frames a second).
#include <benchmark/benchmark.h>

#include <string>

#include "harness/system_run.h"
#include "platform/audio_kit.h"

namespace {

void BM_C16_WholeMachine(benchmark::State& state) {
  const int frames = int(state.range(0));
  const std::string dir = std::string(ORVO_C16_ROMS) + "/c16/";
  long long total = 0;
  for (auto _ : state) {
    SystemRun run("c16");
    run.rompath(ORVO_C16_ROMS)
        .image(dir + "test.bin")
        .image(dir + "test.prg")
        .image(dir + "test.d64")
        .sound_device(AUDIO_DEVICE_NULL);
    if (!run.run(frames)) {
      state.SkipWithError("the C16 did not start (test ROMs not built?)");
      return;
    }
    total += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(total) / 50, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_C16_WholeMachine)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
