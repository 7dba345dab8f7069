// Emulated seconds per real second of the 6502 fixture machine whose VIA
// timer 1 runs free at 1 kHz (tests/chips/fixture_machines.h): the target is
// at least 50 times real time on one core.
#include <benchmark/benchmark.h>

#include "chips/fixture_machines.h"

namespace {

void BM_ViaTimerMachine(benchmark::State& state) {
  using namespace chip_fixture;
  if (!load(CHIP_PROGRAMS_DIR "/via_timer.bin", 0xf000)) {
    state.SkipWithError("via_timer.bin not assembled");
    return;
  }
  const MachineSetup setup = via_setup();
  const std::vector<uint8_t> image = ram;
  for (auto _ : state) {
    ram = image;
    snapshot = Snapshot{};
    snapshot.at = 1.0;
    run(setup, 60);  // one emulated second
    if (snapshot.via_interrupts != 999) state.SkipWithError("wrong interrupt count");
  }
  state.counters["x_real_time"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ViaTimerMachine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
