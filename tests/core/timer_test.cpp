#include "core/timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Clock 2^20 Hz: cycle counts and times convert exactly.
constexpr int CLOCK = 1 << 20;
constexpr double CYCLE = 1.0 / CLOCK;

std::vector<int> fired;
std::vector<double> fired_at;
void record(int param) {
  fired.push_back(param);
  fired_at.push_back(timer_now());
}

struct Timers : ::testing::Test {
  int left[2] = {};
  void SetUp() override {
    fired.clear();
    fired_at.clear();
  }
  void cpus(int count) {
    int* counters[2] = {&left[0], &left[1]};
    int clocks[2] = {CLOCK, CLOCK};
    timer_system_reset_cpus(count, counters, clocks);
    for (int i = 0; i < count; ++i) timer_cpu_suspend(i, 0);
  }
  // One scheduler step; a picked CPU runs its whole (possibly cut) budget the
  // way a core does: it returns the budget minus what is left.
  int step(int* cpu = nullptr) {
    int c = -1, budget = 0;
    if (!timer_next_cpu_slice(&c, &budget)) return -1;
    left[c] = 0;
    timer_cpu_ran(c, budget);
    if (cpu) *cpu = c;
    return budget;
  }
};

TEST_F(Timers, SameTimeTimersFireInTheOrderSet) {
  cpus(0);
  double t = 1e-3;
  timer_add_oneshot(t, 1, record);
  timer_add_oneshot(t + 0.5e-9, 3, record);  // within 1e-9: keeps insertion order
  timer_add_oneshot(t, 2, record);           // goes after both
  timer_add_oneshot(t - 0.5e-9, 4, record);
  timer_add_oneshot(t - 5e-9, 0, record);  // clearly earlier
  int c, n;
  EXPECT_FALSE(timer_next_cpu_slice(&c, &n));
  EXPECT_EQ(fired, (std::vector<int>{0}));
  for (int pass = 0; pass < 4; ++pass) EXPECT_FALSE(timer_next_cpu_slice(&c, &n));
  EXPECT_EQ(fired, (std::vector<int>{0, 1, 3, 2, 4}));
}

// A timer whose new time keeps it in place stays; one that meets another of
// the same time goes after it, as a new timer would: a re-armed periodic
// timer, a restart and a re-enable.
TEST_F(Timers, RearmedRestartedAndReenabledTimersGoAfterThoseOfTheSameTime) {
  cpus(0);
  const double t = 1e-3;
  timer_add_periodic(t, 1, record);
  timer_add_oneshot(2 * t, 2, record);  // the periodic timer's second time
  TimerRecord* restarted = timer_add_oneshot(t / 2, 3, record);
  TimerRecord* reenabled = timer_add_oneshot(3 * t, 4, record);
  timer_add_oneshot(3 * t, 5, record);
  timer_restart(restarted, 2 * t);  // meets 2 at 2t: after it
  timer_set_enabled(reenabled, 0);
  timer_set_enabled(reenabled, 1);  // after 5
  int c, n;
  while (fired.size() < 7) timer_next_cpu_slice(&c, &n);
  // 1, re-armed at t for 2t, goes after 2 and 3; at 3t after 5 and 4.
  fired.resize(7);
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 3, 1, 5, 4, 1}));
}

