// The whole Atari 800 unthrottled on one core, through the system harness
// (whole_machine.h): AltirraOS with Altirra BASIC at its prompt (the OS's
// disk boot attempt to an empty drive first), when the shared test data has
// them, and the stand-in OS with the test cartridge (a 24-line text screen
// and a POKEY tone). Every line is built, the frame drawn and the sound
// rendered at 44.1 kHz every frame; each iteration is one whole run,
// start-up included. Reports emulated frames per second and the multiple
// of real time (60 frames a second).
#include <string>

#include "bench/systems/whole_machine.h"

namespace {

void BM_A800_AltirraBasic(benchmark::State& state) {
  if (std::string(ORVO_A800_ALTIRRA).empty()) {
    state.SkipWithError("no AltirraOS in the shared test data");
    return;
  }
  bench_whole_machine(state, "a800", ORVO_A800_ALTIRRA, "basic.rom", int(state.range(0)), 60,
                      "the a800 did not start with AltirraOS");
}
BENCHMARK(BM_A800_AltirraBasic)->Arg(3600)->Unit(benchmark::kMillisecond);

void BM_A800_TestOsAndCartridge(benchmark::State& state) {
  bench_whole_machine(state, "a800", ORVO_ATARI_ROMS, "cart.rom", int(state.range(0)), 60,
                      "the a800 did not start (test ROMs not built?)");
}
BENCHMARK(BM_A800_TestOsAndCartridge)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
