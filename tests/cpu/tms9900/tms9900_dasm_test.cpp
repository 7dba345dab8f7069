// The TMS9900 disassembler's texts and lengths for every format, read from
// the test machine's memory (words in the word bus's host order).
#include <gtest/gtest.h>

#include <vector>

#include "cpu/tms9900/test_machine.h"
#include "cpu/tms9900/tms9900_dasm.h"

namespace {

// One row: the words go to memory from pc on, and the text and length are what the disassembler
// must give back for that address.
struct Case {
  // Matters beyond placement, since jump targets are printed as absolute addresses: 0x1305 at
  // 0x0200 gives 0x0200 + 2 + 2 * 5 = 0x020c.
  unsigned pc;
  std::vector<unsigned> words;
  const char* text;
  // In bytes, counting the operand words: 2, 4 or 6.
  unsigned length;
};

// clang-format off
const Case cases[] = {
    {0x0100, {0x0000},                 "data >0000",           2},
    {0x0100, {0x0780},                 "data >0780",           2},  // single-operand slot 14
    {0x0100, {0x0320},                 "data >0320",           2},
    {0x0100, {0x0C00},                 "data >0c00",           2},
    {0x0100, {0x0200, 0x1234},         "li   R0,>1234",        4},
    {0x0100, {0xC820, 0x1111, 0x2222}, "mov  @>1111,@>2222",   6},  // the source's word first
    {0x0100, {0xC0A3, 0x1234},         "mov  @>1234(R3),R2",   4},
    {0x0100, {0xAC91},                 "a    *R1,*R2+",        2},
    {0x0100, {0xD081},                 "movb R1,R2",           2},
    {0x0100, {0x5B3F, 0xABCD},         "szcb *R15+,@>abcd(R12)", 4},
    {0x0100, {0x3000},                 "ldcr R0,16",           2},
    {0x0100, {0x3541},                 "stcr R1,5",            2},
    {0x0100, {0x2C00},                 "xop  R0,0",            2},
    {0x0100, {0x2081},                 "coc  R1,R2",           2},
    {0x0100, {0x3C02},                 "div  R2,R0",           2},
    {0x0100, {0x10FF},                 "jmp  >0100",           2},
    {0x0200, {0x1305},                 "jeq  >020c",           2},
    {0x0100, {0x1DFF},                 "sbo  >ffff",           2},
    {0x0100, {0x1F03},                 "tb   >0003",           2},
    {0x0100, {0x0A01},                 "sla  R1,0",            2},
    {0x0100, {0x0841},                 "sra  R1,4",            2},
    {0x0100, {0x0420, 0x0300},         "blwp @>0300",          4},
    {0x0100, {0x04B1},                 "x    *R1+",            2},
    {0x0100, {0x0741},                 "abs  R1",              2},
    {0x0100, {0x02E0, 0x83E0},         "lwpi >83e0",           4},
    {0x0100, {0x0300, 0x0002},         "limi >0002",           4},
    {0x0100, {0x02C3},                 "stst R3",              2},
    {0x0100, {0x0380},                 "rtwp",                 2},
    {0x0100, {0x0340},                 "idle",                 2},
    {0x0100, {0x03C0},                 "ckof",                 2},
    {0xFFFE, {0x0201, 0x5555},         "li   R1,>5555",        4},  // the operand word wraps to 0
};
// clang-format on

TEST(Tms9900Dasm, TextsAndLengths) {
  // The row's text is added to a length failure to name the row, and EXPECT lets the remaining
  // rows run after a mismatch.
  for (const Case& c : cases) {
    Tms9900TestMachine tm;
    unsigned a = c.pc;
    // The mask makes a program at the top of memory continue at 0: the last row puts 0x0201 at
    // 0xfffe and 0x5555 at 0x0000.
    for (unsigned w : c.words) tm.set_word(a, w), a = (a + 2) & 0xffff;
    // Rows start at different addresses, so the opcode base is set again for each one before its
    // words are read.
    bus16be_set_opcode_base(int(c.pc));
    char text[TMS9900DASM_TEXT_SIZE];
    EXPECT_EQ(tms9900dasm_disassemble(text, c.pc), c.length) << c.text;
    EXPECT_STREQ(text, c.text);
  }
}

// Spot checks at both ends and in the middle pin the table's order, so an entry inserted or
// dropped between them shifts a checked index. The TMS9900DASM_NONE entry reads "ill", although
// the rows above print undefined words as "data".
TEST(Tms9900Dasm, MnemonicTable) {
  EXPECT_STREQ(tms9900dasm_mnemonics[0], "a");
  EXPECT_STREQ(tms9900dasm_mnemonics[37], "jeq");
  EXPECT_STREQ(tms9900dasm_mnemonics[68], "lrex");
  EXPECT_STREQ(tms9900dasm_mnemonics[TMS9900DASM_NONE], "ill");
}

}  // namespace
