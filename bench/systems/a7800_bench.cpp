// The whole Atari 7800 unthrottled on one core, through the system harness
// (the program's front end and lifecycle; only the presentation is left
// out): the stand-in BIOS boots the test cartridge (two zones of MARIA
// graphics in two layouts, two display-list interrupts and a few WSYNC
// holds a frame, a TIA tone and then a POKEY tone), with every line built,
// the frame drawn and the sound rendered at 44.1 kHz every frame and played
// by the audio kit's null device; each iteration is one whole run, start-up
// included. Reports emulated frames per second and the multiple of real time
// (60 frames a second).
#include <benchmark/benchmark.h>

#include "harness/system_run.h"
#include "platform/audio_kit.h"

namespace {

void BM_A7800_WholeMachine(benchmark::State& state) {
  const int frames = int(state.range(0));
  long long total = 0;
  for (auto _ : state) {
    SystemRun run("a7800");
    run.rompath(ORVO_A7800_ROMS).image("test.a78").sound_device(AUDIO_DEVICE_NULL);
    if (!run.run(frames)) {
      state.SkipWithError("the 7800 did not start (test ROMs not built?)");
      return;
    }
    total += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(total) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_A7800_WholeMachine)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
