// The 8086 core where the single-step vectors are silent or where the core
// follows its own rules: reset and the address mask, the interrupt lines
// (NMI before IRQ, a held IRQ waiting for IF, HLT's halted state), interrupt
// entry and the trap step, segment wrap and prefixes, cycle charges, the
// repeated string instructions, the 80186 forms and the undefined opcodes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "cpu/i86/i86_test_machine.h"

namespace {

constexpr unsigned kCode = 0x10100;  // CS 0x1000, IP 0x0100
// The 256 handler slots of 16 bytes fill physical 0x6000 to 0x6FFF, clear of the vector table at 0
// to 0x3FF and of the test code at 0x10100. A handler longer than 16 bytes would run into the next
// vector's slot.
constexpr unsigned kIsrSeg = 0x0600;  // vector n points at 0600:n*16

// The composed word carries bits 12-15 and bit 1 set even with no flag on, which gives 0xF002.
// Tests therefore mask the flags they mean, or use 0xFFD to drop those fixed bits.
unsigned flags() { return i86_compose_flags(); }
constexpr unsigned CF = 0x001, PF = 0x004, AF = 0x010, ZF = 0x040, SF = 0x080, TF = 0x100, IF = 0x200,
                   DF = 0x400, OF = 0x800;

// With this vector the handler lies at isr(0x20), physical 0x6200, which is where the IRQ tests
// load their code.
int acknowledged_vector = 0x20;
// Acknowledging withdraws the request, as an interrupt controller does.
int irq_ack(int) {
  // Without this an asserted line would still be requesting when the handler's IRET restores IF.
  i86_drive_irq(0, LINE_STATE_CLEAR);
  return acknowledged_vector;
}

class I86 : public testing::Test {
 public:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test touches a machine
    // whose memory was not set up.
    ASSERT_TRUE(tm.ok());
    start();
  }
  // CS 1000, DS 2000, SS 3000, ES 4000, SP 0100, IP 0100; every vector n at
  // 0600:n*16, where an IRET waits.
  void start(std::initializer_list<uint8_t> bytes = {}) {
    // The reset comes first, because the register values below are written over what it leaves.
    // The segment registers are set directly, so the context write after them is needed to bring
    // the cached bases in seg_base into line.
    tm.reset_at(0x1000, 0x0100);
    i86.sregs[I86_DS] = 0x2000;
    i86.sregs[I86_SS] = 0x3000;
    i86.sregs[I86_ES] = 0x4000;
    i86.regs.w[I86_SP] = 0x0100;
    i86_write_context(nullptr);
    i86_install_irq_ack(irq_ack);
    for (unsigned n = 0; n < 256; ++n) {
      // A vector is the offset word followed by the segment word. For n = 0x21, address 0x84 gets
      // 0x0210 and 0x86 gets 0x0600, so the handler is at physical 0x6210.
      tm.set_word(n * 4, n * 16);
      tm.set_word(n * 4 + 2, kIsrSeg);
      // Just the first byte of the slot is written. A test that wants a longer handler loads it
      // after start(), which would otherwise put the IRET back over it.
      tm.at(isr(n)) = 0xcf;  // IRET
    }
    tm.load(kCode, bytes);
  }
  // Replaces the instruction bytes without a reset, so registers, flags and handlers stay as they
  // are; start() is the call that sets up everything again.
  void code(std::initializer_list<uint8_t> bytes) { tm.load(kCode, bytes); }
  unsigned ip() const { return i86.ip & 0xffff; }
  static unsigned isr(unsigned n) { return kIsrSeg * 16 + n * 16; }
  // True just at the handler's entry point: once the handler has run an instruction that moves IP,
  // this is false.
  bool in_isr(unsigned n) const { return i86.sregs[I86_CS] == kIsrSeg && ip() == n * 16; }
  // The IP an interrupt pushed, after its IRET has run (SP back where it was).
  unsigned returned_ip() { return tm.word(0x30000 + ((i86.regs.w[I86_SP] - 6) & 0xffff)); }
  // Word k counted up from the top of the stack. Right after an interrupt entry word 0 is IP, 1 is
  // CS and 2 is FLAGS: with SP 0x00FA, word 2 is read at 0x300FE. The base 0x30000 is fixed, so it
  // holds while SS is 0x3000.
  unsigned stack_word(unsigned k) { return tm.word(0x30000 + ((i86.regs.w[I86_SP] + 2 * k) & 0xffff)); }
  // Replaces the whole flag set: a flag not named in f ends up clear.
  void set_flags(unsigned f) { i86_expand_flags(uint16_t(f)); }
  uint16_t& w(int n) { return i86.regs.w[n]; }
  // The index follows the layout in memory, not the register numbers in the instruction encoding,
  // where 3 is BL and 6 is DH. Here BL is b(6).
  uint8_t& b(int n) { return i86.regs.b[n]; }  // 0 AL 1 AH 2 CL 3 CH 4 DL 5 DH 6 BL 7 BH

  // The test framework builds a new fixture for each test, so this machine is new too; the rows of
  // a case table, however, share one.
  I86TestMachine tm;
};

// --- the frame ---

