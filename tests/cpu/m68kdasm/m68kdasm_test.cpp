// The 680x0 disassembler: texts and lengths of single instructions, the
// lookup's counts and overlap rules, the operand layer's buffers and the
// bounded output.
#include "cpu/m68kdasm/m68kdasm.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cpu/m68kdasm/m68kdasm_internal.h"
#include "cpu/m68kdasm/m68kdasm_test_machine.h"

namespace {

// Checks the disassembler from the outside, by comparing whole output lines and lengths, and from
// the inside, by calling its lookup, operand and row functions directly. Tests on the fixture
// place opcode words in emulated RAM, mostly at this address, and let the disassembler read them
// back over the bus; the two operand tests without the fixture need no memory. The lookup table,
// the cursor and the text buffers are globals that outlive a test, so tests that depend on their
// state set it first. Expected branch and PC-relative targets in the table are worked out from
// this address, so moving it changes those texts.
constexpr uint32_t kAt = 0x1000;

struct Case {
  // List every extension word the instruction reads. The table test runs all cases on one machine
  // without clearing RAM, so a word left out would be read from whatever an earlier, longer case
  // wrote there.
  std::vector<uint16_t> words;  // the opcode word and its extension words, at 0x1000
  // The complete line, compared character by character, padding and trailing comment included.
  // Branch targets count from the word after the opcode: 0x6000 with displacement 0x0010 gives
  // 0x1000 + 2 + 0x10 = 1012.
  const char* text;
  // In bytes, opcode word included, so two per word consumed: an opcode with three extension words
  // gives 8.
  int length;
};

// clang-format off
const Case cases[] = {
    // the lookup: claimed, illegal and overlapping words
    {{0x4e71},                         "nop",                                      2},
    {{0x4afc},                         "dc.w $4afc; ILLEGAL",                      2},
    {{0x4e7c},                         "dc.w $4e7c; ILLEGAL",                      2},
    {{0xa000},                         "dc.w    $a000; opcode 1010",               2},
    {{0xf1c0},                         "dc.w    $f1c0; opcode 1111",               2},
    {{0xf000, 0x1234, 0x5678},         "0gen    #$12345678; (2-3)",                6},
    {{0x4880},                         "ext.w   D0",                               2},
    {{0x4890, 0x0505},                 "movem.w D0/D2/A0/A2, (A0)",                4},
    {{0x48a0, 0x0505},                 "movem.w D5/D7/A5/A7, -(A0)",               4},
    {{0x4cd8, 0x80ff},                 "movem.l (A0)+, D0-D7/A7",                  4},
    {{0x48e7, 0xfffe},                 "movem.l D0-D7/A0-A6, -(A7)",               4},
    {{0x6000, 0x0010},                 "bra     1012",                             4},
    {{0x60ff, 0x0000, 0x0100},         "bra     1102; (2+)",                       6},
    {{0x6001},                         "bra     1003",                             2},
    {{0x66fe},                         "bne     1000",                             2},
    {{0x6100, 0xfffe},                 "bsr     1000",                             4},
    {{0x6eff, 0xffff, 0xfffe},         "bgt     1000; (2+)",                       6},
    {{0x15fc},                         "dc.w $15fc; ILLEGAL",                      2},
    {{0x1ffc},                         "dc.w $1ffc; ILLEGAL",                      2},
    {{0x1040},                         "dc.w $1040; ILLEGAL",                      2},
    {{0x13fc, 0x0012, 0x0001, 0x0000}, "move.b  #$12, $10000.l",                   8},
    {{0x13fa, 0xfffe, 0x0001, 0x0000}, "move.b  (-$2,PC), $10000.l; ($1000)",      8},
    {{0x50fa, 0x1234},                 "trapt   #$1234; (2+)",                     4},
    {{0x57fc},                         "trapeq; (2+)",                             2},
    {{0x50fd},                         "dc.w $50fd; ILLEGAL",                      2},
    {{0xf448, 0x0001, 0x0000, 0x0010}, "2dbeq   D0,#$10; 1016 (extension = 0) (2-3)", 8},
    {{0xf47a, 0x0016, 0x0003, 0xbeef}, "2trapgl   #$beef; (extension = 3) (2-3)",  8},
    {{0x0afc},                         "dc.w $0afc; ILLEGAL",                      2},
    {{0x00fc},                         "dc.w $00fc; ILLEGAL",                      2},
    {{0x0cfc, 0x8042, 0x1181},         "cas2.w  D2:D1:D1:D6, (A0):(D1); (2+)",     6},
    {{0x5308},                         "dc.w $5308; ILLEGAL",                      2},
    // operands: numbers, displacements, brief and full extension words
    {{0x0600, 0x0080},                 "addi.b  #-$80, D0",                        4},
    {{0x4a68, 0x8000},                 "tst.w   (-$8000,A0)",                      4},
    {{0x4a70, 0x0170, 0xffff, 0xfff0}, "tst.w   (-$10,A0)",                        8},
    {{0x4a78, 0xfffe},                 "tst.w   $fffe.w",                          4},
    {{0x4ef9, 0x00fc, 0x0020},         "jmp     $fc0020.l",                        6},
    {{0x4efa, 0xfffe},                 "jmp     (-$2,PC); ($1000)",                4},
    {{0x4a30, 0x0000},                 "tst.b   (A0,D0.w)",                        4},
    {{0x4a30, 0x0600},                 "tst.b   (A0,D0.w*8)",                      4},
    {{0x4a30, 0x80f0},                 "tst.b   (-$10,A0,A0.w)",                   4},
    {{0x4efb, 0x3804},                 "jmp     ($4,PC,D3.l)",                     4},
    {{0x4a30, 0x01d0},                 "tst.b   0",                                4},
    {{0x4a30, 0x1520, 0x0010},         "tst.b   ($10,A0,D1.w*4)",                  6},
    {{0x4a30, 0x1126, 0x0010, 0x0020}, "tst.b   ([$10,A0],D1.w,$20)",              8},
    {{0x4a30, 0x1921, 0x0010},         "tst.b   ([$10,A0,D1.l])",                  6},
    {{0x4a30, 0x21a0, 0x1000},         "tst.b   ($1000,D2.w)",                     6},
    {{0x4a33, 0x0150},                 "tst.b   (A3)",                             4},
    {{0x4efb, 0x0133, 0x1234, 0x5678, 0xffff, 0xfffe}, "jmp     ([$12345678,PC,D0.w],-$2)", 12},
    {{0x3169, 0x0004, 0x0008},         "move.w  ($4,A1), ($8,A0)",                 6},
    {{0x21bc, 0x1234, 0x5678, 0x0000}, "move.l  #$12345678, (A0,D0.w)",            8},
    {{0x44fc, 0x12ab},                 "move    #$ab, CCR",                        4},
    {{0x0c7a, 0x0005, 0x0010},         "cmpi.w  #$5, ($10,PC); (2+); ($1014)",     6},
    {{0x41fa, 0x0010},                 "lea     ($10,PC), A0; ($1012)",            4},
    // formatters
    {{0x7080},                         "moveq   #-$80, D0",                        2},
    {{0x70ff},                         "moveq   #-$1, D0",                         2},
    {{0x7e7f},                         "moveq   #$7f, D7",                         2},
    {{0xc141},                         "exg     D0, D1",                           2},
    {{0xc34f},                         "exg     A1, A7",                           2},
    {{0xc38a},                         "exg     D1, A2",                           2},
    {{0x4e7a, 0x0801},                 "movec VBR, D0; (1+)",                      4},
    {{0x4e7b, 0x1002},                 "movec D1, CACR; (2+)",                     4},
    {{0x4e7a, 0x0123},                 "movec $123, D0; (?)",                      4},
    {{0x4e7b, 0x9802},                 "movec A1, CAAR; (2,3)",                    4},
    {{0xe8c0, 0x0843},                 "bftst   D0 {D1:3}; (2+)",                  4},
    {{0xe8c0, 0x0020},                 "bftst   D0 {0:D0}; (2+)",                  4},
    {{0xe9c0, 0x3000},                 "bfextu  D0 {0:32}, D3; (2+)",              4},
    {{0xefd0, 0x47c5},                 "bfins   (A0) {31:5}, D4; (2+)",            4},
    {{0x0cd0, 0x01c2},                 "cas.w   D2, D7, (A0); (2+)",               4},
    {{0x4c00, 0x1c00},                 "muls.l D0, D0-D1; (2+)",                   4},
    {{0x4c01, 0x2000},                 "mulu.l  D1, D2; (2+)",                     4},
    {{0x4c40, 0x1001},                 "divu.l  D0, D1; (2+)",                     4},
    {{0x4c40, 0x1c02},                 "divs.l  D0, D2:D1; (2+)",                  4},
    {{0x4c40, 0x1002},                 "divul.l D0, D2:D1; (2+)",                  4},
    {{0xf280, 0x0000, 0x0010},         "1bf     #$10; 1014 (extension = 0) (2-3)", 6},
    {{0xf2d6, 0x0001, 0x0000, 0x0100}, "1bgl    #$100; 1104 (extension = 1) (2-3)", 8},
    {{0xf29f, 0x0000, 0xfffe},         "1bst    #-$2; 1002 (extension = 0) (2-3)", 6},
    {{0xf2a0, 0x0000, 0x0000},         "1b?     #$0; 1004 (extension = 0) (2-3)",  6},
    {{0xf250, 0x0001, 0x00aa},         "1seq    (A0); (extension = aa) (2-3)",     6},
    {{0xf27c, 0x000f, 0x0000},         "1trapt   ; (extension = 0) (2-3)",         6},
    {{0xf310},                         "1save   (A0); (2-3)",                      2},
    {{0xf37c, 0x0012},                 "1restore #$12; (2-3)",                     4},
    {{0xe148},                         "lsl.w   #8, D0",                           2},
    {{0xe2b9},                         "ror.l   D1, D1",                           2},
    {{0xe4d0},                         "roxr.w  (A0)",                             2},
    {{0xe5c0 | 0x10},                  "roxl.w  (A0)",                             2},
    {{0x57c0},                         "seq     D0",                               2},
    {{0x50c0},                         "st      D0",                               2},
    {{0x51c8, 0xfffe},                 "dbra    D0, 1000",                         4},
    {{0x56c9, 0x0010},                 "dbne    D1, 1012",                         4},
    {{0x4e56, 0xfff0},                 "link    A6, #-$10",                        4},
    {{0x480e, 0xffff, 0xff00},         "link    A6, #-$100; (2+)",                 6},
    {{0x8141, 0x1234},                 "pack    D1, D0, #$1234; (2+)",             4},
    {{0x838a, 0x0f0f},                 "unpk    -(A2), -(A1), #$f0f; (2+)",        4},
    {{0xf4d8},                         "cinva   3; (4)",                           2},
    {{0xf469},                         "cpushl  1, (A1); (4)",                     2},
    {{0xf400},                         "cinv (illegal scope); (4)",                2},
    {{0xf621, 0xa000},                 "move16  (A1)+, (A2)+; (4)",                4},
    {{0xf608, 0x0012, 0x3456},         "move16  #$123456, (A0)+; (4)",             6},
    {{0x02d0, 0x9800},                 "chk2.w  (A0), A1; (2+)",                   4},
    {{0x0e50, 0x9800},                 "moves.w A1, (A0); (1+)",                   4},
    {{0x0e90, 0x1000},                 "moves.l (A0), D1; (1+)",                   4},
    {{0x0308, 0x0010},                 "movep.w ($10,A0), D1",                     4},
    {{0x03c9, 0xfffe},                 "movep.l D1, ($fffe,A1)",                   4},
    {{0x06ca},                         "rtm     A2; (2+)",                         2},
    {{0x484f},                         "bkpt #7; (1+)",                            2},
    {{0x4e4f},                         "trap    #$f",                              2},
    {{0x5e48},                         "addq.w  #7, A0",                           2},
    {{0x5048},                         "addq.w  #8, A0",                           2},
    {{0x0800, 0x0081},                 "btst    #-$7f, D0",                        4},
    {{0x0350},                         "bchg    D1, (A0)",                         2},
    {{0x06d0, 0x0003},                 "callm   #$3, (A0); (2)",                   4},
    {{0x4a49},                         "tst.w   A1; (2+)",                         2},
    {{0x4a3c, 0x00ff},                 "tst.b   #$ff; (2+)",                       4},
    {{0x027c, 0xf8ff},                 "andi    #$f8ff, SR",                       4},
    {{0x003c, 0x0010},                 "ori     #$10, CCR",                        4},
    {{0x0a80, 0xffff, 0xffff},         "eori.l  #$ffffffff, D0",                   6},
    {{0x4847},                         "swap    D7",                               2},
    {{0x4e5e},                         "unlk    A6",                               2},
    {{0x4e60},                         "move    A0, USP",                          2},
    {{0x4e6f},                         "move    USP, A7",                          2},
    {{0x4e72, 0x2700},                 "stop    #$2700",                           4},
    {{0x4e74, 0x0008},                 "rtd     #$8; (1+)",                        4},
    {{0x49c3},                         "extb.l  D3; (2+)",                         2},
    {{0x4310},                         "chk.l   (A0), D1; (2+)",                   2},
    {{0xc308},                         "abcd    -(A0), -(A1)",                     2},
    {{0xd389},                         "addx.l  -(A1), -(A1)",                     2},
    {{0xb308},                         "cmpm.b  (A0)+, (A1)+",                     2},
    {{0x83fc, 0x0003},                 "divs.w  #$3, D1",                          4},
    {{0xb340},                         "eor.w   D1, D0",                           2},
    {{0x40e7},                         "move    SR, -(A7)",                        2},
    {{0x42c0},                         "move    CCR, D0; (1+)",                    2},
};
// clang-format on

class M68kDasm : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test reads or writes through a
  // memory map that was not set up.
  void SetUp() override { ASSERT_TRUE(machine_.ok()); }
  // GoogleTest builds a new fixture for each test, so RAM starts zeroed each time. The constructor
  // points the global Machine and the CPU core table at this object and the destructor puts the
  // old ones back, so two of these must not overlap except in strictly nested order.
  M68kDasmMachine machine_;
};

