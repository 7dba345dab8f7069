#include "platform/host_clock.h"

#include <time.h>

#include <cmath>

namespace {

int64_t retrace_after(int64_t now, double refresh) {
  // The next whole refresh period strictly after `now`.
  const double period = UCLOCKS_PER_SEC / (refresh > 0 ? refresh : 60.0);
  double n = std::floor(now / period) + 1;
  int64_t t = static_cast<int64_t>(std::ceil(n * period));
  while (t <= now) t = static_cast<int64_t>(std::ceil(++n * period));
  return t;
}

MonotonicClock default_clock;
HostClock* current = &default_clock;

}  // namespace

int64_t MonotonicClock::ticks() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Whole seconds and the fraction apart, so that the product never overflows.
  return static_cast<int64_t>(ts.tv_sec) * UCLOCKS_PER_SEC + static_cast<int64_t>(ts.tv_nsec) * UCLOCKS_PER_SEC / 1000000000;
}

void MonotonicClock::wait_until(int64_t t) {
  // Sleep for most of the wait, then spin the last millisecond for accuracy.
  constexpr int64_t spin = UCLOCKS_PER_SEC / 1000;
  for (int64_t now = ticks(); now < t; now = ticks()) {
    if (t - now > 2 * spin) {
      const int64_t ns = (t - now - spin) * 1000000000 / UCLOCKS_PER_SEC;
      timespec req{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
      nanosleep(&req, nullptr);
    }
  }
}

void MonotonicClock::wait_retrace() { wait_until(retrace_after(ticks(), refresh_)); }

void FakeClock::wait_retrace() {
  now_ = retrace_after(now_, refresh_);
  ++retraces_;
}

HostClock& host_clock() { return *current; }
void set_host_clock(HostClock* clock) { current = clock ? clock : &default_clock; }
