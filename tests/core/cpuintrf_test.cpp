#include "core/cpuintrf.h"
#include "cpu/cpu_table.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "core/interrupts.h"
#include "core/test_core.h"
#include "core/timer.h"

namespace {

TEST(CpuSetup, RowWithWrongTypeNumberEndsTheProgram) {
  static CpuCore rows[CPU_TYPE_COUNT];
  static const CpuCore* table[CPU_TYPE_COUNT];
  for (int i = 0; i < CPU_TYPE_COUNT; ++i) {
    rows[i] = testcore::row(i);
    table[i] = &rows[i];
  }
  // Only row 3 disagrees with its index, so the message must name slot 3 and the wrong number 7.
  rows[3].type_id = 7;
  MachineSetup setup = test_setup({CPU_Z80});
  Machine->setup = &setup;
  cpu_set_core_table(table);
  // The exit happens in a child process, so the parent carries on with its own state and can
  // restore the normal table below.
  EXPECT_EXIT(cpu_setup_all(), ::testing::ExitedWithCode(1),
              "CPU #3 \\[Test\\] wrong ID 7: check the CPU type table!");
  cpu_set_core_table(nullptr);
  // The program's own table is in order.
  cpu_setup_all();
  EXPECT_EQ(cpu_count(), 1);
  reset_cpu_interface();
  Machine->setup = nullptr;
}

// Each row's bus slots are those of the bus its CPU type uses.
TEST(CpuCoreTable, EveryRowIsOnItsBus) {
  // Indexed by CPU type number, so the order matters. A new type needs its entry here: a missing
  // one would be null and dereferenced in the loop.
  const CpuBusSpec* const buses[CPU_TYPE_COUNT] = {
      &bus16_spec, &bus16_spec, &bus16_spec, &bus16_spec, &bus16_spec,   &bus21_spec,
      &bus20_spec, &bus16_spec, &bus24_spec, &bus16be_spec, &bus16_spec, &bus16_spec,
  };
  for (int type = 0; type < CPU_TYPE_COUNT; ++type) {
    const CpuCore& c = *cpu_cores[type];
    const CpuBusSpec& bus = *buses[type];
    EXPECT_EQ(c.bus_read, bus.read) << "type " << type;
    EXPECT_EQ(c.bus_write, bus.write) << "type " << type;
    EXPECT_EQ(c.bus_set_opcode_base, bus.set_opcode_base) << "type " << type;
    EXPECT_EQ(c.lookup_high_bits, bus.high_bits) << "type " << type;
    EXPECT_EQ(c.lookup_low_bits, bus.low_bits) << "type " << type;
    EXPECT_EQ(c.lookup_skip_bits, bus.skip_bits) << "type " << type;
  }
}

TEST(CpuSetup, CoreWithoutContextAborts) {
  static CpuCore rows[CPU_TYPE_COUNT];
  static const CpuCore* table[CPU_TYPE_COUNT];
  for (int i = 0; i < CPU_TYPE_COUNT; ++i) {
    rows[i] = testcore::row(i);
    table[i] = &rows[i];
  }
  // read_context returns the size of the context, so 0 means nothing to save. cpu_setup_all
  // accepts such a row; the abort comes from cpu_main_loop.
  rows[CPU_M6809].read_context = [](void*) { return 0; };
  MachineSetup setup = test_setup({CPU_Z80, CPU_M6809});
  Machine->setup = &setup;
  cpu_set_core_table(table);
  cpu_setup_all();
  EXPECT_EXIT(cpu_main_loop(), ::testing::KilledBySignal(SIGABRT),
              "CPU #1 claims to need no context buffer!");
  reset_cpu_interface();
  Machine->setup = nullptr;
}

TEST(CpuSetup, SlotsCountUpToTheFirstEmptyOne) {
  // CPU_DUMMY in slot 2 ends the count at 2, although slot 3 holds a Z80. The sound-only flag must
  // not show up in the type of slot 1.
  MachineSetup s = test_setup({CPU_Z80, CPU_M6502 | CPU_SOUND_ONLY, CPU_DUMMY, CPU_Z80});
  TestMachine m(s);
  EXPECT_EQ(cpu_count(), 2);
  EXPECT_EQ(cpu_core_of(1)->type_id, CPU_M6502);
  EXPECT_EQ(cpu_core_of(2)->type_id, CPU_DUMMY);
  EXPECT_DOUBLE_EQ(cpu_sec_to_cycles[1], 1e6);
  EXPECT_DOUBLE_EQ(cpu_cycles_to_sec[1], 1e-6);
}

TEST(CpuMainLoop, TwoCpusOfOneCoreKeepSeparateRegisters) {
  MachineSetup s = test_setup({CPU_Z80, CPU_Z80});
  s.cpus[1].clock = 2000000;
  TestMachine m(s);
  services::quit_after = 10;
  unsigned a[2] = {};
  int64_t cycles[2] = {};
  // Each frame overwrites the last values, so the checks see the final frame. A and the cycle
  // count are read together, which lets them be compared exactly.
  services::on_frame = [&] {
    for (int i = 0; i < 2; ++i) {
      a[i] = cpu_read_register_of(i, 3);
      cycles[i] = cpu_run_record(i)->total_cycles;
      EXPECT_TRUE(cpu_run_record(i)->keeps_context);
    }
  };
  // Looking at the other CPU in mid-slice leaves the running one's registers.
  unsigned other_a = 0;
  testcore::on_instruction = [&](int cpu) { other_a = cpu_read_register_of(1 - cpu, 3); };
  cpu_main_loop();
  EXPECT_GT(other_a, 0u);
  // Each instruction takes 4 cycles and counts in A.
  EXPECT_EQ(a[0], cycles[0] / 4);
  EXPECT_EQ(a[1], cycles[1] / 4);
  // Ten frames at 1 MHz are about 166667 cycles, or some 41666 instructions. The tolerance of 8
  // cycles is two instructions, since a slice ends on a whole instruction.
  EXPECT_NEAR(double(cycles[0]), 10 * 1e6 / 60, 8);
  EXPECT_NEAR(double(cycles[1]), 10 * 2e6 / 60, 8);
  EXPECT_EQ(cpu_count(), 0);
}

// Registers go through the buffers only when the other CPU of the core needs
// it: while CPU 1 is halted, CPU 0 runs slice after slice without a swap, and
// its buffer, when asked for, holds its live registers.
TEST(CpuMainLoop, ACpuAloneOnASharedCoreSwapsNoRegisters) {
  static CpuCore rows[CPU_TYPE_COUNT];
  static const CpuCore* table[CPU_TYPE_COUNT];
  // Static because a lambda without captures, as a plain function pointer needs, can still reach
  // it. It is zeroed just before the run, so set-up does not count.
  static int swaps;
  for (int i = 0; i < CPU_TYPE_COUNT; ++i) {
    rows[i] = testcore::row(i);
    table[i] = &rows[i];
  }
  rows[CPU_Z80].write_context = [](const void* buffer) {
    ++swaps;
    testcore::row(CPU_Z80).write_context(buffer);
  };
  MachineSetup s = test_setup({CPU_Z80, CPU_Z80});
  s.slices_per_frame = 8;
  TestMachine m(s);
  // The TestMachine constructor has already set up the CPUs, so set-up runs again to make them use
  // the counting rows.
  cpu_set_core_table(table);
  cpu_setup_all();
  services::quit_after = 9;
  int swaps_at[10] = {};
  services::on_frame = [&] {
    swaps_at[cpu_frame_count()] = swaps;
    // CPU 1 stops at frame 1 and resumes at frame 5. The comparisons start one frame after each
    // change, at 2 and 6, so a swap caused by the change itself is not counted.
    if (cpu_frame_count() == 1) cpu_set_running(1, 0);
    if (cpu_frame_count() == 5) cpu_set_running(1, 1);
  };
  unsigned buffer_a = 0, live_a = 0;
  testcore::on_instruction = [&](int cpu) {
    if (cpu != 0 || cpu_frame_count() != 3) return;
    buffer_a = static_cast<const testcore::Regs*>(cpu_context_buffer())->a;
    live_a = testcore::live.a;
  };
  swaps = 0;
  cpu_main_loop();
  EXPECT_EQ(swaps_at[4], swaps_at[2]);  // CPU 0 alone
  EXPECT_GT(swaps_at[8], swaps_at[6]);  // both again
  EXPECT_GT(live_a, 0u);
  EXPECT_EQ(buffer_a, live_a);
}

TEST(CpuMainLoop, SoundOnlyCpuNeverRunsAtSampleRateZero) {
  for (int rate : {0, 44100}) {
    SCOPED_TRACE(rate);
    MachineSetup s = test_setup({CPU_Z80, CPU_M6502 | CPU_SOUND_ONLY});
    TestMachine m(s, rate);
    services::quit_after = 3;
    // Neither expected result is -1, so a run in which the frame hook never fires fails on this
    // value.
    int running = -1;
    int64_t cycles = -1;
    services::on_frame = [&] {
      cpu_set_running(1, 1);  // no effect while silenced
      running = cpu_is_running(1);
      cycles = cpu_run_record(1)->total_cycles;
    };
    cpu_main_loop();
    EXPECT_EQ(running, rate ? 1 : 0);
    EXPECT_EQ(cycles > 0, rate != 0);
  }
}

TEST(CpuQueries, TimeUntilTheCurrentScanlineIsTheNextFrames) {
  MachineSetup s = test_setup({CPU_Z80});
  TestMachine m(s);
  services::quit_after = 3;
  double same = 0, next = 0;
  int line = -1;
  testcore::on_instruction = [&](int) {
    if (line < 0 && cpu_frame_count() == 1 && cpu_current_scanline() == 100) {
      line = 100;
      same = cpu_time_until_scanline(100);
      next = cpu_time_until_scanline(101);
    }
  };
  cpu_main_loop();
  ASSERT_EQ(line, 100);
  double frame = 1.0 / 60, period = frame / 262;  // no vblank: the bitmap's lines
  EXPECT_DOUBLE_EQ(cpu_scanline_period(), period);
  EXPECT_GT(same, frame - period);
  EXPECT_LE(same, frame);
  EXPECT_NEAR(same - next, frame - period, 1e-12);
}

TEST(CpuQueries, RegisterDumpFormatAndBound) {
  MachineSetup s = test_setup({CPU_Z80});
  TestMachine m(s);
  // The loop never runs here, so the dump has to take its values from the live registers.
  testcore::live = {0x1234, 0xff, 5, {}, 0};
  EXPECT_STREQ(cpu_register_text(), "CPU #0 [Test]\nPC:1234 SP:00FF \nA:00000005 \n1234: NOP\n\n");
  EXPECT_STREQ(cpu_register_text_of(0), cpu_register_text());
  // 39 texts of 71 characters each: one per line, cut at 1,024 characters.
  testcore::long_texts = true;
  EXPECT_EQ(std::strlen(cpu_register_text()), 1024u);
  EXPECT_EQ(std::strlen(cpu_register_text_of(0)), 1024u);
  EXPECT_STREQ(cpu_register_text_of(5), "");
}

}  // namespace