TEST_F(I86, ResetFetchesThroughTheMaskOfItsArgument) {
  tm.at(0xfff0) = 0x48;   // DEC AX, where a 64 KB space wraps FFFF:0000
  tm.at(0xffff0) = 0x40;  // INC AX, the PC's reset address
  // With a null argument the fetch goes through a 16-bit mask: 0xFFFF0 & 0xFFFF is 0xFFF0, where
  // DEC AX turns 0 into 0xFFFF. A budget of one cycle still runs a whole instruction, which these
  // tests use to advance one at a time.
  i86_reset_core(nullptr);
  i86_run(1);
  EXPECT_EQ(w(I86_AX), 0xffff);
  const uint32_t pc_mask = 0xfffff;
  i86_reset_core(&pc_mask);
  i86_run(1);
  // This also shows that reset clears AX: from the 0xFFFF left by the first run, INC would have
  // given 0.
  EXPECT_EQ(w(I86_AX), 1);
  EXPECT_EQ(i86.sregs[I86_CS], 0xffff);
  EXPECT_EQ(flags(), 0xf002u) << "every flag clear, IF included";
}

TEST_F(I86, RegisterInterface) {
  // An empty slice executes nothing, so the last PC is still 0 and the PC is still at the first
  // instruction.
  EXPECT_EQ(i86_run(0), 0);
  EXPECT_EQ(i86_read_register(CPU_REG_LAST_PC), 0u);
  EXPECT_EQ(i86_read_pc(), kCode);
  i86_write_register(I86_REG_DS, 0x1234);
  EXPECT_EQ(i86.seg_base[I86_DS], 0x20000u) << "the base follows at the next context write";
  i86_write_context(nullptr);
  EXPECT_EQ(i86.seg_base[I86_DS], 0x12340u);
  // The PC is given as a physical address. 0x10105 lies within 64 KB of the current CS base
  // 0x10000, so CS is kept and IP becomes 0x105.
  i86_write_pc(0x10105);
  EXPECT_EQ(i86.sregs[I86_CS], 0x1000);
  EXPECT_EQ(ip(), 0x105u);
  // 0x54321 is out of reach of CS 0x1000, so both parts are made anew: the address shifted right
  // by 4 gives CS 0x5432 and the low four bits give IP 1.
  i86_write_pc(0x54321);
  EXPECT_EQ(i86.sregs[I86_CS], 0x5432);
  EXPECT_EQ(ip(), 1u);
  i86_write_register(I86_REG_FLAGS, 0x0801);
  EXPECT_EQ(flags(), 0xf803u);
  // The string runs from bit 15 down to bit 0, so O is bit 11 and C is bit 0. The N stands at bit
  // 1, which is set in the composed word, while bits 12-15 show as dots. The register text below
  // prints 0803 without the fixed bits.
  EXPECT_STREQ(i86_describe(nullptr, CORE_INFO_FLAGS), "....O.........NC");
  EXPECT_STREQ(i86_describe(nullptr, I86_REG_FLAGS), "F:0803");
  EXPECT_STREQ(i86_describe(nullptr, I86_REG_CS), "CS:5432");
  EXPECT_STREQ(i86_describe(nullptr, CORE_INFO_NAME), "I86");
}

TEST_F(I86, InterruptEntryPushesFlagsWithBit1AndCosts56) {
  set_flags(CF | IF | TF);
  // Charges are subtracted from this counter, so starting at 0 makes its negative the cost of the
  // entry alone.
  i86_cycles_left = 0;
  i86_enter_interrupt(0x21);
  EXPECT_EQ(-i86_cycles_left, 56);
  EXPECT_TRUE(in_isr(0x21));
  EXPECT_EQ(stack_word(0), 0x0100u);  // IP
  EXPECT_EQ(stack_word(1), 0x1000u);  // CS
  EXPECT_EQ(stack_word(2), 0xf303u);  // FLAGS: bits 12-15 and 1 set
  // IF and TF are cleared after the push, so the handler starts with both off while its IRET
  // brings back the old values.
  EXPECT_EQ(flags() & (IF | TF), 0u);
}

TEST_F(I86, NmiGoesBeforeIrqAndIrqWaitsForIf) {
  code({0x90, 0x90});
  tm.load(isr(2), {0xfb, 0xeb, 0xfe});  // NMI: STI, JMP $
  tm.load(isr(0x20), {0xeb, 0xfe});     // IRQ: JMP $
  set_flags(IF);
  // The IRQ line is raised first, so the order seen below comes from priority and not from which
  // request arrived first.
  i86_drive_irq(0, LINE_STATE_ASSERT);
  i86_drive_nmi(LINE_STATE_ASSERT);
  i86_run(1);  // the NMI's entry and its STI
  EXPECT_EQ(i86.sregs[I86_CS], kIsrSeg);
  // Vector 2 starts at offset 0x20 and STI is one byte, so IP is 0x21. The NMI's entry had cleared
  // IF, which is why the IRQ is still pending.
  EXPECT_EQ(ip(), 2u * 16 + 1);
  EXPECT_EQ(i86.pending, I86_PENDING_IRQ);
  i86_run(1);  // IF is set again: the IRQ
  EXPECT_EQ(ip(), 0x20u * 16);
  // The return address is the JMP inside the NMI handler, so the IRQ is nested in it and not taken
  // after it.
  EXPECT_EQ(stack_word(0), 2u * 16 + 1);
}

