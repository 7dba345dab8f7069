// The Z80 core's own cases where the public test sets are silent: interrupt
// entry and timing, EI and HALT, the daisy chain, the busy-wait shortcuts,
// block repeats across slices, the register interface, texts, logging and
// save states.
#include "cpu/cpu_table.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/state.h"
#include "cpu/z80/z80.h"
#include "cpu/z80/z80_test_machine.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace {

using namespace z80_test;


class Z80Test : public ::testing::Test {
 protected:
  void SetUp() override { attach(true); }
  static unsigned reg(int n) { return z80_read_register(n); }
  static unsigned stack_word() { return z80_read_register(CPU_REG_STACK_BASE); }
};

// ---- instruction results the Part gives as examples ----

struct AluCase {
  const char* what;
  std::vector<uint8_t> code;
  uint8_t a, b, f;
  uint8_t want_a, want_f;
};

TEST_F(Z80Test, FlagResultsOfSelectedInstructions) {
  const AluCase cases[] = {
      {"ADD A,B overflow", {0x80}, 0x7f, 0x01, 0x00, 0x80, 0x94},
      {"SUB B borrow", {0x90}, 0x00, 0x01, 0x00, 0xff, 0xbb},
      {"CP n: bits 5/3 from the operand", {0xfe, 0x28}, 0x00, 0x00, 0x00, 0x00, 0xbb},
      {"RRCA: bits 5/3 before the rotation", {0x0f}, 0x29, 0x00, 0x00, 0x94, 0x29},
      {"RLCA", {0x07}, 0x94, 0x00, 0x00, 0x29, 0x29},
      {"DAA after 15h + 27h", {0x27}, 0x3c, 0x00, 0x00, 0x42, 0x14},
      {"DAA of 9Ah", {0x27}, 0x9a, 0x00, 0x00, 0x00, 0x55},
      {"NEG of 80h", {0xed, 0x44}, 0x80, 0x00, 0x00, 0x80, 0x87},
      {"NEG of 00h", {0xed, 0x44}, 0x00, 0x00, 0x00, 0x00, 0x42},
      {"SLL B of 80h", {0xcb, 0x30, 0x78}, 0x00, 0x80, 0x00, 0x01, 0x01},
      {"BIT 4,B of 38h: neither bit 5 nor 3", {0xcb, 0x60}, 0x00, 0x38, 0x01, 0x00, 0x11},
      {"BIT 5,B of 20h sets bit 5", {0xcb, 0x68}, 0x00, 0x20, 0x00, 0x00, 0x30},
  };
  for (const AluCase& c : cases) {
    attach(true);
    for (size_t i = 0; i < c.code.size(); ++i) ram[i] = c.code[i];
    edit([&](Z80Context& x) { x.af.w = uint16_t(c.a << 8 | c.f), x.bc.h = c.b; });
    z80_run(1);
    if (c.code.size() == 3) z80_run(1);  // the LD A,B that shows a CB result
    EXPECT_EQ(reg(Z80_REG_AF) >> 8, c.want_a) << c.what;
    if (c.code.size() < 3) {
      EXPECT_EQ(reg(Z80_REG_AF) & 0xff, c.want_f) << c.what;
    }
  }
}

// The fields the public test sets are masked in: the core's own rules for them.
TEST_F(Z80Test, FlagRulesWhereTheCoreDiffersFromTheChip) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    uint16_t af, bc, hl;
    uint8_t mem;  // the byte at HL, or read from a port
    uint16_t want_af, want_bc;
  } cases[] = {
      {"SCF: bits 5/3 from A alone", {0x37}, 0x0028, 0, 0, 0, 0x0001, 0},
      {"CCF: H = old C", {0x3f}, 0x2829, 0, 0, 0, 0x2838, 0},
      {"RRCA: bits 5/3 before the rotation", {0x0f}, 0x2800, 0, 0, 0, 0x1428, 0},
      {"BIT 5,(HL): bit 5 from the byte", {0xcb, 0x6e}, 0x0000, 0, 0x8000, 0x20, 0x0030, 0},
      {"BIT 3,(HL) of F7h: Z and P/V, bit 3 clear", {0xcb, 0x5e}, 0x0000, 0, 0x8000, 0xf7, 0x0054, 0},
      // P/V: parity of ((C + v + d) & 7) ^ (B - 1), B already decremented to 4.
      {"IND, C = 0, v = 0: -1 sets H and C; 7 ^ 3 is odd", {0xed, 0xaa}, 0x0000, 0x0500, 0x8000, 0x00, 0x0011, 0x0400},
      {"INI, C = FFh: H and C set; 0 ^ 3 is even", {0xed, 0xa2}, 0x0000, 0x05ff, 0x8000, 0x00, 0x0015, 0x04ff},
      {"OUTI, B = 1: Z set, B = 0", {0xed, 0xa3}, 0x0000, 0x0198, 0x8000, 0x00, 0x0040, 0x0098},
  };
  for (const Case& c : cases) {
    attach(true);
    for (size_t i = 0; i < c.code.size(); ++i) ram[i] = c.code[i];
    ram[0x8000] = c.mem;
    port_in = [&](int) { return c.mem; };
    edit([&](Z80Context& x) { x.af.w = c.af, x.bc.w = c.bc, x.hl.w = c.hl; });
    z80_run(1);
    EXPECT_EQ(reg(Z80_REG_AF), c.want_af) << c.what;
    if (c.want_bc) {
      EXPECT_EQ(reg(Z80_REG_BC), c.want_bc) << c.what;
    }
  }
  ASSERT_EQ(port_writes.size(), 1u);
  EXPECT_EQ(port_writes[0].first, 0x0098) << "OUTI puts the decremented B on the port's high byte";
}

