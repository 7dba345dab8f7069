// Hand-made cases where the public vectors are silent: interrupt timing and
// the after-CLI rule, NMI edges, reset, the busy-wait short cut, register
// access, description texts, and the instructions whose behaviour this core
// fixes on its own (cycle counts, decimal flags, undefined opcodes).
#include "cpu/cpu_table.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/state.h"
#include "cpu/m6502/test_machine.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace {

// Code starts in page 0x10, clear of page zero, the stack page 0x0100 to 0x01FF and the operand
// addresses most cases use. The JMP (abs) case depends on this value, since its pointer wraps back
// onto the opcode here.
constexpr unsigned START = 0x1000;

// The pc field is wider than 16 bits, so tests mask it before comparing it with a 6502 address.
unsigned pc16() { return m6502.pc & 0xffff; }
// The sp field holds the full page-one address, such as 0x1FF; only its low byte is the S
// register.
unsigned s_reg() { return m6502.sp & 0xff; }

// --- single instructions, as a table of cases ---
struct InstrCase {
  const char* name;
  int type;
  std::function<void(M6502TestMachine&)> setup;  // program bytes and registers
  // The value m6502_run(1) must return, which is the full cost of one instruction.
  int cycles;
  // May be null when the cycle count is all the case tests.
  std::function<void(M6502TestMachine&)> check;
};

// Leaves pc and sp alone. The p value 0x20 used by most cases is bit 5 alone, so every real flag
// starts clear. A case that skips this call runs with the 0x26 that reset leaves in p.
void set_regs(uint8_t a, uint8_t x, uint8_t y, uint8_t p) {
  m6502.a = a, m6502.x = x, m6502.y = y, m6502.p = p;
}

