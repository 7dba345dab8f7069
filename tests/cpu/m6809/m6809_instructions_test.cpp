// Single instructions where the flag rules, cycle counts and the core's own
// choices are easy to get wrong: a table of cases, each a few program bytes
// (mnemonics beside them), the registers before, the cycles and a check.
// Where this core departs from the silicon on purpose the case says so.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpu/m6809/test_machine.h"
#include "log_capture.h"

namespace {

// Each case puts a few opcode bytes into the RAM of a fresh machine, resets the core onto them,
// sets registers and runs a slice of one cycle, which is enough to execute one whole instruction.
// The registers live in the global m6809, which the setup and check functions use directly; they
// take the machine only to reach memory. The table tests compare the value returned by m6809_run,
// the cycles really spent, with the expected count. The last two tests keep one machine across
// several runs, because there the position of the PC between runs is what matters.
constexpr unsigned START = 0x1000;
// Checks mostly compare the whole of cc with a combination of these, so a flag left out of the
// expected value is required to be clear.
constexpr uint8_t E = M6809_CC_E, F = M6809_CC_F, H = M6809_CC_H, I = M6809_CC_I, N = M6809_CC_N,
                  Z = M6809_CC_Z, V = M6809_CC_V, C = M6809_CC_C;

// A is the high byte of d. There is no mask, so a result that left bits above bit 15 in d would
// show here as a value over 0xFF and fail the check.
unsigned a_reg() { return m6809.d >> 8; }
unsigned b_reg() { return m6809.d & 0xff; }

// One row of the table. The functions capture nothing and work on the global registers, so rows
// are independent of each other and can be added in any order.
struct InstrCase {
  const char* name;
  std::vector<uint8_t> program;  // at START
  // Called after the reset, so what it puts into registers and vectors is what the instruction
  // sees. It must be set, since the loop calls it without testing it.
  std::function<void(M6809TestMachine&)> setup;
  int cycles;  // of one run(1): the first instruction
  // Called after the first instruction, with the machine still alive, so it may run further
  // instructions itself, as the DAA and JSR cases do. It may be left empty.
  std::function<void(M6809TestMachine&)> check;
};

void regs(unsigned d, uint8_t cc, unsigned x = 0, unsigned s = 0x8000) {
  m6809.d = d, m6809.cc = cc, m6809.x = x, m6809.s = s;
}

// The list is built on the first call and kept for the rest of the process, so the returned
// reference stays valid.
const std::vector<InstrCase>& cases() {
  static const std::vector<InstrCase> list = {
      // --- arithmetic and flags ---
      {"NEGA of 0x80 sets N, V and C", {0x40}, [](auto&) { regs(0x8000, 0); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0x80u); EXPECT_EQ(m6809.cc, N | V | C); }},
      {"NEGA of 0 sets Z, clears C", {0x40}, [](auto&) { regs(0x0000, C); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0u); EXPECT_EQ(m6809.cc, Z); }},
      {"ADDA #$08 to 0x08 sets H", {0x8B, 0x08}, [](auto&) { regs(0x0800, 0); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0x10u); EXPECT_EQ(m6809.cc, H); }},
      {"ADDA #$01 to 0x7F overflows", {0x8B, 0x01}, [](auto&) { regs(0x7F00, 0); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0x80u); EXPECT_EQ(m6809.cc, H | N | V); }},
      {"SUBB #$01 from 0x80 overflows, H kept", {0xC0, 0x01}, [](auto&) { regs(0x0080, H); }, 2,
       [](auto&) { EXPECT_EQ(b_reg(), 0x7Fu); EXPECT_EQ(m6809.cc, H | V); }},
      {"SBCA #$00 with C borrows", {0x82, 0x00}, [](auto&) { regs(0x0000, C); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0xFFu); EXPECT_EQ(m6809.cc, N | C); }},
      {"CMPX #$8000 with X = 0 : N V C", {0x8C, 0x80, 0x00}, [](auto&) { regs(0, 0, 0x0000); }, 4,
       [](auto&) { EXPECT_EQ(m6809.x, 0u); EXPECT_EQ(m6809.cc, N | V | C); }},
      {"ADDD #$0001 to 0xFFFF carries", {0xC3, 0x00, 0x01}, [](auto&) { regs(0xFFFF, 0); }, 4,
       [](auto&) { EXPECT_EQ(m6809.d, 0u); EXPECT_EQ(m6809.cc, Z | C); }},
      {"DAA after ADDA #$19 to 0x28 gives 0x47", {0x8B, 0x19, 0x19}, [](auto&) { regs(0x2800, 0); }, 2,
       [](auto&) {
         // Binary sum of the first instruction: 0x28 + 0x19 = 0x41, not yet decimal.
         EXPECT_EQ(a_reg(), 0x41u);
         // The low digits give 8 + 9 = 17, a carry out of bit 3. DAA depends on that H: the digit
         // 1 left behind looks like a valid decimal digit, and without H nothing would be
         // corrected.
         EXPECT_TRUE(m6809.cc & H);
         // Runs the DAA that follows in the program, with the A and H just produced.
         EXPECT_EQ(m6809_run(1), 2);
         // H makes DAA add 0x06: 0x41 + 0x06 = 0x47, the decimal sum of 28 and 19.
         EXPECT_EQ(a_reg(), 0x47u);
       }},
      {"DAA keeps a C it did not make", {0x19}, [](auto&) { regs(0x1200, C); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0x72u); EXPECT_EQ(m6809.cc, C); }},
      {"DAA of 0x9A carries out", {0x19}, [](auto&) { regs(0x9A00, 0); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0x00u); EXPECT_EQ(m6809.cc, Z | C); }},
      {"MUL 0x0C x 0x0C = 0x0090, C from bit 7", {0x3D}, [](auto&) { regs(0x0C0C, Z); }, 11,
       [](auto&) { EXPECT_EQ(m6809.d, 0x0090u); EXPECT_EQ(m6809.cc, C); }},
      {"SEX of 0x80 gives 0xFF80", {0x1D}, [](auto&) { regs(0x0080, V); }, 2,
       [](auto&) { EXPECT_EQ(m6809.d, 0xFF80u); EXPECT_EQ(m6809.cc, N); }},
      {"ASLA: V from bits 7 and 6", {0x48}, [](auto&) { regs(0x4000, 0); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0x80u); EXPECT_EQ(m6809.cc, N | V); }},
      {"RORB: N from the old C", {0x56}, [](auto&) { regs(0x0001, C); }, 2,
       [](auto&) { EXPECT_EQ(b_reg(), 0x80u); EXPECT_EQ(m6809.cc, N | C); }},
      {"LSRA keeps V, clears N", {0x44}, [](auto&) { regs(0x0100, V | N); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0u); EXPECT_EQ(m6809.cc, V | Z | C); }},
      {"ASRA keeps bit 7", {0x47}, [](auto&) { regs(0x8100, 0); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0xC0u); EXPECT_EQ(m6809.cc, N | C); }},
      {"INCA to 0x80 sets V, keeps C", {0x4C}, [](auto&) { regs(0x7F00, C); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0x80u); EXPECT_EQ(m6809.cc, N | V | C); }},
      {"DECB to 0x7F sets V", {0x5A}, [](auto&) { regs(0x0080, 0); }, 2,
       [](auto&) { EXPECT_EQ(b_reg(), 0x7Fu); EXPECT_EQ(m6809.cc, V); }},
      {"COM sets C", {0x43}, [](auto&) { regs(0xFF00, V); }, 2,
       [](auto&) { EXPECT_EQ(a_reg(), 0u); EXPECT_EQ(m6809.cc, Z | C); }},
      {"CLR of memory writes 0 and clears C", {0x7F, 0x20, 0x00}, [](auto& tm) { tm.load(0x2000, {0x55}); regs(0, C | N); }, 7,
       [](auto& tm) { EXPECT_EQ(tm.ram()[0x2000], 0); EXPECT_EQ(m6809.cc, Z); }},
      {"INC direct through DP", {0x0C, 0x10}, [](auto& tm) { tm.load(0x2010, {0x41}); regs(0, 0); m6809.dp = 0x2000; }, 6,
       [](auto& tm) { EXPECT_EQ(tm.ram()[0x2010], 0x42); }},
      {"LDD from 0xFFFF takes its low byte from 0x0000", {0xFC, 0xFF, 0xFF},
       [](auto& tm) { tm.load(0x0000, {0x34}); tm.load(0xFFFF, {0x12}); regs(0, 0); }, 6,
       [](auto&) { EXPECT_EQ(m6809.d, 0x1234u); }},
      {"LDX clears V, keeps C", {0x8E, 0x80, 0x00}, [](auto&) { regs(0, V | C); }, 3,
       [](auto&) { EXPECT_EQ(m6809.x, 0x8000u); EXPECT_EQ(m6809.cc, N | C); }},
      {"ABX adds B unsigned", {0x3A}, [](auto&) { regs(0x00FF, 0, 0x1001); }, 3,
       [](auto&) { EXPECT_EQ(m6809.x, 0x1100u); EXPECT_EQ(m6809.cc, 0); }},
      {"LEAX ,X sets Z only", {0x30, 0x84}, [](auto&) { regs(0, N | C, 0); }, 4,
       [](auto&) { EXPECT_EQ(m6809.cc, N | Z | C); }},

      // --- register transfers ---
      {"EXG A,X mixes sizes: 0xFF both ways (this core's rule)", {0x1E, 0x81}, [](auto&) { regs(0x1234, 0, 0x5678); }, 8,
       [](auto&) { EXPECT_EQ(a_reg(), 0xFFu); EXPECT_EQ(m6809.x, 0x00FFu); }},
      {"EXG D,X swaps", {0x1E, 0x01}, [](auto&) { regs(0x1234, 0, 0x5678); }, 8,
       [](auto&) { EXPECT_EQ(m6809.d, 0x5678u); EXPECT_EQ(m6809.x, 0x1234u); }},
      {"TFR X to code 6 changes nothing", {0x1F, 0x16}, [](auto&) { regs(0x1234, 0, 0x5678); }, 6,
       [](auto&) { EXPECT_EQ(m6809.d, 0x1234u); EXPECT_EQ(m6809.x, 0x5678u); }},
      {"TFR from code 6 into X gives 0x00FF", {0x1F, 0x61}, [](auto&) { regs(0, 0, 0x5678); }, 6,
       [](auto&) { EXPECT_EQ(m6809.x, 0x00FFu); }},
      {"TFR PC,X reads the address after the post-byte", {0x1F, 0x51}, [](auto&) { regs(0, 0); }, 6,
       [](auto&) { EXPECT_EQ(m6809.x, START + 2); }},
      {"TFR X,PC jumps", {0x1F, 0x15}, [](auto&) { regs(0, 0, 0x3000); }, 6,
       [](auto&) { EXPECT_EQ(m6809.pc, 0x3000u); }},
      {"TFR B,DP", {0x1F, 0x9B}, [](auto&) { regs(0x0042, 0); }, 6, [](auto&) { EXPECT_EQ(m6809.dp, 0x4200u); }},

      // --- stack ---
      {"PSHS of every register: 5 + 12, CC lowest", {0x34, 0xFF},
       [](auto&) { regs(0xA1B2, 0x0F, 0x1111); m6809.y = 0x2222, m6809.u = 0x3333, m6809.dp = 0x4400; }, 17,
       [](auto& tm) {
         // CC, A, B and DP take one byte each, X, Y, U and PC two each: 4 + 8 = 12.
         EXPECT_EQ(m6809.s, 0x8000u - 12);
         // Listed from the lowest address up, which is the reverse of the order of pushing. Words
         // lie high byte first, and the final 0x10, 0x02 is the PC after the post-byte, START + 2.
         const uint8_t want[12] = {0x0F, 0xA1, 0xB2, 0x44, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x10, 0x02};
         // The index is added to a failure message, so it shows which stacked byte was wrong.
         for (int i = 0; i < 12; ++i) EXPECT_EQ(tm.ram()[0x8000 - 12 + i], want[i]) << i;
       }},
      {"PULU of S does not arm the NMI", {0x37, 0x40}, [](auto& tm) { tm.load(0x6000, {0x12, 0x34}); regs(0, 0); m6809.u = 0x6000; }, 7,
       [](auto&) { EXPECT_EQ(m6809.s, 0x1234u); EXPECT_EQ(m6809.u, 0x6002u); EXPECT_FALSE(m6809.int_state & M6809_NMI_ARMED); }},
      {"BSR pushes the return address", {0x8D, 0x10}, [](auto&) { regs(0, 0); }, 7,
       [](auto& tm) {
         // The offset counts from the end of the two-byte instruction: 0x1002 + 0x10 = 0x1012.
         EXPECT_EQ(m6809.pc, START + 0x12);
         // The return address is 0x1002, stored with its high byte at the lower address, where S
         // now points.
         EXPECT_EQ(tm.ram()[0x7FFE], 0x10);
         EXPECT_EQ(tm.ram()[0x7FFF], 0x02);
       }},
      {"JSR extended then RTS", {0xBD, 0x20, 0x00}, [](auto& tm) { tm.load(0x2000, {0x39}); regs(0, 0); }, 8,
       [](auto&) { EXPECT_EQ(m6809_run(1), 5); EXPECT_EQ(m6809.pc, START + 3); EXPECT_EQ(m6809.s, 0x8000u); }},
      {"RTI with E clear pulls CC and PC: 6", {0x3B}, [](auto& tm) { tm.load(0x7FFD, {0x01, 0x23, 0x45}); regs(0, 0); m6809.s = 0x7FFD; }, 6,
       [](auto&) { EXPECT_EQ(m6809.cc, 0x01); EXPECT_EQ(m6809.pc, 0x2345u); EXPECT_EQ(m6809.s, 0x8000u); }},
      {"RTI with E set pulls everything: 15", {0x3B},
       [](auto& tm) {
         // A full frame from 0x7FF4 to 0x7FFF in the order CC, A, B, DP, X, Y, U, PC. The first
         // byte, 0x80, is a CC with E set; that pulled E, not the one in cc before the run, makes
         // RTI take the long form.
         tm.load(0x7FF4, {0x80, 0xAA, 0xBB, 0xCC, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44});
         // S has to be assigned after regs, which would otherwise put it back to 0x8000.
         regs(0, 0); m6809.s = 0x7FF4;
       }, 15,
       [](auto&) {
         // dp holds the page in its high byte, so the pulled 0xCC reads back as 0xCC00.
         EXPECT_EQ(m6809.d, 0xAABBu); EXPECT_EQ(m6809.dp, 0xCC00u); EXPECT_EQ(m6809.x, 0x1111u);
         EXPECT_EQ(m6809.y, 0x2222u); EXPECT_EQ(m6809.u, 0x3333u); EXPECT_EQ(m6809.pc, 0x4444u);
       }},

      // --- branches ---
      {"LBEQ taken costs 6", {0x10, 0x27, 0x01, 0x00}, [](auto&) { regs(0, Z); }, 6,
       [](auto&) { EXPECT_EQ(m6809.pc, START + 4 + 0x100); }},
      {"LBEQ not taken costs 5", {0x10, 0x27, 0x01, 0x00}, [](auto&) { regs(0, 0); }, 5,
       [](auto&) { EXPECT_EQ(m6809.pc, START + 4); }},
      {"LBRN costs 5", {0x10, 0x21, 0x01, 0x00}, [](auto&) { regs(0, 0); }, 5, [](auto&) { EXPECT_EQ(m6809.pc, START + 4); }},
      {"BGT: N = V and Z clear", {0x2E, 0x10}, [](auto&) { regs(0, N | V); }, 3, [](auto&) { EXPECT_EQ(m6809.pc, START + 0x12); }},
      {"BLE: N != V", {0x2F, 0xF0}, [](auto&) { regs(0, N); }, 3, [](auto&) { EXPECT_EQ(m6809.pc, START + 2 - 0x10); }},
      {"LBSR", {0x17, 0x10, 0x00}, [](auto&) { regs(0, 0); }, 9, [](auto&) { EXPECT_EQ(m6809.pc, START + 3 + 0x1000); }},

      // --- software interrupts ---
      {"SWI stacks all, sets I and F", {0x3F}, [](auto& tm) { tm.vector(0xFFFA, 0x3000); regs(0, 0); }, 19,
       [](auto& tm) {
         EXPECT_EQ(m6809.pc, 0x3000u); EXPECT_EQ(m6809.cc, E | F | I); EXPECT_EQ(m6809.s, 0x8000u - 12);
         EXPECT_EQ(tm.ram()[0x8000 - 12], E);
       }},
      {"SWI2 leaves I and F", {0x10, 0x3F}, [](auto& tm) { tm.vector(0xFFF4, 0x3100); regs(0, 0); }, 20,
       [](auto&) { EXPECT_EQ(m6809.pc, 0x3100u); EXPECT_EQ(m6809.cc, E); }},
      {"SWI3", {0x11, 0x3F}, [](auto& tm) { tm.vector(0xFFF2, 0x3200); regs(0, 0); }, 20,
       [](auto&) { EXPECT_EQ(m6809.pc, 0x3200u); EXPECT_EQ(m6809.cc, E); }},

      // --- page 2 and 3 ---
      {"CMPD #", {0x10, 0x83, 0x12, 0x34}, [](auto&) { regs(0x1234, N); }, 5, [](auto&) { EXPECT_EQ(m6809.cc, Z); }},
      {"CMPU extended", {0x11, 0xB3, 0x20, 0x00}, [](auto& tm) { tm.load(0x2000, {0x00, 0x01}); regs(0, 0); m6809.u = 0; }, 8,
       [](auto&) { EXPECT_EQ(m6809.cc, N | C); }},
      {"CMPS indexed", {0x11, 0xAC, 0x84}, [](auto& tm) { tm.load(0x2000, {0x80, 0x00}); regs(0, 0, 0x2000, 0x8000); }, 7,
       [](auto&) { EXPECT_EQ(m6809.cc, Z); }},
      {"LDY direct, STY extended", {0x10, 0x9E, 0x40, 0x10, 0xBF, 0x20, 0x00},
       [](auto& tm) { tm.load(0x0040, {0xBE, 0xEF}); regs(0, 0); }, 6,
       [](auto& tm) { EXPECT_EQ(m6809.y, 0xBEEFu); EXPECT_EQ(m6809_run(1), 7); EXPECT_EQ(tm.ram()[0x2000], 0xBE); }},

      // --- undefined store-immediates: N, Z from the register, written over the next bytes ---
      {"STA # with A = 0 writes over its operand", {0x87, 0x99, 0x12}, [](auto&) { regs(0x00FF, N | V); }, 2,
       [](auto& tm) {
         // The operand byte 0x99 is replaced by A, which is 0, so Z is set while the earlier N and
         // V are cleared. The PC still steps over the operand: 0x1000 + 2.
         EXPECT_EQ(tm.ram()[START + 1], 0x00); EXPECT_EQ(m6809.cc, Z); EXPECT_EQ(m6809.pc, START + 2);
       }},
      {"STB #", {0xC7, 0x00}, [](auto&) { regs(0x0080, 0); }, 2, [](auto& tm) { EXPECT_EQ(tm.ram()[START + 1], 0x80); EXPECT_EQ(m6809.cc, N); }},
      {"STX #", {0x8F, 0, 0}, [](auto&) { regs(0, 0, 0x1234); }, 2,
       [](auto& tm) { EXPECT_EQ(tm.ram()[START + 1], 0x12); EXPECT_EQ(tm.ram()[START + 2], 0x34); EXPECT_EQ(m6809.pc, START + 3); }},
      {"STD #", {0xCD, 0, 0}, [](auto&) { regs(0xABCD, 0); }, 2, [](auto& tm) { EXPECT_EQ(tm.ram()[START + 1], 0xAB); }},
      {"STU #", {0xCF, 0, 0}, [](auto&) { regs(0, 0); m6809.u = 0x5566; }, 3, [](auto& tm) { EXPECT_EQ(tm.ram()[START + 2], 0x66); }},
      {"STY #", {0x10, 0x8F, 0, 0}, [](auto&) { regs(0, 0); m6809.y = 0x7788; }, 4,
       [](auto& tm) { EXPECT_EQ(tm.ram()[START + 2], 0x77); EXPECT_EQ(m6809.pc, START + 4); }},
      {"STS #", {0x10, 0xCF, 0, 0}, [](auto&) { regs(0, 0, 0, 0x99AA); }, 4, [](auto& tm) { EXPECT_EQ(tm.ram()[START + 3], 0xAA); }},
  };
  return list;
}

