// The Atari 8-bit scanline video engine alone (no CPU executes), on the bare
// video machine of the tests: a busy display list of text, four-colour and
// hi-res map rows with single-line players and missiles on every line, a
// display-list interrupt every fourth row whose handler changes two colours,
// and the background changed every frame, so that every visible line is
// rebuilt, overlaid and copied each frame. Reports frames per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "systems/atari/atari_video_machine.h"

namespace {

using atari_video_test::AtariVideoMachine;

void busy_screen(AtariVideoMachine& m) {
  constexpr int list = 0x1000, screen = 0x2000, font = 0xe000, pm = 0x4000;
  std::vector<int> dl = {0x70, 0x70, 0x70, 0x42, screen & 0xff, screen >> 8};
  for (int r = 1; r < 28; ++r) dl.push_back((r % 3 == 0 ? 0x0f : r % 3 == 1 ? 0x02 : 0x04) | (r % 4 == 0 ? 0x80 : 0));
  dl.insert(dl.end(), {0x41, list & 0xff, list >> 8});
  for (size_t i = 0; i < dl.size(); ++i) m.ram(list + int(i)) = uint8_t(dl[i]);
  for (int i = 0; i < 0x1000; ++i) m.ram(screen + i) = uint8_t(i * 7 + (i >> 5));
  for (int i = 0; i < 0x400; ++i) m.ram(font + i) = uint8_t(i * 13 + 5);
  for (int i = 0; i < 0x800; ++i) m.ram(pm + i) = uint8_t(i * 3);
  m.antic_w(ANTIC_DLISTL, list & 0xff);
  m.antic_w(ANTIC_DLISTH, list >> 8);
  m.antic_w(ANTIC_CHBASE, font >> 8);
  m.antic_w(ANTIC_PMBASE, pm >> 8);
  m.antic_w(ANTIC_DMACTL, 0x3e);  // normal playfield, single-line players and missiles
  m.antic_w(ANTIC_NMIEN, 0xc0);
  m.gtia_w(GTIA_GRACTL, 3);
  for (int n = 0; n < 4; ++n) {
    m.gtia_w(GTIA_HPOSP0 + n, 0x50 + 30 * n);
    m.gtia_w(GTIA_HPOSM0 + n, 0x48 + 30 * n);
    m.gtia_w(GTIA_COLPM0 + n, 0x36 + 0x20 * n);
    m.gtia_w(GTIA_COLPF0 + n, 0x18 + 0x30 * n);
  }
}

void BM_AtariVideoEngine(benchmark::State& state) {
  AtariVideoMachine m;
  if (!m.start(nullptr)) {
    state.SkipWithError("the video machine did not start");
    return;
  }
  busy_screen(m);
  long long frames = 0;
  int dli = 0;
  const auto handler = [&] {
    if (!(antic.read_regs[ANTIC_NMIST] & 0x80) || antic.line >= ATARI_VBLANK_LINE) return;
    ++dli;
    m.gtia_w(GTIA_COLPF2, 0x84 + (dli & 7) * 0x10);
    m.gtia_w(GTIA_COLPF1, dli & 0x0e);
  };
  for (auto _ : state) {
    m.gtia_w(GTIA_COLBK, int(frames * 2) & 0xfe);
    m.gtia_w(GTIA_HPOSP0, 0x40 + int(frames & 0x3f));
    for (int n = 0; n < ATARI_LINES; ++n) m.line(23, handler);
    atari_vh_draw(Machine->screen, 0);
    ++frames;
  }
  m.stop();
  state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(frames) / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AtariVideoEngine)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