TEST_F(Z80Test, IndexHalfFormsCostNine) {
  load(0, {0xdd, 0x64, 0xdd, 0x6d, 0xdd, 0x26, 0x12});
  edit([](Z80Context& c) { c.ix.w = 0xabcd, c.af.l = 0xff; });
  EXPECT_EQ(z80_run(1), 9) << "LD IXH,IXH";
  EXPECT_EQ(z80_run(1), 9) << "LD IXL,IXL";
  EXPECT_EQ(reg(Z80_REG_IX), 0xabcdu);
  EXPECT_EQ(reg(Z80_REG_AF) & 0xff, 0xffu);
  EXPECT_EQ(z80_run(1), 9) << "LD IXH,n";
  EXPECT_EQ(reg(Z80_REG_IX), 0x12cdu);
}

TEST_F(Z80Test, SbcHlHlWithCarry) {
  load(0, {0xed, 0x62});
  edit([](Z80Context& c) { c.hl.w = 0x1234, c.af.l = 0x01; });
  EXPECT_EQ(z80_run(1), 15);
  EXPECT_EQ(reg(Z80_REG_HL), 0xffffu);
  EXPECT_EQ(reg(Z80_REG_AF) & 0xff, 0xbbu);  // S, 5, H, 3, N, C
}

// ---- cycles of branches and calls ----

TEST_F(Z80Test, BranchAndCallCycles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    uint8_t f, b;
    int cycles;
  } cases[] = {
      {"RET", {0xc9}, 0x00, 0, 10},
      {"RET NZ taken", {0xc0}, 0x00, 0, 11},
      {"RET NZ not taken", {0xc0}, 0x40, 0, 5},
      {"CALL nn", {0xcd, 0x00, 0x10}, 0x00, 0, 17},
      {"CALL Z not taken", {0xcc, 0x00, 0x10}, 0x00, 0, 10},
      {"DJNZ taken", {0x10, 0x10}, 0x00, 2, 13},
      {"DJNZ not taken", {0x10, 0x10}, 0x00, 1, 8},
      {"JR NZ taken", {0x20, 0x10}, 0x00, 0, 12},
      {"JP Z not taken", {0xca, 0x00, 0x10}, 0x00, 0, 10},
  };
  for (const Case& c : cases) {
    attach(true);
    for (size_t i = 0; i < c.code.size(); ++i) ram[i] = c.code[i];
    edit([&](Z80Context& x) { x.af.l = c.f, x.bc.h = c.b, x.sp.w = 0x8000; });
    EXPECT_EQ(z80_run(1), c.cycles) << c.what;
  }
}

// ---- run, EI, HALT and interrupt entry ----

TEST_F(Z80Test, PendingEntryCyclesAreChargedFirst) {
  edit([](Z80Context& c) { c.extra_cycles = 19; });
  EXPECT_EQ(z80_run(100), 19 + 21 * 4);  // NOPs for 81 cycles: 21 of them
  EXPECT_EQ(reg(Z80_REG_PC), 21u);
  EXPECT_EQ(context().extra_cycles, 0);
}

TEST_F(Z80Test, IrqWaitsForEiAndTheInstructionAfterIt) {
  load(0, {0xed, 0x56, 0xfb, 0x00, 0x00});  // IM 1; EI; NOP; NOP
  edit([](Z80Context& c) { c.sp.w = 0x8000; });
  z80_run(8);  // IM 1
  z80_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(reg(Z80_REG_PC), 2u) << "interrupts are disabled";
  z80_run(1);  // EI, the NOP after it, then the interrupt
  EXPECT_EQ(reg(Z80_REG_PC), 0x38u);
  EXPECT_EQ(stack_word(), 4u) << "the NOP's address + 1";
  EXPECT_EQ(reg(Z80_REG_IFF1), 0u);
  EXPECT_EQ(reg(CPU_REG_LAST_PC), 0xffffu);
}

TEST_F(Z80Test, DiAfterEiTakesNothing) {
  load(0, {0xfb, 0xf3, 0x00});
  z80_drive_irq(0, LINE_STATE_ASSERT);
  z80_run(1);
  EXPECT_EQ(reg(Z80_REG_PC), 2u);
  EXPECT_EQ(reg(Z80_REG_IFF1), 0u);
}

TEST_F(Z80Test, HaltEndsTheSliceAndAnIrqReturnsAfterIt) {
  load(0x100, {0x76});
  edit([](Z80Context& c) { c.pc.w = 0x100, c.sp.w = 0x8000, c.iff1 = c.iff2 = 1, c.im = 1; });
  EXPECT_EQ(z80_run(1000), 1000);
  EXPECT_EQ(reg(Z80_REG_PC), 0x100u);
  EXPECT_EQ(reg(Z80_REG_HALT), 1u);
  z80_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(reg(Z80_REG_HALT), 0u);
  EXPECT_EQ(reg(Z80_REG_PC), 0x38u);
  EXPECT_EQ(stack_word(), 0x101u);
  load(0x38, {0x00});
  EXPECT_EQ(z80_run(1), 13 + 4) << "the entry's 13 cycles are charged at the next run";
}

