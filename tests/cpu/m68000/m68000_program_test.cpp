// The GNU as program (m68000_program.s) run to its end: traps and RTE, line
// A, CHK and TRAPV, MOVEM frames around a subroutine with LINK and UNLK,
// register and memory shifts, user mode and a privilege violation, RTR, and
// a STOP woken by the host's interrupt. Its end state is checked against
// the counts the program must reach and a model of its checksum.
#include <gtest/gtest.h>

#include "cpu/m68000/m68000_program.h"

namespace {

namespace p = m68000_program;

TEST(M68000Program, ReachesItsEndState) {
  if (!*ORVO_M68000_PROGRAM) GTEST_SKIP() << "no m68k-linux-gnu-as: the 68000 program was not assembled";
  M68000TestMachine m;
  ASSERT_TRUE(m.ok());
  constexpr uint32_t rounds = 5;
  ASSERT_TRUE(p::load(m, ORVO_M68000_PROGRAM, rounds)) << ORVO_M68000_PROGRAM;
  m68000_reset_core(nullptr);
  ASSERT_GT(p::run_to_end(10'000'000), 0) << "the program did not reach its final STOP; PC " << std::hex << m68000.pc;
  EXPECT_EQ(m.lng(p::DONE), p::DONE_MARK);
  EXPECT_EQ(m.lng(p::TRAP0_COUNT), rounds);
  EXPECT_EQ(m.lng(p::LINEA_COUNT), rounds);
  EXPECT_EQ(m.lng(p::CHK_COUNT), 2 * rounds);
  EXPECT_EQ(m.lng(p::TRAPV_COUNT), rounds);
  EXPECT_EQ(m.lng(p::PRIV_COUNT), 1u);
  EXPECT_EQ(m.lng(p::IRQ_COUNT), 1u);
  EXPECT_EQ(m.word(p::USER_SR) & 0xff00, 0x0000);
  EXPECT_EQ(m.word(p::RTR_SR), 0x201f);  // mask 0 from the user-mode SR TRAP #1 returned to
  EXPECT_EQ(m.word(p::IRQ_STACKED_SR) & 0xff00, 0x2000);
  EXPECT_EQ(m.word(p::IRQ_SR) & 0xff00, 0x2300);
  const p::Model want = p::model(m, int(rounds) + 1);
  EXPECT_EQ(m.lng(p::CHECKSUM), want.checksum);
  EXPECT_EQ(m.word(p::MEMORY_SHIFTED), want.memory_word);
  // What MOVEM kept across every call.
  const uint32_t kept_d[] = {0x22222222, 0x33333333, 0x44444444, 0x55555555, 0x66666666};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m68000.d[2 + i], kept_d[i]) << "D" << 2 + i;
  for (unsigned i = 1; i <= 4; ++i) EXPECT_EQ(m68000.a[i], 0x11110000u * i) << "A" << i;
  EXPECT_EQ(m68000.a[7], 0x10000u);  // every frame popped
  EXPECT_EQ(m68000.usp, 0x8000u);
  EXPECT_EQ(m68000_get_sr() & 0xff00, 0x2700u);
}

}  // namespace
