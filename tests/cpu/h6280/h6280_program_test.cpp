// Whole programs assembled with ca65 --cpu huc6280 (extra.cmake), run on the
// test machine from reset: bank switching with a block move and a checksum,
// and IRQ priority under the interrupt mask.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cpu/h6280/h6280_test_machine.h"

namespace {

// Loads an 8 KB program image into bank 0 and resets; false when it is missing.
bool load_program(H6280TestMachine& tm, const char* name) {
  const std::string path = std::string(ORVO_H6280_PROGRAMS) + "/" + name;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const size_t n = std::fread(tm.ram(), 1, 0x2000, f);
  std::fclose(f);
  if (n != 0x2000) return false;
  h6280_reset_core(nullptr);
  return true;
}

// Runs slices until the program jumps to itself (at most `slices`).
bool run_to_idle(int slices) {
  for (int i = 0; i < slices; ++i) {
    h6280_run(10000);
    if (h6280.pc == h6280.ppc) return true;
  }
  return false;
}

constexpr unsigned zero_page = 0xf8u << 13;

TEST(H6280Programs, BanksBlockMoveAndChecksum) {
  H6280TestMachine tm;
  ASSERT_TRUE(tm.ok());
  ASSERT_TRUE(load_program(tm, "banks.bin"));
  ASSERT_TRUE(run_to_idle(10));
  for (unsigned i = 0; i < 256; ++i) {
    ASSERT_EQ(tm.at(0x10u << 13 | i), uint8_t(i ^ 0x5a)) << i;
    ASSERT_EQ(tm.at(0x11u << 13 | i), uint8_t(i ^ 0x5a)) << i;
  }
  EXPECT_EQ(tm.at(zero_page | 0), 0x80);
  EXPECT_EQ(tm.at(zero_page | 1), 0x7f);
  EXPECT_EQ(tm.at(zero_page | 2), 0x11);  // TMA #$08 read MPR3 back
  EXPECT_EQ(h6280.mpr[1], 0xf8);
  EXPECT_EQ(h6280.mpr[2], 0x10);
  EXPECT_EQ(h6280.mpr[3], 0x11);
}

TEST(H6280Programs, IrqPriorityUnderTheMask) {
  H6280TestMachine tm;
  ASSERT_TRUE(tm.ok());
  ASSERT_TRUE(load_program(tm, "irqs.bin"));
  // Held lines, released by the acknowledge as the scheduler's would be.
  h6280_install_irq_ack([](int line) {
    h6280.irq_state[line] = LINE_STATE_CLEAR;
    return 0;
  });
  h6280_run(1000);  // the program waits with I set
  for (int line = 0; line < 3; ++line) h6280_drive_irq(line, LINE_STATE_HOLD);
  h6280_write_register(H6280_REG_IM, H6280_MASK_IRQ2);
  tm.at(zero_page | 0x10) = 1;
  // CLI: IRQ1 first; its RTI finds IRQ2 masked and takes the timer.
  ASSERT_TRUE(run_to_idle(10));
  EXPECT_EQ(tm.at(zero_page | 0x11), 2);
  // Unmasking IRQ2 enters it at once.
  h6280_write_register(H6280_REG_IM, 0);
  ASSERT_TRUE(run_to_idle(10));
  ASSERT_EQ(tm.at(zero_page | 0x11), 3);
  EXPECT_EQ(tm.at(zero_page | 0x12), 1);
  EXPECT_EQ(tm.at(zero_page | 0x13), 3);
  EXPECT_EQ(tm.at(zero_page | 0x14), 2);
}

}  // namespace