TEST_F(Z80Test, ResetClearsHaltAndKeepsTheRegisters) {
  load(0, {0x76});
  edit([](Z80Context& c) { c.bc.w = 0x1234; });
  z80_run(10);
  ASSERT_EQ(reg(Z80_REG_HALT), 1u);
  z80_reset_core(nullptr);
  EXPECT_EQ(reg(Z80_REG_HALT), 0u);
  EXPECT_EQ(reg(Z80_REG_BC), 0x1234u);
  edit([](Z80Context& c) { c.iff1 = 1, c.im = 1, c.sp.w = 0x8000; });
  z80_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(stack_word(), 0u) << "the return address is 0000h, not 0001h";
}

int ack_vector = 0;
int ack_with_vector(int) { return ack_vector; }

TEST_F(Z80Test, InterruptModes) {
  struct Case {
    const char* what;
    int im, vector;
    unsigned pc;
    bool pushes;
    int cycles;
  } cases[] = {
      {"IM 0 CALL on the bus", 0, 0xcd1234, 0x1234, true, 17},
      {"IM 0 JP on the bus", 0, 0xc31234, 0x1234, false, 12},
      {"IM 0 RST 38h", 0, 0xff, 0x38, true, 13},
      {"IM 0 any byte is an RST", 0, 0x47, 0x00, true, 13},
      {"IM 1 ignores the vector", 1, 0x47, 0x38, true, 13},
      {"IM 2 through the table at I", 2, 0x10, 0x4321, true, 19},
  };
  for (const Case& c : cases) {
    attach(true);
    load(0x8010, {0x21, 0x43});
    ack_vector = c.vector;
    z80_install_irq_ack(ack_with_vector);
    edit([&](Z80Context& x) {
      x.pc.w = 0x200, x.sp.w = 0x9000, x.iff1 = x.iff2 = 1, x.im = uint8_t(c.im), x.i = 0x80;
    });
    z80_drive_irq(0, LINE_STATE_HOLD);
    EXPECT_EQ(reg(Z80_REG_PC), c.pc) << c.what;
    EXPECT_EQ(reg(Z80_REG_SP), c.pushes ? 0x8ffeu : 0x9000u) << c.what;
    if (c.pushes) {
      EXPECT_EQ(stack_word(), 0x200u) << c.what;
    }
    EXPECT_EQ(context().extra_cycles, c.cycles) << c.what;
    EXPECT_EQ(reg(Z80_REG_IFF1) | reg(Z80_REG_IFF2), 0u) << c.what;
  }
  z80_install_irq_ack(nullptr);
}

TEST_F(Z80Test, NmiTakesOnlyEdges) {
  edit([](Z80Context& c) { c.pc.w = 0x300, c.sp.w = 0x8000, c.iff1 = c.iff2 = 1; });
  z80_drive_nmi(LINE_STATE_ASSERT);
  z80_drive_nmi(LINE_STATE_ASSERT);
  EXPECT_EQ(reg(Z80_REG_PC), 0x66u);
  EXPECT_EQ(reg(Z80_REG_SP), 0x7ffeu) << "one NMI";
  EXPECT_EQ(reg(Z80_REG_IFF1), 0u);
  EXPECT_EQ(reg(Z80_REG_IFF2), 1u) << "kept for RETN";
  EXPECT_EQ(context().extra_cycles, 11);
  z80_drive_nmi(LINE_STATE_CLEAR);
  z80_drive_nmi(LINE_STATE_ASSERT);
  EXPECT_EQ(reg(Z80_REG_SP), 0x7ffcu) << "a new edge";
}

TEST_F(Z80Test, RetnTakesAPendingIrqAtOnce) {
  load(0x100, {0xed, 0x45});
  load(0x8000, {0x00, 0x02});  // return address 0200h
  for (int iff1 : {0, 1}) {
    edit([&](Z80Context& c) { c.pc.w = 0x100, c.sp.w = 0x8000, c.iff1 = uint8_t(iff1), c.iff2 = 1, c.im = 1; });
    z80_drive_irq(0, LINE_STATE_ASSERT);  // taken at once when iff1 is set: start again
    edit([&](Z80Context& c) { c.pc.w = 0x100, c.sp.w = 0x8000, c.iff1 = uint8_t(iff1), c.iff2 = 1; });
    z80_run(1);
    EXPECT_EQ(reg(Z80_REG_PC), iff1 ? 0x200u : 0x38u) << "IFF1 was " << iff1;
    z80_drive_irq(0, LINE_STATE_CLEAR);
  }
}

// ---- daisy chain ----

struct Daisy {
  static inline int resets = 0, acks = 0, retis = 0, last_reti = -1;
  static inline int callback_result = 0;
  static void reset(int) { ++resets; }
  static int ack(int arg) { return ++acks, 0x40 + arg * 2; }
  static void reti(int arg) { ++retis, last_reti = arg; }
  static int callback(int) { return callback_result; }
};

TEST_F(Z80Test, DaisyListTakesAtMostFourDevices) {
  Daisy::resets = 0;
  const Z80DaisyDevice six[] = {{Daisy::reset, Daisy::ack, Daisy::reti, 0}, {Daisy::reset, Daisy::ack, Daisy::reti, 1},
                                {Daisy::reset, Daisy::ack, Daisy::reti, 2}, {Daisy::reset, Daisy::ack, Daisy::reti, 3},
                                {Daisy::reset, Daisy::ack, Daisy::reti, 4}, {Daisy::reset, Daisy::ack, Daisy::reti, 5},
                                {nullptr, nullptr, nullptr, -1}};
  z80_reset_core(six);
  EXPECT_EQ(context().irq_max, 4);
  EXPECT_EQ(Daisy::resets, 4);
  EXPECT_STREQ(z80_describe(nullptr, Z80_REG_DC3), "DC3:0");
  const Z80DaisyDevice one[] = {{nullptr, Daisy::ack, Daisy::reti, 0}, {nullptr, nullptr, nullptr, -1}};
  z80_reset_core(one);
  EXPECT_STREQ(z80_describe(nullptr, Z80_REG_DC1), "") << "only DC0 is shown";
}