// A request made while IF is clear stays pending while the line is held and
// is taken at the first boundary with IF set.
TEST_F(I86, IrqHeldWhileIfClearIsTakenAfterSti) {
  code({0x90, 0xfb, 0x90, 0xeb, 0xfe});  // NOP, STI, NOP, JMP $
  tm.load(isr(0x20), {0x43, 0xcf});      // INC BX, IRET
  i86_drive_irq(0, LINE_STATE_HOLD);
  i86_run(1);
  EXPECT_EQ(ip(), 0x101u);
  EXPECT_EQ(w(I86_BX), 0);
  i86_run(1);  // STI; the IRQ goes before the next NOP
  i86_run(1);
  EXPECT_EQ(w(I86_BX), 1);
  // INC BX has run but the IRET has not, so the frame is still on top of the stack. Its IP is that
  // of the NOP after STI.
  EXPECT_EQ(stack_word(0), 0x0102u);
  // Released while IF is clear, the request is withdrawn.
  start({0x90, 0xfb, 0x90, 0xeb, 0xfe});
  // start() has put a bare IRET at this slot again, so the counting handler must be loaded a
  // second time.
  tm.load(isr(0x20), {0x43, 0xcf});
  i86_drive_irq(0, LINE_STATE_ASSERT);
  i86_drive_irq(0, LINE_STATE_CLEAR);
  // The slice is long enough to pass STI and reach the JMP, so a request remembered after the line
  // was released would show up in BX.
  i86_run(20);
  EXPECT_EQ(w(I86_BX), 0);
  EXPECT_EQ(ip(), 0x103u);
}

TEST_F(I86, StiTakesAPendingInterruptBeforeTheNextInstruction) {
  code({0xfb, 0x40, 0xeb, 0xfe});  // STI, INC AX, JMP $
  tm.load(isr(0x20), {0xeb, 0xfe});
  i86_drive_irq(0, LINE_STATE_ASSERT);
  i86_run(3);
  EXPECT_EQ(w(I86_AX), 0);
  // The core has no one-instruction delay after STI: the pushed IP 0x101 is that of INC AX, which
  // has not run.
  EXPECT_EQ(stack_word(0), 0x101u);
}

// HLT halts: slices pass whole until an interrupt, which returns after HLT.
TEST_F(I86, HaltConsumesSlicesUntilAnInterrupt) {
  code({0xf4, 0x40, 0xeb, 0xfe});  // HLT, INC AX, JMP $
  EXPECT_EQ(i86_run(100), 100);
  EXPECT_EQ(i86_run(100), 100);
  // IP already points past the HLT while the processor is halted, so an interrupt's IRET goes on
  // with INC AX instead of halting again.
  EXPECT_EQ(ip(), 0x101u);
  EXPECT_EQ(w(I86_AX), 0);
  i86_drive_irq(0, LINE_STATE_ASSERT);  // IF clear: still halted
  EXPECT_EQ(i86_run(100), 100);
  EXPECT_EQ(w(I86_AX), 0);
  // The NMI does not depend on IF, so it ends the halt that the masked IRQ above could not.
  i86_drive_nmi(LINE_STATE_ASSERT);
  i86_drive_irq(0, LINE_STATE_CLEAR);
  i86_run(200);  // the NMI, its IRET, INC AX, JMP $
  EXPECT_EQ(w(I86_AX), 1);
  EXPECT_EQ(ip(), 0x102u);
  EXPECT_EQ(returned_ip(), 0x101u);
}

TEST_F(I86, PopfWithTrapFlagRunsOneInstructionThenInt1) {
  code({0x9d, 0x40, 0x40});  // POPF, INC AX, INC AX
  tm.set_word(0x30100, TF);
  i86.regs.w[I86_SP] = 0x100;
  // One step covers three things here: POPF, the INC AX chained to it, and the INT 1 entry. The
  // pushed IP 0x102 is therefore the second INC AX.
  tm.step();
  EXPECT_EQ(w(I86_AX), 1);
  EXPECT_TRUE(in_isr(1));
  EXPECT_EQ(stack_word(0), 0x0102u);
  EXPECT_EQ(stack_word(2) & TF, TF) << "FLAGS pushed with TF still set";
  EXPECT_EQ(flags() & TF, 0u);
}

// --- operands, segments, prefixes ---

TEST_F(I86, WordAccessesCrossSegmentEndsAndWrapAt1Mb) {
  code({0x8b, 0x07});  // MOV AX,[BX]
  i86.sregs[I86_DS] = 0x1000;
  i86_write_context(nullptr);
  w(I86_BX) = 0xffff;
  // The word starts at DS:FFFF, physical 0x1FFFF. Its high byte comes from the next physical
  // address, 0x20000, and not from offset 0 of the segment at 0x10000.
  tm.at(0x1ffff) = 0x34;
  tm.at(0x20000) = 0x12;
  tm.step();
  EXPECT_EQ(w(I86_AX), 0x1234);
  start({0x8b, 0x07});
  i86.sregs[I86_DS] = 0xffff;
  i86_write_context(nullptr);
  w(I86_BX) = 0x000f;
  // FFFF:000F is the last byte of the 1 MB space, so the high byte is read from physical 0.
  tm.at(0xfffff) = 0x78;
  tm.at(0x00000) = 0x56;
  tm.step();
  EXPECT_EQ(w(I86_AX), 0x5678);
}

