// The main loop with real parts: two 6502s of one core, each in its own
// memory region, run a counting loop and take one NMI per frame.
#include <gtest/gtest.h>

#include <vector>

#include "src/cpuintrf.h"
#include "src/interrupts.h"
#include "src/memory.h"
#include "test_core.h"

namespace {

constexpr MemReadRange ram_read[] = {{0x0000, 0xffff, MAP_RAM}, {}};
constexpr MemWriteRange ram_write[] = {{0x0000, 0xffff, MAP_RAM}, {}};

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
  MachineSetup setup;
  for (int i = 0; i < 2; ++i) {
    CpuSlot& s = setup.cpus[i];
    s.type = CPU_M6502;
    s.clock = i ? 2000000 : 1000000;
    s.region = i;
    s.read_map = ram_read;
    s.write_map = ram_write;
    s.frame_interrupt = intgen_nmi;
    s.frame_interrupts = 1;
  }
  setup.frame_rate = 60;
  setup.bitmap_height = 262;
  MachineInstance saved = *Machine;
  SystemDriver game;
  Machine->game = &game;
  Machine->setup = &setup;
  Machine->audio_rate = 44100;
  for (int i = 0; i < 2; ++i) {
    Machine->region_base[i] = ram[i].data();
    Machine->region_size[i] = 0x10000;
  }
  services::clear();
  services::quit_after = 10;
  cpu_setup_all();
  ASSERT_TRUE(mem_setup_cpus());
  cpu_main_loop();
  mem_release();
  reset_cpu_interface();
  *Machine = saved;

  // One NMI per frame each. The tenth frame's NMIs are pending when the loop
  // sees the quit request; the slice already chosen (CPU 0's) still runs.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ram[i][0x11], 10 - i);
    EXPECT_EQ(ram[i][0x12], 0x11 * (i + 1));
    EXPECT_NE(ram[i][0x10], 0);
  }
}

}  // namespace
