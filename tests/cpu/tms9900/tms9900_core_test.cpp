// The TMS9900 core's frame: reset, the lazy OP bit, the context switches
// (BLWP, XOP, RTWP), X without host recursion, the interrupt step (mask,
// levels, level 0 staying pending, LOAD, no interrupt right after BLWP or
// XOP, IDLE), why drivers must drive the line with ASSERT/CLEAR and not HOLD,
// the CRU and the external codes on the ports, and the register texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/errorlog.h"
#include "cpu/cpu_table.h"
#include "cpu/tms9900/test_machine.h"

namespace {

using tms9900_test::port_reads;
using tms9900_test::port_writes;
using Writes = std::vector<std::pair<int, int>>;

constexpr unsigned WP = 0x8300, START = 0x0100;
constexpr uint16_t LI_R1 = 0x0201, NOP = 0x1000;  // JMP $+2: 10 cycles, no effect

int level_of_line = 1;
int answer_level(int) { return level_of_line; }

// Workspace 0x8300 and PC 0x0100 after a reset; interrupt vectors of
// levels 0-3 point at workspaces 0x8380+ and code at 0x0400 + 0x100 x level,
// LOAD at 0x0800; the code areas are NOPs.
struct Fixture {
  Tms9900TestMachine tm;
  Fixture() {
    for (unsigned a = START; a < 0x0a00; a += 2) tm.set_word(a, NOP);
    for (unsigned level = 0; level < 4; ++level) {
      tm.set_word(4 * level, 0x8380 + 0x20 * level);
      tm.set_word(4 * level + 2, 0x0400 + 0x100 * level);
    }
    tm.set_word(0xfffc, 0x8400);
    tm.set_word(0xfffe, 0x0800);
    tm.set_word(4 * 0, WP);  // the reset vector doubles as level 0's
    tm.set_word(2, START);
    tms9900_reset_core(nullptr);
    level_of_line = 1;
    tms9900_install_irq_ack(answer_level);
  }
  void program(std::initializer_list<unsigned> words) { tm.load(START, words); }
};

TEST(Tms9900Core, ResetLoadsWpAndPcAndComputesOp) {
  Tms9900TestMachine tm;
  tm.set_word(0, 0x83e0);
  tm.set_word(2, 0x0024);
  tms9900.st = 0xffff;
  tms9900.idle = 1;
  tms9900_parity_byte = 0x01;  // an odd number of ones: OP set
  tms9900_cycles_left = 100;
  tms9900_reset_core(nullptr);
  EXPECT_EQ(tms9900.wp, 0x83e0);
  EXPECT_EQ(tms9900.pc, 0x0024);
  EXPECT_EQ(tms9900.st, TMS9900_ST_OP);
  EXPECT_EQ(tms9900.idle, 0);
  EXPECT_EQ(tms9900_cycles_left, 100 - 26);
  tms9900_parity_byte = 0x03;
  tms9900_reset_core(nullptr);
  EXPECT_EQ(tms9900.st, 0);
}

TEST(Tms9900Core, ResetOfAZeroedRecordTakesNoInterrupt) {
  // A machine with one TMS9900 never writes the record before its first
  // reset: every field is 0, the line clear.
  Tms9900TestMachine tm;
  tm.set_word(0, WP);
  tm.set_word(2, START);
  tm.set_word(START, NOP);
  tms9900 = Tms9900Context{};
  tms9900_reset_core(nullptr);
  EXPECT_EQ(tms9900.irq_level, TMS9900_NO_LEVEL);
  EXPECT_EQ(tms9900.interrupt_pending, 0);
  tms9900_run(1);
  EXPECT_EQ(tms9900.pc, START + 2);
  EXPECT_EQ(tms9900.wp, WP);
}

TEST(Tms9900Core, OpBitIsTheParityOfTheLastByteResultWhenObserved) {
  Fixture f;
  f.program({0xD081, 0x02C3, 0xD0C1, 0x1C01, 0x0201, 0x0000, 0x1C01});  // MOVB R1,R2; STST R3; MOVB R1,R3; JOP +1; ...
  f.tm.set_reg(1, 0x0700);  // three ones
  tms9900_run(1);
  tms9900_run(1);
  EXPECT_TRUE(f.tm.reg(3) & TMS9900_ST_OP);
  f.tm.set_reg(1, 0x0300);  // two ones
  tms9900_run(1);
  EXPECT_FALSE(tms9900_status() & TMS9900_ST_OP);
  EXPECT_EQ(tms9900_run(1), 8);  // JOP not taken
  // A status loaded whole keeps its OP bit: the parity byte follows it.
  tms9900_write_register(TMS9900_REG_ST, TMS9900_ST_OP);
  EXPECT_TRUE(tms9900_read_register(TMS9900_REG_ST) & TMS9900_ST_OP);
  Tms9900Context saved;
  tms9900_read_context(&saved);
  tms9900_parity_byte = 0;
  tms9900_write_context(&saved);
  EXPECT_TRUE(tms9900_status() & TMS9900_ST_OP);
}

TEST(Tms9900Core, BlwpXopAndRtwpSwitchWorkspaces) {
  Fixture f;
  f.tm.set_word(0x0300, 0x8320);
  f.tm.set_word(0x0302, 0x0600);
  f.tm.set_word(0x0048, 0x8340);  // XOP 2's vector
  f.tm.set_word(0x004a, 0x0700);
  f.tm.set_word(0x0600, 0x2CA0);  // XOP @>1234,2
  f.tm.set_word(0x0602, 0x1234);
  f.tm.set_word(0x0700, 0x0380);  // RTWP
  f.program({0x0420, 0x0300});    // BLWP @>0300
  tms9900.st = TMS9900_ST_LGT | 2;
  EXPECT_EQ(tms9900_run(1), 26 + 8);
  EXPECT_EQ(tms9900.wp, 0x8320);
  EXPECT_EQ(tms9900.pc, 0x0600);
  EXPECT_EQ(f.tm.reg(13), WP);
  EXPECT_EQ(f.tm.reg(14), START + 4);
  EXPECT_EQ(f.tm.reg(15), TMS9900_ST_LGT | 2u);
  EXPECT_EQ(tms9900_run(1), 36 + 8);
  EXPECT_EQ(tms9900.wp, 0x8340);
  EXPECT_EQ(tms9900.pc, 0x0700);
  EXPECT_EQ(f.tm.reg(11), 0x1234u);  // the source address
  EXPECT_EQ(f.tm.reg(15), TMS9900_ST_LGT | 2u);
  EXPECT_TRUE(tms9900.st & TMS9900_ST_X);
  EXPECT_EQ(tms9900_run(1), 14);  // RTWP back into the BLWP's workspace
  EXPECT_EQ(tms9900.wp, 0x8320);
  EXPECT_EQ(tms9900.pc, 0x0604);
  EXPECT_EQ(tms9900.st, TMS9900_ST_LGT | 2);
}

TEST(Tms9900Core, XExecutesItsOperandWithTheOperandWordsAfterTheX) {
  Fixture f;
  f.tm.set_word(0x0200, LI_R1);
  f.program({0x04A0, 0x0200, 0x4321});  // X @>0200 runs LI R1 with the word after the X
  EXPECT_EQ(tms9900_run(1), 4 + 8 + 12);
  EXPECT_EQ(f.tm.reg(1), 0x4321u);
  EXPECT_EQ(tms9900.pc, START + 6);
}

TEST(Tms9900Core, AnXThatExecutesItselfOnlySpendsTheSlice) {
  Fixture f;
  f.program({0x0491});  // X *R1, with R1 pointing at the X itself
  f.tm.set_reg(1, START);
  for (int slice = 0; slice < 3; ++slice) {
    const int used = tms9900_run(100'000);
    EXPECT_GE(used, 100'000);
    EXPECT_LT(used, 100'000 + 8);
    EXPECT_EQ(tms9900.pc, START);  // it starts the chain again next time
  }
}

TEST(Tms9900Interrupts, MaskAndLevels) {
  Fixture f;
  tms9900.st = 2;
  level_of_line = 3;
  tms9900_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(tms9900.irq_level, 3);
  EXPECT_EQ(tms9900.interrupt_pending, 0);
  tms9900_run(1);
  EXPECT_EQ(tms9900.pc, START + 2);  // not taken
  tms9900_drive_irq(0, LINE_STATE_CLEAR);
  EXPECT_EQ(tms9900.irq_level, TMS9900_NO_LEVEL);
  level_of_line = 1;
  tms9900_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(tms9900.interrupt_pending, 1);
  EXPECT_EQ(tms9900_run(1), 10 + 22);
  EXPECT_EQ(tms9900.wp, 0x83a0);
  EXPECT_EQ(tms9900.pc, 0x0500);
  EXPECT_EQ(tms9900.st & TMS9900_ST_MASK, 0);
  EXPECT_EQ(tms9900.interrupt_pending, 0);
  EXPECT_EQ(f.tm.reg(14), START + 4);
  EXPECT_EQ(f.tm.reg(15), 2u);
}

TEST(Tms9900Interrupts, LevelZeroStaysPendingAndIsTakenAfterEveryInstruction) {
  Fixture f;
  level_of_line = 0;
  tms9900_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(tms9900_run(1), 10 + 22);
  EXPECT_EQ(tms9900.pc, START);  // level 0 shares the reset vector
  EXPECT_EQ(tms9900.interrupt_pending, 1);
  EXPECT_EQ(tms9900_run(1), 10 + 22);
  EXPECT_EQ(tms9900.interrupt_pending, 1);
}


TEST(Tms9900Interrupts, NotTakenRightAfterBlwpOrXop) {
  Fixture f;
  f.tm.set_word(0x0300, 0x8320);
  f.tm.set_word(0x0302, 0x0600);
  f.program({0x0420, 0x0300});  // BLWP @>0300
  tms9900.st = 0xf;
  tms9900_drive_irq(0, LINE_STATE_ASSERT);
  tms9900_run(1);
  EXPECT_EQ(tms9900.pc, 0x0600);  // the BLWP, no interrupt yet
  tms9900_run(1);                 // the next instruction, then level 1
  EXPECT_EQ(tms9900.pc, 0x0500);
  EXPECT_EQ(f.tm.reg(14), 0x0602u);
  // The same after XOP.
  f.tm.set_word(0x0048, 0x8340);
  f.tm.set_word(0x004a, 0x0700);
  f.tm.set_word(0x0500, 0x2CA0);
  f.tm.set_word(0x0502, 0x1234);
  tms9900.st = 0xf;
  tms9900_check_interrupt();
  tms9900_run(1);
  EXPECT_EQ(tms9900.pc, 0x0700);
  tms9900_run(1);
  EXPECT_EQ(tms9900.pc, 0x0500);
  EXPECT_EQ(f.tm.reg(14), 0x0702u);
}

TEST(Tms9900Interrupts, LoadIsNonMaskable) {
  Fixture f;
  tms9900.st = 0;
  tms9900_drive_nmi(1);
  EXPECT_EQ(tms9900_run(1), 10 + 22);
  EXPECT_EQ(tms9900.wp, 0x8400);
  EXPECT_EQ(tms9900.pc, 0x0800);
  tms9900_drive_nmi(0);
  EXPECT_EQ(tms9900.interrupt_pending, 0);
}

TEST(Tms9900Interrupts, IdleSignalsItsCodeUntilAnInterrupt) {
  Fixture f;
  f.program({0x0340});
  tms9900.st = 0xf;
  EXPECT_EQ(tms9900_run(1), 12);
  EXPECT_EQ(tms9900.idle, 1);
  port_writes.clear();
  EXPECT_EQ(tms9900_run(6), 6);
  EXPECT_EQ(port_writes, (Writes{{0x2000, 0}, {0x2000, 0}, {0x2000, 0}}));
  tms9900_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(tms9900_run(1), 2 + 22);
  EXPECT_EQ(tms9900.idle, 0);
  EXPECT_EQ(tms9900.pc, 0x0500);
}

// The emulation core's acknowledge clears a held line inside drive_irq; the
// request is then pending with the line recorded as clear, and the next
// context write (the scheduler's, when two CPUs share this core) drops it.
// ASSERT keeps it until the driver clears the line.
int held_ack(int) {
  tms9900_drive_irq(0, LINE_STATE_CLEAR);  // what the core does for LINE_STATE_HOLD
  return 1;
}
TEST(Tms9900Interrupts, DriversMustAssertAndClearNotHold) {
  for (bool hold : {false, true}) {
    Fixture f;
    tms9900.st = 0xf;
    tms9900_install_irq_ack(hold ? held_ack : answer_level);
    tms9900_drive_irq(0, LINE_STATE_ASSERT);
    ASSERT_EQ(tms9900.interrupt_pending, 1);
    Tms9900Context saved;
    tms9900_read_context(&saved);
    tms9900_write_context(&saved);  // a slice boundary
    tms9900_run(1);
    EXPECT_EQ(tms9900.pc, hold ? START + 2 : 0x0500u) << (hold ? "HOLD" : "ASSERT");
  }
}

TEST(Tms9900Cru, SboSbzAndTbAddressBitsFromR12) {
  Fixture f;
  f.program({0x1D05, 0x1EFF, 0x1F03, 0x1F04});  // SBO 5; SBZ -1; TB 3; TB 4
  f.tm.set_reg(12, 0x0040);                     // base 0x20
  tms9900_test::cru_bytes[0x20 >> 3] = 0x08;    // bit 0x23 set
  EXPECT_EQ(tms9900_run(1), 12);
  tms9900_run(1);
  EXPECT_EQ(port_writes, (Writes{{0x25, 1}, {0x1f, 0}}));
  tms9900_run(1);
  EXPECT_TRUE(tms9900.st & TMS9900_ST_EQ);
  tms9900_run(1);
  EXPECT_FALSE(tms9900.st & TMS9900_ST_EQ);
  EXPECT_EQ(port_reads, (std::vector<int>{4, 5, 4, 5}));
}

TEST(Tms9900Cru, LdcrSendsTheLowBitsLowestFirst) {
  Fixture f;
  f.program({0x3101, 0x3001});  // LDCR R1,4; LDCR R1,16 (count field 0)
  f.tm.set_reg(1, 0xA500);      // the byte operand is the high byte
  f.tm.set_reg(12, 0x1ffe);     // base 0xfff: the word wraps at 0x1000
  EXPECT_EQ(tms9900_run(1), 20 + 8);
  EXPECT_EQ(port_writes, (Writes{{0xfff, 1}, {0x000, 0}, {0x001, 1}, {0x002, 0}}));
  EXPECT_EQ(tms9900.st & (TMS9900_ST_LGT | TMS9900_ST_AGT | TMS9900_ST_EQ), TMS9900_ST_LGT);
  port_writes.clear();
  EXPECT_EQ(tms9900_run(1), 20 + 32);
  ASSERT_EQ(port_writes.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(port_writes[i].second, (0xA500 >> i) & 1) << i;
}

TEST(Tms9900Cru, StcrReadsBytesAndWordsAndCountsItsCycles) {
  Fixture f;
  f.program({0x3541, 0x3401, 0x37C2, 0x3402});  // STCR R1,5; STCR R1,16; STCR R2,15; STCR R2,0 -> 16
  f.tm.set_reg(12, 0x0016);                     // base 0x0b: bits 3.. of CRU byte 1
  tms9900_test::cru_bytes[1] = 0xa8;
  tms9900_test::cru_bytes[2] = 0x5f;
  tms9900_test::cru_bytes[3] = 0x3c;
  f.tm.set_reg(1, 0x00ff);
  EXPECT_EQ(tms9900_run(1), 42);
  EXPECT_EQ(f.tm.reg(1), 0x15ffu);  // (0x5fa8 >> 3) & 0x1f in the high byte
  EXPECT_EQ(tms9900_run(1), 60);
  EXPECT_EQ(f.tm.reg(1), (0x3c5fa8u >> 3) & 0xffff);
  EXPECT_EQ(tms9900_run(1), 58);
  EXPECT_EQ(f.tm.reg(2), (0x3c5fa8u >> 3) & 0x7fff);
  f.program({0x3602});  // STCR R2,8
  tms9900.pc = START;
  EXPECT_EQ(tms9900_run(1), 44);
}

TEST(Tms9900Cru, CruReadCombinesPortsLittleEndian) {
  Tms9900TestMachine tm;
  tms9900_test::cru_bytes[0x1ff] = 0x80;
  tms9900_test::cru_bytes[0x10] = 0xf0;
  tms9900_test::cru_bytes[0x11] = 0x0f;
  EXPECT_EQ(tms9900_cru_read(0x84, 8), 0xff);
  EXPECT_EQ(tms9900_cru_read(0x83, 1), 0);
  EXPECT_EQ(tms9900_cru_read(0xfff, 1), 1);
}

TEST(Tms9900Cru, ExternalCodesAndRset) {
  Fixture f;
  f.program({0x03A0, 0x03C0, 0x03E0, 0x0360});  // CKON, CKOF, LREX, RSET
  tms9900.st = 0xf;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tms9900_run(1), 12);
  EXPECT_EQ(port_writes, (Writes{{0x5000, 0}, {0x6000, 0}, {0x7000, 0}, {0x3000, 0}}));
  EXPECT_EQ(tms9900.st & TMS9900_ST_MASK, 0);
}

TEST(Tms9900Cru, CruLinesAreLoggedOnlyWhileTheLogIsOpen) {
  Fixture f;
  f.program({0x1D05, 0x1F03});
  f.tm.set_reg(12, 0x0040);
  FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  errorlog_attach(log);
  tms9900_run(1);
  tms9900_run(1);
  errorlog_attach(nullptr);
  std::rewind(log);
  char text[256] = {};
  std::fread(text, 1, sizeof text - 1, log);
  std::fclose(log);
  EXPECT_STREQ(text, "PC 0102 Write CRU 25 for 1 =1\nRead CRU 23 for 1\n");
}

TEST(Tms9900Core, RegistersTextsAndTheRow) {
  Fixture f;
  tms9900.pc = 0x1234;
  tms9900.ir = 0xc081;
  tms9900.st = TMS9900_ST_LGT | TMS9900_ST_EQ | TMS9900_ST_X | 5;
  EXPECT_STREQ(tms9900_describe(nullptr, TMS9900_REG_PC), "PC :1234");
  EXPECT_STREQ(tms9900_describe(nullptr, TMS9900_REG_WP), "WP :8300");
  EXPECT_STREQ(tms9900_describe(nullptr, TMS9900_REG_IR), "IR :C081");
  EXPECT_STREQ(tms9900_describe(nullptr, CORE_INFO_FLAGS), "L.E...X......I.I");
  EXPECT_STREQ(tms9900_describe(nullptr, CORE_INFO_NAME), "TMS9900");
  EXPECT_STREQ(tms9900_describe(nullptr, CORE_INFO_FAMILY), "Texas Instruments 9900");
  EXPECT_STREQ(tms9900_describe(nullptr, CORE_INFO_VERSION), "2.0");
  EXPECT_STREQ(tms9900_describe(nullptr, CORE_INFO_SOURCE), "src/cpu/tms9900/tms9900");
  EXPECT_EQ(tms9900_read_register(TMS9900_REG_WP), WP);
  EXPECT_EQ(tms9900_read_sp(), WP);
  EXPECT_EQ(tms9900_read_register(7), 0u);
  tms9900_write_register(7, 1);
  char text[16];
  f.tm.set_word(0x0200, 0x0201);
  EXPECT_EQ(tms9900_disassemble(text, 0x0200), 2u);
  EXPECT_STREQ(text, "$0201");
  const CpuCore& row = *cpu_cores[CPU_TMS9900];
  EXPECT_EQ(row.type_id, CPU_TMS9900);
  EXPECT_EQ(row.run, tms9900_run);
  EXPECT_EQ(row.bus_read, bus16be_read_byte);
  EXPECT_EQ(row.cycles_left, &tms9900_cycles_left);
  EXPECT_EQ(row.irq_lines, 1);
  EXPECT_EQ(row.max_instruction_bytes, 6);
  EXPECT_EQ(row.read_context(nullptr), int(sizeof(Tms9900Context)));
}

TEST(Tms9900Core, WriteContextDropsTheLevelOfAClearLine) {
  Fixture f;
  Tms9900Context c{};
  c.irq_state = 0;
  c.irq_level = 2;
  c.interrupt_pending = 1;
  c.st = 0xf;
  c.wp = WP;
  c.pc = START;
  tms9900_write_context(&c);
  EXPECT_EQ(tms9900.irq_level, TMS9900_NO_LEVEL);
  tms9900_run(1);  // the stale flag is noticed and cleared
  EXPECT_EQ(tms9900.interrupt_pending, 0);
  EXPECT_EQ(tms9900.pc, START + 2);
}

}  // namespace