// Walks the table in order. Expectations rather than assertions are used, so one failing case does
// not stop those after it.
TEST(M6809Instructions, Cases) {
  for (const InstrCase& c : cases()) {
    // Adds the case's name to every failure below, including those raised inside the check
    // function.
    SCOPED_TRACE(c.name);
    // A new machine per case gives zeroed RAM and cleared registers, so nothing written by one
    // case can reach the next.
    M6809TestMachine tm;
    // Copied byte by byte because load takes an initializer list, which cannot be made from a
    // vector.
    for (size_t i = 0; i < c.program.size(); ++i) tm.ram()[START + i] = c.program[i];
    // Must come before the setup, since a case may overwrite the reset vector. The LDD from 0xFFFF
    // case puts 0x12 into its low byte, and a later reset would start at 0x1012 instead of 0x1000.
    tm.reset_at(START);
    c.setup(tm);
    // An instruction that has begun is finished even if it costs more than the slice, so a budget
    // of 1 still returns 17 for the full PSHS.
    EXPECT_EQ(m6809_run(1), c.cycles);
    if (c.check) c.check(tm);
  }
}

// Every defined instruction's cycle count (immediate or plain forms, no
// indexed extras) against the published MC6809 table, read from the run.
TEST(M6809Instructions, CycleCountsOfTheOpcodeMap) {
  // Only the cost is compared here, so a row needs no setup or check.
  struct Count { std::vector<uint8_t> bytes; int cycles; };
  // Operands are mostly 0, and post-byte 0x84 is plain ,X, which adds nothing to the base count.
  // In the same way 0x34 with an empty register list costs the bare 5, against 5 + 12 with all
  // registers.
  const Count counts[] = {
      {{0x00, 0x00}, 6}, {{0x0E, 0x00}, 3}, {{0x12}, 2},          {{0x1A, 0x00}, 3},  {{0x1C, 0xFF}, 3},
      {{0x30, 0x84}, 4}, {{0x34, 0x00}, 5}, {{0x39}, 5},          {{0x3A}, 3},        {{0x60, 0x84}, 6},
      {{0x6E, 0x84}, 3}, {{0x70, 0, 0}, 7}, {{0x7E, 0x10, 0}, 4}, {{0x93, 0}, 6},     {{0x9D, 0}, 7},
      {{0xAD, 0x84}, 7}, {{0xB3, 0, 0}, 7}, {{0xCC, 0, 0}, 3},    {{0xDC, 0}, 5},     {{0xDD, 0}, 5},
      {{0xEC, 0x84}, 5}, {{0xFE, 0, 0}, 6}, {{0x10, 0xCE, 0, 0}, 4}, {{0x10, 0xDE, 0}, 6},
      {{0x10, 0xEE, 0x84}, 6}, {{0x10, 0xFE, 0, 0}, 7}, {{0x11, 0x93, 0}, 7},
  };
  for (const Count& c : counts) {
    M6809TestMachine tm;
    for (size_t i = 0; i < c.bytes.size(); ++i) tm.ram()[START + i] = c.bytes[i];
    tm.reset_at(START);
    // Gives the calls in the list room to push, at 0x7FFE and 0x7FFF, away from the program and
    // the vectors.
    m6809.s = 0x8000;
    // The casts to int make the bytes print as hex numbers instead of characters, and the size
    // test keeps one-byte entries such as NOP from being read past their end.
    EXPECT_EQ(m6809_run(1), c.cycles) << "opcode " << std::hex << int(c.bytes[0]) << " " << int(c.bytes.size() > 1 ? c.bytes[1] : 0);
  }
}