const std::vector<InstrCase>& instruction_cases() {
  static const std::vector<InstrCase> cases = {
      {"LDA (zp,X) wraps its pointer in page zero", CPU_M6502,
       [](M6502TestMachine& tm) {
         // With X = 0 the pointer sits at 0xFF: its low byte 0x34 comes from 0x00FF and its high
         // byte 0x12 from 0x0000, giving 0x1234. Without the wrap the high byte would come from
         // 0x0100.
         tm.load(START, {0xA1, 0xFF});
         tm.load(0x00FF, {0x34});
         tm.load(0x0000, {0x12});
         tm.load(0x1234, {0x5A});
         set_regs(0, 0, 0, 0x20);
       },
       6, [](M6502TestMachine&) { EXPECT_EQ(m6502.a, 0x5A); }},
      {"LDA (zp),Y crossing a page takes 6", CPU_M6502,
       [](M6502TestMachine& tm) {
         // The pointer is 0x12F0, and adding Y = 0x20 gives 0x1310, in the next page, which costs
         // one cycle more than the case below.
         tm.load(START, {0xB1, 0x80});
         tm.load(0x0080, {0xF0, 0x12});
         tm.load(0x1310, {0x77});
         set_regs(0, 0, 0x20, 0x20);
       },
       6, [](M6502TestMachine&) { EXPECT_EQ(m6502.a, 0x77); }},
      {"LDA (zp),Y within a page takes 5", CPU_M6502,
       [](M6502TestMachine& tm) {
         // 0x12F0 + 0x0F = 0x12FF is the last byte of the page, so this is the largest Y that
         // avoids the extra cycle.
         tm.load(START, {0xB1, 0x80});
         tm.load(0x0080, {0xF0, 0x12});
         set_regs(0, 0, 0x0F, 0x20);
       },
       5, nullptr},
      {"LDA abs,X crossing a page takes 4", CPU_M6502,
       [](M6502TestMachine& tm) {
         tm.load(START, {0xBD, 0xF0, 0x12});
         tm.load(0x1310, {0x66});
         set_regs(0, 0x20, 0, 0x20);
       },
       4, [](M6502TestMachine&) { EXPECT_EQ(m6502.a, 0x66); }},
      {"STA (zp),Y crossing a page takes 7", CPU_M6502,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x91, 0x80});
         tm.load(0x0080, {0xF0, 0x12});
         set_regs(0x42, 0, 0x20, 0x20);
       },
       7, [](M6502TestMachine& tm) { EXPECT_EQ(tm.ram()[0x1310], 0x42); }},
      {"PHP takes 2", CPU_M6502, [](M6502TestMachine& tm) { tm.load(START, {0x08}); }, 2, nullptr},
      {"STX abs takes 5", CPU_M6502, [](M6502TestMachine& tm) { tm.load(START, {0x8E, 0x00, 0x20}); }, 5, nullptr},
      {"JMP (abs) takes the high byte from the same page", CPU_M6502,
       [](M6502TestMachine& tm) {
         // The low byte 0x34 comes from 0x10FF. The high byte comes from 0x1000, where the opcode
         // 0x6C itself lies; a carry into the next page would give 0x9934 instead.
         tm.load(START, {0x6C, 0xFF, 0x10});
         tm.load(0x10FF, {0x34});
         tm.load(0x1100, {0x99});  // not used
       },
       5, [](M6502TestMachine&) { EXPECT_EQ(pc16(), 0x6C34u); }},  // high byte = the opcode at 0x1000
      {"ADC decimal 0x58 + 0x46", CPU_M6502,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x69, 0x46});
         set_regs(0x58, 0, 0, 0x20 | M6502_D);
       },
       2,
       [](M6502TestMachine&) {
         // 58 + 46 = 104 in decimal, so A keeps 04 and the hundred goes to C.
         EXPECT_EQ(m6502.a, 0x04);
         // The mask 0xC3 picks N, V, Z and C, so this also demands that N and Z are clear. V is
         // set because the sum before the high digit is corrected, 0xA4, has its sign bit set
         // while both operands are positive; N follows the final 0x04.
         EXPECT_EQ(m6502.p & 0xC3, M6502_V | M6502_C);
       }},
      {"ADC decimal 0x99 + 0x01 gives 0 with C and Z", CPU_M6502,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x69, 0x01});
         set_regs(0x99, 0, 0, 0x20 | M6502_D);
       },
       2,
       [](M6502TestMachine&) {
         EXPECT_EQ(m6502.a, 0x00);
         // Z follows the decimal result 0x00; the binary sum would be 0x9A and leave Z clear. V
         // stays clear because the operands differ in sign.
         EXPECT_EQ(m6502.p & 0xC3, M6502_Z | M6502_C);
       }},
      {"ADC decimal 0x50 + 0x50 gives 0 with C, V and Z", CPU_M6502,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x69, 0x50});
         set_regs(0x50, 0, 0, 0x20 | M6502_D);
       },
       2,
       [](M6502TestMachine&) {
         EXPECT_EQ(m6502.a, 0x00);
         EXPECT_EQ(m6502.p & 0xC3, M6502_V | M6502_Z | M6502_C);
       }},
      {"SBC decimal 0x00 - 0x01 gives 0x99 with C clear", CPU_M6502,
       [](M6502TestMachine& tm) {
         tm.load(START, {0xE9, 0x01});
         // C set on entry means no borrow. The subtraction 0 - 1 then borrows, wraps to 99 in
         // decimal and leaves C clear.
         set_regs(0x00, 0, 0, 0x20 | M6502_D | M6502_C);
       },
       2,
       [](M6502TestMachine&) {
         EXPECT_EQ(m6502.a, 0x99);
         EXPECT_EQ(m6502.p & 0xC3, M6502_N);
       }},
      {"BRK pushes p with B set and clears D", CPU_M6502,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x00, 0xFF});
         tm.load(0xFFFE, {0x00, 0x30});
         set_regs(0, 0, 0, 0x20 | M6502_D);
         // The reset leaves S as it was, so the case sets it to make the three pushed bytes land
         // at 0x1FF, 0x1FE and 0x1FD.
         m6502.sp = 0x1FF;
       },
       7,
       [](M6502TestMachine& tm) {
         EXPECT_EQ(pc16(), 0x3000u);
         EXPECT_EQ(tm.ram()[0x1FE], 0x02);  // return address skips the byte after BRK
         EXPECT_EQ(tm.ram()[0x1FD], 0x20 | M6502_D | M6502_B);
         EXPECT_EQ(m6502.p, 0x20 | M6502_I);
       }},
      {"a taken branch into the next page takes 4", CPU_M6502,
       [](M6502TestMachine& tm) {
         // BNE is taken because Z is clear. The offset counts from the following instruction:
         // 0x10FF + 5 = 0x1104, so the cost is 2 cycles, plus 1 for taking the branch, plus 1 for
         // the new page.
         tm.load(0x10FD, {0xD0, 0x05});
         m6502.pc = 0x10FD;
         set_regs(0, 0, 0, 0x20);
       },
       4, [](M6502TestMachine&) { EXPECT_EQ(pc16(), 0x1104u); }},
      // 2A03: binary ADC and SBC whatever D holds; D stays as it was.
      {"2A03 ADC # with D set adds in binary", CPU_N2A03,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x69, 0x46});
         set_regs(0x58, 0, 0, 0x20 | M6502_D);
       },
       2,
       [](M6502TestMachine&) {
         // 0x58 + 0x46 = 0x9E in binary, where the decimal case above gives 0x04. The mask 0xCB
         // adds D to the tested flags, to show that it survives.
         EXPECT_EQ(m6502.a, 0x9E);
         EXPECT_EQ(m6502.p & 0xCB, M6502_N | M6502_V | M6502_D);
       }},
      {"2A03 ADC (zp),Y with D set adds in binary", CPU_N2A03,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x71, 0x80});
         tm.load(0x0080, {0x00, 0x12});
         tm.load(0x1205, {0x01});
         set_regs(0x99, 0, 0x05, 0x20 | M6502_D);
       },
       5,
       [](M6502TestMachine&) {
         // The pointer 0x1200 plus Y = 5 reads the 0x01 at 0x1205, and 0x99 + 0x01 = 0x9A. Decimal
         // addition would have given 0x00 with C set.
         EXPECT_EQ(m6502.a, 0x9A);
         EXPECT_EQ(m6502.p & 0xCB, M6502_N | M6502_D);
       }},
      {"2A03 SBC # with D set subtracts in binary", CPU_N2A03,
       [](M6502TestMachine& tm) {
         tm.load(START, {0xE9, 0x01});
         set_regs(0x00, 0, 0, 0x20 | M6502_D | M6502_C);
       },
       2,
       [](M6502TestMachine&) {
         EXPECT_EQ(m6502.a, 0xFF);
         EXPECT_EQ(m6502.p & 0xCB, M6502_N | M6502_D);
       }},
      {"2A03 SBC abs,X with D set subtracts in binary", CPU_N2A03,
       [](M6502TestMachine& tm) {
         tm.load(START, {0xFD, 0x00, 0x20});
         tm.load(0x2003, {0x0F});
         set_regs(0x20, 0x03, 0, 0x20 | M6502_D | M6502_C);
       },
       4,
       [](M6502TestMachine&) {
         // 0x20 - 0x0F = 0x11 with no borrow, so C stays set.
         EXPECT_EQ(m6502.a, 0x11);
         EXPECT_EQ(m6502.p & 0xCB, M6502_D | M6502_C);
       }},
      {"2A03 PHP pushes D", CPU_N2A03,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x08});
         set_regs(0, 0, 0, 0x20 | M6502_D);
         m6502.sp = 0x1FF;
       },
       2, [](M6502TestMachine& tm) { EXPECT_EQ(tm.ram()[0x1FF], 0x20 | M6502_B | M6502_D); }},
      // 65C02
      {"BIT # sets N from the operand and clears V and Z", CPU_M65C02,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x89, 0x80});
         // V and Z start set so that the case can see them cleared: bit 6 of the operand 0x80 is
         // 0, and 0x80 & 0x80 is not zero.
         set_regs(0x80, 0, 0, 0x20 | M6502_V | M6502_Z);
       },
       2, [](M6502TestMachine&) { EXPECT_EQ(m6502.p & 0xC2, M6502_N); }},
      {"BIT # sets V and Z", CPU_M65C02,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x89, 0x40});
         // Bit 6 of the operand 0x40 sets V, and 0x01 & 0x40 = 0 sets Z.
         set_regs(0x01, 0, 0, 0x20);
       },
       2, [](M6502TestMachine&) { EXPECT_EQ(m6502.p & 0xC2, M6502_V | M6502_Z); }},
      {"TSB zp", CPU_M65C02,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x04, 0x40});
         tm.load(0x40, {0xF0});
         // Z reports A & memory as it was before the write: 0x0F & 0xF0 = 0, although the byte
         // written back is 0xFF.
         set_regs(0x0F, 0, 0, 0x20);
       },
       3,
       [](M6502TestMachine& tm) {
         EXPECT_EQ(tm.ram()[0x40], 0xFF);
         EXPECT_TRUE(m6502.p & M6502_Z);
       }},
      {"TRB zp", CPU_M65C02,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x14, 0x40});
         tm.load(0x40, {0xF0});
         set_regs(0x0F, 0, 0, 0x20);
       },
       3,
       [](M6502TestMachine& tm) {
         // TRB clears the bits that are set in A. None of the bits of 0x0F are set in 0xF0, so the
         // byte stays the same and Z is set.
         EXPECT_EQ(tm.ram()[0x40], 0xF0);
         EXPECT_TRUE(m6502.p & M6502_Z);
       }},
      {"TSB abs takes 2, STZ zp 2", CPU_M65C02, [](M6502TestMachine& tm) { tm.load(START, {0x0C, 0x00, 0x20}); },
       2, nullptr},
      {"STZ abs,X changes no flag", CPU_M65C02,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x9E, 0x00, 0x20});
         tm.load(0x2005, {0x55});
         // 0xE3 has N, V, Z and C all set, so an STZ that updated N from the stored zero would be
         // caught.
         set_regs(0x12, 5, 0, 0xE3);
       },
       5,
       [](M6502TestMachine& tm) {
         EXPECT_EQ(tm.ram()[0x2005], 0);
         EXPECT_EQ(m6502.p, 0xE3);
       }},
      {"BBS3 to its own first byte takes 8 (no busy-wait for branches)", CPU_M65C02,
       [](M6502TestMachine& tm) {
         // The offset 0xFD is -3, counted from the end of the three-byte instruction: 0x1003 - 3 =
         // 0x1000. The tested byte 0x08 has just bit 3 set, so the branch is taken.
         tm.load(START, {0xBF, 0x40, 0xFD});
         tm.load(0x40, {0x08});
       },
       8, [](M6502TestMachine&) { EXPECT_EQ(pc16(), START); }},
      {"JMP (abs,X) reads its pointer at abs + X", CPU_M65C02,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x7C, 0x00, 0x20});
         tm.load(0x2002, {0x34, 0x12});
         set_regs(0, 2, 0, 0x20);
       },
       2, [](M6502TestMachine&) { EXPECT_EQ(pc16(), 0x1234u); }},
      {"JMP (abs,X) crossing a page reads the pointer in the next page", CPU_M65C02,
       [](M6502TestMachine& tm) {
         // 0x20FF + 1 = 0x2100, so here the index does carry into the high byte, at the price of
         // one cycle over the case above.
         tm.load(START, {0x7C, 0xFF, 0x20});
         tm.load(0x2100, {0x78, 0x56});
         set_regs(0, 1, 0, 0x20);
       },
       3, [](M6502TestMachine&) { EXPECT_EQ(pc16(), 0x5678u); }},
      {"JMP (abs) keeps the page wrap on the 65C02", CPU_M65C02,
       [](M6502TestMachine& tm) {
         // The high byte must come from 0x2000, not 0x2100, so this pointer wraps although the
         // indexed form above does not.
         tm.load(START, {0x6C, 0xFF, 0x20});
         tm.load(0x20FF, {0x34});
         tm.load(0x2000, {0x12});
       },
       5, [](M6502TestMachine&) { EXPECT_EQ(pc16(), 0x1234u); }},
      {"PLY of 0x80 sets N", CPU_M65C02,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x7A});
         tm.load(0x1F0, {0x80});
         // A pull raises S before it reads, so S = 0xEF fetches the byte at 0x1F0.
         m6502.sp = 0x1EF;
       },
       4,
       [](M6502TestMachine&) {
         EXPECT_EQ(m6502.y, 0x80);
         EXPECT_TRUE(m6502.p & M6502_N);
       }},
      // 6510
      {"SLO zp", CPU_M6510,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x07, 0x40});
         tm.load(0x40, {0x81});
         // The shift turns 0x81 into 0x02 and moves bit 7 into C. The OR with A = 0 then leaves
         // the shifted byte in A.
         set_regs(0, 0, 0, 0x20);
       },
       5,
       [](M6502TestMachine& tm) {
         EXPECT_EQ(tm.ram()[0x40], 0x02);
         EXPECT_EQ(m6502.a, 0x02);
         EXPECT_TRUE(m6502.p & M6502_C);
       }},
      {"SLO abs,Y takes 4 and writes at the indexed address", CPU_M6510,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x1B, 0x00, 0x20});
         tm.load(0x2003, {0x01});
         set_regs(0, 0, 3, 0x20);
       },
       4, [](M6502TestMachine& tm) { EXPECT_EQ(tm.ram()[0x2003], 0x02); }},
      {"RRA decimal adds with the carry of the rotation", CPU_M6510,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x67, 0x40});
         tm.load(0x40, {0x03});  // rotates to 0x01 with C set
         // C starts clear, so a sum that used the old carry would give 0x09, and a binary sum
         // would give 0x0A.
         set_regs(0x08, 0, 0, 0x20 | M6502_D);
       },
       5,
       [](M6502TestMachine& tm) {
         EXPECT_EQ(tm.ram()[0x40], 0x01);
         EXPECT_EQ(m6502.a, 0x10);  // 08 + 01 + 1 in decimal
       }},
      {"DCP of 0 with A = 0xFF", CPU_M6510,
       [](M6502TestMachine& tm) {
         // Address 0x40 is not loaded, so the case relies on the RAM starting at zero. The
         // decrement wraps 0x00 to 0xFF, which equals A, so the compare sets Z and C.
         tm.load(START, {0xC7, 0x40});
         set_regs(0xFF, 0, 0, 0x20);
       },
       5,
       [](M6502TestMachine& tm) {
         EXPECT_EQ(tm.ram()[0x40], 0xFF);
         EXPECT_EQ(m6502.p & (M6502_Z | M6502_C), M6502_Z | M6502_C);
       }},
      {"SAX zp,Y wraps in page zero and sets N and Z", CPU_M6510,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x97, 0xF0});
         // 0xF0 + 0x20 = 0x110 wraps to 0x10, and the stored value is A & X = 0xF0 & 0x8F = 0x80,
         // whose bit 7 sets N.
         set_regs(0xF0, 0x8F, 0x20, 0x20);
       },
       4,
       [](M6502TestMachine& tm) {
         EXPECT_EQ(tm.ram()[0x0010], 0x80);
         EXPECT_TRUE(m6502.p & M6502_N);
       }},
      {"TAS abs,Y", CPU_M6510,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x9B, 0xF0, 0x12});
         tm.ram()[0x12F1] = 0x55;
         // S becomes A & X = 0x0F. The byte stored at 0x12F0 + 1 is S & (0x12 + 1) = 0x0F & 0x13 =
         // 0x03.
         set_regs(0xFF, 0x0F, 0x01, 0x20);
       },
       5,
       [](M6502TestMachine& tm) {
         EXPECT_EQ(s_reg(), 0x0Fu);
         EXPECT_EQ(tm.ram()[0x12F1], 0x03);
       }},
      {"SHY abs,X masks with the operand's high byte + 1", CPU_M6510,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x9C, 0x00, 0xFF});
         // The marker 0x55 proves that a store happens. The mask is 0xFF + 1, which is 0 in eight
         // bits, so even Y = 0xFF stores 0x00.
         tm.ram()[0xFF04] = 0x55;
         set_regs(0, 4, 0xFF, 0x20);
       },
       5, [](M6502TestMachine& tm) { EXPECT_EQ(tm.ram()[0xFF04], 0x00); }},
      {"LXA ignores A", CPU_M6510,
       [](M6502TestMachine& tm) {
         tm.load(START, {0xAB, 0x5A});
         // With A = 0, a version that ANDed A with the operand would load 0x00 instead of 0x5A.
         set_regs(0x00, 0x11, 0, 0x20);
       },
       2,
       [](M6502TestMachine&) {
         EXPECT_EQ(m6502.a, 0x5A);
         EXPECT_EQ(m6502.x, 0x5A);
       }},
      {"ARR #0xFF with A = 3 and C set", CPU_M6510,
       [](M6502TestMachine& tm) {
         tm.load(START, {0x6B, 0xFF});
         // 0x03 & 0xFF = 0x03, and rotating right with C set gives 0x81. Bit 6 of that result is
         // 0, so a C taken from bit 6 would fail this case.
         set_regs(0x03, 0, 0, 0x20 | M6502_C);
       },
       2,
       [](M6502TestMachine&) {
         EXPECT_EQ(m6502.a, 0x81);
         EXPECT_EQ(m6502.p & (M6502_N | M6502_C), M6502_N | M6502_C);
       }},
  };
  return cases;
}

