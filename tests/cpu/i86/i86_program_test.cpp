// The nasm-built 80186 programs (REP string instructions, ENTER/LEAVE at
// several levels, PUSHA/POPA and PUSH immediate, three-operand IMUL, shifts
// by immediates) run on the core and on libx86emu; registers, the flags the
// programs leave defined and memory must agree. BOUND is checked on the core
// alone, against the results its program documents: libx86emu's BOUND takes
// its interrupt even for a register inside the bounds.
// Memory below the final SP in the stack segment is left out: it holds dead
// pushed FLAGS words, whose bits 12-15 the 8086 sets and a 386 clears.
#include <gtest/gtest.h>

#include <string>

#include "cpu/i86/i86_programs.h"

namespace {

using namespace i86_programs;

constexpr uint16_t kDefinedFlags = 0x0001 | 0x0004 | 0x0040 | 0x0080 | 0x0400 | 0x0800;  // C P Z S D O

class I86Programs : public testing::TestWithParam<const char*> {};

TEST_P(I86Programs, AgreeWithLibx86emu) {
  const std::vector<uint8_t> program = read_program(GetParam());
  ASSERT_FALSE(program.empty()) << "not assembled: " << GetParam();
  I86TestMachine tm;
  ASSERT_TRUE(tm.ok());
  const Result core = run_on_core(tm, program);
  ASSERT_TRUE(core.ok) << "the program did not reach HLT";
#ifndef ORVO_HAVE_X86EMU
  GTEST_SKIP() << "libx86emu is not installed (Debian libx86emu-dev)";
#else
  const Result peer = run_on_peer(program);
  static constexpr const char* names[8] = {"AX", "CX", "DX", "BX", "SP", "BP", "SI", "DI"};
  for (int n = 0; n < 8; ++n) EXPECT_EQ(core.regs[n], peer.regs[n]) << names[n];
  for (int n = 0; n < 4; ++n) EXPECT_EQ(core.sregs[n], peer.sregs[n]) << "segment " << n;
  EXPECT_EQ(core.flags & kDefinedFlags, peer.flags & kDefinedFlags);
  const unsigned stack_live = 0x40000 + core.regs[I86_SP];
  int differ = 0;
  for (unsigned a = kMemoryFirst; a < kMemoryEnd; ++a) {
    if (a >= 0x40000 && a < stack_live) continue;
    const unsigned i = a - kMemoryFirst;
    if (core.memory[i] != peer.memory[i] && differ++ < 8)
      ADD_FAILURE() << std::hex << "memory " << a << ": core " << int(core.memory[i]) << ", libx86emu "
                    << int(peer.memory[i]);
  }
  EXPECT_EQ(differ, 0);
#endif
}

TEST(I86BoundProgram, TakesInterrupt5OutOfRangeAndReturnsToBound) {
  const std::vector<uint8_t> program = read_program("bound");
  ASSERT_FALSE(program.empty()) << "not assembled: bound";
  I86TestMachine tm;
  ASSERT_TRUE(tm.ok());
  const Result core = run_on_core(tm, program);
  ASSERT_TRUE(core.ok) << "the program did not reach HLT";
  auto word = [&](unsigned a) { return core.memory[a - kMemoryFirst] | core.memory[a + 1 - kMemoryFirst] << 8; };
  EXPECT_EQ(word(0x20104), 0);
  EXPECT_EQ(word(0x20106), 0);
  EXPECT_EQ(word(0x20108), 2) << "INT 5 twice";
  EXPECT_EQ(word(0x2010a), 0xfff6);
  EXPECT_EQ(word(0x2010c), 20);
  EXPECT_EQ(word(0x2010e), 5);
}

INSTANTIATE_TEST_SUITE_P(Programs, I86Programs, testing::Values("strings", "frames", "arith"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
