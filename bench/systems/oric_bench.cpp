// The whole Oric 1 unthrottled on one core, through the system harness: the
// stand-in ROM's tone on the AY-3-8910 and its keyboard look every
// interrupt, test.tap autoloaded at 4 s (text, two tape traps, then the
// high-resolution screen), with the whole screen rebuilt every frame and the
// sound rendered at 44.1 kHz and played by the audio kit's null device; each
// iteration is one whole run, start-up included (whole_machine.h). Reports
// emulated frames per second and the multiple of real time (60 frames a
// second).
#include "bench/systems/whole_machine.h"

namespace {

void BM_Oric1_WholeMachine(benchmark::State& state) {
  bench_whole_machine(state, "oric1", ORVO_ORIC_ROMS, "test.tap", int(state.range(0)), 60,
                      "the Oric did not start (test ROMs not built?)");
}
BENCHMARK(BM_Oric1_WholeMachine)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
