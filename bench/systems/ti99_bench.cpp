// The whole TI-99/4A, unthrottled on one core, through the system harness
// (the program's front end and lifecycle): the stand-in console ROM with the
// test cartridge and disk, whose TMS9900 scans the keyboard without pause
// after start-up while the video interrupt and a 5 Hz TMS9901 timer run, with
// the video drawn and the sound rendered at 44.1 kHz every frame and played
// by the audio kit's null device; each iteration is one whole run, start-up
// included. Reports emulated frames per second and the multiple of real time
// (60 frames a second).
#include <benchmark/benchmark.h>

#include "harness/system_run.h"
#include "platform/audio_kit.h"

namespace {

void BM_Ti994a_WholeMachine(benchmark::State& state) {
  const int frames = int(state.range(0));
  long long total = 0;
  for (auto _ : state) {
    SystemRun run("ti994a");
    run.rompath(ORVO_TI99_ROMS).sound_device(AUDIO_DEVICE_NULL);
    run.image("testg.bin").image("testc.bin").image("testd.bin").image("test.dsk");
    if (!run.run(frames)) {
      state.SkipWithError("the TI-99/4A did not start (stand-in ROMs not written?)");
      return;
    }
    total += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(total) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Ti994a_WholeMachine)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