TEST_F(Z80Test, DaisyChainElectsAcknowledgesAndEndsService) {
  const Z80DaisyDevice chain[] = {{Daisy::reset, Daisy::ack, Daisy::reti, 7},
                                  {Daisy::reset, Daisy::ack, Daisy::reti, 8},
                                  {nullptr, nullptr, nullptr, -1}};
  z80_reset_core(chain);
  z80_install_irq_ack(Daisy::callback);
  Daisy::acks = Daisy::retis = 0;
  load(0x8042, {0x00, 0x30});  // device 1's vector 42h (7 * 2 + 40h... its ack) -> 3000h
  load(0x804e, {0x00, 0x31});  // arg 7: vector 4Eh -> 3100h
  load(0x3100, {0xed, 0x4d});  // RETI
  edit([](Z80Context& c) { c.pc.w = 0x200, c.sp.w = 0x9000, c.iff1 = c.iff2 = 1, c.im = 2, c.i = 0x80; });
  Daisy::callback_result = 0 << 8 | Z80_DAISY_PENDING;  // device 0 (arg 7) requests
  z80_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(Daisy::acks, 1);
  EXPECT_EQ(reg(Z80_REG_PC), 0x3100u);
  z80_drive_irq(0, LINE_STATE_ASSERT);  // the same state again: nothing
  EXPECT_EQ(Daisy::acks, 1);
  Daisy::callback_result = 0 << 8 | Z80_DAISY_IN_SERVICE;  // the device marks itself in service
  z80_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(context().service_irq, 0);
  z80_run(1);  // RETI
  EXPECT_EQ(Daisy::retis, 1);
  EXPECT_EQ(Daisy::last_reti, 7);
  EXPECT_EQ(reg(Z80_REG_PC), 0x200u);
  EXPECT_EQ(reg(Z80_REG_IFF1), 0u) << "RETI leaves IFF1 alone";
  z80_install_irq_ack(nullptr);
}

TEST_F(Z80Test, DaisyDeviceOutOfRangeIsIgnoredAndLogged) {
  LogCapture log;
  const Z80DaisyDevice chain[] = {{nullptr, Daisy::ack, Daisy::reti, 0}, {nullptr, nullptr, nullptr, -1}};
  z80_reset_core(chain);
  z80_install_irq_ack(Daisy::callback);
  edit([](Z80Context& c) { c.iff1 = 1; });
  Daisy::callback_result = 3 << 8 | Z80_DAISY_PENDING;
  z80_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(reg(Z80_REG_IFF1), 1u);
  EXPECT_NE(log.text().find("device 3 out of range"), std::string::npos);
  Daisy::callback_result = -1 << 8 | Z80_DAISY_PENDING;
  z80_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(reg(Z80_REG_IFF1), 1u);
  z80_install_irq_ack(nullptr);
}

TEST_F(Z80Test, EiHaltWithADaisyChainAndNoRequestStaysHalted) {
  const Z80DaisyDevice chain[] = {{nullptr, Daisy::ack, Daisy::reti, 0}, {nullptr, nullptr, nullptr, -1}};
  z80_reset_core(chain);
  load(0, {0xfb, 0x76});
  edit([](Z80Context& c) { c.irq_state = 1; });  // the line is active, no device requests
  z80_run(100);
  EXPECT_EQ(reg(Z80_REG_HALT), 1u);
  EXPECT_EQ(reg(Z80_REG_PC), 1u);
}

// ---- busy-wait shortcuts and block repeats ----

TEST_F(Z80Test, JumpToItselfEndsTheSlice) {
  load(0x100, {0x18, 0xfe});  // JR $
  edit([](Z80Context& c) { c.pc.w = 0x100; });
  EXPECT_EQ(z80_run(500), 500);
  EXPECT_EQ(reg(Z80_REG_R) & 0x7f, 1u) << "one JR ran";
  load(0x200, {0x00, 0xc3, 0x00, 0x02});  // NOP; JP to the NOP
  edit([](Z80Context& c) { c.pc.w = 0x201; });
  EXPECT_EQ(z80_run(500), 500 + 4 - 4) << "the NOP runs once more and the slice ends";
}

TEST_F(Z80Test, NoShortcutAfterEiWithAnInterruptPending) {
  load(0, {0xfb, 0x18, 0xfe});
  load(0x38, {0x18, 0xfe});
  edit([](Z80Context& c) { c.im = 1, c.sp.w = 0x8000, c.irq_state = 1; });
  z80_run(500);
  EXPECT_EQ(stack_word(), 1u) << "JR $ ran once inside EI, then the interrupt was taken";
  EXPECT_EQ(reg(Z80_REG_PC), 0x38u);
}

