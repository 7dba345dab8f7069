// The whole PDP-1 unthrottled on one core, through the system harness, for
// 1,000 frames a run (start-up included); "x real time" is emulated frames
// per second over the machine's 60.
//   Figure: the tests' own program (the figure, the control boxes, the
//           sense switches, the typewriter), a few hundred points a frame.
//   Sweep:  a program that does nothing but plot and step AC, as many
//           points as the CPU can give (a DPY every two instructions).
//   Dense:  the figure program with 20,000 or 50,000 more points a frame
//           (strokes of 250) put into the display between frames: at 2 MHz
//           and 10 cycles a DPY the PDP-1 itself cannot plot more than about
//           3,300 a frame, so the display's load of tens of thousands comes
//           from here.
#include <benchmark/benchmark.h>

#include "systems/pdp1/pdp1.h"
#include "systems/pdp1/pdp1_fixture.h"

namespace {

// Sweep: DPY, then AC one pixel to the right (0o1000 display units), eight
// times over, and round again; IO stays at the centre row.
pdp1_fixture::Words sweep_program() {
  pdp1_fixture::Words w = {{0004, 0600100}};  // jmp loop
  unsigned a = 0100;
  for (int i = 0; i < 8; ++i) {
    w.push_back({a++, 0720007});  // loop, dpy
    w.push_back({a++, 0400200});  //       add step
  }
  w.push_back({a, 0600100});      //       jmp loop
  w.push_back({0200, 01000});     // step
  return w;
}

// Point i of the dense load: strokes of 250 points a pixel apart, as a
// display program draws its lines, one after another over the screen.
void stroke_point(int i) {
  const uint32_t stroke = uint32_t(i / 250), along = uint32_t(i % 250);
  const uint32_t x = (stroke * 7919 + along * 512) & PDP1_DISPLAY_FULL;
  const uint32_t y = (stroke * 1237 + along * 256) & PDP1_DISPLAY_FULL;
  pdp1_plot(x, y);
}

void run_pdp1(benchmark::State& state, const pdp1_fixture::Words& program, int extra_points) {
  constexpr int frames = 1000;
  long long done = 0, points = 0;
  for (auto _ : state) {
    SystemRun run("pdp1");
    pdp1_fixture::give(run, program);
    run.sound_device(-1);
    run.each_frame([&](int) {
      points += pdp1_points_shown();
      for (int i = 0; i < extra_points; ++i) stroke_point(i);
    });
    if (!run.run(frames)) {
      state.SkipWithError("the PDP-1 did not run");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
  state.counters["points/frame"] = double(points) / double(done ? done : 1);
}

void BM_Pdp1Figure(benchmark::State& state) { run_pdp1(state, pdp1_fixture::figure_program, 0); }
void BM_Pdp1Sweep(benchmark::State& state) { run_pdp1(state, sweep_program(), 0); }
void BM_Pdp1Dense(benchmark::State& state) { run_pdp1(state, pdp1_fixture::figure_program, int(state.range(0))); }
BENCHMARK(BM_Pdp1Figure)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Pdp1Sweep)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Pdp1Dense)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
