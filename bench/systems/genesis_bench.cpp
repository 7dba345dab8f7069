// The whole Genesis unthrottled on one core, through the system harness
// (command line, lifecycle, frame output; only the presentation is left
// out): the test cartridge (planes, scroll, sprites, the Z80 playing the
// YM2612 and the SN76496) for 600 frames, each frame's sound update,
// frame-skip decision and draw included, the sound rendered at 44.1 kHz and
// played by the audio kit's null device; each iteration is one whole run,
// start-up included. "x real time" is emulated frames per second over the
// machine's 60.
//
// BM_GenesisFrameRender measures the frame renderer alone on the picture the
// cartridge leaves: both sprite passes and the 224 composed lines.
//
// BM_GenesisRunaway runs a cartridge that is no program (random bytes whose
// reset vector points into unmapped addresses, or into the map's empty
// ranges) for 60 frames with -log, the error log written up to its cap: a
// bad cartridge may run wrongly, never slowly, so the figure stays above 60
// frames a second.
#include <benchmark/benchmark.h>

#include "bench/systems/whole_machine.h"
#include "harness/system_run.h"
#include "platform/audio_kit.h"
#include "systems/sega/genesis_runaway.h"
#include "systems/sega/genesis_vdp.h"
#include "temp_dir.h"

namespace {

constexpr int FRAMES = 600;

void BM_Genesis(benchmark::State& state) {
  long long done = 0;
  for (auto _ : state) {
    SystemRun run("genesis");
    run.rompath(GENESIS_CART_DIR).image("test.bin").sound_device(AUDIO_DEVICE_NULL);
    if (!run.run(FRAMES)) {
      state.SkipWithError("the test cartridge did not run (GENESIS_CART_DIR)");
      return;
    }
    done += FRAMES;
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Genesis)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_GenesisFrameRender(benchmark::State& state) {
  long long frames = 0;
  SystemRun run("genesis");
  run.rompath(GENESIS_CART_DIR).image("test.bin").sound_device(AUDIO_DEVICE_NULL);
  bool ran = false;
  run.each_frame([&](int n) {
    if (n != 10) return;
    ran = true;
    for (auto _ : state) {
      genesis_draw_sprites(0x8000);
      genesis_draw_sprites(0);
      genesis_draw_lines(genesis_vdp.frame, 0, genesis_vdp.lines);
      ++frames;
    }
  });
  if (!run.run(10) || !ran) {
    state.SkipWithError("the test cartridge did not run (GENESIS_CART_DIR)");
    return;
  }
  state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenesisFrameRender)->Unit(benchmark::kMicrosecond);

void BM_GenesisRunaway(benchmark::State& state) {
  TempDir dir;
  const uint32_t pc = state.range(0) ? GENESIS_RUNAWAY_UNMAPPED : GENESIS_RUNAWAY_NOTHING;
  dir.write("runaway.bin", genesis_runaway_cart(pc));
  bench_whole_machine(state, "genesis", dir.path(), "runaway.bin", 60, 60, "the runaway did not run", {"-log"});
}
BENCHMARK(BM_GenesisRunaway)->ArgName("unmapped")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