TEST_F(I86, OffsetsWrapAt16BitsAndPrefixesOverride) {
  code({0x8a, 0x02});  // MOV AL,[BP+SI]
  // 0x3000 + 0xF345 is 0x12345, cut to offset 0x2345. Addressing through BP uses SS by default,
  // hence the base 0x30000.
  w(I86_BP) = 0x3000, w(I86_SI) = 0xf345;  // 0x12345
  tm.at(0x30000 + 0x2345) = 0xab;
  EXPECT_EQ(tm.step(), 8 + 8);
  EXPECT_EQ(b(0), 0xab);
  start({0x26, 0x2e, 0x8a, 0x07});  // ES: CS: MOV AL,[BX]: the last wins
  w(I86_BX) = 0x10;
  tm.at(0x10010) = 0x5a;
  // The sum is 8 for the MOV, 5 for the [BX] address and 2 for each of the two prefixes.
  EXPECT_EQ(tm.step(), 8 + 5 + 4);
  EXPECT_EQ(b(0), 0x5a);
  start({0x26, 0xa4});  // ES: MOVSB reads ES:SI, writes ES:DI
  w(I86_SI) = 1, w(I86_DI) = 2;
  tm.at(0x40001) = 0x77;
  // A decoy at DS:SI: if the override were lost, MOVSB would copy 0x11 instead of 0x77.
  tm.at(0x20001) = 0x11;
  tm.step();
  EXPECT_EQ(tm.at(0x40002), 0x77);
}

// Memory full of prefixes, or of POP SS, chains every instruction to the
// next; the chain is cut after a few links so the host stack stays bounded,
// and a run through such memory returns at the end of its slice.
TEST_F(I86, EndlessPrefixAndSsLoadRunsStayBounded) {
  for (uint8_t fill : {0x26, 0xf0, 0xf3, 0x17}) {
    // start() must come before the fill, since its vectors, IRETs and code bytes would break the
    // unbroken run of one value. The fill then covers the vector table as well.
    start();
    for (unsigned a = 0; a < 0x100000; ++a) tm.at(a) = fill;
    EXPECT_GT(i86_run(200000), 0) << "fill " << int(fill);
    EXPECT_GT(ip(), 0x0100u) << "fill " << int(fill);
  }
  start({0x26, 0x26, 0x26, 0x8a, 0x07});  // a short run still reaches MOV AL,ES:[BX]
  w(I86_BX) = 0x10;
  tm.at(0x40010) = 0x3c;
  tm.step();
  EXPECT_EQ(b(0), 0x3c);
}

TEST_F(I86, ParityComesFromTheLowByte) {
  // The low byte 0x03 has two bits set, so parity is even and PF is 1. The whole word 0x0103 has
  // three, and would give 0.
  code({0x01, 0xd8});  // ADD AX,BX -> 0x0103
  w(I86_AX) = 0x0100, w(I86_BX) = 0x0003;
  tm.step();
  EXPECT_EQ(flags() & PF, PF);
}

// --- instructions, one row per case: the bytes at 1000:0100, the state
// before, the check after, and the cycles charged ---

struct Case {
  const char* name;
  std::vector<uint8_t> bytes;
  // Runs after the bytes are loaded and before the measured step. It may load other code or step
  // an earlier instruction, whose cycles are then not counted; either function may be null.
  std::function<void(I86&)> before;
  std::function<void(I86&)> after;
  int cycles;  // -1: not checked
};

// Runs table rows on the shared machine, with a start() before each so that registers, flags and
// handlers do not carry over from the row before.
class I86Cases : public I86 {
 public:
  void run(const Case& c) {
    start();
    for (size_t i = 0; i < c.bytes.size(); ++i) tm.at(unsigned(kCode + i)) = c.bytes[i];
    if (c.before) c.before(*this);
    // One step may run more than one instruction, as when MOV SS chains to the next or a fault
    // enters its handler; the cycles cover all of it.
    const int used = tm.step();
    if (c.cycles >= 0) {
      // A non-fatal check, so one wrong count still lets the row's state check and the later rows
      // run. The name tells which row failed.
      EXPECT_EQ(used, c.cycles) << c.name;
    }
    if (c.after) c.after(*this);
  }
};
using T = I86;