TEST(M6502Instructions, TableOfCases) {
  for (const InstrCase& c : instruction_cases()) {
    SCOPED_TRACE(c.name);
    M6502TestMachine tm(c.type);
    // The reset sets pc and p, so it must come before the setup, which may replace both.
    tm.reset_at(START);
    c.setup(tm);
    // A budget of one cycle still runs one whole instruction, and the return value is what it
    // really used, not the budget.
    EXPECT_EQ(m6502_run(1), c.cycles);
    // Calling an empty std::function throws, hence the test for cases without a check.
    if (c.check) c.check(tm);
  }
}


TEST(M6502Instructions, UndefinedOpcodesAreLoggedOneByteNoOperations) {
  for (int type : {CPU_M6502, CPU_M65C02, CPU_M6510, CPU_N2A03}) {
    M6502TestMachine tm(type);
    LogCapture log;
    tm.reset_at(0x1234);
    // The NOP after the undefined opcode must not run: the budget of 1 is spent, and pc has to
    // stop on it at 0x1235.
    tm.load(0x1234, {0x02, 0xEA});
    set_regs(1, 2, 3, 0x20);
    EXPECT_EQ(m6502_run(1), 2);
    EXPECT_EQ(pc16(), 0x1235u);
    // 1 + 2 + 3, so the sum shows that A, X and Y were left alone.
    EXPECT_EQ(m6502.a + m6502.x + m6502.y, 6);
    // The address is that of the opcode, not of the following byte, and all four CPU types log
    // under the same M6502 prefix.
    EXPECT_EQ(log.text(), "M6502 illegal opcode 1234: 02\n");
  }
}

