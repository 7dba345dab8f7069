// The whole Master System and Game Gear machine unthrottled on one core: the
// test cartridge (drawing, scrolling, a sprite, a tone, line and frame
// interrupts) for 600 frames, each frame's sound update and draw included;
// once through the headless runner, once through the program itself
// (command line, lifecycle, frame output; only the presentation is left out).
// "x real time" is emulated frames per second over the machine's 60.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "harness/program_run.h"
#include "systems/sega/sms.h"
#include "systems/sega/sms_run.h"

namespace {

void run_machine(benchmark::State& state, const SystemDriver& driver, const char* cart) {
  constexpr int frames = 600;
  CartRun run(driver, cart);
  if (!run.ok()) {
    state.SkipWithError("test cartridge not loaded (SMS_CART_DIR)");
    return;
  }
  long long done = 0;
  for (auto _ : state) {
    run.run(frames);
    done += frames;
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}

void BM_MasterSystem(benchmark::State& state) { run_machine(state, driver_sms, "test.sms"); }
void BM_GameGear(benchmark::State& state) { run_machine(state, driver_gamegear, "test.gg"); }
BENCHMARK(BM_MasterSystem)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameGear)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_MasterSystemProgram(benchmark::State& state) {
  constexpr int frames = 600;
  ProgramRun run;
  program_run.sound_output = false;
  input_set_host(nullptr);  // the platform's own input, as the program has it
  const std::vector<std::string> words = {"sms", "test.sms", "-rompath", SMS_CART_DIR, "-ignorecfg", "-frameskip", "0"};
  long long done = 0;
  for (auto _ : state) {
    if (run.run(words, frames) != 0) {
      state.SkipWithError("the program did not run the test cartridge");
      break;
    }
    done += program_run.frames;
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MasterSystemProgram)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
