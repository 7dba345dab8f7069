// The whole ZX Spectrum 48K unthrottled on one core, through the system
// harness: OpenSE BASIC (read in place through a link named as the ROM list
// asks) booting and idling at its prompt for 1,000 frames, the screen drawn
// by cell every frame; each iteration is one whole run, start-up included.
// "x real time" is emulated frames per second over the machine's 50.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "harness/system_run.h"

namespace fs = std::filesystem;

namespace {

void BM_Spectrum(benchmark::State& state) {
  constexpr int frames = 1000;
  const fs::path rom = fs::path(ORVO_TESTDATA) / "roms/opense-basic/opense.rom";
  if (!fs::exists(rom)) {
    state.SkipWithError("no OpenSE BASIC ROM in the test data");
    return;
  }
  long long done = 0;
  for (auto _ : state) {
    SystemRun run("spectrum");
    fs::create_directories(fs::path(run.rom_dir()) / "spectrum");
    fs::create_symlink(rom, fs::path(run.rom_dir()) / "spectrum" / "spectrum.rom");
    run.sound_device(-1);
    if (!run.run(frames)) {
      state.SkipWithError("the Spectrum did not run");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 50, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Spectrum)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