// --- the run loop and interrupts ---
struct IrqFixture : ::testing::Test {
  M6502TestMachine tm{CPU_M6502};
  // Static because the acknowledge callback is a plain function without access to the fixture;
  // SetUp clears it so that counts don't leak between tests.
  static inline int acks = 0;
  static int ack(int line) {
    EXPECT_EQ(line, 0);
    ++acks;
    return 0;
  }
  void SetUp() override {
    acks = 0;
    tm.load(0xFFFE, {0x00, 0x40});  // IRQ handler at 0x4000
    tm.load(0xFFFA, {0x00, 0x50});  // NMI handler at 0x5000
    tm.load(0x4000, {0xEA});
    tm.load(0x5000, {0xEA});
    tm.reset_at(START);
    m6502_install_irq_ack(ack);
    // Interrupt frames then fill 0x1FF, 0x1FE and 0x1FD, the addresses the tests read.
    m6502.sp = 0x1FF;
  }
  // Runs n instructions and returns the cycles used.
  int step(int n = 1) {
    // Each run ends after one instruction, but an interrupt accepted at that boundary is entered
    // in the same call, and its 7 cycles are part of the sum.
    int used = 0;
    while (n--) used += m6502_run(1);
    return used;
  }
};

TEST_F(IrqFixture, RequestWhileMaskedIsDroppedThenTakenAfterCli) {
  tm.load(START, {0xEA, 0xEA, 0x58, 0xEA, 0xEA});  // NOP NOP CLI NOP NOP
  m6502_drive_irq(0, 1);
  step();  // the request is looked at after this NOP and dropped (I set)
  // Only the latched request is gone; the line itself is still held, and that is what CLI brings
  // back into view.
  EXPECT_EQ(m6502.pending_irq, 0);
  step();
  EXPECT_EQ(pc16(), START + 2);
  // CLI, then one more instruction, then the IRQ: 2 + 2 + 7 cycles.
  EXPECT_EQ(step(2), 11);
  EXPECT_EQ(pc16(), 0x4000u);
  EXPECT_EQ(acks, 1);
}

