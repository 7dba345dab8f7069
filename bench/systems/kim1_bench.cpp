// The whole KIM-1 unthrottled on one core, through the system harness: the
// stand-in monitor starts the test program (keypad scans and LED writes in a
// tight loop, a RIOT timer interrupt every millisecond toggling the cassette
// line into the DAC), with the board picture drawn and the sound rendered at
// 44.1 kHz every frame and played by the audio kit's null device; each
// iteration is one whole run, start-up included (whole_machine.h). Reports
// emulated frames per second and the multiple of real time (60 frames a
// second).
#include "bench/systems/whole_machine.h"

namespace {

void BM_Kim1_WholeMachine(benchmark::State& state) {
  bench_whole_machine(state, "kim1", ORVO_KIM1_ROMS, "test.kim", int(state.range(0)), 60,
                      "the KIM-1 did not start (test ROMs not built?)");
}
BENCHMARK(BM_Kim1_WholeMachine)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