// Undefined opcodes are logged and skipped as one byte (page 1) or two (after
// a prefix); there is no illegal-opcode trap on this core.
TEST(M6809Instructions, UndefinedOpcodesAreLoggedAndSkipped) {
  M6809TestMachine tm;
  // Has to exist before the first run to catch its message; it then gathers the text of all three.
  LogCapture log;
  tm.load(START, {0x01, 0x10, 0x00, 0x11, 0x20, 0x12});  // ??? ; 10 00 ; 11 20 ; NOP
  tm.reset_at(START);
  // An undefined opcode still costs 2 cycles, so time moves on in the slice.
  EXPECT_EQ(m6809_run(1), 2);
  EXPECT_EQ(m6809.pc, START + 1);
  EXPECT_EQ(m6809_run(1), 2);
  // The prefix and the byte after it are skipped together, from 0x1001 to 0x1003.
  EXPECT_EQ(m6809.pc, START + 3);
  EXPECT_EQ(m6809_run(1), 2);
  // If only the prefix 0x11 were skipped, the 0x20 after it would run as BRA with offset 0x12 and
  // end up at 0x1018.
  EXPECT_EQ(m6809.pc, START + 5);
  // The full text is compared, so an extra or missing message fails too. For the prefixed opcodes
  // the address logged is that of the prefix.
  EXPECT_EQ(log.text(),
            "M6809: illegal opcode at 1000\nM6809: illegal opcode at 1001\nM6809: illegal opcode at 1003\n");
}

