/*
 * Runs small test machines through cpu_main_loop() and checks when frame interrupts come, how IRQ
 * lines change state, and what the watchdog and the reset line do. A test builds a MachineSetup,
 * hands it to a TestMachine, then sets the hooks and limits in services and testcore; the loop
 * calls those hooks while it runs, and the checks follow once it returns. Hooks act on the machine
 * at a chosen services::frames count and capture test locals by reference, so the loop must return
 * before those locals go. The recorded strings in testcore::events show what reached the core.
 */
#include "core/interrupts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/test_core.h"
#include "core/timer.h"

namespace {

// Outlives a single test, so tests that count zero it just before the loop.
int interrupt_calls[MAX_CPU];
// Counts per CPU and still returns what intgen_irq() returns, so the counted interrupt acts like
// the plain one.
int counting_irq() {
  ++interrupt_calls[cpu_current()];
  return intgen_irq();
}

// Matches the whole string: "irq 0" would not find "irq 0 1".
bool has_event(const std::string& e) {
  return std::find(testcore::events.begin(), testcore::events.end(), e) != testcore::events.end();
}
int count_events(const std::string& e) {
  return int(std::count(testcore::events.begin(), testcore::events.end(), e));
}

// The multiplier is the smallest tick count per frame that both non-zero counts divide: 2 and 3
// give 6, so CPU 0 is due every third tick and CPU 1 every second.
struct MultiplierCase {
  int count0, count1, multiplier;
};

class Multiplier : public ::testing::TestWithParam<MultiplierCase> {};

TEST_P(Multiplier, EveryCpuGetsItsCountPerFrame) {
  auto [count0, count1, multiplier] = GetParam();
  MachineSetup s = test_setup({CPU_Z80, CPU_Z80});
  s.cpus[0].frame_interrupt = s.cpus[1].frame_interrupt = counting_irq;
  s.cpus[0].frame_interrupts = count0;
  s.cpus[1].frame_interrupts = count1;
  TestMachine m(s);
  std::fill(std::begin(interrupt_calls), std::end(interrupt_calls), 0);
  services::quit_after = 3;
  cpu_main_loop();
  EXPECT_EQ(frame_timing.multiplier, multiplier);
  EXPECT_EQ(interrupt_calls[0], 3 * count0);
  EXPECT_EQ(interrupt_calls[1], 3 * count1);
}

// A count of 0 drops out of the multiplier instead of making it 0, so 4 and 0 give 4.
INSTANTIATE_TEST_SUITE_P(Interrupts, Multiplier,
                         ::testing::Values(MultiplierCase{1, 262, 262}, MultiplierCase{2, 3, 6},
                                           MultiplierCase{4, 0, 4}),
                         [](const auto& info) {
                           return "Counts" + std::to_string(info.param.count0) + "And" +
                                  std::to_string(info.param.count1);
                         });

// One tick lasts 1/(60*262) s, about 63.61 us. A blank of 2500 us holds 39 whole ticks, which
// leaves 223 before it. The first tick then comes at 44.53 us, so that 222 periods later the 223rd
// falls on the start of the blank at 14166.67 us.
struct VblankCase {
  int vblank_us;
  int early_ticks;
  double first_tick;
};

class EarlyTicks : public ::testing::TestWithParam<VblankCase> {};

TEST_P(EarlyTicks, VerticalBlankEndsOnTheFramePeriod) {
  auto [vblank_us, early_ticks, first_tick] = GetParam();
  MachineSetup s = test_setup({CPU_Z80}, 60, vblank_us);
  s.cpus[0].frame_interrupt = counting_irq;
  s.cpus[0].frame_interrupts = 262;
  TestMachine m(s);
  // Starts the timing by itself so that countdown and the first expiry can be read before any tick
  // has changed them.
  cpu_start_timing();
  EXPECT_EQ(frame_timing.countdown, 262 - early_ticks);
  EXPECT_NEAR(timer_expires_at(frame_timing.frame_interrupt_timer), first_tick, 0.05e-6);

  std::fill(std::begin(interrupt_calls), std::end(interrupt_calls), 0);
  double vblank_start = 0, vblank_end = 0;
  services::quit_after = 2;
  // The end of the first blank is still ahead when frame 1 is reported, so it is read back from
  // the timer one frame later.
  services::on_frame = [&] {
    if (services::frames == 1) vblank_start = timer_now();
    // The frame-position timer restarts when the vertical blank ends.
    if (services::frames == 2) vblank_end = timer_started_at(frame_timing.frame_position_timer);
  };
  cpu_main_loop();
  EXPECT_NEAR(vblank_start, 1.0 / 60 - vblank_us * 1e-6, 1e-9);
  EXPECT_NEAR(vblank_end, 1.0 / 60, 1e-9);
  // Only the first frame is short: 223 + 262 = 485 calls with the 2500 us blank, 524 without one.
  EXPECT_EQ(interrupt_calls[0], 262 + 262 - early_ticks);
}

INSTANTIATE_TEST_SUITE_P(Interrupts, EarlyTicks,
                         ::testing::Values(VblankCase{2500, 39, 44.53e-6}, VblankCase{0, 0, 1.0 / (60 * 262)}),
                         [](const auto& info) { return "Vblank" + std::to_string(info.param.vblank_us) + "us"; });

TEST(Interrupts, HoldStaysUntilTheCpuAcknowledges) {
  MachineSetup s = test_setup({CPU_Z80});
  TestMachine m(s);
  // Without the automatic acknowledge the line has to stay held over a whole frame; frame 2 turns
  // it back on.
  testcore::auto_ack = false;
  services::quit_after = 4;
  // Starts at a value no check expects, so a hook that never ran fails the test.
  int state_before_ack = -1;
  services::on_frame = [&] {
    switch (services::frames) {
      case 1:
        cpu_set_irq_vector(0, 0, 0x38);
        cpu_drive_irq_line(0, 0, LINE_STATE_HOLD);
        break;
      case 2:
        state_before_ack = cpu_lines[0].state[0];
        testcore::auto_ack = true;
        break;
    }
  };
  cpu_main_loop();
  EXPECT_EQ(state_before_ack, LINE_STATE_HOLD);
  EXPECT_EQ(cpu_lines[0].state[0], LINE_STATE_CLEAR);
  // 56 is the vector 0x38 in decimal. A count of one shows that the held line was not taken again.
  EXPECT_EQ(count_events("ack 0 -> 56"), 1);
  EXPECT_TRUE(has_event("irq 0 0"));
}

TEST(Interrupts, CpuSleepingUntilAnInterruptWakesOnALineChange) {
  MachineSetup s = test_setup({CPU_Z80});
  s.cpus[0].frame_interrupts = 1;
  TestMachine m(s);
  services::quit_after = 4;
  // A due of 0 could pass for a real index, so the expected -1 has to come from the call in frame
  // 3.
  int due = 0, sleeping = 0;
  bool slept = false;
  testcore::on_instruction = [&](int) {
    // The flag allows one sleep only; otherwise the CPU could go back to sleep after waking.
    if (services::frames == 1 && !slept) {
      slept = true;
      cpu_sleep_until_interrupt();
    }
  };
  services::on_frame = [&] {
    if (services::frames == 2) {
      sleeping = timer_cpu_is_sleeping(0);
      cpu_drive_irq_line(0, 0, LINE_STATE_ASSERT);
    }
    if (services::frames == 3) {
      sleeping += timer_cpu_is_sleeping(0);
      due = cpu_frame_interrupt_index();  // counted at frame 2's blank, asleep
    }
  };
  cpu_main_loop();
  EXPECT_EQ(due, -1);  // no frame interrupts are due for a sleeping CPU
  EXPECT_EQ(sleeping, 1);  // asleep at frame 2, awake at frame 3
}

TEST(Interrupts, LineBeyondTheCoresLinesIsIgnored) {
  MachineSetup s = test_setup({CPU_Z80, CPU_Z80, CPU_PDP1});
  TestMachine m(s);
  LogCapture log;
  services::quit_after = 2;
  services::on_frame = [] {
    if (services::frames != 1) return;
    cpu_drive_irq_line(0, 8, LINE_STATE_ASSERT);  // would be CPU 1's line 0
    cpu_drive_irq_line(0, 1, LINE_STATE_ASSERT);
    cpu_drive_irq_line(0, -1, LINE_STATE_ASSERT);
    cpu_take_interrupt_code(2, nullptr, 5);  // a core without IRQ lines
  };
  cpu_main_loop();
  // Looks at the lines of all three CPUs, since a bad index could land in a neighbour's state.
  for (int cpu = 0; cpu < 3; ++cpu)
    for (int line = 0; line < 8; ++line) EXPECT_EQ(cpu_lines[cpu].state[line], LINE_STATE_CLEAR);
  for (const auto& e : testcore::events) EXPECT_NE(e.substr(0, 4), "irq ");
  std::string text = log.text();
  EXPECT_NE(text.find("CPU #0: interrupt line 8 ignored"), std::string::npos);
  EXPECT_NE(text.find("CPU #0: interrupt line -1 ignored"), std::string::npos);
  EXPECT_NE(text.find("CPU #2: interrupt line 0 ignored"), std::string::npos);
}

struct CodeCase {
  int type, code;
  const char* events;  // line changes the core sees, joined
  int line, vector;    // the held line and its vector (-1: no line)
};

class InterruptCodes : public ::testing::TestWithParam<CodeCase> {};

// The hook appends to seen, so a second frame would repeat a non-empty list and break the match.
TEST_P(InterruptCodes, CodeBecomesLineChange) {
  CodeCase c = GetParam();
  MachineSetup s = test_setup({c.type});
  TestMachine m(s);
  testcore::auto_ack = false;
  std::string seen;
  services::on_frame = [&] {
    // Gives INT_CODE_USE_VECTOR a stored vector to find; an explicit code such as 0xd7 replaces
    // it.
    cpu_set_irq_vector(0, 0, 0xcf);
    // Drops what start-up recorded, leaving just the changes made by the code.
    testcore::events.clear();
    cpu_take_interrupt_code(0, nullptr, c.code);
    for (const auto& e : testcore::events) seen += e + ";";
  };
  cpu_main_loop();
  EXPECT_EQ(seen, c.events);
  if (c.line >= 0) {
    EXPECT_EQ(cpu_lines[0].state[c.line], LINE_STATE_HOLD);
    EXPECT_EQ(cpu_lines[0].vector[c.line], c.vector);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Interrupts, InterruptCodes,
    ::testing::Values(CodeCase{CPU_Z80, -1, "", -1, 0}, CodeCase{CPU_Z80, -2, "nmi 1;nmi 0;", -1, 0},
                      CodeCase{CPU_Z80, INT_CODE_USE_VECTOR, "irq 0 1;", 0, 0xcf},
                      CodeCase{CPU_Z80, 0xd7, "irq 0 1;", 0, 0xd7}, CodeCase{CPU_M6502, 1, "irq 0 1;", 0, 1},
                      CodeCase{CPU_M6502, 2, "nmi 1;nmi 0;", -1, 0}, CodeCase{CPU_H6280, 2, "irq 2 1;", 2, 2},
                      CodeCase{CPU_H6280, 4, "irq 1 1;", 1, 4}, CodeCase{CPU_H6280, 3, "irq 0 1;", 0, 3},
                      CodeCase{CPU_M6809, 2, "irq 1 1;", 1, 2}, CodeCase{CPU_M6809, 4, "nmi 1;nmi 0;", -1, 0},
                      CodeCase{CPU_68000, 5, "irq 5 1;", 5, -1}, CodeCase{CPU_68000, 0, "", -1, 0}),
    [](const auto& info) {
      // GoogleTest names take no minus sign, so -2 becomes "CodeMinus2".
      int code = info.param.code;
      return "Type" + std::to_string(info.param.type) + "Code" + (code < 0 ? "Minus" : "") +
             std::to_string(code < 0 ? -code : code);
    });

// Until the first write the watchdog is not armed: the unwritten run sees the start-up reset
// alone.
TEST(Interrupts, WatchdogResetsOneSecondAfterTheLastWrite) {
  for (bool written : {false, true}) {
    SCOPED_TRACE(written);
    MachineSetup s = test_setup({CPU_Z80});
    TestMachine m(s);
    LogCapture log;
    // At 60 frames a second this is about 1.67 s, enough for a write at frame 3 plus the
    // one-second timeout.
    services::quit_after = 100;
    double written_at = 0;
    services::on_frame = [&] {
      if (written && services::frames == 3) {
        watchdog_refresh_w(0, 0);
        written_at = timer_now();
      }
    };
    cpu_main_loop();
    if (!written) {
      EXPECT_EQ(services::sound_resets, 1);
      continue;
    }
    // Stops here on a wrong count, because the next check reads the second reset time.
    ASSERT_EQ(services::sound_resets, 2);
    EXPECT_NEAR(services::reset_times[1] - written_at, 1.0, 1.5 / 60);
    EXPECT_NE(log.text().find("reset caused by the watchdog\n"), std::string::npos);
  }
}

TEST(Interrupts, ResetLine) {
  // At rate 0 the CPU_SOUND_ONLY CPU never runs, yet its resets are still counted.
  for (int rate : {44100, 0}) {
    SCOPED_TRACE(rate);
    MachineSetup s = test_setup({CPU_Z80, CPU_M6502 | CPU_SOUND_ONLY});
    TestMachine m(s, rate);
    services::quit_after = 5;
    int running[5] = {};
    services::on_frame = [&] {
      // Sampled before the switch acts, so each entry shows the effect of the previous frame's
      // change. The index runs from 0 to 4; raise the array size together with quit_after.
      running[services::frames - 1] = cpu_is_running(1);
      switch (services::frames) {
        case 1: cpu_drive_reset_line(1, LINE_STATE_ASSERT); break;
        case 2: cpu_drive_irq_line(1, 0, LINE_STATE_ASSERT); break;  // dropped: halted
        case 3: cpu_drive_reset_line(1, LINE_STATE_CLEAR); break;
        case 4: cpu_drive_reset_line(1, LINE_STATE_PULSE); break;
      }
    };
    cpu_main_loop();
    int on = rate ? 1 : 0;
    EXPECT_EQ(running[0], on);
    EXPECT_EQ(running[1], 0);  // halted by ASSERT
    EXPECT_EQ(running[3], on);  // runs again after CLEAR (unless silenced)
    EXPECT_EQ(running[4], on);
    EXPECT_EQ(cpu_lines[1].state[0], LINE_STATE_CLEAR);
    EXPECT_EQ(count_events("reset 1"), 4);  // machine reset, ASSERT, CLEAR, PULSE
  }
}

}  // namespace
