// The time base of throttling: the PC timer counted 1,193,180 times a second
// (`uclock`), and the vertical retrace that the display waits for. The host
// clock reads CLOCK_MONOTONIC; the fake clock lets tests run throttling and
// frame skipping deterministically: every wait moves it forward, so a busy
// wait ends at once.
#pragma once
#include <cstdint>

inline constexpr int64_t UCLOCKS_PER_SEC = 1193180;

class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual int64_t ticks() = 0;              // now, in PC-timer counts
  virtual void wait_until(int64_t t) = 0;   // returns once ticks() >= t
  virtual void wait_retrace() = 0;          // returns at the next vertical retrace
  // The display's refresh rate in Hz (the period of wait_retrace).
  virtual double refresh_rate() const = 0;
};

// The host's monotonic clock; the retrace is the next whole refresh period.
class MonotonicClock : public HostClock {
 public:
  explicit MonotonicClock(double refresh = 60.0) : refresh_(refresh) {}
  int64_t ticks() override;
  void wait_until(int64_t t) override;
  void wait_retrace() override;
  double refresh_rate() const override { return refresh_; }
  void set_refresh_rate(double hz) { refresh_ = hz; }

 private:
  double refresh_;
};

// A clock that moves only when told: waits jump to their end, and each read
// may advance by a fixed step (the cost of the work between two reads).
class FakeClock : public HostClock {
 public:
  explicit FakeClock(double refresh = 60.0) : refresh_(refresh) {}
  int64_t ticks() override {
    now_ += step_;
    return now_ - step_;
  }
  void wait_until(int64_t t) override {
    if (t > now_) now_ = t;
  }
  void wait_retrace() override;
  double refresh_rate() const override { return refresh_; }

  int64_t now() const { return now_; }
  void set(int64_t t) { now_ = t; }
  void advance(int64_t dt) { now_ += dt; }
  void set_step(int64_t dt) { step_ = dt; }
  int retraces() const { return retraces_; }

 private:
  double refresh_;
  int64_t now_ = 0;
  int64_t step_ = 0;
  int retraces_ = 0;
};

// The clock that the display and presentation use (the host clock unless a
// test installed another; null restores the host clock).
HostClock& host_clock();
void set_host_clock(HostClock* clock);