TEST_F(M68kDasm, EdgeCaseTextsAndLengths) {
  // The checks in the loop are non-fatal, so one wrong text does not hide the cases after it.
  for (const Case& c : cases) {
    machine_.place(kAt, c.words);
    // The text comes back as a std::string copy, so it stays valid whatever the disassembler does
    // with its own buffers later.
    const auto [text, length] = machine_.line(kAt);
    // Four hex digits and the terminator need 5 bytes; a uint16_t cannot print more digits than
    // that.
    char opcode[8];
    std::snprintf(opcode, sizeof opcode, "%04x", c.words[0]);
    EXPECT_EQ(text, c.text) << "opcode " << opcode;
    EXPECT_EQ(length, c.length) << "opcode " << opcode << ": " << text;
  }
}

TEST_F(M68kDasm, StaticEntryGivesTheSameLineAndTheBufferIsReused) {
  machine_.place(kAt, {0x13fa, 0xfffe, 0x0001, 0x0000});
  // Keeps the raw pointer on purpose: the rest of the test is about what happens to the buffer
  // behind it.
  const char* first = m68kdasm_disassemble_static(kAt);
  EXPECT_STREQ(first, "move.b  (-$2,PC), $10000.l; ($1000)");
  machine_.place(kAt, {0x4e71});
  // EXPECT_EQ on two char pointers compares addresses, not contents, so this proves that the same
  // buffer is returned. A caller that wants to keep a line must copy it before the next call.
  EXPECT_EQ(m68kdasm_disassemble_static(kAt), first);
  EXPECT_STREQ(first, "nop");  // the comment of the line before is gone
}

