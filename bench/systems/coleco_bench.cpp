// The whole Colecovision, unthrottled on one core, through the system harness
// (whole_machine.h): the test BIOS boots the test cartridge (whose Z80 never
// idles). Reports emulated frames per second and the multiple of real time
// (60 frames a second).
#include "bench/systems/whole_machine.h"

namespace {

void BM_Coleco_WholeMachine(benchmark::State& state) {
  bench_whole_machine(state, "coleco", ORVO_COLECO_ROMS, "test.rom", int(state.range(0)), 60,
                      "the Colecovision did not start (test ROMs not built?)");
}
BENCHMARK(BM_Coleco_WholeMachine)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
