// The whole Apple IIc unthrottled on one core, through the system harness
// (whole_machine.h): the stand-in ROM reads the test disk's first sector,
// plays the speaker tone, then shows the hi-res page with the Mockingboard
// playing and from about frame 135 on runs in mixed hi-res mode (9,216 tiles
// a frame, the heaviest picture). Reports emulated frames per second and the
// multiple of real time (60 frames a second); the machine should reach 20x.
#include "bench/systems/whole_machine.h"

namespace {

void BM_Apple2c_MixedHires(benchmark::State& state) {
  bench_whole_machine(state, "apple2c", ORVO_APPLE2_ROMS, "test.dsk", int(state.range(0)), 60,
                      "the Apple IIc did not start (test ROMs not built?)");
}
BENCHMARK(BM_Apple2c_MixedHires)->Arg(1200)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
