// The whole Kaypro 2x unthrottled on one core, through the system harness:
// the cold boot to A>, then LOOP typed on the keys runs a program from the
// KAY2 disk that prints through the BDOS for ever, so the Z80, the BIOS trap
// and the terminal (with scrolling) stay busy; 1,200 frames, start-up
// included. "x real time" is emulated frames per second over the machine's 60.
#include <benchmark/benchmark.h>

#include "platform/audio_kit.h"
#include "systems/kaypro/kaypro_fixture.h"

namespace {

// LOOP.COM: LD E,'*'; LD C,2; CALL 5; JR LOOP.
const std::string kLoop = {'\x1e', '*', '\x0e', '\x02', '\xcd', '\x05', '\x00', '\x18', '\xf7'};

void BM_Kaypro(benchmark::State& state) {
  if (!kaypro_fixture::have_cpm()) {
    state.SkipWithError("the CP/M 2.2 system image is not there");
    return;
  }
  constexpr int frames = 1200;
  long long done = 0;
  for (auto _ : state) {
    kaypro_fixture::KayproRun k;
    k.with_disk("LOOP    COM", kLoop).sound_device(AUDIO_DEVICE_NULL);
    int at = 30;
    for (const char* key : {"L", "O", "O", "P", "ENTER"}) k.run.press(key, at, 2), at += 4;
    if (!k.run.run(frames)) {
      state.SkipWithError("the Kaypro did not run");
      return;
    }
    done += k.run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Kaypro)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
