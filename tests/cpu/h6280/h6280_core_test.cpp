// The HuC6280 core where the single-step vectors are silent: the run loop,
// interrupt entry and priority, the block transfers, bank translation across
// pages, register access, the description texts and the set-up check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpu/h6280/h6280_test_machine.h"

namespace {

// Bank 0 holds the code, the zero page (physical 0x00-0xFF) and the stack
// (0x100-0x1FF): every page shows bank 0 after reset. The vectors point into it: IRQ2 0x1100, IRQ1 0x1200, timer 0x1300, NMI 0x1400.
struct H6280 : ::testing::Test {
  H6280TestMachine tm;
  void SetUp() override {
    ASSERT_TRUE(tm.ok());
    const unsigned vectors[] = {0x1100, 0x1200, 0x1300, 0x1400};
    for (int i = 0; i < 4; ++i) {
      tm.at(0x1ff6 + 2 * i) = uint8_t(vectors[i]);
      tm.at(0x1ff7 + 2 * i) = uint8_t(vectors[i] >> 8);
    }
    tm.reset_at(0x1000);
    acks().clear();
    h6280_install_irq_ack([](int line) {
      acks().push_back(line);
      h6280.irq_state[line] = 0;  // a held line, released on acknowledge
      return 0;
    });
  }
  static unsigned s_of() { return h6280.sp & 0xff; }
  static std::vector<int>& acks() {
    static std::vector<int> v;
    return v;
  }
};

TEST_F(H6280, ResetState) {
  EXPECT_EQ(h6280.p, 0x06);
  EXPECT_EQ(h6280.sp, 0x1ffu);
  EXPECT_EQ(h6280.pc, 0x1000u);
  for (uint8_t m : h6280.mpr) EXPECT_EQ(m, 0);
  EXPECT_STREQ(h6280_describe(nullptr, 2), "S:FF");
  EXPECT_STREQ(h6280_describe(nullptr, CORE_INFO_FLAGS), ".....IZ.");
}

TEST_F(H6280, JumpToItselfEndsTheSlice) {
  tm.load(0x1000, {0x80, 0xfe});  // BRA *
  EXPECT_EQ(h6280_run(100), 100);
  EXPECT_EQ(h6280_cycles_left, 0);
  EXPECT_EQ(h6280.pc, h6280.ppc);
  // Reached with the counter already below zero: the overshoot counts.
  tm.load(0x1000, {0xea, 0x80, 0xfe});  // NOP, BRA *
  EXPECT_EQ(h6280_run(4), 6);
}

TEST_F(H6280, CslTakesNoCycles) {
  tm.load(0x1000, {0x54, 0xea});  // CSL, NOP
  EXPECT_EQ(h6280_run(1), 2);
  EXPECT_EQ(h6280.pc, 0x1002u);
}

TEST_F(H6280, IllegalOpcodeIsOneByteOfTwoCycles) {
  tm.load(0x1000, {0x0b});
  EXPECT_EQ(tm.step(), 2);
  EXPECT_EQ(h6280.pc, 0x1001u);
}

TEST_F(H6280, HeldIrqWaitsForCliThenEntersAtOnce) {
  tm.load(0x1000, {0x58});  // CLI
  h6280.p |= H6280_I;
  h6280_drive_irq(H6280_IRQ1_LINE, LINE_STATE_HOLD);
  EXPECT_EQ(h6280.pc, 0x1000u);
  EXPECT_EQ(h6280_run(1), 2 + 7);
  EXPECT_EQ(h6280.pc, 0x1200u);
  EXPECT_EQ(acks(), std::vector<int>{0});
  EXPECT_EQ(h6280.p & (H6280_I | H6280_B | H6280_D), H6280_I);
}

TEST_F(H6280, PriorityIsIrq1Irq2TimerUnderTheMask) {
  struct Case {
    uint8_t mask;
    unsigned vector;
  } cases[] = {{0x00, 0x1200}, {H6280_MASK_IRQ1, 0x1100}, {H6280_MASK_IRQ1 | H6280_MASK_IRQ2, 0x1300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    tm.reset_at(0x1000);
    h6280.p |= H6280_I;
    h6280.irq_mask = c.mask;
    for (int line = 0; line < 3; ++line) h6280_drive_irq(line, LINE_STATE_ASSERT);
    h6280_write_register(H6280_REG_P, 0);  // no check: P written directly
    EXPECT_EQ(h6280.pc, 0x1000u);
    h6280_write_register(H6280_REG_IM, c.mask);  // writing IM runs the check
    EXPECT_EQ(h6280.pc, c.vector);
  }
}

TEST_F(H6280, RtiEntersTheNextPendingSource) {
  tm.load(0x1200, {0x40});  // IRQ1 handler: RTI
  h6280.p |= H6280_I;
  h6280_drive_irq(H6280_IRQ1_LINE, LINE_STATE_HOLD);
  h6280_drive_irq(H6280_TIMER_LINE, LINE_STATE_HOLD);
  tm.load(0x1000, {0x58});
  h6280_run(1);  // CLI enters IRQ1
  EXPECT_EQ(h6280.pc, 0x1200u);
  h6280_run(1);  // its RTI restores I clear and enters the timer
  EXPECT_EQ(h6280.pc, 0x1300u);
  EXPECT_EQ(acks(), (std::vector<int>{0, 2}));
}

TEST_F(H6280, NmiOnEdgesOnly) {
  h6280.p |= H6280_I;
  h6280_drive_nmi(1);
  EXPECT_EQ(h6280.pc, 0x1400u);
  h6280.pc = 0x1000;
  h6280_drive_nmi(1);
  EXPECT_EQ(h6280.pc, 0x1000u);
  h6280_drive_nmi(0);
  h6280_drive_nmi(1);
  EXPECT_EQ(h6280.pc, 0x1400u);
  // An entry between slices is charged at the start of the next run: 10 - 7
  // leaves 3, two NOPs run.
  h6280.extra_cycles = 0;
  h6280_drive_nmi(0);
  h6280_drive_nmi(1);
  tm.load(0x1400, {0xea, 0xea, 0xea});
  EXPECT_EQ(h6280_run(10), 11);
  EXPECT_EQ(h6280.pc, 0x1402u);
  EXPECT_EQ(h6280.extra_cycles, 0);
}

TEST_F(H6280, BlockTransfers) {
  struct Case {
    uint8_t opcode;
    unsigned src, dst, length;
    std::vector<std::pair<unsigned, uint8_t>> expect;  // physical address, byte
  } cases[] = {
      {0x73, 0x0600, 0x0400, 0, {{0x0400, 0}}},
      {0x73, 0x0600, 0x0400, 3, {{0x0400, 0xa0}, {0x0401, 0xa1}, {0x0402, 0xa2}, {0x0403, 0}}},
      {0xc3, 0x0602, 0x0402, 3, {{0x0400, 0xa0}, {0x0401, 0xa1}, {0x0402, 0xa2}}},
      {0xd3, 0x0600, 0x0400, 3, {{0x0400, 0xa2}, {0x0401, 0}}},
      {0xe3, 0x0600, 0x0402, 4, {{0x0402, 0xa2}, {0x0403, 0xa3}, {0x0404, 0}}},
      {0xf3, 0x0600, 0x0400, 4, {{0x0400, 0xa0}, {0x0401, 0xa1}, {0x0402, 0xa0}, {0x0403, 0xa1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    tm.reset_at(0x1000);
    for (unsigned a = 0x400; a < 0x410; ++a) tm.at(a) = 0;
    for (unsigned i = 0; i < 4; ++i) tm.at(0x0600 + i) = uint8_t(0xa0 + i);
    tm.load(0x1000, {c.opcode, uint8_t(c.src), uint8_t(c.src >> 8), uint8_t(c.dst), uint8_t(c.dst >> 8),
                     uint8_t(c.length), uint8_t(c.length >> 8)});
    EXPECT_EQ(tm.step(), 17 + 6 * int(c.length));
    EXPECT_EQ(h6280.pc, 0x1007u);
    for (auto [a, v] : c.expect) EXPECT_EQ(tm.at(a), v) << std::hex << a;
  }
}

TEST_F(H6280, OperandStraddlingPagesUsesTwoBanks) {
  h6280.mpr[0] = 0x10;  // logical 0x0000-0x1FFF
  h6280.mpr[1] = 0x20;  // logical 0x2000-0x3FFF
  h6280.pc = 0x1ffe;
  tm.at(0x10 << 13 | 0x1ffe) = 0xad;  // LDA abs: low byte in bank 0x10 ...
  tm.at(0x10 << 13 | 0x1fff) = 0x34;
  tm.at(0x20 << 13 | 0x0000) = 0x12;  // ... high byte in bank 0x20
  tm.at(0x10 << 13 | 0x1234) = 0x5a;
  EXPECT_EQ(tm.step(), 5);
  EXPECT_EQ(h6280.a, 0x5a);
  EXPECT_EQ(h6280.pc, 0x2001u);
}

TEST_F(H6280, StackWrapsWithinItsPage) {
  h6280.mpr[1] = 0xf8;
  h6280.sp = 0x100;
  h6280.a = 0x77;
  tm.load(0x1000, {0x48});  // PHA
  tm.step();
  EXPECT_EQ(tm.at(0xf8 << 13 | 0x100), 0x77);
  EXPECT_EQ(h6280.sp, 0x1ffu);
}

TEST_F(H6280, DecimalArithmetic) {
  struct Case {
    uint8_t opcode, a, operand, p, want_a, want_p_bits, checked_bits;
  } cases[] = {
      {0x69, 0x58, 0x46, H6280_D | H6280_C, 0x05, H6280_C | H6280_V, H6280_C | H6280_V | H6280_N | H6280_Z},
      {0x69, 0x99, 0x01, H6280_D, 0x00, H6280_C | H6280_Z, H6280_C | H6280_Z},
      {0xe9, 0x00, 0x01, H6280_D | H6280_C, 0x99, H6280_N, H6280_N | H6280_C},
      {0xe9, 0x46, 0x12, H6280_D | H6280_C, 0x34, H6280_C, H6280_C},
      {0x69, 0x7f, 0x01, 0, 0x80, H6280_N | H6280_V, H6280_N | H6280_V | H6280_C},
  };
  for (const Case& c : cases) {
    tm.reset_at(0x1000);
    h6280.a = c.a;
    h6280.p = c.p;
    tm.load(0x1000, {c.opcode, c.operand});
    tm.step();
    EXPECT_EQ(h6280.a, c.want_a);
    EXPECT_EQ(h6280.p & c.checked_bits, c.want_p_bits);
  }
}

// Short programs at 0x1000 run instruction by instruction; each case checks
// the registers and the cycles of its last instruction.
TEST_F(H6280, InstructionCases) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    int steps;
    uint8_t a, p;  // starting A and P
    int want_a = -1;
    uint8_t p_mask = 0, p_want = 0;
    int want_pc = -1, want_cycles = -1;
  } cases[] = {
      {"SET then LDA clears T", {0xf4, 0xa9, 0x01}, 2, 0, 0, 1, H6280_T, 0},
      {"SET then STA keeps T", {0xf4, 0x85, 0x50}, 2, 0, 0, -1, H6280_T, H6280_T},
      {"TST #$C0 on a zero byte", {0x83, 0xc0, 0x60}, 1, 0, 0, -1, H6280_N | H6280_V | H6280_Z,
       H6280_N | H6280_V | H6280_Z, -1, 7},
      {"BIT #$80 with A $FF", {0x89, 0x80}, 1, 0xff, H6280_V | H6280_Z, -1, H6280_N | H6280_V | H6280_Z, H6280_N},
      {"TMA #$81 takes MPR7", {0x43, 0x81}, 1, 0x99, 0, 0x07},
      {"TMA #$00 leaves A", {0x43, 0x00}, 1, 0x99, 0, 0x99},
      {"JMP ($12FF) stays in its page", {0x6c, 0xff, 0x12}, 1, 0, 0, -1, 0, 0, 0x3412, 7},
      {"LDA $FFF0,X wraps to $0010", {0xa2, 0x20, 0xbd, 0xf0, 0xff}, 2, 0, 0, 0x5e},
      {"(zp,X) pointer wraps in page zero", {0xa2, 0x01, 0xa1, 0xfe}, 2, 0, 0, 0x6b},
      {"BBR0 on an even byte branches", {0x0f, 0x62, 0x10}, 1, 0, 0, -1, 0, 0, 0x1013, 8},
      {"BBR0 on an odd byte falls through", {0x0f, 0x61, 0x10}, 1, 0, 0, -1, 0, 0, 0x1003, 6},
      {"PLX of zero sets Z", {0xa9, 0x00, 0x48, 0xfa}, 3, 0, 0, -1, H6280_Z | H6280_N, H6280_Z},
      {"PLY of $80 sets N", {0xa9, 0x80, 0x48, 0x7a}, 3, 0, 0, -1, H6280_Z | H6280_N, H6280_N},
      {"BSR pushes its offset byte", {0x44, 0x10, 0x00}, 1, 0, 0, -1, 0, 0, 0x1012, 8},
      {"BSR returns after itself", {0x44, 0x10, 0xea}, 1, 0, 0, -1, 0, 0, 0x1012},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tm.reset_at(0x1000);
    tm.at(0x12ff) = 0x12;  // JMP ($12FF): low byte ...
    tm.at(0x1200) = 0x34;  // ... high byte from $1200
    tm.at(0x1300) = 0x56;  // (not from $1300)
    tm.at(0x0010) = 0x5e;
    tm.at(0x61) = 0x01;  // odd zero-page byte
    tm.at(0x62) = 0x02;  // even
    tm.at(0xff) = 0x34;  // (zp,X) pointer $1234 across the page-zero wrap
    tm.at(0x00) = 0x12;
    tm.at(0x1234) = 0x6b;
    tm.at(0x1012) = 0x60;         // RTS at the BSR target
    tm.at(0x0000 + 0x60) = 0;
    for (size_t i = 0; i < c.code.size(); ++i) tm.at(0x1000 + unsigned(i)) = c.code[i];
    h6280.a = c.a;
    h6280.p = c.p;
    h6280.mpr[7] = 0x07;
    int cycles = 0;
    for (int i = 0; i < c.steps; ++i) cycles = tm.step();
    if (c.want_a >= 0) {
      EXPECT_EQ(h6280.a, c.want_a);
    }
    EXPECT_EQ(h6280.p & c.p_mask, c.p_want);
    if (c.want_pc >= 0) {
      EXPECT_EQ(h6280.pc, unsigned(c.want_pc));
    }
    if (c.want_cycles >= 0) {
      EXPECT_EQ(cycles, c.want_cycles);
    }
  }
}

TEST_F(H6280, BrkAndInterruptEntryLeaveBInP) {
  tm.load(0x1000, {0x00, 0x00});  // BRK, padding
  tm.load(0x1100, {0x08});        // IRQ2/BRK vector: PHP
  tm.step();
  EXPECT_EQ(h6280.pc, 0x1100u);
  EXPECT_TRUE(h6280.p & H6280_B);
  tm.step();
  EXPECT_TRUE(tm.at(0x100 | (s_of() + 1)) & H6280_B);  // PHP after BRK: B set
  // An interrupt clears B in P itself and keeps T.
  h6280.p = uint8_t(H6280_B | H6280_T);
  h6280_drive_irq(H6280_IRQ1_LINE, LINE_STATE_HOLD);
  EXPECT_EQ(h6280.pc, 0x1200u);
  EXPECT_EQ(h6280.p & (H6280_B | H6280_T | H6280_I), H6280_T | H6280_I);
  EXPECT_EQ(tm.at(0x100 | (s_of() + 1)) & H6280_B, 0);  // the pushed copy too
}

TEST_F(H6280, RtiPullingISetEntersNothing) {
  h6280_drive_irq(H6280_IRQ1_LINE, LINE_STATE_ASSERT);
  EXPECT_EQ(h6280.pc, 0x1000u);  // reset leaves I set
  h6280.sp = 0x1fc;
  tm.at(0x1fd) = H6280_I;  // P
  tm.at(0x1fe) = 0x00;     // PC low
  tm.at(0x1ff) = 0x15;     // PC high
  tm.load(0x1000, {0x40});
  tm.step();
  EXPECT_EQ(h6280.pc, 0x1500u);
}

TEST_F(H6280, PortsAndBankTransfers) {
  tm.load(0x1000, {0x03, 0x11, 0x13, 0x22, 0x23, 0x33, 0xa9, 0x44, 0x53, 0xff, 0x43, 0x00, 0x43, 0x81});
  for (int i = 0; i < 7; ++i) tm.step();
  EXPECT_EQ(H6280TestMachine::port_writes(), (std::vector<std::pair<int, int>>{{0, 0x11}, {2, 0x22}, {3, 0x33}}));
  for (uint8_t m : h6280.mpr) EXPECT_EQ(m, 0x44);
}

TEST_F(H6280, RegistersByNumber) {
  h6280_write_pc(0x12345);
  EXPECT_EQ(h6280.pc & 0xffff, 0x2345u);
  h6280_write_sp(0x1234);
  EXPECT_EQ(h6280_read_sp(), 0x34u);
  h6280_write_timer_port(0, 0x55);
  h6280_write_timer_port(1, 0xff);
  EXPECT_EQ(h6280_read_timer_port(0), 0x55);
  EXPECT_EQ(h6280_read_register(H6280_REG_TMR), 1u);
  EXPECT_EQ(h6280_read_register(99), 0u);
}

TEST(H6280Setup, RegionSmallerThanTheSpaceIsRefused) {
  H6280TestMachine small(0x10000);
  EXPECT_FALSE(small.ok());
}

}  // namespace