TEST_F(I86Cases, Arithmetic) {
  // Failed divisions leave the operands alone, enter vector 0 and push the IP after the
  // instruction, so they cost the division plus the 56 of an entry. In the signed byte rows, 255
  // is beyond 127 and faults, while -256 / 2 = -128 just fits. DAS on 0x9A subtracts 6 to get
  // 0x94, then 0x60 because the old AL was above 0x99, giving 0x34; judged from 0x94 the second
  // step would not happen.
  const Case cases[] = {
      {"ADD AL,1 at 0x7F", {0x04, 0x01}, [](T& t) { t.b(0) = 0x7f; },
       [](T& t) { EXPECT_EQ(t.b(0), 0x80); EXPECT_EQ(flags() & (OF | SF | AF | CF), OF | SF | AF); }, 4},
      // CF folded into the source before the flag formulas: AF comes out 0.
      {"ADC AL,0xFF with CF", {0x14, 0xff}, [](T& t) { t.b(0) = 0x42; t.set_flags(CF); },
       [](T& t) { EXPECT_EQ(t.b(0), 0x42); EXPECT_EQ(flags() & (CF | OF | AF), CF); }, 4},
      {"SUB AL,1 at 0", {0x2c, 0x01}, nullptr,
       [](T& t) { EXPECT_EQ(t.b(0), 0xff); EXPECT_EQ(flags() & (CF | AF | OF), CF | AF); }, 4},
      {"NEG 0", {0xf6, 0xd8}, nullptr, [](T& t) { EXPECT_EQ(t.b(0), 0); EXPECT_EQ(flags() & CF, 0u); }, 3},
      {"NEG 0x80", {0xf6, 0xd8}, [](T& t) { t.b(0) = 0x80; },
       [](T& t) { EXPECT_EQ(t.b(0), 0x80); EXPECT_EQ(flags() & (OF | CF), OF | CF); }, 3},
      {"MUL BL 0x10*0x10", {0xf6, 0xe3}, [](T& t) { t.b(0) = 0x10; t.b(6) = 0x10; },
       [](T& t) { EXPECT_EQ(t.w(I86_AX), 0x100); EXPECT_EQ(flags() & (CF | OF | ZF), CF | OF); }, 77},
      {"IMUL AX,BX,0x0102", {0x69, 0xc3, 0x02, 0x01}, [](T& t) { t.w(I86_BX) = 3; },
       [](T& t) { EXPECT_EQ(t.w(I86_AX), 0x0306); EXPECT_EQ(flags() & (CF | OF), 0u); }, 150},
      {"IMUL CX,[BX],-2 overflows", {0x6b, 0x0f, 0xfe}, [](T& t) { t.tm.set_word(0x20000, 0x4001); },
       [](T& t) { EXPECT_EQ(t.w(I86_CX), 0x7ffe); EXPECT_EQ(flags() & (CF | OF), CF | OF); }, 160 + 5},
      {"DIV by 0", {0xf6, 0xf3}, [](T& t) { t.w(I86_AX) = 0x1234; },
       [](T& t) { EXPECT_EQ(t.w(I86_AX), 0x1234); EXPECT_TRUE(t.in_isr(0)); EXPECT_EQ(t.stack_word(0), 0x102u); },
       90 + 56},
      {"IDIV 0x80000000 by -1", {0xf7, 0xfb}, [](T& t) { t.w(I86_DX) = 0x8000; t.w(I86_BX) = 0xffff; },
       [](T& t) { EXPECT_EQ(t.w(I86_DX), 0x8000); EXPECT_TRUE(t.in_isr(0)); }, 180 + 56},
      {"IDIV BL: 255 does not fit", {0xf6, 0xfb}, [](T& t) { t.w(I86_AX) = 0x00ff; t.b(6) = 1; },
       [](T& t) { EXPECT_EQ(t.w(I86_AX), 0x00ff); EXPECT_TRUE(t.in_isr(0)); }, 106 + 56},
      {"IDIV BL: -100/2", {0xf6, 0xfb}, [](T& t) { t.w(I86_AX) = uint16_t(-100); t.b(6) = 2; },
       [](T& t) { EXPECT_EQ(t.w(I86_AX), 0x00ce); }, 106},
      {"IDIV BL: -128 fits", {0xf6, 0xfb}, [](T& t) { t.w(I86_AX) = uint16_t(-256); t.b(6) = 2; },
       [](T& t) { EXPECT_EQ(t.w(I86_AX), 0x0080); }, 106},
      {"AAM 10 of 0x2F", {0xd4, 0x0a}, [](T& t) { t.b(0) = 0x2f; },
       [](T& t) { EXPECT_EQ(t.w(I86_AX), 0x0407); }, 83},
      {"AAM 0", {0xd4, 0x00}, [](T& t) { t.w(I86_AX) = 0x2f; },
       [](T& t) { EXPECT_EQ(t.w(I86_AX), 0x2f); EXPECT_TRUE(t.in_isr(0)); EXPECT_EQ(t.stack_word(0), 0x102u); },
       83 + 56},
      {"FE /5 decrements", {0xfe, 0xe8}, [](T& t) { t.b(0) = 5; }, [](T& t) { EXPECT_EQ(t.b(0), 4); }, 3},
      {"DAS uses AL before the first step", {0x2f}, [](T& t) { t.b(0) = 0x9a; },
       [](T& t) { EXPECT_EQ(t.b(0), 0x34); EXPECT_EQ(flags() & CF, CF); }, 4},
  };
  for (const Case& c : cases) run(c);
}

TEST_F(I86Cases, ShiftsAndRotates) {
  // CL is not cut to five bits: SHL by 33 clears AX, where a count of 1 would leave 0xFFFE. The
  // charge also follows the full count, 4 cycles a bit, so ROL by 17 costs 8 + 68 although its
  // result equals a rotate by 1. A count of 0 changes no flag. RCR of 0x02 with CF gives 0x81, and
  // OF is set because the top two bits differ.
  const Case cases[] = {
      {"SHL AL,1 of 0x40", {0xd0, 0xe0}, [](T& t) { t.b(0) = 0x40; },
       [](T& t) { EXPECT_EQ(t.b(0), 0x80); EXPECT_EQ(flags() & (OF | CF), OF); }, 2},
      {"SHR AL,CL by 0", {0xd2, 0xe8}, [](T& t) { t.b(0) = 0x81; t.set_flags(OF | CF); },
       [](T& t) { EXPECT_EQ(t.b(0), 0x81); EXPECT_EQ(flags() & 0xffd, OF | CF); }, 8},
      {"ROL AX,CL by 17", {0xd3, 0xc0}, [](T& t) { t.w(I86_AX) = 0x8001; t.b(2) = 17; },
       [](T& t) { EXPECT_EQ(t.w(I86_AX), 0x0003); EXPECT_EQ(flags() & CF, CF); }, 8 + 68},
      {"SHL AX,CL by 33 shifts all out", {0xd3, 0xe0}, [](T& t) { t.w(I86_AX) = 0xffff; t.b(2) = 33; },
       [](T& t) { EXPECT_EQ(t.w(I86_AX), 0); EXPECT_EQ(flags() & (CF | ZF), ZF); }, 8 + 132},
      {"SAR AL,CL by 40 keeps the sign", {0xd2, 0xf8}, [](T& t) { t.b(0) = 0x80; t.b(2) = 40; },
       [](T& t) { EXPECT_EQ(t.b(0), 0xff); EXPECT_EQ(flags() & CF, CF); }, 8 + 160},
      {"SHR word [BX],4 (80186)", {0xc1, 0x2f, 0x04}, [](T& t) { t.tm.set_word(0x20000, 0x1238); },
       [](T& t) { EXPECT_EQ(t.tm.word(0x20000), 0x0123u); EXPECT_EQ(flags() & CF, CF); }, 8 + 16 + 21 + 5},
      {"RCR BL,1 with CF", {0xd0, 0xdb}, [](T& t) { t.b(6) = 0x02; t.set_flags(CF); },
       [](T& t) { EXPECT_EQ(t.b(6), 0x81); EXPECT_EQ(flags() & (CF | OF), OF); }, 2},
  };
  for (const Case& c : cases) run(c);
}

