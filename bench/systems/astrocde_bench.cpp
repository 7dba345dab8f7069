// The whole Astrocade, unthrottled on one core, through the system harness
// (whole_machine.h): the test BIOS boots the test cartridge, which draws,
// plays its tone and takes a line interrupt a frame while its Z80 never
// idles. Reports emulated frames per second and the multiple of real time
// (60 frames a second).
#include "bench/systems/whole_machine.h"

namespace {

void BM_Astrocde_WholeMachine(benchmark::State& state) {
  bench_whole_machine(state, "astrocde", ORVO_ASTROCDE_ROMS, "test.bin", int(state.range(0)), 60,
                      "the Astrocade did not start (test ROMs not built?)");
}
BENCHMARK(BM_Astrocde_WholeMachine)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
