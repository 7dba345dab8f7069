// The main loop with real parts: two CPUs of one core, each in its own memory
// region, run a counting loop and take one interrupt per frame.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "core/cpuintrf.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/test_core.h"
#include "cpu/cpu_table.h"

namespace {

constexpr MemReadRange ram_read[] = {{0x0000, 0xffff, MAP_RAM}, {}};
constexpr MemWriteRange ram_write[] = {{0x0000, 0xffff, MAP_RAM}, {}};

// Runs ten frames of the machine `setup`, region i holding ram[i]; *frames
// (when asked) gets the frames the loop drew.
void run_machine(const MachineSetup& setup, std::span<std::vector<uint8_t>> ram, int* frames = nullptr) {
  MachineInstance saved = *Machine;
  SystemDriver game;
  Machine->game = &game;
  Machine->setup = &setup;
  Machine->audio_rate = 44100;
  for (size_t i = 0; i < ram.size(); ++i) {
    Machine->region_base[i] = ram[i].data();
    Machine->region_size[i] = 0x10000;
  }
  services::clear();
  services::quit_after = 10;
  cpu_set_core_table(cpu_cores);
  cpu_setup_all();
  ASSERT_TRUE(mem_setup_cpus());
  cpu_main_loop();
  mem_release();
  reset_cpu_interface();
  if (frames) *frames = services::frames;
  services::restore();
  *Machine = saved;
}

// Runs ten frames of a machine of two CPUs of `type` (clocks `clocks`), CPU i
// in region i holding ram[i], with `frame_interrupt` once per frame.
void run_two_cpus(int type, const int (&clocks)[2], InterruptRoutine frame_interrupt, std::vector<uint8_t> (&ram)[2]) {
  MachineSetup setup;
  for (int i = 0; i < 2; ++i) {
    CpuSlot& s = setup.cpus[i];
    s.type = type;
    s.clock = clocks[i];
    s.region = i;
    s.read_map = ram_read;
    s.write_map = ram_write;
    s.frame_interrupt = frame_interrupt;
    s.frame_interrupts = 1;
  }
  setup.frame_rate = 60;
  setup.bitmap_height = 262;
  run_machine(setup, ram);
}

TEST(MachineLoop, TwoSixFiveOhTwosShareTheirCoreAndKeepTheirOwnState) {
  std::vector<uint8_t> ram[2] = {std::vector<uint8_t>(0x10000), std::vector<uint8_t>(0x10000)};
  for (int i = 0; i < 2; ++i) {
    auto& r = ram[i];
    // LDX #id; loop: STX $12; INC $10; JMP loop. A mix-up of the two CPUs'
    // registers would store the other CPU's id.
    const uint8_t main_loop[] = {0xa2, uint8_t(0x11 * (i + 1)), 0x86, 0x12, 0xe6, 0x10, 0x4c, 0x02, 0x02};
    const uint8_t nmi[] = {0xe6, 0x11, 0x40};  // INC $11; RTI
    std::copy(std::begin(main_loop), std::end(main_loop), &r[0x200]);
    std::copy(std::begin(nmi), std::end(nmi), &r[0x300]);
    r[0xfffa] = 0x00, r[0xfffb] = 0x03;  // NMI
    r[0xfffc] = 0x00, r[0xfffd] = 0x02;  // reset
  }
  run_two_cpus(CPU_M6502, {1000000, 2000000}, intgen_nmi, ram);

  // One NMI per frame each. The tenth frame's NMIs are pending when the loop
  // sees the quit request; the slice already chosen (CPU 0's) still runs.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ram[i][0x11], 10 - i);
    EXPECT_EQ(ram[i][0x12], 0x11 * (i + 1));
    EXPECT_NE(ram[i][0x10], 0);
  }
}

// The Z80s take a maskable interrupt in IM 1; the line is held until the core
// acknowledges it.
TEST(MachineLoop, TwoZ80sShareTheirCoreAndTakeFrameInterrupts) {
  std::vector<uint8_t> ram[2] = {std::vector<uint8_t>(0x10000), std::vector<uint8_t>(0x10000)};
  for (int i = 0; i < 2; ++i) {
    // IM 1; LD SP,F000h; EI; loop: LD A,id; LD (8012h),A; LD HL,8010h; INC (HL); JP loop.
    const uint8_t main_loop[] = {0xed, 0x56, 0x31, 0x00, 0xf0, 0xfb, 0x3e, uint8_t(0x11 * (i + 1)), 0x32,
                                 0x12, 0x80, 0x21, 0x10, 0x80, 0x34, 0xc3, 0x06, 0x00};
    const uint8_t irq[] = {0xe5, 0x21, 0x11, 0x80, 0x34, 0xe1, 0xfb, 0xc9};  // PUSH HL; INC (8011h); POP HL; EI; RET
    std::copy(std::begin(main_loop), std::end(main_loop), &ram[i][0x0000]);
    std::copy(std::begin(irq), std::end(irq), &ram[i][0x0038]);
  }
  run_two_cpus(CPU_Z80, {3579545, 4000000}, intgen_irq, ram);

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ram[i][0x8011], 10 - i);
    EXPECT_EQ(ram[i][0x8012], 0x11 * (i + 1));
    EXPECT_NE(ram[i][0x8010], 0);
  }
}

// A status register whose read drops the interrupt line, under which the
// CPU runs (JMP $1000 read through it): every slice starts with the bases
// selected there, that read cuts the slice before it runs, and the CPU runs
// what is left. Time must still go on; past a million reads the machine is
// taken as stuck and stopped.
int status_reads = 0;
int status_r(int offset) {
  if (++status_reads > 1000000) frame_timing.quit = 1;  // the loop ends at once
  cpu_drive_irq_line(0, 0, LINE_STATE_CLEAR);
  constexpr uint8_t jmp_self[] = {0x4c, 0x00, 0x10};
  return offset < 3 ? jmp_self[offset] : 0xea;
}
constexpr MemReadRange status_read[] = {{0x0000, 0x0fff, MAP_RAM}, {0x1000, 0x100f, status_r},
                                        {0x1010, 0xffff, MAP_RAM}, {}};

TEST(MachineLoop, SliceCutByTheBasesSelectionStillRuns) {
  std::vector<uint8_t> ram(0x10000);
  ram[0xfffc] = 0x00, ram[0xfffd] = 0x10;  // reset into the status register
  MachineSetup setup;
  setup.cpus[0] = {.type = CPU_M6502, .clock = 1000000, .read_map = status_read, .write_map = ram_write};
  setup.frame_rate = 60;
  setup.bitmap_height = 262;
  status_reads = 0;
  int frames = 0;
  ASSERT_NO_FATAL_FAILURE(run_machine(setup, {&ram, 1}, &frames));
  EXPECT_EQ(frames, 10);
  EXPECT_LE(status_reads, 1000000) << "time stood still";
}

}  // namespace