TEST_F(I86Cases, StackAndStrings) {
  // ENTER 4,3 starts at SP 0x100: BP goes to 0xFE, the words at BP - 2 and BP - 4 to 0xFC and
  // 0xFA, the new frame pointer 0xFE to 0xF8, and 4 bytes of locals leave SP at 0xF4. Repeated
  // string instructions cost 9 plus a fixed charge per round, so CX 0 costs 9; the comparing ones
  // also count the round that ends them, so REPE CMPSB goes from CX 5 to 2 in three rounds.
  const Case cases[] = {
      {"PUSH SP stores the decremented SP", {0x54}, nullptr,
       [](T& t) { EXPECT_EQ(t.stack_word(0), 0x00feu); }, 15},
      {"POP SP", {0x5c}, [](T& t) { t.tm.set_word(0x30100, 0x1234); },
       [](T& t) { EXPECT_EQ(t.w(I86_SP), 0x1234); }, 12},
      {"PUSHA pushes the SP of before", {0x60}, [](T& t) { t.w(I86_AX) = 0xa; t.w(I86_DI) = 0xd; },
       [](T& t) {
         EXPECT_EQ(t.w(I86_SP), 0x00f0);
         EXPECT_EQ(t.stack_word(0), 0xdu);
         // PUSHA stores AX first and DI last, so word 3 is the SP slot, holding 0x100 from before
         // the first push.
         EXPECT_EQ(t.stack_word(3), 0x100u);
         EXPECT_EQ(t.stack_word(7), 0xau);
       }, 105},
      {"ENTER 8,0", {0xc8, 0x08, 0x00, 0x00}, [](T& t) { t.w(I86_BP) = 0x5555; },
       [](T& t) { EXPECT_EQ(t.w(I86_BP), 0x00fe); EXPECT_EQ(t.w(I86_SP), 0x00f6); EXPECT_EQ(t.stack_word(4), 0x5555u); },
       22},
      {"ENTER 8,1", {0xc8, 0x08, 0x00, 0x01}, [](T& t) { t.w(I86_BP) = 0x5555; },
       [](T& t) {
         EXPECT_EQ(t.w(I86_BP), 0x00fe);
         EXPECT_EQ(t.w(I86_SP), 0x00f4);
         EXPECT_EQ(t.stack_word(4), 0x00feu);
         EXPECT_EQ(t.stack_word(5), 0x5555u);
       }, 33},
      {"ENTER 4,3 copies two frame pointers", {0xc8, 0x04, 0x00, 0x03},
       [](T& t) { t.w(I86_BP) = 0x0200; t.tm.set_word(0x301fe, 0x1111); t.tm.set_word(0x301fc, 0x2222); },
       [](T& t) {
         EXPECT_EQ(t.w(I86_SP), 0x00f4);
         EXPECT_EQ(t.stack_word(2), 0x00feu);
         EXPECT_EQ(t.stack_word(3), 0x2222u);
         EXPECT_EQ(t.stack_word(4), 0x1111u);
       }, 22 + 11 + 2 * 59},
      {"LEAVE", {0xc9}, [](T& t) { t.w(I86_BP) = 0x80; t.tm.set_word(0x30080, 0x4321); },
       [](T& t) { EXPECT_EQ(t.w(I86_SP), 0x82); EXPECT_EQ(t.w(I86_BP), 0x4321); }, 15},
      {"REP MOVSB, CX 3", {0xf3, 0xa4}, [](T& t) { t.w(I86_CX) = 3; t.tm.load(0x20000, {1, 2, 3}); },
       [](T& t) { EXPECT_EQ(t.w(I86_CX), 0); EXPECT_EQ(t.tm.at(0x40002), 3); EXPECT_EQ(t.w(I86_DI), 3); }, 60},
      {"REP MOVSB, CX 0", {0xf3, 0xa4}, nullptr, [](T& t) { EXPECT_EQ(t.w(I86_SI), 0); }, 9},
      {"REP LODSB, CX 2", {0xf3, 0xac}, [](T& t) { t.w(I86_CX) = 2; t.tm.load(0x20000, {7, 8}); },
       [](T& t) { EXPECT_EQ(t.b(0), 8); }, 33},
      {"REPE CMPSB stops at the first difference", {0xf3, 0xa6},
       [](T& t) { t.w(I86_CX) = 5; t.tm.load(0x20000, {1, 2, 3}); t.tm.load(0x40000, {1, 2, 4}); },
       [](T& t) { EXPECT_EQ(t.w(I86_CX), 2); EXPECT_EQ(t.w(I86_SI), 3); EXPECT_EQ(flags() & ZF, 0u); }, 9 + 3 * 22},
      // With CX = 0 a repeated compare changes no flag.
      {"REPE CMPSB, CX 0", {0xf3, 0xa6}, [](T& t) { t.set_flags(CF | PF); },
       [](T&) { EXPECT_EQ(flags() & 0xffd, CF | PF); }, 9},
      {"REPNE SCASW finds AX", {0xf2, 0xaf},
       [](T& t) { t.w(I86_CX) = 9; t.w(I86_AX) = 0xbeef; t.tm.set_word(0x40004, 0xbeef); },
       [](T& t) { EXPECT_EQ(t.w(I86_DI), 6); EXPECT_EQ(t.w(I86_CX), 6); EXPECT_EQ(flags() & ZF, ZF); }, 9 + 3 * 31},
      {"REP NOP", {0xf3, 0x90}, nullptr, nullptr, 3},
      {"STOSW at DI 0xFFFF", {0xab}, [](T& t) { t.w(I86_DI) = 0xffff; t.w(I86_AX) = 0x1234; },
       [](T& t) { EXPECT_EQ(t.tm.at(0x4ffff), 0x34); EXPECT_EQ(t.tm.at(0x50000), 0x12); }, 18},
      {"OUTSB with DF", {0x6e}, [](T& t) { t.set_flags(DF); t.w(I86_SI) = 5; t.w(I86_DX) = 0x3f8; },
       [](T& t) {
         EXPECT_EQ(t.w(I86_SI), 4);
         EXPECT_EQ(t.w(I86_DI), 0);
         // A fatal assertion leaves just this lambda. It keeps the index below from reading an
         // empty log, and the remaining rows still run.
         ASSERT_EQ(I86TestMachine::port_writes().size(), 1u);
         EXPECT_EQ(I86TestMachine::port_writes()[0].first, 0x3f8);
       }, 11},
      {"REP INSW", {0xf3, 0x6d}, [](T& t) { t.w(I86_CX) = 2; t.w(I86_DX) = 0x60; },
       [](T& t) { EXPECT_EQ(t.tm.word(0x40002), 0xffffu); EXPECT_EQ(I86TestMachine::port_reads().size(), 4u); },
       9 + 2 * 18},
  };
  for (const Case& c : cases) {
    // The port logs are static and outlive a row. Left uncleared, earlier accesses would spoil the
    // counts expected of OUTSB (one write) and REP INSW (four byte reads for two words).
    I86TestMachine::port_writes().clear();
    I86TestMachine::port_reads().clear();
    run(c);
  }
}

