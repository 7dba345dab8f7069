// A chip's handle on a timer of the core's pool. The chip tables live for the
// whole program while the pool is emptied at every run's start, so a handle
// remembers the pool it came from: one left over from an earlier run counts as
// no timer and is never handed back to the pool.
#pragma once
#include "core/timer.h"

struct ChipTimer {
  TimerRecord* record = nullptr;
  unsigned pool = 0;

  bool live() const { return record && pool == timer_pool_generation(); }
  void take(TimerRecord* t) {
    record = t;
    pool = timer_pool_generation();
  }
  void forget() { record = nullptr; }
  void discard() {
    if (live()) timer_discard(record);
    record = nullptr;
  }
  // Seconds left (0 without a timer) and seconds since its start.
  double remaining() const { return live() ? timer_remaining(record) : 0; }
  double elapsed() const { return live() ? timer_elapsed(record) : 0; }
};
