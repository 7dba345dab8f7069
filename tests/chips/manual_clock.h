// A manual clock for the chip tests: the core's timer pool with one CPU of the
// given clock that never executes anything; run() moves emulated time forward
// by whole CPU 0 cycles, firing the timers due on the way in order.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/timer.h"

class ManualClock {
 public:
  explicit ManualClock(int hz) {
    int* counters[1] = {&cycles_left_};
    const int clocks[1] = {hz};
    timer_system_reset_cpus(1, counters, clocks);
    timer_cpu_suspend(0, 0);
  }
  ~ManualClock() { timer_system_reset_cpus(0, nullptr, nullptr); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void run(int64_t cycles) {
    while (cycles > 0) {
      int cpu, budget;
      if (!timer_next_cpu_slice(&cpu, &budget)) return;
      const int n = budget < cycles ? budget : int(cycles);
      timer_cpu_ran(cpu, n);
      cycles -= n;
    }
    // Timers due at exactly this moment fire before the test looks.
    int cpu, budget;
    if (timer_next_cpu_slice(&cpu, &budget)) timer_cpu_ran(cpu, 0);
  }
  void run_seconds(double s) { run(int64_t(s * cpu_sec_to_cycles[0] + 0.5)); }

 private:
  int cycles_left_ = 0;
};

// What the chips' callbacks were called with, in order ("irq 1", "out_b 80").
inline std::vector<std::string> calls;
inline void record(const char* what, int value) {
  char line[48];
  std::snprintf(line, sizeof line, "%s %x", what, value);
  calls.emplace_back(line);
}
inline std::vector<std::string> take_calls() {
  std::vector<std::string> out;
  out.swap(calls);
  return out;
}
// The same without the calls whose text starts with `what` (an interrupt
// output that is told its level again at every flag clear).
inline std::vector<std::string> take_calls_but(const std::string& what) {
  std::vector<std::string> out;
  for (std::string& c : calls)
    if (c.compare(0, what.size(), what) != 0) out.push_back(std::move(c));
  calls.clear();
  return out;
}