// BRA and LBRA onto their own first byte end the slice; other branches do not.
TEST(M6809Instructions, BranchToItselfEndsTheSlice) {
  M6809TestMachine tm;
  // Offset 0xFE is -2, counted from the end of the instruction: 0x1002 - 2 = 0x1000.
  tm.load(START, {0x20, 0xFE});  // BRA *
  tm.reset_at(START);
  // The whole slice of 1000 counts as used, plus the branch's own 3 cycles. Plain looping would
  // give 1002 instead, as for BEQ below.
  EXPECT_EQ(m6809_run(1000), 1003);
  EXPECT_EQ(m6809.pc, START);

  // The PC is back at START, so the new bytes run without another reset. The offset 0xFFFD is -3,
  // matching the three-byte instruction.
  tm.load(START, {0x16, 0xFF, 0xFD});  // LBRA *
  // Again the slice plus the cost of one branch, here 5.
  EXPECT_EQ(m6809_run(1000), 1005);
  EXPECT_EQ(m6809.pc, START);

  tm.load(START, {0x27, 0xFE});  // BEQ *, taken: loops to the end of the slice
  // BEQ does not change the flags, so setting Z once keeps it taken on every pass.
  m6809.cc = Z;
  // After 333 passes only 999 cycles are spent, so one more is started.
  EXPECT_EQ(m6809_run(1000), 1002);  // 334 times 3
  EXPECT_EQ(m6809.pc, START);
}

}  // namespace
