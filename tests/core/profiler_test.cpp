#include "core/profiler.h"

#include <gtest/gtest.h>

#include "core/test_core.h"

namespace {

uint64_t fake_now = 0;
uint64_t fake_counter() { return fake_now; }

struct Profiler : ::testing::Test {
  void SetUp() override {
    prof_set_counter(fake_counter);
    fake_now = 0;
    prof_start();
    for (int i = 0; i < 6; ++i) prof_draw();  // empties the ring (no time passes)
    services::clear();
  }
  void TearDown() override {
    prof_stop();
    prof_set_counter(nullptr);
    services::restore();
  }
};

TEST_F(Profiler, PercentageTable) {
  prof_mark(PROFILER_CPU1);
  fake_now = 600;
  prof_mark(PROFILER_VIDEO);  // CPU 1 pauses at 600
  fake_now = 900;
  prof_mark(PROFILER_END);  // video 300; CPU 1 resumes
  fake_now = 1000;
  prof_mark(PROFILER_END);  // CPU 1 700
  prof_mark(PROFILER_IDLE);
  fake_now = 1300;
  prof_mark(PROFILER_END);  // idle 300
  for (int i = 0; i < 6; ++i) prof_mark(PROFILER_CPU1 + 1), prof_mark(PROFILER_END);
  prof_draw();
  // Of all 1,300 and of the 1,000 outside the profiler and idle time.
  EXPECT_EQ(services::drawn,
            (std::vector<std::string>{"CPU 1 54% 70%", "Video 23% 30%", "Idle  23%", "CPU switches   1"}));
  // The next frame starts empty; the old one still counts for six frames.
  services::drawn.clear();
  prof_draw();
  EXPECT_EQ(services::drawn.front(), "CPU 1 54% 70%");
}

TEST_F(Profiler, StackUnderflowAndOverflowAreLogged) {
  LogCapture log;
  prof_mark(PROFILER_END);
  EXPECT_EQ(log.text(), "Profiler error: FILO buffer underflow\n");
  for (int i = 0; i < 11; ++i) prof_mark(PROFILER_USER1);
  EXPECT_EQ(log.text(),
            "Profiler error: FILO buffer underflow\nProfiler error: FILO buffer overflow\n");
  for (int i = 0; i < 10; ++i) prof_mark(PROFILER_END);
  fake_now = 50;
  prof_draw();
  EXPECT_EQ(services::drawn, (std::vector<std::string>{"CPU switches   0"}));  // nothing booked
}

TEST_F(Profiler, OffMarksNothingAndDrawsNothing) {
  prof_stop();
  prof_mark(PROFILER_CPU1);
  fake_now = 100;
  prof_mark(PROFILER_END);
  prof_draw();
  EXPECT_TRUE(services::drawn.empty());
  prof_start();
  prof_draw();
  EXPECT_EQ(services::drawn, (std::vector<std::string>{"CPU switches   0"}));
}

}  // namespace
