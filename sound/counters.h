// Fixed-point helpers shared by the tone generators, whose periods and counters
// count in fractions of one output sample.
#pragma once
#include <climits>
#include <cstdint>

// Counter units per output sample for a chip at `clock` Hz rendered at `rate`:
// rate x scale / clock, truncated. At least 1, so that no counter loop can stall
// (an output rate of 0 gives 0), and at most what keeps the largest period
// (max_multiple x step) inside an int; a clock of 0 takes that largest step.
inline int chip_update_step(int rate, int clock, double scale, int max_multiple) {
  int limit = INT_MAX / max_multiple;
  if (clock <= 0) return limit;
  double step = double(rate) * scale / clock;
  if (step < 1) return 1;
  return step > limit ? limit : static_cast<int>(step);
}

// A silent or disabled channel skips the whole call at once: its counter moves
// past the span (count samples in counter units) so no event falls inside it.
inline void skip_span(int& counter, int64_t span) {
  if (counter <= span) counter = static_cast<int>(counter + span > INT_MAX ? INT_MAX : counter + span);
}

// Advances a square wave by `step` counter units. While `accumulate` is set,
// the time the wave spends high within the step is added to `high` (so a
// sample's high time is kept exactly, also for periods shorter than a sample).
// The counter always ends above 0; period must be at least 1.
template <bool accumulate, typename Output>
inline void tone_advance(int& counter, int period, Output& output, int& high, int step) {
  if (accumulate && output) high += counter;
  counter -= step;
  while (counter <= 0) {
    counter += period;
    if (counter > 0) {
      output ^= 1;
      if (accumulate && output) high += period;
      break;
    }
    counter += period;  // a whole high and low half within the step
    if (accumulate) high += period;
  }
  if (accumulate && output) high -= counter;
}