TEST_F(IrqFixture, ReleasedRequestIsStillTaken) {
  tm.load(START, {0xEA, 0xEA});
  m6502.p &= ~M6502_I;
  m6502_drive_irq(0, 1);
  // Driving the line to 1 latched a request, and releasing it before any instruction runs does not
  // withdraw that.
  m6502_drive_irq(0, 0);
  EXPECT_EQ(step(), 2 + 7);
  EXPECT_EQ(pc16(), 0x4000u);
  EXPECT_EQ(acks, 1);
}

TEST_F(IrqFixture, EntryPushesNextPcAndPWithBClear) {
  tm.load(START, {0xEA});
  // B is set in the live p on purpose: the pushed copy must still have it clear, which shows that
  // the entry masks it rather than copying p.
  m6502.p = 0x20 | M6502_D | M6502_B | M6502_C;
  m6502_drive_irq(0, 1);
  step();
  EXPECT_EQ(tm.ram()[0x1FF], 0x10);
  EXPECT_EQ(tm.ram()[0x1FE], 0x01);
  EXPECT_EQ(tm.ram()[0x1FD], 0x20 | M6502_D | M6502_C);
  // The entry clears D and sets I, but leaves B and C in the live register as they were.
  EXPECT_EQ(m6502.p, 0x20 | M6502_B | M6502_I | M6502_C);
  EXPECT_EQ(m6502.ea, 0xFFFEu);
}

TEST_F(IrqFixture, RtiWithLineActiveReentersAfterOneInstruction) {
  tm.load(START, {0xEA, 0xEA, 0xEA});
  tm.load(0x4000, {0x40});  // RTI
  m6502.p &= ~M6502_I;
  m6502_drive_irq(0, LINE_STATE_ASSERT);
  step();  // NOP, IRQ entered
  ASSERT_EQ(pc16(), 0x4000u);
  step();  // RTI uncovers the active line
  EXPECT_EQ(pc16(), START + 1);
  step();  // one instruction, then the IRQ again
  EXPECT_EQ(pc16(), 0x4000u);
  EXPECT_EQ(acks, 2);
}

TEST_F(IrqFixture, NmiIsEnteredOncePerRisingEdge) {
  tm.load(START, {0xEA});
  // The NMI is entered inside m6502_drive_nmi, with no run call, so its 7 cycles come straight off
  // this counter: 100 - 7 = 93.
  m6502_cycles_left = 100;
  m6502_drive_nmi(1);
  EXPECT_EQ(pc16(), 0x5000u);
  EXPECT_EQ(m6502_cycles_left, 93);
  EXPECT_TRUE(m6502.p & M6502_I);
  EXPECT_EQ(tm.ram()[0x1FD] & M6502_B, 0);
  m6502_drive_nmi(1);
  // One frame of three bytes takes S from 0xFF to 0xFC. The line was already at 1, so the second
  // call is no edge; after a release the next one takes S to 0xF9.
  EXPECT_EQ(s_reg(), 0xFCu);  // not entered again
  m6502_drive_nmi(0);
  m6502_drive_nmi(1);
  EXPECT_EQ(s_reg(), 0xF9u);
  // An NMI doesn't call the IRQ acknowledge.
  EXPECT_EQ(acks, 0);
}