TEST_F(Z80Test, DelayLoopRunsDownInWholePasses) {
  load(0, {0x0b, 0x78, 0xb1, 0x20, 0xfb});  // DEC BC; LD A,B; OR C; JR NZ,-5
  edit([](Z80Context& c) { c.bc.w = 0x1000; });
  EXPECT_EQ(z80_run(1006), 1006 + 8);  // 1000 left as DEC BC runs: 38 passes, 12 left
  EXPECT_EQ(reg(Z80_REG_BC), 0x1000u - 1 - 38);
  EXPECT_EQ(reg(Z80_REG_PC), 0u);
  z80_run(10000000);
  EXPECT_EQ(reg(Z80_REG_BC), 0u);
}

TEST_F(Z80Test, LdirAcrossSlices) {
  load(0, {0xed, 0xb0, 0x76});  // LDIR; HALT
  for (int i = 0; i < 16; ++i) ram[0x1000 + i] = uint8_t(i + 1);
  edit([](Z80Context& c) { c.hl.w = 0x1000, c.de.w = 0x2000, c.bc.w = 16; });
  EXPECT_EQ(z80_run(50), 16 + 5 + 21 + 21);
  EXPECT_EQ(reg(Z80_REG_BC), 14u) << "two bytes moved";
  EXPECT_EQ(reg(Z80_REG_PC), 0u) << "PC stays on the ED byte";
  EXPECT_EQ(reg(Z80_REG_R) & 0x7f, 6u) << "two opcode fetches for each pass, the one charged ahead included";
  z80_run(1000);
  EXPECT_EQ(reg(Z80_REG_BC), 0u);
  EXPECT_EQ(reg(Z80_REG_PC), 2u);
  EXPECT_EQ(reg(Z80_REG_AF) & 0x04u, 0u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ram[0x2000 + i], i + 1);
}

TEST_F(Z80Test, LdirWithBcZeroMovesAllMemory) {
  // LDIR; NOP; NOP at 0000h, and the same four bytes at 8000h copied 4 bytes
  // up: the copy runs round all of memory, writing over the instruction the
  // bytes it already holds, so it never changes what the next pass fetches.
  load(0, {0xed, 0xb0, 0x00, 0x00});
  load(0x8000, {0xed, 0xb0, 0x00, 0x00});
  edit([](Z80Context& c) { c.hl.w = 0x8000, c.de.w = 0x8004, c.bc.w = 0; });
  // 65,536 passes charged ahead leave 6 cycles for the two NOPs after it.
  EXPECT_EQ(z80_run(21 * 65536 + 1), 65535 * 21 + 16 + 4 + 4);
  EXPECT_EQ(reg(Z80_REG_BC), 0u);
  EXPECT_EQ(reg(Z80_REG_HL), 0x8000u);
  EXPECT_EQ(reg(Z80_REG_DE), 0x8004u);
  EXPECT_EQ(reg(Z80_REG_PC), 4u);
  EXPECT_EQ(ram[0x7ffd], 0xb0) << "65,536 bytes moved, wrapping round";
  EXPECT_EQ(ram[0x4000], 0xed);
}

// A repeating instruction that writes over its own two bytes: the chip
// fetches it again for every pass, so the pass after the write runs what is
// there now. Code at 0100h; the memory around it is NOPs (0) unless loaded.
struct SelfOverwrite {
  const char* name;
  std::vector<uint8_t> code;  // at 0100h
  uint16_t hl, de, bc;
  int budget;  // exactly the cycles of the passes and the instructions after
  uint16_t want_pc, want_hl, want_de, want_bc;
  uint8_t want_r, want_f;
};

void PrintTo(const SelfOverwrite& t, std::ostream* os) { *os << t.name; }

class Z80SelfOverwrite : public ::testing::TestWithParam<SelfOverwrite> {
 protected:
  void SetUp() override { attach(true); }
};

TEST_P(Z80SelfOverwrite, EndsAndRunsWhatItWrote) {
  const SelfOverwrite& t = GetParam();
  for (size_t i = 0; i < t.code.size(); ++i) ram[0x100 + i] = t.code[i];
  port_in = [](int) { return 0x00; };
  edit([&](Z80Context& c) { c.pc.w = 0x100, c.hl.w = t.hl, c.de.w = t.de, c.bc.w = t.bc, c.af.w = 0x0000; });
  EXPECT_EQ(z80_run(t.budget), t.budget) << "the slice ends with its last instruction";
  const Z80Context c = context();
  EXPECT_EQ(c.pc.w, t.want_pc);
  EXPECT_EQ(c.hl.w, t.want_hl);
  EXPECT_EQ(c.de.w, t.want_de);
  EXPECT_EQ(c.bc.w, t.want_bc);
  EXPECT_EQ(c.r & 0x7f, t.want_r) << "two fetches for each pass, one for each instruction after";
  EXPECT_EQ(c.af.l, t.want_f);
}