// The cursor wraps at 32 bits while every read is masked to 24: an
// instruction at 0x01001000 reads the words at 0x001000.
TEST_F(M68kDasm, AddressesAreMaskedTo24Bits) {
  // The branch is placed at the low address and disassembled through the high one. Its target
  // keeps the upper byte: 0x01001000 + 2 + 0x10 = 0x01001012, printed as 1001012.
  machine_.place(kAt, {0x6000, 0x0010});
  EXPECT_EQ(machine_.line(0x01001000), (std::pair<std::string, int>{"bra     1001012", 4}));
}

TEST_F(M68kDasm, FirstCallOfIsValidBuildsTheLookup) {
  // Earlier tests in the same process may have built the table already, so both the entries and
  // the flag are cleared to get back to the state before the first call.
  for (auto& f : m68kdasm_lookup) f = nullptr;
  m68kdasm_lookup_built = 0;
  // An illegal word is a telling first probe. Validity means that the entry differs from the
  // illegal formatter, as the next test checks, so an entry still null would count as valid;
  // getting 0 shows that the table was filled before it was consulted.
  EXPECT_EQ(m68kdasm_is_valid(0x4e7c), 0);
  EXPECT_EQ(m68kdasm_lookup_built, 1);
  EXPECT_EQ(m68kdasm_is_valid(0x7100), 0);  // MOVEQ with bit 8 set
  EXPECT_EQ(m68kdasm_is_valid(0x1040), 0);  // MOVE.B from An
  EXPECT_EQ(m68kdasm_is_valid(0x4e71), 1);
  EXPECT_EQ(m68kdasm_is_valid(0x4afc), 0);
  // 0x1a4e71 cut to 16 bits is 0x4e71, the NOP checked above.
  EXPECT_EQ(m68kdasm_is_valid(0x1a4e71), 1);  // only the low 16 bits count
}

