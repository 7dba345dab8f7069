// The built-in profiler: where the host's time goes, by category, measured with
// the processor's time-stamp counter and shown as a table of percentages over
// the picture. Code marks the start of a category and the end of the current
// one; categories nest on a stack of ten. Off, a mark costs one test.
#pragma once
#include <cstdint>

// Categories; 0-7 are the emulated CPUs.
inline constexpr int PROFILER_CPU1 = 0;
inline constexpr int PROFILER_VIDEO = 8;
inline constexpr int PROFILER_BLIT = 9;
inline constexpr int PROFILER_SOUND = 10;
inline constexpr int PROFILER_TIMER_CALLBACK = 11;
inline constexpr int PROFILER_HISCORE = 12;
inline constexpr int PROFILER_INPUT = 13;
inline constexpr int PROFILER_EXTRA = 14;
inline constexpr int PROFILER_USER1 = 15;
inline constexpr int PROFILER_USER4 = 18;
inline constexpr int PROFILER_PROFILER = 19;
inline constexpr int PROFILER_IDLE = 20;
inline constexpr int PROFILER_TOTAL = 21;
inline constexpr int PROFILER_END = -1;

namespace prof_detail {
extern bool on;
void mark(int category);
}  // namespace prof_detail

// Starts a category, or with PROFILER_END ends the current one (inline: the
// slice loop marks five times a slice).
inline void prof_mark(int category) {
  if (prof_detail::on) prof_detail::mark(category);
}
// Draws the table of the last six frames and moves on to the next frame.
void prof_draw();
void prof_start();
void prof_stop();
bool prof_is_on();

// The time source: the host's time-stamp counter unless a test sets its own
// (null goes back to the time-stamp counter).
using ProfCounter = uint64_t (*)();
void prof_set_counter(ProfCounter counter);
