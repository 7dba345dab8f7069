/*
 * Checks the sound system's core: the chip table, slot queries, start, update and stop of the
 * configured rows, the position within a frame, and the sound latches. Most tests start a machine
 * through the fixture and use its hand-set frame time; the last one returns to the real frame
 * timer and a simulated CPU. Latch writes pass through the timer system, so their tests fire the
 * due timers before reading. Latch contents and the clear value outlive a test, which is why the
 * latch tests put them in a known state.
 */
#include "sound/sndintrf.h"

#include <gtest/gtest.h>

#include <string>

#include "core/timer.h"
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "sound/mixer.h"
#include "sound/sn76496.h"
#include "sound/sound_fixture.h"
#include "sound/streams.h"

namespace {

using SoundInterfaceTest = SoundMachineTest;

TEST_F(SoundInterfaceTest, RowWithTheWrongTypeFailsTheStart) {
  EXPECT_EQ(snd_check_chip_table(sound_chip_ops, SOUND_TYPE_COUNT), 0);
  SoundChipOps table[SOUND_TYPE_COUNT];
  // The test spoils a copy, so the shared table stays intact for the other tests. A row's index
  // must equal its type, hence the complaint about row 5 holding type 6.
  for (int i = 0; i < SOUND_TYPE_COUNT; ++i) table[i] = sound_chip_ops[i];
  table[5].type = 6;
  LogCapture log;
  EXPECT_EQ(snd_check_chip_table(table, SOUND_TYPE_COUNT), 1);
  EXPECT_EQ(log.text(), "Sound #5 wrong ID 6: check the sound-chip table!\n");
}

TEST_F(SoundInterfaceTest, MachineWithoutSoundStartsAndUpdates) {
  ASSERT_EQ(start({}), 0);
  snd_system_update();
  EXPECT_TRUE(voice_calls.empty());
  EXPECT_EQ(mix_channel_get_name(0), nullptr);
}

TEST_F(SoundInterfaceTest, SlotListings) {
  Ay8910Config ay{.count = 2, .clock = 1022727, .levels = {100, 100}};
  Sn76496Config sn{.count = 1, .clock = {3579545}, .levels = {100}};
  DacConfig dac{.count = 1, .levels = {50}};
  // Read as plain ints, so one array can stand in for the config of both chips that begin with a
  // clock.
  const int tia[] = {31400, 255};  // clock first: no chip count
  struct {
    SoundSlot slot;
    const char* name;
    int count, clock;
  } cases[] = {
      {{SOUND_AY8910, &ay}, "AY-8910", 2, 1022727}, {{SOUND_SN76496, &sn}, "SN76496", 1, 3579545},
      {{SOUND_DAC, &dac}, "DAC", 1, 0},            {{SOUND_TIA, tia}, "TIA", 0, 31400},
      {{SOUND_TMS5520, tia}, "TMS5520", 0, 31400}, {{SOUND_CUSTOM, nullptr}, "Custom", 0, 0},
      {{13, &ay}, "", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(snd_slot_chip_name(&c.slot), c.name);
    EXPECT_EQ(snd_slot_chip_count(&c.slot), c.count) << c.name;
    EXPECT_EQ(snd_slot_chip_clock(&c.slot), c.clock) << c.name;
  }
}

TEST_F(SoundInterfaceTest, FramePositionStaysInsideTheFrame) {
  ASSERT_EQ(start({}), 0);
  EXPECT_EQ(snd_frame_position(735), 0);
  set_frame_time(0.5 / 60);
  EXPECT_EQ(snd_frame_position(735), 367);
  // 735 * 0.5 = 367.5 is cut toward zero for either sign: -367, not -368.
  EXPECT_EQ(snd_frame_position(-735), -367);
  set_frame_time(1.5 / 60);  // the frame runs long
  EXPECT_EQ(snd_frame_position(735), 735);
  EXPECT_EQ(snd_frame_position(-735), -735);
}

// Custom slots that count their hooks.
int starts = 0, stops = 0, updates = 0;
// The comma operator counts the call and then returns 0, which means success; a nonzero result
// fails the whole start.
int counting_start(const SoundSlot*) { return ++starts, 0; }
int failing_start(const SoundSlot*) { return 1; }
void counting_stop() { ++stops; }
void counting_update() { ++updates; }
const CustomSoundConfig counting{counting_start, counting_stop, counting_update};
const CustomSoundConfig failing{failing_start, nullptr, nullptr};

TEST_F(SoundInterfaceTest, FiveRowsAreStartedAndTheCustomHooksRun) {
  // The counters are globals and would carry over if the test ran twice in one process.
  starts = stops = updates = 0;
  SoundSlot c{SOUND_CUSTOM, &counting};
  ASSERT_EQ(start({c, c, c, c, c}), 0);
  EXPECT_EQ(starts, 5);
  snd_system_update();
  EXPECT_EQ(updates, 5);
  // Stopped here rather than left to TearDown, so that the stop hooks can be counted.
  snd_system_stop();
  EXPECT_EQ(stops, 5);
}

TEST_F(SoundInterfaceTest, FailingRowsFailTheStart) {
  EXPECT_EQ(start({{SOUND_CUSTOM, &failing}}), 1);
  {
    LogCapture log;
    EXPECT_EQ(start({{13, nullptr}}), 1);
    EXPECT_EQ(log.text(), "Sound #0: unknown sound type 13\n");
  }
  {
    LogCapture log;
    Ay8910Config ay{.count = 6, .clock = 1000000};
    EXPECT_EQ(start({{SOUND_AY8910, &ay}}), 1);
    EXPECT_EQ(log.text(), "AY-8910: 6 chips declared, at most 5\n");
  }
}

TEST_F(SoundInterfaceTest, SoundOffStartsEveryChipAndRendersNothing) {
  // Five chips is the most the AY-8910 code accepts; six are refused in the test above.
  Ay8910Config ay{.count = 5, .clock = 1500000, .levels = {20, 20, 20, 20, 20}};
  DacConfig dac{.count = 1, .levels = {50}};
  ASSERT_EQ(start({{SOUND_AY8910, &ay}, {SOUND_DAC, &dac}}, 0), 0);
  ay8910_0_latch_write(0, 8);
  ay8910_0_data_write(0, 15);
  dac_level_write(0, 255);
  snd_system_update();
  EXPECT_EQ(snd_stream_frame_length(0), 0);
  // Level changes may still reach the voices; only queued audio is ruled out.
  for (const VoiceCall& c : voice_calls) EXPECT_NE(c.op, "queue16");
}

TEST_F(SoundInterfaceTest, EightBitMachineRendersSignedBytes) {
  Ay8910Config ay{.count = 1, .clock = 1500000, .levels = {100}};
  Sn76496Config sn{.count = 1, .clock = {3579545}, .levels = {100}};
  ASSERT_EQ(start({{SOUND_AY8910, &ay}, {SOUND_SN76496, &sn}}, 44100, 8), 0);
  // Setting the six low bits of register 7 turns off tone and noise on the three channels, so
  // channel A outputs its bare volume.
  ay8910_write_indexed(0, 7, 0x3f);
  ay8910_write_indexed(0, 8, 15);  // constant full level on channel A
  for (int b : {0x8f, 0x3f, 0x90}) sn76496_0_port_write(0, b);  // long high half wave at full level
  snd_system_update();
  EXPECT_EQ(snd_stream_bits(0), 8);
  auto* a = static_cast<int8_t*>(snd_stream_buffer(0));
  // The AY-8910 takes streams 0 to 2, one a channel, so the SN76496 is stream 3. That also gives
  // the four queued buffers counted below.
  auto* s = static_cast<int8_t*>(snd_stream_buffer(3));
  // The shifts drop the fraction: 32767 / 256 = 127.99 gives 127, and 10922 / 256 = 42.66 gives
  // 42.
  EXPECT_EQ(a[100], 127);  // 32768 x 32767 >> 23
  EXPECT_EQ(s[4], 42);     // 65536 x 10922 >> 24
  int queued8 = 0;
  // One byte a sample makes the length 735, where a 16-bit stream queues 735 * 2.
  for (const VoiceCall& c : voice_calls) queued8 += c.op == "queue8" && c.length == 735;
  EXPECT_EQ(queued8, 4);
}

// Fires the timers due now (no CPU is set up, so no CPU runs).
void process_timers() {
  int cpu, cycles;
  // The result and both outputs are ignored; only the firing of due timers matters.
  timer_next_cpu_slice(&cpu, &cycles);
}

TEST_F(SoundInterfaceTest, LatchWritesLandAtTheNextTimerPoint) {
  snd_latch_read(1);
  snd_latch1_write(0, 0x12);
  EXPECT_NE(snd_latch1_read(0), 0x12);  // not yet: the value is still on its way
  process_timers();
  EXPECT_EQ(snd_latch1_read(0), 0x12);
}

TEST_F(SoundInterfaceTest, LatchWarnsWhenOverwrittenUnread) {
  // Reading first marks values left by earlier tests as read, so they add no warnings to the log.
  snd_latch_read(1);
  snd_latch_read(2);
  {
    LogCapture log;
    snd_latch1_write(0, 0x12);
    snd_latch1_write(0, 0x34);  // the first value was never read
    snd_latch1_write(0, 0x34);  // the same value again: no warning
    snd_latch2_write(0, 0x56);
    snd_latch2_write(0, 0x78);
    // The five writes land here in the order they were made, so the unread check compares each
    // value with the one delivered before it.
    process_timers();
    EXPECT_EQ(snd_latch1_read(0), 0x34);
    EXPECT_EQ(log.text(),
              "Warning: sound latch written before being read. Previous: 12, new: 34\n"
              "Warning: sound latch 2 written before being read. Previous: 56, new: 78\n");
  }
  snd_latch_set_clear_value(0xff);
  // A clear acts at once, with no timer point needed before the read.
  snd_latch3_clear(0, 0);
  EXPECT_EQ(snd_latch3_read(0), 0xff);
  // The clear value is shared state, so it is put back for later tests.
  snd_latch_set_clear_value(0);
}

TEST_F(SoundInterfaceTest, LatchWithNoTimerFreeIsStoredAtOnce) {
  // Timers that never come due use up the pool until none can be added. SetUp empties the pool
  // again for the next test.
  while (timer_add_oneshot(TIME_FOREVER, 0, nullptr)) {
  }
  snd_latch4_write(0, 0x9a);
  EXPECT_EQ(snd_latch4_read(0), 0x9a);
}

TEST_F(SoundInterfaceTest, FrameClockFollowsTheRunningCpu) {
  int left = 0;
  int* counters[1] = {&left};
  int clocks[1] = {1000000};
  timer_system_reset_cpus(1, counters, clocks);
  timer_cpu_suspend(0, 0);
  // Undoes the hand-set clock installed by SetUp.
  snd_frame_clock_override(nullptr);  // the real frame timer
  DacConfig dac{.count = 1, .levels = {50}};
  ASSERT_EQ(start({{SOUND_DAC, &dac}}), 0);
  int cpu, budget;
  ASSERT_TRUE(timer_next_cpu_slice(&cpu, &budget));
  // At 1 MHz a cycle is 1 us, so 8334 cycles are 0.50004 of a 60 Hz frame: 735 * 0.50004 = 367.5,
  // cut to 367.
  left = budget - 8334;  // the CPU is 8.334 ms into its slice
  EXPECT_EQ(snd_frame_position(735), 367);
  dac_level_write(0, 255);
  EXPECT_EQ(snd_stream_position(0), 367);
  snd_system_update();  // the next frame counts from here
  EXPECT_EQ(snd_frame_position(735), 0);
  // Closes the slice handed out above by reporting its whole budget as run.
  left = 0;
  timer_cpu_ran(cpu, budget);
}

}  // namespace