TEST_F(M68kDasm, LookupCountsAndIsValidAgreeWithIt) {
  // Builds explicitly, so the counts hold whichever test ran before.
  m68kdasm_build_lookup();
  int claimed = 0;
  // The counter is wider than 16 bits because a uint16_t could never reach the bound 0x10000 and
  // the loop would not end.
  for (unsigned w = 0; w < 0x10000; ++w) {
    // The illegal formatter normally marks a word that no row claimed. 0x4afc is the exception: it
    // counts as claimed although its entry is that same formatter, so the number of valid words is
    // one less than the number of claimed ones.
    const bool row = m68kdasm_lookup[w] != m68kdasm_fmt_illegal || w == 0x4afc;
    claimed += row;
    // Fatal, so a broken table stops at the first bad word instead of reporting thousands.
    ASSERT_EQ(m68kdasm_is_valid(w), int(m68kdasm_lookup[w] != m68kdasm_fmt_illegal)) << w;
  }
  // The two totals add up to 65536. Adding, removing or widening a row so that it claims a
  // different number of words means updating both.
  EXPECT_EQ(claimed, 55612);
  EXPECT_EQ(0x10000 - claimed, 9924);
}

// The rows' order among equal bit counts is free because no word is claimed by
// two rows of the same count; a row typed wrong would break that.
TEST_F(M68kDasm, NoWordIsClaimedByTwoRowsOfTheSameBitCount) {
  // Decides whether a row accepts a word, separately from the lookup: fixed bits first, then the
  // allowed addressing modes.
  const auto passes = [](const M68kDasmOpcodeRow& r, unsigned w) {
    if ((w & r.mask) != r.match) return false;
    // These three rows also have a destination address in bits 11-6, with register and mode in the
    // opposite order to the source field. The shifts swap them into the usual mode-register form:
    // 0x15fc gives register 2 and mode 7, so 0x3a, which is PC-relative and not in 0xbf8, and the
    // row refuses the word. The rows are picked by position, so inserting one above them means
    // changing 157 and 159.
    if (&r >= &m68kdasm_opcode_rows[157] && &r <= &m68kdasm_opcode_rows[159] &&
        !m68kdasm_ea_allowed(((w >> 9) & 7) | ((w >> 3) & 0x38), 0xbf8))
      return false;
    // A row with an empty mode set accepts any low six bits, so rows without an operand in that
    // field pass here.
    return m68kdasm_ea_allowed(w & 0x3f, r.ea_mask) != 0;
  };
  int clashes = 0;
  for (unsigned w = 0; w < 0x10000; ++w) {
    // Starting below zero lets even a row with no mask bits become the first best.
    int best = -1, best_count = 0;
    for (int i = 0; i < M68KDASM_ROW_COUNT; ++i) {
      const M68kDasmOpcodeRow& r = m68kdasm_opcode_rows[i];
      if (!passes(r, w)) continue;
      // More mask bits means a more specific row.
      const int bits = std::popcount(r.mask);
      // A higher count restarts the tally, so only ties at the top matter. Matching rows with 10,
      // 10 and 13 bits take best_count through 1, 2 and back to 1, which is no clash; 10, 13 and
      // 13 end at 2, which is one.
      if (bits > best) best = bits, best_count = 1;
      else if (bits == best) ++best_count;
    }
    // The increment happens only for a tie, and the limit silences the messages after the ninth
    // while the count goes on.
    if (best_count > 1 && ++clashes < 10) ADD_FAILURE() << "word " << std::hex << w;
  }
  EXPECT_EQ(clashes, 0);
  // The array has one entry more than M68KDASM_ROW_COUNT, and its null formatter marks the end.
  // Real rows must therefore have a formatter, which the loop below checks.
  EXPECT_EQ(m68kdasm_opcode_rows[M68KDASM_ROW_COUNT].formatter, nullptr);
  for (int i = 0; i < M68KDASM_ROW_COUNT; ++i) EXPECT_NE(m68kdasm_opcode_rows[i].formatter, nullptr) << i;
  // A row may name the illegal formatter itself, which is why the formatter alone cannot tell a
  // claimed word from an unclaimed one.
  EXPECT_EQ(m68kdasm_opcode_rows[137].formatter, m68kdasm_fmt_illegal);
  // More mask bits sort first.
  EXPECT_LT(m68kdasm_compare_rows(m68kdasm_opcode_rows[66], m68kdasm_opcode_rows[65]), 0);
  // The reverse direction: a positive result puts the second argument first, here because row 50
  // has more mask bits than row 49.
  EXPECT_GT(m68kdasm_compare_rows(m68kdasm_opcode_rows[49], m68kdasm_opcode_rows[50]), 0);
}