// Passes that repeat cost 21 cycles each, and the code after them runs from
// 0100h again: ED 00 is an 8-cycle no-operation, 00 a NOP, B0 OR B, B2 OR D.
INSTANTIATE_TEST_SUITE_P(
    Z80, Z80SelfOverwrite,
    ::testing::Values(
        // Third pass writes 00 over the ED byte: NOP, OR B (0, so Z and P/V), NOP.
        SelfOverwrite{"LdirCopiesNopsOverItsEdByte", {0xed, 0xb0}, 0x0200, 0x00fe, 8, 3 * 21 + 4 + 4 + 4,
                      0x0103, 0x0203, 0x0101, 5, 2 + 2 * 2 + 3, 0x44},
        // First pass writes 00 over B0: ED 00, then NOPs on.
        SelfOverwrite{"LdirCopiesANopOverItsSecondByte", {0xed, 0xb0}, 0x0200, 0x0101, 8, 21 + 8 + 4 + 4,
                      0x0104, 0x0201, 0x0102, 7, 2 + 2 + 2, 0x04},
        // Downwards: the third pass writes 00 over B8; ED 00, then the NOPs it wrote.
        SelfOverwrite{"LddrCopiesNopsDownOverItsSecondByte", {0xed, 0xb8}, 0x0203, 0x0103, 8, 3 * 21 + 8 + 4 + 4,
                      0x0104, 0x0200, 0x0100, 5, 2 + 2 * 2 + 2 + 2, 0x04},
        // INIR reads 00 from the port into 00FFh, then over its ED byte: NOP, OR D (0).
        SelfOverwrite{"InirReadsANopOverItsEdByte", {0xed, 0xb2}, 0x00ff, 0, 0x0400, 2 * 21 + 4 + 4,
                      0x0102, 0x0101, 0, 0x0200, 2 + 2 + 2, 0x44},
        // INDR reads 00 into 0102h, then over its BA byte: ED 00, NOP. F from the
        // second pass (C 0, byte 0: H, carry and P/V set).
        SelfOverwrite{"IndrReadsANopDownOverItsSecondByte", {0xed, 0xba}, 0x0102, 0, 0x0400, 2 * 21 + 8 + 4,
                      0x0103, 0x0100, 0, 0x0200, 2 + 2 + 2 + 1, 0x15}),
    [](const ::testing::TestParamInfo<SelfOverwrite>& i) { return std::string(i.param.name); });

TEST_F(Z80Test, CpirAndOtirOverTheirOwnCodeKeepRepeating) {
  // Neither writes memory: they read their own bytes and run to the end.
  load(0x100, {0xed, 0xb1, 0x76});  // CPIR; HALT, searching for 99h from 00FEh
  edit([](Z80Context& c) { c.pc.w = 0x100, c.hl.w = 0x00fe, c.bc.w = 6, c.af.h = 0x99; });
  z80_run(1000);
  EXPECT_EQ(reg(Z80_REG_BC), 0u);
  EXPECT_EQ(reg(Z80_REG_PC), 0x102u);
  load(0x200, {0xed, 0xb3, 0x76});  // OTIR; HALT, sending its own bytes
  edit([](Z80Context& c) { c.pc.w = 0x200, c.hl.w = 0x0200, c.bc.w = 0x0300; });
  z80_run(1000);
  ASSERT_EQ(port_writes.size(), 3u);
  EXPECT_EQ(port_writes[0].second, 0xed);
  EXPECT_EQ(port_writes[2].second, 0x76);
  EXPECT_EQ(reg(Z80_REG_PC), 0x202u);
}

TEST_F(Z80Test, CpirStopsAtAMatch) {
  load(0, {0xed, 0xb1});
  ram[0x1000] = 0x42;
  edit([](Z80Context& c) { c.af.h = 0x42, c.hl.w = 0x1000, c.bc.w = 10; });
  EXPECT_EQ(z80_run(1), 16);
  EXPECT_EQ(reg(Z80_REG_HL), 0x1001u);
  EXPECT_EQ(reg(Z80_REG_BC), 9u);
  EXPECT_TRUE(reg(Z80_REG_AF) & 0x40);
}

// ---- the order of memory accesses, seen by handlers at 4000h-40FFh ----

std::string accesses;
int watched_read(int offset) {
  accesses += "R" + std::to_string(offset) + " ";
  return 0x81;
}
void watched_write(int offset, int data) {
  accesses += "W" + std::to_string(offset) + "=" + std::to_string(data) + " ";
}

TEST_F(Z80Test, MemoryAccessOrder) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    const char* want;
  } cases[] = {
      {"SET 0,(HL): one read, one write", {0xcb, 0xc6}, "R16 W16=129 "},
      {"BIT 0,(HL): one read", {0xcb, 0x46}, "R16 "},
      {"EX (SP),IX: both reads before both writes", {0xdd, 0xe3}, "R32 R33 W32=52 W33=18 "},
      {"RLC (IX+5),B: read, write at IX+d", {0xdd, 0xcb, 0x05, 0x00}, "R21 W21=3 "},
      {"LDI: read at HL, write at DE", {0xed, 0xa0}, "R16 W17=129 "},
  };
  for (const Case& c : cases) {
    attach(true);
    mem_install_read_handler(0, 0x4000, 0x40ff, watched_read);
    mem_install_write_handler(0, 0x4000, 0x40ff, watched_write);
    mem_switch_to_cpu(0);
    for (size_t i = 0; i < c.code.size(); ++i) ram[i] = c.code[i];
    edit([](Z80Context& x) { x.hl.w = 0x4010, x.de.w = 0x4011, x.ix.w = 0x1234, x.sp.w = 0x4020, x.bc.w = 1; });
    if (c.code[1] == 0xcb) edit([](Z80Context& x) { x.ix.w = 0x4010; });
    accesses.clear();
    z80_run(1);
    EXPECT_EQ(accesses, c.want) << c.what;
  }
}

// ---- ports ----

TEST_F(Z80Test, PortNumbersAreSixteenBitsUnlessTheSlotIsNarrow) {
  for (bool wide : {true, false}) {
    attach(wide);
    load(0, {0xdb, 0x10});
    edit([](Z80Context& c) { c.af.h = 0x12; });
    z80_run(1);
    ASSERT_EQ(port_reads.size(), 1u);
    EXPECT_EQ(port_reads[0].first, wide ? 0x1210 : 0x10);
  }
}