// An NMI and an IRQ together lose neither: the NMI goes first, and the IRQ,
// its line still held, follows the NMI's RTI one instruction later.
TEST_F(IrqFixture, NmiOverAHeldIrqRunsFirstAndTheIrqFollowsItsRti) {
  tm.load(START, {0xEA, 0xEA});
  tm.load(0x5000, {0x40});  // RTI
  m6502.p &= ~M6502_I;
  m6502_drive_irq(0, 1);
  m6502_drive_nmi(1);
  EXPECT_EQ(pc16(), 0x5000u);
  step();  // RTI back to START uncovers the held line
  EXPECT_EQ(pc16(), START);
  EXPECT_EQ(acks, 0);
  step();  // one instruction, then the IRQ
  EXPECT_EQ(pc16(), 0x4000u);
  EXPECT_EQ(acks, 1);
  EXPECT_EQ(tm.ram()[0x1FE], 0x01);  // the IRQ returns to START + 1
}

// An NMI raised while the IRQ is entered (here by its acknowledge) runs at
// once, on top of the IRQ, and returns into the IRQ handler.
TEST_F(IrqFixture, NmiDuringIrqEntryRunsThenReturnsIntoTheIrqHandler) {
  // A lambda passed as a plain function pointer can't capture, so the flag is static, and it is
  // cleared by hand because a static is initialized just once.
  static bool raised;
  raised = false;
  m6502_install_irq_ack([](int) {
    if (!raised) m6502_drive_nmi(1);
    raised = true;
    return 0;
  });
  tm.load(START, {0xEA});
  tm.load(0x5000, {0x40});  // RTI
  m6502.p &= ~M6502_I;
  m6502_drive_irq(0, 1);
  // With the line released, the RTI from the NMI finds no request that could interrupt the handler
  // again.
  m6502_drive_irq(0, 0);
  step();
  EXPECT_EQ(pc16(), 0x5000u);
  EXPECT_EQ(s_reg(), 0xF9u);  // two frames: the IRQ's, then the NMI's
  EXPECT_EQ(tm.ram()[0x1FB], 0x00);  // the NMI returns to the IRQ handler at 0x4000
  EXPECT_EQ(tm.ram()[0x1FC], 0x40);
  step();
  EXPECT_EQ(pc16(), 0x4000u);
}

TEST_F(IrqFixture, PhpPushesBAndBit5Set) {
  tm.load(START, {0x08});
  step();
  EXPECT_EQ(tm.ram()[0x1FF], 0x26 | M6502_B | M6502_R);
}

TEST_F(IrqFixture, JumpToItselfEndsTheSlice) {
  tm.load(START, {0x4C, 0x00, 0x10});
  // Jumps of 3 cycles would end at 1002, so the exact 1000 shows that the rest of the slice is
  // consumed in one go.
  EXPECT_EQ(m6502_run(1000), 1000);
  EXPECT_EQ(pc16(), START);
  // Not while an interrupt request is in sight.
  m6502.p &= ~M6502_I;
  m6502_drive_irq(0, 1);
  // With the request pending, the jump costs its normal 3 cycles and the IRQ follows with 7,
  // overrunning the budget of 5.
  EXPECT_EQ(m6502_run(5), 3 + 7);
  EXPECT_EQ(pc16(), 0x4000u);
}

// --- memory: data through the bus, opcodes from the opcode base ---
std::vector<std::string> bus_log;
// The offset counts from the start of the mapped range, so 0x2005 logs "r5". The result 0x40 +
// offset lets a test tell from the data which address was read.
int logged_read(int offset) {
  bus_log.push_back("r" + std::to_string(offset));
  return 0x40 + offset;
}
void logged_write(int offset, int data) { bus_log.push_back("w" + std::to_string(offset) + "=" + std::to_string(data)); }

constexpr MemReadRange io_read_map[] = {
    {0x2000, 0x20ff, logged_read}, {0x8000, 0x80ff, MAP_BANK1}, {0x0000, 0xffff, MAP_RAM}, {}};
// The RAM entry spans the whole address space and overlaps the handler's range, which is listed
// first and wins there. The empty entry ends the map.
constexpr MemWriteRange io_write_map[] = {{0x2000, 0x20ff, logged_write}, {0x0000, 0xffff, MAP_RAM}, {}};

TEST(M6502Memory, HandlersSeeOneAccessPerDataByteAndNoFetches) {
  M6502TestMachine tm(CPU_M6502, io_read_map, io_write_map);
  ASSERT_TRUE(tm.ok());
  // The log is a global, so entries from an earlier test have to go first.
  bus_log.clear();
  tm.reset_at(START);
  // LDA $2005; STA $2006; INC $2007; JMP *
  tm.load(START, {0xAD, 0x05, 0x20, 0x8D, 0x06, 0x20, 0xEE, 0x07, 0x20, 0x4C, 0x09, 0x10});
  m6502_run(100);
  // The read at offset 5 returns 0x45 = 69, which STA writes to 6. INC reads 0x47 = 71 and writes
  // 72 once, without a write of the old value first.
  EXPECT_EQ(bus_log, (std::vector<std::string>{"r5", "w6=69", "r7", "w7=72"}));
}

