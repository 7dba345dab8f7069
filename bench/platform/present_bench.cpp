// Presenting one frame: a 256x192 8-bit screen bitmap shown three times
// enlarged (W3H3 in an 800x600 VESA mode), unthrottled, with and without the
// SDL window (SDL's dummy video driver, so it runs headless), and with dirty
// tracking where a quarter of the cells change each frame. The label counts
// the copies of each frame's pixels on their way to the screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/driver.h"
#include "core/host/options.h"
#include "platform/display.h"
#include "platform/present.h"
#include "platform/sdl_window.h"

namespace {

MachineSetup setup;
SystemDriver driver;

PixelBitmap* open_display(bool window, int attributes) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setup.frame_rate = 60;
  setup.visible_rect = {0, 255, 0, 191};
  driver.setup = &setup;
  Machine->game = &driver;
  Machine->setup = &setup;
  platform_options = PlatformOptions{};
  platform_options.gfx_width = 800;
  platform_options.gfx_height = 600;
  platform_options.autoframeskip = 0;
  sdl_window_enable(window);
  PixelBitmap* screen = osd_open_display(256, 192, 8, attributes);
  std::mt19937 rng(1);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) screen->row8(y)[x] = uint8_t(rng());
  uint8_t rgb[3 * 256];
  for (int i = 0; i < 3 * 256; ++i) rgb[i] = uint8_t(rng());
  uint16_t pens[256];
  osd_assign_pens(256, rgb, pens);
  present.throttle = 0;
  return screen;
}

void BM_PresentFrame(benchmark::State& state) {
  const bool window = state.range(0) == 1;
  const bool dirty = state.range(0) == 2;
  PixelBitmap* screen = open_display(window, dirty ? VIDEO_TRACKS_DIRTY : 0);
  if (!screen || display.xmultiply != 3 || display.ymultiply != 3 || (window && !sdl_window_is_open())) {
    state.SkipWithError("display did not open as 3x");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    if (dirty)
      for (int y = 0; y < 192; y += 32)
        for (int x = (frame++ & 1) * 16; x < 256; x += 32) osd_flag_dirty_area(x, y, x + 15, y + 15);
    osd_present_frame();
    benchmark::ClobberMemory();
  }
  char label[64];
  std::snprintf(label, sizeof label, "%s, %.1f copies a frame",
                window ? "blit + SDL window" : dirty ? "changed cells only" : "blit only",
                double(present.frame_copies) / double(state.iterations()));
  state.SetLabel(label);
  osd_release_display();
}
BENCHMARK(BM_PresentFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
