// The whole Atari 7800 unthrottled on one core, through the system harness
// (the program's front end and lifecycle; only the presentation is left
// out): the stand-in BIOS boots the test cartridge (two zones of MARIA
// graphics in two layouts, two display-list interrupts and a few WSYNC
// holds a frame, a TIA tone and then a POKEY tone), with every line built,
// the frame drawn and the sound rendered at 44.1 kHz every frame and played
// by the audio kit's null device; each iteration is one whole run, start-up
// included (whole_machine.h). Reports emulated frames per second and the
// multiple of real time (60 frames a second).
#include "bench/systems/whole_machine.h"

namespace {

void BM_A7800_WholeMachine(benchmark::State& state) {
  bench_whole_machine(state, "a7800", ORVO_A7800_ROMS, "test.a78", int(state.range(0)), 60,
                      "the 7800 did not start (test ROMs not built?)");
}
BENCHMARK(BM_A7800_WholeMachine)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