TEST(M6502Memory, JumpsFollowTheOpcodeBaseIntoABank) {
  M6502TestMachine tm(CPU_M6502, io_read_map, io_write_map);
  ASSERT_TRUE(tm.ok());
  uint8_t bank[0x100] = {0xA9, 0x42, 0x4C, 0x10, 0x10};  // LDA #$42; JMP $1010
  // The bank points at a local array, which has to live until the run is over.
  mem_bank_base[1] = bank;
  tm.reset_at(START);
  tm.load(START, {0x4C, 0x00, 0x80});     // JMP $8000
  tm.load(0x1010, {0x4C, 0x10, 0x10});    // JMP *
  // The path is RAM, bank, RAM: 0x1000 to 0x8000, the LDA there, then 0x1010, whose jump to itself
  // uses up the slice.
  EXPECT_EQ(m6502_run(1000), 1000);
  EXPECT_EQ(m6502.a, 0x42);
  EXPECT_EQ(pc16(), 0x1010u);
}

// --- reset, registers, context and texts ---
TEST(M6502Core, ResetKeepsS) {
  M6502TestMachine tm(CPU_M6502);
  tm.reset_at(START);
  // On a new machine S is 0, which is stored as 0x100 because sp keeps its page-one bit.
  EXPECT_EQ(m6502.sp, 0x100u);
  EXPECT_EQ(m6502.p, 0x26);
  EXPECT_EQ(m6502_read_pc(), START);
  m6502_write_sp(0x1FF);
  tm.reset_at(START);
  EXPECT_EQ(m6502_read_sp(), 0xFFu);
  EXPECT_EQ(m6502_read_register(M6502_REG_S), 0xFFu);
}

TEST(M6502Core, ResetSelectsTheTableOfItsType) {
  M6502TestMachine tm(CPU_M65C02);
  // Each reset swaps the handler table in the one shared m6502 state, whatever type the test
  // machine was built with.
  m65c02_reset_core(nullptr);
  EXPECT_EQ(m6502.handlers, m65c02_handlers.data());
  EXPECT_EQ(m6502_read_register(M6502_REG_SUBTYPE), M6502_SUBTYPE_65C02);
  m6510_reset_core(nullptr);
  EXPECT_EQ(m6502.handlers, m6510_handlers.data());
  n2a03_reset_core(nullptr);
  EXPECT_EQ(m6502.handlers, n2a03_handlers.data());
  EXPECT_EQ(m6502_read_register(M6502_REG_SUBTYPE), M6502_SUBTYPE_2A03);
  m6502_reset_core(nullptr);
  EXPECT_EQ(m6502.handlers, m6502_handlers.data());
}

TEST(M6502Core, ContextRoundTrip) {
  M6502TestMachine tm(CPU_M6502);
  tm.reset_at(START);
  // A null buffer asks for the size alone, so a caller can allocate before it saves.
  EXPECT_EQ(m6502_read_context(nullptr), int(sizeof(M6502Context)));
  std::vector<uint8_t> saved(sizeof(M6502Context));
  m6502_read_context(saved.data());
  m6502.a = 0x99;
  m6502_write_context(saved.data());
  EXPECT_EQ(m6502.a, 0);
  m6502_write_context(nullptr);  // ignored
}

TEST(M6502Core, StateRoundTripSelectsTheTableAgain) {
  TempDir dir;
  fileio_reset();
  file_dirs.sta = dir.path();
  M6502TestMachine tm(CPU_M65C02);
  tm.reset_at(0x1234);
  set_regs(0x11, 0x22, 0x33, 0xA5);
  m6502_write_sp(0xF0);
  m6502.pending_irq = 1;
  m6502.irq_state = 1;
  StateFile* s = state_create("t");
  ASSERT_NE(s, nullptr);
  m6502_save_state(s);
  state_close(s);
  EXPECT_EQ(dir.read("t.sta"),
            "[m6502.0]\nTYPE=01\nPC=1234 0000\nSP=01F0 0000\nP=A5\nA=11\nX=22\nY=33\n"
            "PENDING=01\nAFTER_CLI=00\nNMI_STATE=00\nIRQ_STATE=01\n");

  // Switches to another table and clears the registers, so that the load has to restore the 65C02
  // table and the values by itself.
  m6502_reset_core(nullptr);
  set_regs(0, 0, 0, 0);
  m6502.nmi_state = 0;
  dir.write("t.sta", "[m6502.0]\nTYPE=01\nPC=1234 0000\nSP=01F0 0000\nP=A5\nA=11\nX=22\n"
                     "NMI_STATE=01\n");  // Y and the IRQ keys missing
  // Differs from the 0x33 that was saved, so that a value left untouched can be told from a
  // restored or zeroed one.
  m6502.y = 0x77;
  s = state_open("t");
  ASSERT_NE(s, nullptr);
  m6502_load_state(s);
  state_close(s);
  EXPECT_EQ(m6502.handlers, m65c02_handlers.data());
  EXPECT_EQ(m6502.pc, 0x1234u);
  EXPECT_EQ(m6502.sp, 0x1F0u);
  EXPECT_EQ(m6502.a, 0x11);
  EXPECT_EQ(m6502.p, 0xA5);
  EXPECT_EQ(m6502.y, 0x77);         // a missing key leaves its field
  EXPECT_EQ(m6502.nmi_state, 1);    // loaded, but no NMI entered
  EXPECT_EQ(pc16(), 0x1234u);
  fileio_reset();
}