TEST(M68kDasmOperands, AddressingModeSets) {
  struct ModeCase {
    // The low six opcode bits: mode in bits 5-3, register in bits 2-0. For mode 7 the register
    // number selects the kind of operand, so 57 (mode 7, register 1) is an absolute long address.
    unsigned field;
    // One bit per addressing mode, or 0 for no restriction.
    uint32_t set;
    int allowed;
  };
  // Fields 61 to 63 name no addressing mode, so even the full set 0xfff refuses them, while the
  // empty set lets 63 through. The single-bit cases pin down which bit belongs to which mode;
  // immediate (60) has 0x004, above the two PC-relative bits 0x002 and 0x001, so the bits do not
  // follow the field numbers. The rest take sets with one needed bit missing: 0xbfb lacks 0x004
  // and 0xbff lacks 0x400, the bit for address registers.
  const ModeCase mode_cases[] = {
      {0, 0, 1},       {63, 0, 1},         {61, 0xfff, 0},     {62, 0xfff, 0},     {63, 0xfff, 0},
      {7, 0x800, 1},   {8, 0x800, 0},      {15, 0x400, 1},     {39, 0x080, 1},     {47, 0x040, 1},
      {55, 0x020, 1},  {56, 0x010, 1},     {57, 0x008, 1},     {58, 0x002, 1},     {59, 0x001, 1},
      {60, 0x004, 1},  {60, 0xbfb, 0},     {58, 0x27b, 1},     {60, 0x27b, 0},     {8, 0xbff, 0},
  };
  for (const ModeCase& c : mode_cases)
    EXPECT_EQ(m68kdasm_ea_allowed(c.field, c.set), c.allowed) << c.field << " in " << std::hex << c.set;
}