TEST_F(I86Cases, ControlAndIo) {
  // Jumps are relative to the next instruction, modulo 64 KB: JNZ at 0x0E gives 0x10 - 0x80 =
  // 0xFF90. The JL and JGE rows step the ADD in their set-up; 0x80 + 0x80 leaves SF 0 and OF 1,
  // which counts as less. BOUND pushes its own address, 0x100, unlike a divide fault, and compares
  // signed: 0xFFFE is -2, within -16 to 16.
  const Case cases[] = {
      {"JMP short -2", {0xeb, 0xfe}, nullptr, [](T& t) { EXPECT_EQ(t.ip(), 0x100u); }, 15},
      {"JNZ wraps at 16 bits", {0x75, 0x80}, [](T& t) { i86.ip = 0x0e; t.tm.load(0x1000e, {0x75, 0x80}); },
       [](T& t) { EXPECT_EQ(t.ip(), 0xff90u); }, 16},
      {"LOOP with CX 0 goes round", {0xe2, 0x10}, nullptr,
       [](T& t) { EXPECT_EQ(t.w(I86_CX), 0xffff); EXPECT_EQ(t.ip(), 0x112u); }, 17},
      {"JL after ADD AL,0x80 of 0x80", {0x04, 0x80, 0x7c, 0x10}, [](T& t) { t.b(0) = 0x80; t.tm.step(); },
       [](T& t) { EXPECT_EQ(t.ip(), 0x114u); }, 16},
      {"JGE after the same", {0x04, 0x80, 0x7d, 0x10}, [](T& t) { t.b(0) = 0x80; t.tm.step(); },
       [](T& t) { EXPECT_EQ(t.ip(), 0x104u); }, 4},
      {"RET 4", {0xc2, 0x04, 0x00}, [](T& t) { t.tm.set_word(0x30100, 0x1234); },
       [](T& t) { EXPECT_EQ(t.ip(), 0x1234u); EXPECT_EQ(t.w(I86_SP), 0x106); }, 24},
      {"CALL far through [BX]", {0xff, 0x1f}, [](T& t) { t.tm.set_word(0x20000, 0x10); t.tm.set_word(0x20002, 0x2222); },
       [](T& t) {
         EXPECT_EQ(i86.sregs[I86_CS], 0x2222);
         EXPECT_EQ(t.ip(), 0x10u);
         EXPECT_EQ(t.stack_word(0), 0x102u);
         // CS is pushed before IP, so it lies one word higher and a far return can pop them in the
         // opposite order.
         EXPECT_EQ(t.stack_word(1), 0x1000u);
       }, 53 + 5},
      {"IN AX,0xFF", {0xe5, 0xff}, nullptr,
       [](T& t) {
         EXPECT_EQ(t.w(I86_AX), 0xffff);
         // A word read is two byte reads at consecutive ports, and the second port is not cut to 8
         // bits: after 0xFF comes 0x100.
         EXPECT_EQ(I86TestMachine::port_reads(), (std::vector<int>{0xff, 0x100}));
       }, 14},
      {"INTO without OF", {0xce}, nullptr, [](T& t) { EXPECT_EQ(t.ip(), 0x101u); }, 4},
      {"INT 0x21", {0xcd, 0x21}, nullptr,
       [](T& t) { EXPECT_TRUE(t.in_isr(0x21)); EXPECT_EQ(t.stack_word(0), 0x102u); }, 71},
      {"BOUND out of range", {0x62, 0x47, 0x02}, [](T& t) {
         t.w(I86_AX) = 0x20; t.tm.set_word(0x20002, 0x0); t.tm.set_word(0x20004, 0x10); },
       [](T& t) { EXPECT_TRUE(t.in_isr(5)); EXPECT_EQ(t.stack_word(0), 0x100u); }, 9 + 20 + 56},
      {"BOUND in range (signed)", {0x62, 0x47, 0x02}, [](T& t) {
         t.w(I86_AX) = 0xfffe; t.tm.set_word(0x20002, 0xfff0); t.tm.set_word(0x20004, 0x10); },
       [](T& t) { EXPECT_EQ(t.ip(), 0x103u); }, 9 + 20},
      {"LOCK INC AX", {0xf0, 0x40}, nullptr, [](T& t) { EXPECT_EQ(t.w(I86_AX), 1); }, 5},
      {"ESC reads and drops", {0xd9, 0x47, 0x10}, nullptr, [](T& t) { EXPECT_EQ(t.ip(), 0x103u); }, 8 + 9},
  };
  for (const Case& c : cases) {
    I86TestMachine::port_reads().clear();
    run(c);
  }
}

