// Scheduler cost per emulated frame: one 3.58 MHz CPU, a tick timer of 262
// interrupts per frame and a slice timer, at 60 frames per second. The CPU
// "runs" its whole budget at once, so this measures the timer system alone.
#include <benchmark/benchmark.h>

#include "core/timer.h"

namespace {

int cycles_left = 0;
int ticks = 0;
void tick(int) { ++ticks; }

void SchedulerFrame(benchmark::State& state) {
  int* counters[1] = {&cycles_left};
  int clocks[1] = {3579545};
  timer_system_reset_cpus(1, counters, clocks);
  timer_cpu_suspend(0, 0);
  timer_add_periodic(1.0 / (60 * 262), 0, tick);
  timer_add_periodic(1.0 / 60, 0, tick);
  for (auto _ : state) {
    int target = ticks + 263;
    while (ticks < target) {
      int cpu, budget;
      if (!timer_next_cpu_slice(&cpu, &budget)) continue;
      cycles_left = 0;
      timer_cpu_ran(cpu, budget);
    }
  }
  state.SetLabel("one emulated frame");
}
BENCHMARK(SchedulerFrame);

}  // namespace

BENCHMARK_MAIN();