TEST(M68kDasmOperands, SignedHexTexts) {
  // The most negative value of each width is the edge case: its magnitude, 0x80 here, does not fit
  // the signed type of that width, so it must be printed as an unsigned number after the minus
  // sign.
  EXPECT_STREQ(m68kdasm_signed_hex_text(0x80, 8), "-$80");
  EXPECT_STREQ(m68kdasm_signed_hex_text(0x8000, 16), "-$8000");
  EXPECT_STREQ(m68kdasm_signed_hex_text(0x80000000u, 32), "-$80000000");
  // 0x1ff becomes 0xff, which is -1 as a signed byte.
  EXPECT_STREQ(m68kdasm_signed_hex_text(0x1ff, 8), "-$1");  // cut to 8 bits first
  EXPECT_STREQ(m68kdasm_signed_hex_text(0x7fff, 16), "$7fff");
  EXPECT_STREQ(m68kdasm_signed_hex_text(0, 32), "$0");
  // One buffer per width: the texts of different widths stay alive together.
  const char* byte = m68kdasm_signed_hex_text(1, 8);
  // Called only for its side effect on the buffers: a 16-bit text must leave the 8-bit one alone.
  // Two texts of the same width cannot be held at once.
  m68kdasm_signed_hex_text(2, 16);
  EXPECT_STREQ(byte, "$1");
}