TEST_F(Timers, ZeroDelayTimerSetInACallbackFiresInTheSamePass) {
  cpus(0);
  timer_add_oneshot(1e-3, 1, [](int) {
    fired.push_back(1);
    timer_add_oneshot(0, 2, record);
    timer_add_oneshot(1e-6, 3, record);  // later: next pass
  });
  int c, n;
  timer_next_cpu_slice(&c, &n);
  EXPECT_EQ(fired, (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(fired_at[0], 1e-3);
  timer_next_cpu_slice(&c, &n);
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

TEST_F(Timers, TimerSetDuringASliceCutsIt) {
  cpus(1);
  timer_add_periodic(1024 * CYCLE, 9, record);
  int c, budget;
  ASSERT_TRUE(timer_next_cpu_slice(&c, &budget));
  EXPECT_EQ(budget, 1024);
  EXPECT_EQ(left[0], 1024);
  left[0] -= 256;  // the core has run 256 cycles
  EXPECT_DOUBLE_EQ(timer_now(), 256 * CYCLE);
  timer_add_oneshot(64 * CYCLE, 1, record);
  EXPECT_EQ(left[0], 65);  // up to the timer, plus one
  EXPECT_DOUBLE_EQ(timer_now(), 256 * CYCLE);  // the cut cycles are not executed
  left[0] = 0;
  timer_cpu_ran(0, budget);
  EXPECT_DOUBLE_EQ(timer_cpu_local_time(0), 321 * CYCLE);
  ASSERT_TRUE(timer_next_cpu_slice(&c, &budget));  // fires the timer first
  ASSERT_EQ(fired, (std::vector<int>{1}));
  EXPECT_DOUBLE_EQ(fired_at[0], 320 * CYCLE);
  EXPECT_EQ(budget, 1024 - 321);

  // A zero delay stops the CPU after the current instruction.
  left[0] -= 10;
  timer_add_oneshot(0, 2, record);
  EXPECT_EQ(left[0], 0);
  timer_cpu_ran(0, budget);
  EXPECT_DOUBLE_EQ(timer_cpu_local_time(0), 331 * CYCLE);
}

TEST_F(Timers, CpuLessThanOneCycleBehindIsNotRun) {
  cpus(1);
  timer_add_oneshot(0.4 * CYCLE, 1, record);
  timer_add_periodic(1000 * CYCLE, 2, record);
  int c = -1, budget = 0;
  ASSERT_TRUE(timer_next_cpu_slice(&c, &budget));
  EXPECT_EQ(fired, (std::vector<int>{1}));  // the timer fired first
  EXPECT_EQ(c, 0);
  EXPECT_EQ(budget, 1000);
}

TEST_F(Timers, OneSecondRebaseKeepsTimerNowSmooth) {
  cpus(1);
  TimerRecord* t = timer_add_periodic(1.0 / 16, 0, record);
  double previous = 0;
  for (int i = 1; i <= 40; ++i) {
    ASSERT_EQ(step(), CLOCK / 16);
    EXPECT_DOUBLE_EQ(timer_now(), i / 16.0);
    EXPECT_GT(timer_now(), previous);
    previous = timer_now();
    EXPECT_LT(timer_cpu_local_time(0), 1.0);
    int c, n;
    timer_next_cpu_slice(&c, &n);  // fires the tick, then picks the CPU again
    EXPECT_DOUBLE_EQ(timer_expires_at(t), (i + 1) / 16.0);
    left[0] = 0;
    timer_cpu_ran(c, 0);
  }
  EXPECT_DOUBLE_EQ(timer_cpu_local_time(0), 0.5);
  ASSERT_EQ(fired_at.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_DOUBLE_EQ(fired_at[i], (i + 1) / 16.0);
}

// CPU 1 runs while CPU 0 waits on trigger 5; CPU 1 fires the trigger 256
// cycles into its slice.
struct Waiter {
  bool hold;
  double resumed_at;
};

class TriggerTest : public Timers, public ::testing::WithParamInterface<Waiter> {};

TEST_P(TriggerTest, SleepingCpuResumesNowHeldCpuKeepsItsTime) {
  cpus(2);
  timer_add_periodic(1024 * CYCLE, 0, nullptr);
  if (GetParam().hold) {
    timer_cpu_hold_until(0, 5);
    EXPECT_TRUE(timer_cpu_is_held(0));
  } else {
    timer_cpu_sleep_until(0, 5);
    EXPECT_TRUE(timer_cpu_is_sleeping(0));
  }
  int c, budget;
  ASSERT_TRUE(timer_next_cpu_slice(&c, &budget));
  ASSERT_EQ(c, 1);
  left[1] -= 256;
  timer_fire_trigger(5);
  EXPECT_EQ(left[1], 0);  // the slice ends
  EXPECT_FALSE(timer_cpu_is_sleeping(0) || timer_cpu_is_held(0));
  timer_cpu_ran(1, budget);
  EXPECT_DOUBLE_EQ(timer_cpu_local_time(1), 256 * CYCLE);
  EXPECT_DOUBLE_EQ(timer_cpu_local_time(0), GetParam().resumed_at);
}

INSTANTIATE_TEST_SUITE_P(Timers, TriggerTest,
                         ::testing::Values(Waiter{false, 256 * CYCLE}, Waiter{true, 0.0}),
                         [](const auto& info) { return info.param.hold ? "Held" : "Sleeping"; });

TEST_F(Timers, EmptyPoolGivesNull) {
  cpus(0);
  std::vector<TimerRecord*> all;
  for (int i = 0; i < TIMER_POOL_SIZE; ++i) {
    all.push_back(timer_add_oneshot(1, i, record));
    ASSERT_NE(all.back(), nullptr);
  }
  EXPECT_EQ(timer_add_periodic(1, 0, record), nullptr);
  timer_discard(all[7]);
  EXPECT_NE(timer_add_oneshot(1, 0, record), nullptr);
  EXPECT_EQ(timer_add_oneshot(1, 0, record), nullptr);
}

TimerRecord* self = nullptr;

TEST_F(Timers, CallbackDiscardingItsOwnTimerLeavesThePoolSound) {
  cpus(0);
  self = timer_add_periodic(1e-3, 1, [](int) {
    fired.push_back(1);
    timer_discard(self);
    timer_add_oneshot(1e-3, 2, record);  // takes the record just released
    timer_add_periodic(1e-3, 3, record);
  });
  int c, n;
  timer_next_cpu_slice(&c, &n);
  timer_next_cpu_slice(&c, &n);
  timer_next_cpu_slice(&c, &n);
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 3, 3}));
  // One timer (the periodic 3) is active: exactly 255 records are free.
  int free_records = 0;
  while (timer_add_oneshot(1, 0, nullptr)) ++free_records;
  EXPECT_EQ(free_records, TIMER_POOL_SIZE - 1);
}

TEST_F(Timers, DisabledTimerDoesNotFire) {
  cpus(0);
  TimerRecord* t = timer_add_oneshot(1e-3, 1, record);
  timer_add_oneshot(2e-3, 2, record);
  EXPECT_EQ(timer_set_enabled(t, 0), 1);
  int c, n;
  timer_next_cpu_slice(&c, &n);
  EXPECT_EQ(fired, (std::vector<int>{2}));
  EXPECT_EQ(timer_set_enabled(t, 1), 0);
  timer_next_cpu_slice(&c, &n);
  EXPECT_EQ(fired, (std::vector<int>{2, 1}));
}

}  // namespace