// A port handler that re-points PC (as the CP/M, Spectrum and CPC drivers do).
void redirect_pc(int, int) { z80_write_register(Z80_REG_PC, 0x400); }
constexpr PortWriteRange redirect_map[] = {{0x0000, 0xffff, redirect_pc}, {}};

TEST_F(Z80Test, PcWrittenFromAPortHandlerIsTheNextFetch) {
  port_install_write_handler(0, 0x0000, 0xffff, redirect_pc);
  mem_switch_to_cpu(0);
  load(0, {0xd3, 0x00, 0x00});    // OUT (0),A
  load(0x400, {0x3e, 0x77});      // LD A,77h
  z80_run(11 + 7);
  EXPECT_EQ(reg(Z80_REG_PC), 0x402u);
  EXPECT_EQ(reg(Z80_REG_AF) >> 8, 0x77u);
}

// An opcode-base hook that sends a jump into F000h-F0FFh (a handler range) to
// 0500h by writing the registers, as a BIOS trap does.
int hook_calls = 0;
int trap_read(int) { return 0xc9; }
int trap_hook(int pc) {
  ++hook_calls;
  if (pc < 0xf000 || pc > 0xf0ff) return pc;
  z80_write_register(Z80_REG_AF, 0x4200);
  z80_write_register(Z80_REG_PC, 0x500);
  return -1;  // the bases stay as they are
}

TEST_F(Z80Test, RegistersWrittenFromAnOpcodeHookAreHonoured) {
  mem_install_read_handler(0, 0xf000, 0xf0ff, trap_read);
  mem_set_opcode_hook(0, trap_hook);
  mem_switch_to_cpu(0);
  hook_calls = 0;
  load(0, {0xc3, 0x00, 0xf0});  // JP F000h
  load(0x500, {0x3c});          // INC A
  z80_run(10 + 4);
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(reg(Z80_REG_PC), 0x501u);
  EXPECT_EQ(reg(Z80_REG_AF) >> 8, 0x43u);
  mem_set_opcode_hook(0, nullptr);
}

// ---- registers and texts ----

TEST_F(Z80Test, RefreshRegisterKeepsBitSeven) {
  z80_write_register(Z80_REG_R, 0x85);
  EXPECT_EQ(reg(Z80_REG_R), 0x85u);
  z80_run(12);  // three NOPs
  EXPECT_EQ(reg(Z80_REG_R), 0x88u);
  z80_run(124 * 4);
  EXPECT_EQ(reg(Z80_REG_R), 0x84u);
}

TEST_F(Z80Test, LdARAfterLdRA) {
  load(0, {0xed, 0x4f, 0x00, 0x00, 0xed, 0x5f});
  edit([](Z80Context& c) { c.af.h = 0x80; });
  z80_run(24);
  EXPECT_EQ(reg(Z80_REG_AF) >> 8, 0x84u);
}

TEST_F(Z80Test, StackWords) {
  load(0x1002, {0x34, 0x12});
  edit([](Z80Context& c) { c.sp.w = 0x1000; });
  EXPECT_EQ(z80_read_register(CPU_REG_STACK_BASE - 1), 0x1234u);
  z80_write_register(CPU_REG_STACK_BASE, 0xbeef);
  EXPECT_EQ(ram[0x1000], 0xef);
  EXPECT_EQ(ram[0x1001], 0xbe);
  edit([](Z80Context& c) { c.sp.w = 0xffff; });
  EXPECT_EQ(z80_read_register(CPU_REG_STACK_BASE), 0u);
  z80_write_register(CPU_REG_STACK_BASE, 0x1111);
  EXPECT_EQ(ram[0xffff], 0) << "above FFFEh nothing is written";
}

TEST_F(Z80Test, DescribeTexts) {
  edit([](Z80Context& c) { c.af.w = 0x12c5, c.pc.w = 0xbeef; });
  EXPECT_STREQ(z80_describe(nullptr, Z80_REG_PC), "PC:BEEF");
  EXPECT_STREQ(z80_describe(nullptr, Z80_REG_AF2), "AF'0000");
  EXPECT_STREQ(z80_describe(nullptr, CORE_INFO_FLAGS), "SZ...P.C");
  EXPECT_STREQ(z80_describe(nullptr, CORE_INFO_NAME), "Z80");
  EXPECT_STREQ(z80_describe(nullptr, CORE_INFO_SOURCE), "src/cpu/z80/z80");
  EXPECT_STREQ(z80_describe(nullptr, Z80_REG_DC0), "") << "no daisy chain";
  const char* first = z80_describe(nullptr, Z80_REG_SP);
  for (int i = 0; i < 31; ++i) z80_describe(nullptr, Z80_REG_PC);
  EXPECT_STREQ(first, "SP:0000") << "32 results stay valid";
  char buf[16];
  ram[0xbeef] = 0xa7;
  EXPECT_EQ(z80_disassemble(buf, 0xbeef), 1u);
  EXPECT_STREQ(buf, "$A7");
}

