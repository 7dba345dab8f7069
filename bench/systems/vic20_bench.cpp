// The whole VIC-20 (NTSC) unthrottled on one core, through the system harness
// (the program's front end and lifecycle; only the presentation is left
// out): the stand-in KERNAL starts the test cartridge, which scans the
// keyboard through VIA 1 without pause while VIA 1's timer interrupts about
// four times a frame, with the changed cells drawn and voice 3 rendered at
// 44.1 kHz every frame and played by the audio kit's null device; each
// iteration is one whole run, start-up included. Reports emulated frames per
// second and the multiple of real time (60 frames a second).
#include <benchmark/benchmark.h>

#include <string>

#include "harness/system_run.h"
#include "platform/audio_kit.h"

namespace {

void BM_Vic20_WholeMachine(benchmark::State& state) {
  const int frames = int(state.range(0));
  long long total = 0;
  for (auto _ : state) {
    SystemRun run("vic20");
    run.rompath(ORVO_VIC20_ROMS)
        .image(std::string(ORVO_VIC20_ROMS) + "/vic20/test.a0")
        .sound_device(AUDIO_DEVICE_NULL);
    if (!run.run(frames)) {
      state.SkipWithError("the VIC-20 did not start (test ROMs not built?)");
      return;
    }
    total += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(total) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Vic20_WholeMachine)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