TEST_F(M68kDasm, EffectiveAddressBuffersAlternate) {
  // Operand texts read their extension words at this global cursor and advance it, so it has to be
  // set before m68kdasm_ea_text is called without the disassembler around it.
  m68kdasm_pc = kAt;
  const char* a = m68kdasm_ea_text(0, 1);
  const char* b = m68kdasm_ea_text(9, 1);
  EXPECT_STREQ(a, "D0");
  EXPECT_STREQ(b, "A1");
  // The third call returns to the first buffer and overwrites it, so a now reads "(A2)". Two
  // operand texts can be alive together, enough for a source and a destination, but not three.
  const char* c = m68kdasm_ea_text(18, 1);
  EXPECT_EQ(c, a);
  EXPECT_STREQ(c, "(A2)");
  // A field without an addressing mode yields a visible text with the field in hex (61 is 0x3d)
  // and leaves the cursor alone.
  EXPECT_STREQ(m68kdasm_ea_text(61, 1), "INVALID 3d");
  EXPECT_EQ(m68kdasm_pc, kAt);  // none of these read a word
  machine_.place(kAt, {0x1234, 0x5678});
  EXPECT_STREQ(m68kdasm_ea_text(60, 0), "#$34");  // a byte immediate is the low half of its word
  // The whole word is consumed although only its low byte is shown, which keeps the cursor on an
  // even address for the next operand.
  EXPECT_EQ(m68kdasm_pc, kAt + 2);
}