TEST_F(Z80Test, IllegalOpcodesAreLogged) {
  LogCapture log;
  load(0, {0xdd, 0x00, 0xed, 0xff, 0xdd, 0xdd, 0x21, 0x34, 0x12});
  EXPECT_EQ(z80_run(1) + z80_run(1), 8) << "DD 00: 4 + 4";
  EXPECT_EQ(reg(Z80_REG_R), 3u);
  EXPECT_EQ(z80_run(1), 8) << "ED FF";
  EXPECT_EQ(z80_run(1) + z80_run(1), 18) << "DD DD 21 nn";
  EXPECT_EQ(reg(Z80_REG_IX), 0x1234u);
  EXPECT_EQ(log.text(),
            "Z80#0 ill. opcode $dd $00\n"
            "Z80#0 ill. opcode $ed $ff\n"
            "Z80#0 ill. opcode $dd $dd\n");
}

TEST_F(Z80Test, ContextsSwapWhole) {
  edit([](Z80Context& c) { c.bc.w = 0x1111, c.ix.w = 0x2222; });
  std::vector<uint8_t> saved(size_t(z80_read_context(nullptr)));
  z80_read_context(saved.data());
  edit([](Z80Context& c) { c.bc.w = 0x3333; });
  z80_write_context(saved.data());
  EXPECT_EQ(reg(Z80_REG_BC), 0x1111u);
  EXPECT_EQ(reg(Z80_REG_IX), 0x2222u);
}

TEST_F(Z80Test, SaveStateRoundTrip) {
  fileio_reset();
  TempDir dir;
  file_dirs.sta = dir.path();
  edit([](Z80Context& c) {
    c.af.w = 0x01b0, c.bc.w = 0x1234, c.hl2.w = 0xbeef, c.r = 0x85, c.r2 = 0x80, c.im = 2;
    c.request_irq = -1, c.int_state[2] = 3;
  });
  StateFile* s = state_create("z80");
  ASSERT_NE(s, nullptr);
  z80_save_state(s);
  state_close(s);
  const std::string text = dir.read("z80.sta");
  EXPECT_EQ(text.substr(0, 24), "[z80.0]\nAF=01B0\nBC=1234\n");
  EXPECT_LT(text.find("HL2=BEEF"), text.find("R=85"));
  edit([](Z80Context& c) { c.af.w = 0, c.bc.w = 0, c.hl2.w = 0, c.r = 0, c.im = 0, c.int_state[2] = 0; });
  s = state_open("z80");
  ASSERT_NE(s, nullptr);
  z80_load_state(s);
  state_close(s);
  const Z80Context c = context();
  EXPECT_EQ(c.af.w, 0x01b0);
  EXPECT_EQ(c.bc.w, 0x1234);
  EXPECT_EQ(c.hl2.w, 0xbeef);
  EXPECT_EQ(c.r, 0x85);
  EXPECT_EQ(c.im, 2);
  EXPECT_EQ(c.int_state[2], 3);
  fileio_reset();
}

// A state file whose daisy-chain numbers lie beyond the device arrays: they
// are cut back, and a later interrupt or RETI reaches no device out of range.
TEST_F(Z80Test, LoadedDaisyNumbersStayInsideTheChain) {
  fileio_reset();
  TempDir dir;
  file_dirs.sta = dir.path();
  dir.write("bad.sta", "[z80.0]\nirq_max=C8\nrequest_irq=50\nservice_irq=7F\nIFF1=01\nIM=02\nSP=9000\n");
  StateFile* s = state_open("bad");
  ASSERT_NE(s, nullptr);
  z80_load_state(s);
  state_close(s);
  Z80Context c = context();
  EXPECT_EQ(c.irq_max, Z80_DAISY_MAX);
  EXPECT_EQ(c.request_irq, -1);
  EXPECT_EQ(c.service_irq, -1);
  z80_accept_interrupt();  // no device requests: nothing is taken
  EXPECT_EQ(context().sp.w, 0x9000);
  load(0, {0xed, 0x4d});  // RETI reports to no device
  z80_run(1);
  fileio_reset();
}

TEST_F(Z80Test, CoreRowIsInTheTable) {
  EXPECT_EQ(cpu_cores[CPU_Z80], &z80_core);
  EXPECT_EQ(z80_core.cycles_left, &z80_cycles_left);
  EXPECT_EQ(z80_core.read_context(nullptr), int(sizeof(Z80Context)));
}

}  // namespace

namespace {

int snapshot_hook_calls = 0;
// A snapshot loader's hook: moves PC and SP before the first fetch.
int move_pc_and_sp(int) {
  ++snapshot_hook_calls;
  mem_set_opcode_hook(0, nullptr);
  z80_write_register(Z80_REG_SP, 0x4000);
  z80_write_register(Z80_REG_PC, 0x1234);
  return 0x1234;
}

TEST(Z80OpcodeHook, ResetLetsAHookMovePcAndSpBeforeTheFirstFetch) {
  z80_test::attach(true);
  z80_test::load(0x0000, {0x3e, 0x11, 0x76});  // LD A,11h; HALT: must not run
  z80_test::load(0x1234, {0x3e, 0x42, 0xc5, 0x76});  // LD A,42h; PUSH BC; HALT
  snapshot_hook_calls = 0;
  mem_set_opcode_hook(0, move_pc_and_sp);
  mem_switch_to_cpu(0);  // the hook takes effect when the CPU is switched in
  z80_reset_core(nullptr);
  EXPECT_EQ(snapshot_hook_calls, 1);
  z80_run(100);
  const Z80Context c = z80_test::context();
  EXPECT_EQ(c.af.h, 0x42);
  EXPECT_EQ(c.sp.w, 0x3ffe);  // the push went below the new stack
  EXPECT_EQ(snapshot_hook_calls, 1);
}

}  // namespace
