// The whole NES unthrottled on one core, through the system harness
// (whole_machine.h): the mapper-0 test cartridge draws its background and
// sprites with the "Scanline" renderer (every visible line drawn from the
// line interrupt), copies its sprites by DMA, reads the pad and rewrites its
// tone every frame. Reports emulated frames per second and the multiple of
// real time (60 frames a second); the machine should reach 40x.
#include "bench/systems/whole_machine.h"

namespace {

void BM_Nes_WholeMachine(benchmark::State& state) {
  bench_whole_machine(state, "nes", NES_CART_DIR, "test.nes", int(state.range(0)), 60,
                      "the NES did not start (test cartridges not built?)");
}
BENCHMARK(BM_Nes_WholeMachine)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
