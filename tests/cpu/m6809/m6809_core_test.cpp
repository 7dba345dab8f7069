// The core's frame around the instructions: reset, the NMI arming and edge,
// FIRQ over IRQ, the CWAI and SYNC waits, extra cycles of interrupt entries,
// an NMI driven from a memory handler mid-instruction, register access by
// number, the description texts and the save state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host/files.h"
#include "core/state.h"
#include "cpu/m6809/test_machine.h"
#include "temp_dir.h"

namespace {

constexpr unsigned START = 0x1000;
constexpr uint8_t E = M6809_CC_E, F = M6809_CC_F, I = M6809_CC_I, Z = M6809_CC_Z;
constexpr uint8_t NOP = 0x12;

std::vector<int> acknowledged;
int record_ack(int line) {
  acknowledged.push_back(line);
  return 0;
}

// A machine with vectors at 0x2000 (FIRQ), 0x2100 (IRQ), 0x2200 (NMI), NOPs
// at START and at the handlers, and S at 0x8000.
struct Fixture {
  M6809TestMachine tm;
  Fixture() {
    for (unsigned a = START; a < START + 0x100; ++a) tm.ram()[a] = NOP;
    for (unsigned a = 0x2000; a < 0x2300; ++a) tm.ram()[a] = NOP;
    tm.vector(0xFFF6, 0x2000);
    tm.vector(0xFFF8, 0x2100);
    tm.vector(0xFFFC, 0x2200);
    tm.reset_at(START);
    m6809.s = 0x8000;
    acknowledged.clear();
    m6809_install_irq_ack(record_ack);
  }
};

TEST(M6809Core, ResetKeepsRegistersAndTheFirqLine) {
  Fixture f;
  m6809.d = 0x1234, m6809.x = 0x5555, m6809.y = 0x6666, m6809.u = 0x7777, m6809.s = 0x8888;
  m6809.cc = 0x0F, m6809.dp = 0x4400;
  m6809.irq_state[0] = 1, m6809.irq_state[1] = 1, m6809.nmi_state = 1;
  m6809.int_state = M6809_NMI_ARMED | M6809_WAIT_CWAI;
  f.tm.vector(0xFFFE, 0x4321);
  m6809_reset_core(nullptr);
  EXPECT_EQ(m6809.cc, 0x5F);
  EXPECT_EQ(m6809.pc, 0x4321u);
  EXPECT_EQ(m6809.d, 0x1234u);
  EXPECT_EQ(m6809.x + m6809.y + m6809.u + m6809.s, 0x5555u + 0x6666 + 0x7777 + 0x8888);
  EXPECT_EQ(m6809.dp, 0u);
  EXPECT_EQ(m6809.irq_state[0], 0);
  EXPECT_EQ(m6809.irq_state[1], 1);
  EXPECT_EQ(m6809.nmi_state, 0);
  EXPECT_EQ(m6809.int_state, 0);
}

TEST(M6809Core, NmiIsDisarmedUntilSIsLoaded) {
  Fixture f;
  f.tm.load(START, {0x1F, 0x14, 0x10, 0xCE, 0x80, 0x00});  // TFR X,S ; LDS #$8000
  m6809_run(1);                                             // TFR does not arm
  m6809_drive_nmi(1);
  EXPECT_EQ(m6809.pc, START + 2u);
  m6809_drive_nmi(0);
  m6809_run(1);  // LDS
  ASSERT_TRUE(m6809.int_state & M6809_NMI_ARMED);
  m6809.cc = 0;
  m6809_drive_nmi(1);
  EXPECT_EQ(m6809.pc, 0x2200u);
  EXPECT_EQ(m6809.s, 0x8000u - 12);
  EXPECT_EQ(f.tm.ram()[0x8000 - 12], E);  // stacked CC
  EXPECT_EQ(m6809.cc, E | F | I);
  EXPECT_EQ(m6809.extra_cycles, 19);
  m6809_drive_nmi(1);  // no edge
  EXPECT_EQ(m6809.s, 0x8000u - 12);
  EXPECT_TRUE(acknowledged.empty());
  EXPECT_EQ(m6809_run(1), 2 + 19);  // the entry is charged by the next run
}

TEST(M6809Core, FirqWinsOverIrqAndTheIrqStaysPending) {
  Fixture f;
  m6809.cc = 0;
  m6809.irq_state[M6809_IRQ_LINE] = 1;
  m6809_drive_irq(M6809_FIRQ_LINE, 1);
  EXPECT_EQ(m6809.pc, 0x2000u);
  EXPECT_EQ(m6809.s, 0x8000u - 3);
  EXPECT_EQ(f.tm.ram()[0x8000 - 3], 0x00);  // CC with E clear
  EXPECT_EQ(m6809.cc, F | I);
  EXPECT_EQ(m6809.extra_cycles, 10);
  EXPECT_EQ(acknowledged, std::vector<int>{1});
  // A later check point with I clear takes the IRQ (F still masks the FIRQ).
  m6809_write_register(M6809_REG_CC, F);
  EXPECT_EQ(m6809.pc, 0x2100u);
  EXPECT_EQ(m6809.s, 0x8000u - 3 - 12);
  EXPECT_EQ(m6809.extra_cycles, 29);
  EXPECT_EQ(acknowledged, (std::vector<int>{1, 0}));
}

TEST(M6809Core, MaskedFirqDoesNotStopTheIrq) {
  Fixture f;
  m6809.cc = F;
  m6809.irq_state[M6809_FIRQ_LINE] = 1;
  m6809_drive_irq(M6809_IRQ_LINE, 1);
  EXPECT_EQ(m6809.pc, 0x2100u);
  EXPECT_EQ(m6809.cc, E | F | I);
  EXPECT_EQ(acknowledged, std::vector<int>{0});
}

TEST(M6809Core, ClearingALineTakesNothingAndLineWritesOnlyStore) {
  Fixture f;
  m6809.cc = 0;
  m6809_drive_irq(M6809_IRQ_LINE, 0);
  m6809_write_register(M6809_REG_IRQ_STATE, 1);
  EXPECT_EQ(m6809.pc, START);
  EXPECT_EQ(m6809_read_register(M6809_REG_IRQ_STATE), 1u);
  m6809_write_register(M6809_REG_CC, 0);  // a check point
  EXPECT_EQ(m6809.pc, 0x2100u);
}

TEST(M6809Core, TfrToCcIsNoCheckPointButPulsOfCcIs) {
  Fixture f;
  // TFR A,CC with A = 0 while the IRQ is active: nothing is taken.
  f.tm.load(START, {0x1F, 0x8A});
  m6809.d = 0;
  m6809_drive_irq(M6809_IRQ_LINE, 1);  // masked after reset
  m6809_run(1);
  EXPECT_EQ(m6809.pc, START + 2u);
  EXPECT_EQ(m6809.cc, 0);

  // PULS CC,PC with a stacked CC whose I is clear: both pulled, then the IRQ
  // is taken and stacks the pulled PC.
  f.tm.load(START + 2, {0x35, 0x81});
  f.tm.load(0x7000, {0x00, 0x30, 0x00});
  m6809.cc = I;
  m6809.s = 0x7000;
  EXPECT_EQ(m6809_run(1), 5 + 3 + 19);
  EXPECT_EQ(m6809.pc, 0x2100u);
  EXPECT_EQ(m6809.s, 0x7003u - 12);
  EXPECT_EQ(f.tm.ram()[0x7003 - 2], 0x30);  // stacked PC high byte
  EXPECT_EQ(f.tm.ram()[0x7003 - 1], 0x00);
}

TEST(M6809Core, CwaiWithTheIrqAlreadyActiveTakesItAtOnce) {
  Fixture f;
  f.tm.load(START, {0x3C, 0xEF});  // CWAI #$EF
  m6809.cc = I;
  m6809_drive_irq(M6809_IRQ_LINE, 1);
  EXPECT_EQ(m6809_run(1), 20 + 7);
  EXPECT_EQ(m6809.pc, 0x2100u);
  EXPECT_EQ(f.tm.ram()[0x8000 - 12], E);       // CWAI stacked CC with E set
  EXPECT_EQ(m6809.s, 0x8000u - 12);            // nothing more pushed by the entry
  EXPECT_FALSE(m6809.int_state & M6809_WAIT_CWAI);
}

TEST(M6809Core, CwaiWithNoLineWaitsUntilAnInterrupt) {
  Fixture f;
  f.tm.load(START, {0x3C, 0xFF});  // CWAI #$FF
  EXPECT_EQ(m6809_run(1000), 1000 + 20);  // the counter is cleared, then CWAI's 20 charged
  EXPECT_TRUE(m6809.int_state & M6809_WAIT_CWAI);
  EXPECT_EQ(m6809.pc, START + 2u);
  EXPECT_EQ(m6809_run(500), 500);
  EXPECT_EQ(m6809_run(500), 500);
  EXPECT_EQ(m6809.pc, START + 2u);
  // The CC mask #$FF kept I set: only an NMI (once armed) ends this wait.
  m6809.int_state |= M6809_NMI_ARMED;
  m6809_drive_nmi(1);
  EXPECT_FALSE(m6809.int_state & M6809_WAIT_CWAI);
  EXPECT_EQ(m6809.pc, 0x2200u);
  EXPECT_EQ(m6809.s, 0x8000u - 12);
  EXPECT_EQ(m6809.extra_cycles, 7);
}

TEST(M6809Core, SyncWaitsAndAMaskedLineReleasesIt) {
  Fixture f;
  f.tm.load(START, {0x13});  // SYNC
  EXPECT_EQ(m6809_run(1000), 1000 + 4);
  EXPECT_TRUE(m6809.int_state & M6809_WAIT_SYNC);
  EXPECT_EQ(m6809_run(100), 100);
  m6809_drive_irq(M6809_IRQ_LINE, 1);  // I set: released, not taken
  EXPECT_FALSE(m6809.int_state & M6809_WAIT_SYNC);
  EXPECT_EQ(m6809.pc, START + 1u);
  EXPECT_EQ(m6809_run(1), 2);  // the NOP after SYNC
  EXPECT_EQ(m6809.pc, START + 2u);
}

// A write handler that pulses the NMI, as a disk controller does at the end
// of a sector, in the middle of STA $FF40.
void nmi_pulse_w(int, int) {
  m6809_drive_nmi(1);
  m6809_drive_nmi(0);
}
constexpr MemWriteRange pulse_write_map[] = {
    {0x0000, 0xFEFF, MAP_RAM}, {0xFF40, 0xFF40, nmi_pulse_w}, {0xFF41, 0xFFFF, MAP_RAM}, {}};

TEST(M6809Core, NmiFromAMemoryHandlerMidInstruction) {
  M6809TestMachine tm(M6809TestMachine::ram_read_map, pulse_write_map);
  tm.load(START, {0x10, 0xCE, 0x80, 0x00, 0xB7, 0xFF, 0x40, 0x12});  // LDS #$8000 ; STA $FF40 ; NOP
  tm.load(0x2200, {0x12});
  tm.vector(0xFFFC, 0x2200);
  tm.reset_at(START);
  m6809.d = 0xAB00;
  EXPECT_EQ(m6809_run(1), 4);
  EXPECT_EQ(m6809_run(1), 5 + 19);
  EXPECT_EQ(m6809.pc, 0x2200u);               // the next instruction comes from the handler
  EXPECT_EQ(tm.ram()[0x8000 - 2], START >> 8);  // stacked PC: after STA's operand
  EXPECT_EQ(tm.ram()[0x8000 - 1], 7);
  EXPECT_EQ(tm.ram()[0x8000 - 12 + 1], 0xAB);  // stacked A
}

// Jumps, returns and write_pc follow the PC with the opcode base: it is
// re-selected whenever the new PC lies under another lookup element, so that
// code in a bank runs from the bank's memory.
constexpr MemReadRange banked_read_map[] = {{0x0000, 0x7FFF, MAP_RAM}, {0x8000, 0xFFFF, MAP_BANK1}, {}};

TEST(M6809Core, JumpsReselectTheOpcodeBase) {
  M6809TestMachine tm(banked_read_map);
  std::vector<uint8_t> bank(0x8000, NOP);
  bank[0x1000] = 0x39;  // RTS at 0x9000 in the bank
  bank[0x7FFE] = 0x10;  // reset vector 0x1000, read through the bank
  bank[0x7FFF] = 0x00;
  mem_set_bank_base(1, bank.data());
  tm.load(START, {0x7E, 0x90, 0x00});  // JMP $9000
  tm.load(0x7FFE, {0x10, 0x03});       // return address 0x1003
  cpu_cores[CPU_M6809]->reset(nullptr);
  ASSERT_EQ(m6809.pc, START);
  m6809.s = 0x7FFE;
  EXPECT_EQ(m6809_run(1), 4);
  EXPECT_EQ(m6809_run(1), 5);  // the bank's RTS, not the RAM's byte at 0x9000
  EXPECT_EQ(m6809.pc, 0x1003u);
  EXPECT_EQ(m6809.s, 0x8000u);
  tm.ram()[0x1003] = 0x3D;  // MUL, 11 cycles: back on the RAM's opcodes
  EXPECT_EQ(m6809_run(1), 11);
  m6809_write_pc(0x9000);
  m6809.s = 0x7FFE;
  EXPECT_EQ(m6809_run(1), 5);
}

TEST(M6809Core, WriteContextRunsTheCheck) {
  Fixture f;
  M6809Context saved;
  EXPECT_EQ(m6809_read_context(nullptr), int(sizeof(M6809Context)));
  m6809.cc = 0;
  m6809.irq_state[M6809_IRQ_LINE] = 1;  // left pending by a masked change
  EXPECT_EQ(m6809_read_context(&saved), int(sizeof saved));
  m6809.pc = 0;
  m6809_write_context(&saved);
  EXPECT_EQ(m6809.pc, 0x2100u);
}

TEST(M6809Core, RegistersByNumber) {
  Fixture f;
  m6809.d = 0x1234, m6809.dp = 0x5600, m6809.x = 0x789A;
  EXPECT_EQ(m6809_read_register(M6809_REG_A), 0x12u);
  EXPECT_EQ(m6809_read_register(M6809_REG_B), 0x34u);
  EXPECT_EQ(m6809_read_register(M6809_REG_DP), 0x56u);
  EXPECT_EQ(m6809_read_register(M6809_REG_X), 0x789Au);
  EXPECT_EQ(m6809_read_register(0), 0u);
  EXPECT_EQ(m6809_read_register(13), 0u);
  m6809_write_register(M6809_REG_A, 0x1FF);
  EXPECT_EQ(m6809.d, 0xFF34u);
  m6809_write_register(M6809_REG_S, 0x4000);
  EXPECT_FALSE(m6809.int_state & M6809_NMI_ARMED);
  m6809_write_register(CPU_REG_LAST_PC, 0x5555);
  EXPECT_EQ(m6809_read_register(CPU_REG_LAST_PC), m6809.ppc);

  f.tm.load(0x0100, {0x12, 0x34, 0x56, 0x78});
  m6809.s = 0x0100;
  EXPECT_EQ(m6809_read_register(CPU_REG_STACK_BASE), 0x1234u);
  EXPECT_EQ(m6809_read_register(CPU_REG_STACK_BASE - 1), 0x5678u);
  m6809_write_register(CPU_REG_STACK_BASE - 1, 0xBEEF);
  EXPECT_EQ(f.tm.ram()[0x0102], 0xBE);
  m6809.s = 0xFFFF;
  EXPECT_EQ(m6809_read_register(CPU_REG_STACK_BASE), 0u);
  m6809_write_register(CPU_REG_STACK_BASE, 0x1111);
  EXPECT_EQ(f.tm.ram()[0xFFFF], 0x00);  // the reset vector's low byte is untouched
}

TEST(M6809Core, Descriptions) {
  Fixture f;
  m6809.cc = 0xD4;
  m6809.d = 0xA1B2;
  EXPECT_STREQ(m6809_describe(nullptr, CORE_INFO_FLAGS), "EF.I.Z..");
  EXPECT_STREQ(m6809_describe(nullptr, M6809_REG_A), "A:A1");
  EXPECT_STREQ(m6809_describe(nullptr, M6809_REG_FIRQ_STATE), "FIRQ:0");
  EXPECT_STREQ(m6809_describe(nullptr, CORE_INFO_NAME), "M6809");
  EXPECT_STREQ(m6809_describe(nullptr, 99), "");
  M6809Context other{};
  other.pc = 0xBEEF;
  const char* first = m6809_describe(&other, M6809_REG_PC);
  for (int i = 0; i < 15; ++i) m6809_describe(nullptr, M6809_REG_S);
  EXPECT_STREQ(first, "PC:BEEF");  // still valid 15 calls later
  const std::string layout = m6809_describe(nullptr, CORE_INFO_REGISTER_LAYOUT);
  EXPECT_EQ(layout, std::string("\x01\x02\x03\x04\x05\x07\xff\x08\x06\x09\x0a\x0b\x0c"));
  char text[8];
  EXPECT_EQ(m6809_disassemble(text, START), 1u);
  EXPECT_STREQ(text, "$12");
}

TEST(M6809Core, StateRoundTripKeepsD) {
  TempDir dir;
  fileio_reset();
  file_dirs.sta = dir.path();
  Fixture f;
  m6809.pc = 0x1234, m6809.u = 0x2345, m6809.s = 0x3456, m6809.x = 0x4567, m6809.y = 0x5678;
  m6809.dp = 0x9A00, m6809.cc = 0xD0, m6809.d = 0xBEEF, m6809.int_state = M6809_NMI_ARMED;
  m6809.irq_state[1] = 1;
  StateFile* s = state_create("t");
  ASSERT_NE(s, nullptr);
  m6809_save_state(s);
  state_close(s);
  EXPECT_EQ(dir.read("t.sta"), "[m6809.0]\nPC=1234\nU=2345\nS=3456\nX=4567\nY=5678\nDP=9A\nCC=D0\nINT=20\n"
                               "NMI=00\nIRQ=00\nFIRQ=01\nA=BE\nB=EF\n");
  std::memset(&m6809, 0, sizeof m6809);
  s = state_open("t");
  ASSERT_NE(s, nullptr);
  m6809_load_state(s);
  state_close(s);
  EXPECT_EQ(m6809.d, 0xBEEFu);
  EXPECT_EQ(m6809.dp, 0x9A00u);
  EXPECT_EQ(m6809.pc, 0x1234u);
  EXPECT_EQ(m6809.irq_state[1], 1);
  EXPECT_EQ(m6809.pc, 0x1234u);

  // A state written without A and B still loads and leaves D as it was.
  dir.write("t.sta", "[m6809.0]\nPC=0100\nU=0000\nS=0200\nX=0000\nY=0000\nDP=00\nCC=50\nINT=00\nNMI=00\nIRQ=00\nFIRQ=00\n");
  m6809.d = 0x4242;
  s = state_open("t");
  ASSERT_NE(s, nullptr);
  m6809_load_state(s);
  state_close(s);
  EXPECT_EQ(m6809.pc, 0x0100u);
  EXPECT_EQ(m6809.s, 0x0200u);
  EXPECT_EQ(m6809.d, 0x4242u);
  fileio_reset();
}

}  // namespace
