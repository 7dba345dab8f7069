// The whole Master System and Game Gear unthrottled on one core, through the
// system harness (command line, lifecycle, frame output; only the
// presentation is left out): the test cartridge (drawing, scrolling, a
// sprite, a tone, line and frame interrupts) for 600 frames, each frame's
// sound update and draw included, the sound mixed and played nowhere; each
// iteration is one whole run, start-up included. "x real time" is emulated
// frames per second over the machine's 60.
#include <benchmark/benchmark.h>

#include "harness/system_run.h"

namespace {

void run_machine(benchmark::State& state, const char* system, const char* cart) {
  constexpr int frames = 600;
  long long done = 0;
  for (auto _ : state) {
    SystemRun run(system);
    run.rompath(SMS_CART_DIR).image(cart).sound_device(-1);
    if (!run.run(frames)) {
      state.SkipWithError("the test cartridge did not run (SMS_CART_DIR)");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}

void BM_MasterSystem(benchmark::State& state) { run_machine(state, "sms", "test.sms"); }
void BM_GameGear(benchmark::State& state) { run_machine(state, "gamegear", "test.gg"); }
BENCHMARK(BM_MasterSystem)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameGear)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