// Forms the 8086 decodes whole although they are not documented: each
// consumes its ModRM byte and displacement, and nothing costs under 2 cycles.
TEST_F(I86Cases, UndocumentedFormsDecodeWhole) {
  // The segment field of 8C and 8E counts modulo 4: /5 selects CS like /1, and /4 selects ES like
  // /0. The row for MOV SS charges 2 + 3 because INC AX runs in the same step.
  const Case cases[] = {
      {"FF /7 pushes like FF /6", {0xff, 0x7f, 0x04}, [](T& t) { t.tm.set_word(0x20004, 0xcafe); },
       [](T& t) { EXPECT_EQ(t.ip(), 0x103u); EXPECT_EQ(t.stack_word(0), 0xcafeu); }, 24 + 9},
      {"8C /5 stores CS", {0x8c, 0xaf, 0x00, 0x10}, nullptr,
       [](T& t) { EXPECT_EQ(t.ip(), 0x104u); EXPECT_EQ(t.tm.word(0x21000), 0x1000u); }, 13 + 9},
      {"8E /4 loads ES", {0x8e, 0xe0}, [](T& t) { t.w(I86_AX) = 0x1234; },
       [](T&) { EXPECT_EQ(i86.sregs[I86_ES], 0x1234); EXPECT_EQ(i86.seg_base[I86_ES], 0x12340u); }, 2},
      {"MOV SS runs the next instruction", {0x8e, 0xd0, 0x40}, [](T& t) { t.w(I86_AX) = 0x5000; },
       [](T& t) { EXPECT_EQ(i86.sregs[I86_SS], 0x5000); EXPECT_EQ(t.w(I86_AX), 0x5001); }, 2 + 3},
      {"LAHF sets bit 1", {0x9f}, [](T& t) { t.set_flags(CF | ZF); },
       [](T& t) { EXPECT_EQ(t.b(1), 0x43); }, 4},
      {"PUSHF sets bits 1 and 12-15", {0x9c}, nullptr, [](T& t) { EXPECT_EQ(t.stack_word(0), 0xf002u); }, 14},
  };
  for (const Case& c : cases) run(c);
}

// Undefined opcodes stall on themselves; an interrupt returns to them.
TEST_F(I86, UndefinedOpcodeStallsForever) {
  start({0x0f});
  // A stall charges 10 cycles and leaves IP in place, so slices are used up normally and the run
  // loop still returns.
  for (int i = 0; i < 3; ++i) EXPECT_GE(i86_run(1000), 1000);
  EXPECT_EQ(ip(), 0x100u);
  set_flags(IF);
  i86_drive_irq(0, LINE_STATE_ASSERT);
  // The slice takes the interrupt and still runs the handler's IRET, so SP is back at 0x100 and
  // returned_ip() finds the old frame at 0x300FA.
  i86_run(1);
  EXPECT_EQ(returned_ip(), 0x100u);
  for (uint8_t op : {0x63, 0x64, 0x65, 0x66, 0x67, 0xd6, 0xf1}) {
    // A full start() for each opcode also clears away the IF and the stack frame left by the
    // interrupt above.
    start({op});
    EXPECT_EQ(tm.step(), 10) << std::hex << int(op);
    EXPECT_EQ(ip(), 0x100u);
  }
}

TEST_F(I86, JmpShortLoopTakesInterruptsBetweenIterations) {
  code({0xeb, 0xfe});
  EXPECT_EQ(i86_run(150), 150);  // ten iterations of 15
  set_flags(IF);
  i86_drive_irq(0, LINE_STATE_ASSERT);
  i86_run(1);
  // The return address is the JMP itself, so the loop simply goes on after the handler.
  EXPECT_EQ(returned_ip(), 0x100u);
}

}  // namespace
