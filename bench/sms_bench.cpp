// The whole Master System and Game Gear machine unthrottled on one core: the
// test cartridge (drawing, scrolling, a sprite, a tone, line and frame
// interrupts) for 600 frames, each frame's sound update and draw included.
// "x real time" is emulated frames per second over the machine's 60.
#include <benchmark/benchmark.h>

#include "sound/sndintrf.h"
#include "src/bitmap.h"
#include "systems/sms.h"
#include "systems/sms_video.h"
#include "tests/systems/sms/sms_run.h"

namespace {

void run_machine(benchmark::State& state, const SystemDriver& driver, const char* cart) {
  constexpr int frames = 600;
  CartRun run(driver, cart);
  if (!run.ok()) {
    state.SkipWithError("test cartridge not loaded (SMS_CART_DIR)");
    return;
  }
  PixelBitmap* screen = osd_make_bitmap(256, 224, 8);
  long long done = 0;
  for (auto _ : state) {
    run.run(frames, [&](int) {
      snd_system_update();
      sms_vh_draw(screen, 0);
    });
    done += frames;
  }
  osd_discard_bitmap(screen);
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}

void BM_MasterSystem(benchmark::State& state) { run_machine(state, driver_sms, "test.sms"); }
void BM_GameGear(benchmark::State& state) { run_machine(state, driver_gamegear, "test.gg"); }
BENCHMARK(BM_MasterSystem)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameGear)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