TEST(M6502Core, StackWordsByRegisterNumber) {
  M6502TestMachine tm(CPU_M6502);
  tm.reset_at(START);
  // S points below the first used byte, so word 0 is at 0x1FC and word 1 at 0x1FE, low byte first.
  // Word 2 would start at 0x200, outside the stack page.
  m6502_write_sp(0xFB);
  tm.load(0x1FC, {0x34, 0x12, 0x78, 0x56});
  EXPECT_EQ(m6502_read_register(CPU_REG_STACK_BASE), 0x1234u);
  EXPECT_EQ(m6502_read_register(CPU_REG_STACK_BASE - 1), 0x5678u);
  EXPECT_EQ(m6502_read_register(CPU_REG_STACK_BASE - 2), 0u);  // would pass 0x1FF
  m6502_write_register(CPU_REG_STACK_BASE - 1, 0xBEEF);
  EXPECT_EQ(tm.ram()[0x1FE], 0xEF);
  EXPECT_EQ(tm.ram()[0x1FF], 0xBE);
}

TEST(M6502Core, RegistersByNumber) {
  M6502TestMachine tm(CPU_M6502);
  tm.reset_at(START);
  m6502_write_register(M6502_REG_PC, 0x12345);
  // Values are cut to the register's width: 0x12345 reads back as 0x2345, and 0x1AB in A as 0xAB.
  EXPECT_EQ(m6502_read_register(M6502_REG_PC), 0x2345u);
  m6502_write_register(M6502_REG_A, 0x1AB);
  EXPECT_EQ(m6502_read_register(M6502_REG_A), 0xABu);
  m6502_write_register(M6502_REG_IRQ_STATE, 1);
  // Writing the line state through the register interface also latches a request, as driving the
  // line does.
  EXPECT_EQ(m6502.pending_irq, 1);
  EXPECT_EQ(m6502_read_register(0), 0u);
  EXPECT_EQ(m6502_read_register(12), 0u);
}

TEST(M6502Core, DescriptionTexts) {
  M6502TestMachine tm(CPU_M6502);
  tm.reset_at(START);
  m6502.zp = 0x42;
  EXPECT_STREQ(m6502_describe(nullptr, 8), "ZP:042");
  EXPECT_STREQ(m6502_describe(nullptr, 1), "PC:1000");
  EXPECT_STREQ(m6502_describe(nullptr, CORE_INFO_FLAGS), "..R..IZ.");
  EXPECT_STREQ(m6502_describe(nullptr, CORE_INFO_NAME), "M6502");
  EXPECT_STREQ(m65c02_describe(nullptr, CORE_INFO_NAME), "M65C02");
  EXPECT_STREQ(m6510_describe(nullptr, CORE_INFO_NAME), "M6510");
  EXPECT_STREQ(m6510_describe(nullptr, CORE_INFO_FAMILY), "Motorola 6502");
  EXPECT_EQ(m65c02_describe(nullptr, CORE_INFO_REGISTER_LAYOUT)[0], 4);
  EXPECT_EQ(m6502_describe(nullptr, CORE_INFO_REGISTER_LAYOUT)[0], 1);
  // An unknown number gives an empty text, not a null pointer.
  EXPECT_STREQ(m6502_describe(nullptr, 99), "");
  // The last 16 texts stay valid.
  const char* first = m6502_describe(nullptr, 4);
  // The first text and these 15 make 16, the most that may be requested before the first one can
  // be overwritten.
  for (int i = 0; i < 15; ++i) m6502_describe(nullptr, 5);
  EXPECT_STREQ(first, "A:00");
}

TEST(M6502Core, DisassembleShowsTheOpcodeByte) {
  M6502TestMachine tm(CPU_M6502);
  tm.load(0x2000, {0xEA});
  char buf[16];
  EXPECT_EQ(m6502_disassemble(buf, 0x2000), 1u);
  EXPECT_STREQ(buf, "$EA");
}

TEST(M6502Core, RowsInTheCpuTable) {
  for (int type : {CPU_M6502, CPU_M65C02, CPU_M6510, CPU_N2A03}) {
    const CpuCore& row = *cpu_cores[type];
    EXPECT_EQ(row.type_id, type);
    // All four types share one cycle counter and one run function; what sets them apart is the
    // handler table their reset selects.
    EXPECT_EQ(row.cycles_left, &m6502_cycles_left);
    EXPECT_EQ(row.run, m6502_run);
    EXPECT_EQ(row.nmi_code, M6502_INT_NMI);
  }
  EXPECT_STREQ(cpu_cores[CPU_M65C02]->describe(nullptr, CORE_INFO_NAME), "M65C02");
  EXPECT_STREQ(cpu_cores[CPU_N2A03]->describe(nullptr, CORE_INFO_NAME), "N2A03");
  EXPECT_EQ(cpu_cores[CPU_N2A03]->describe(nullptr, CORE_INFO_REGISTER_LAYOUT)[0], 1);  // the 6502's layout
}

// The 2A03 is the 6502 but for its 16 ADC and SBC handlers, which add in binary.
TEST(M6502Core, The2A03TableIsThe6502sButForAdcAndSbc) {
  int differing = 0;
  for (int op = 0; op < 256; ++op) {
    // ADC and SBC are the eight addressing modes of group 1 (low bits 01)
    // with the operation bits 011 and 111.
    const bool adc_sbc = (op & 3) == 1 && ((op >> 5) == 3 || (op >> 5) == 7);
    // Checks both directions: ADC and SBC opcodes must differ, and all others must be the very
    // same handler. For example 0x69 is 011 010 01 in binary, so op >> 5 is 3 and op & 3 is 1.
    EXPECT_EQ(n2a03_handlers[size_t(op)] != m6502_handlers[size_t(op)], adc_sbc) << "opcode " << op;
    EXPECT_STREQ(n2a03_mnemonics[size_t(op)], m6502_mnemonics[size_t(op)]) << "opcode " << op;
    differing += adc_sbc;
  }
  EXPECT_EQ(differing, 16);
}

}  // namespace