// The caller's buffer is never written past its size: the line is cut and
// terminated, and the length is still the instruction's.
TEST_F(M68kDasm, OutputIsCutToTheCallersBuffer) {
  // This instruction prints both an operand text and a comment, so the cuts below fall in either
  // part and in the separator between them.
  machine_.place(kAt, {0x13fa, 0xfffe, 0x0001, 0x0000});
  const std::string full = "move.b  (-$2,PC), $10000.l; ($1000)";
  // The line has 35 characters and needs 36 bytes. The sizes run from 1, where only the terminator
  // fits, through the exact fit at 36 to one spare byte at 37.
  for (size_t size = 1; size <= full.size() + 2; ++size) {
    // Larger than any size passed in, so a write past the claimed end lands in bytes the test can
    // inspect.
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(m68kdasm_disassemble(buffer, size, kAt), 8);
    // One byte goes to the terminator, hence size - 1 characters; substr stops at the end of the
    // string when size is larger than needed.
    EXPECT_EQ(std::string(buffer), full.substr(0, size - 1));
    // Every byte from the claimed end onwards must still hold the fill character, which does not
    // occur in this line.
    for (size_t i = size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << size;
  }
  // A null buffer with size 0 is a valid way to ask for the length alone; the next test relies on
  // it.
  EXPECT_EQ(m68kdasm_disassemble(nullptr, 0, kAt), 8);
}

// Every opcode word with random extension words: the length is even and
// 2 to 22, the cursor never runs past what the text shows, and no line comes
// near the end of the internal buffers (a cut line would be a wrong line).
TEST_F(M68kDasm, EveryWordWithRandomExtensionsFitsTheBuffers) {
  // A fixed seed gives the same sequence on each run, since the standard defines this generator's
  // output, so a failure can be repeated.
  std::mt19937 random(68040);
  // 24 bytes, more than the longest length allowed below, so an instruction within that limit
  // reads only words placed in its own pass.
  std::vector<uint16_t> words(12);
  size_t longest = 0;
  for (unsigned w = 0; w < 0x10000; ++w) {
    for (int pass = 0; pass < 4; ++pass) {
      words[0] = uint16_t(w);
      for (size_t i = 1; i < words.size(); ++i) words[i] = uint16_t(random());
      // Sets bit 8 (full format), sets the base and outer displacement sizes to long, and clears
      // both suppress bits, leaving register and scale bits random. Such an operand takes 5 words:
      // the extension word, two for the base and two for the outer displacement. The first fills
      // words 1 to 5, so a second operand starts at word 6 and gets the same pattern. Opcode and
      // two operands make 1 + 5 + 5 = 11 words, the limit of 22 bytes.
      if (pass == 3)  // full extension words with both displacements long
        words[1] = uint16_t((words[1] & ~0x01c8u) | 0x0133u), words[6] = words[1];
      machine_.place(kAt, words);
      const int length = m68kdasm_disassemble(nullptr, 0, kAt);
      ASSERT_TRUE(length >= 2 && length <= 22 && length % 2 == 0) << std::hex << w << " " << length;
      // No output buffer was passed, so the lengths come from the internal text and comment
      // buffers, which still hold this instruction's parts after the call.
      longest = std::max(longest, std::strlen(m68kdasm_text) + std::strlen(m68kdasm_comment));
      // A text that fills its buffer exactly cannot be told from one that was cut, so reaching
      // sizeof - 1 already counts as a failure.
      ASSERT_LT(std::strlen(m68kdasm_text), sizeof m68kdasm_text - 1) << std::hex << w;
    }
  }
  // Text and comment share the static buffer when the line is joined, so their combined length is
  // checked against it as well.
  EXPECT_LT(longest, sizeof m68kdasm_static_text - 1);
}

}  // namespace
