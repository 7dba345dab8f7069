// The 68000 core against its own tables and rules where the public vectors
// are silent: the dispatch table's decode (which words each family claims),
// cycle charges cell by cell, the words the vectors never cover (undefined
// forms this core executes), the frame (reset, run budget, interrupts,
// register access, describe) and exceptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpu/m68000/m68000_test_machine.h"

namespace {

constexpr uint32_t CODE = 0x1000;

struct Fixture : ::testing::Test {
  M68000TestMachine m;
  // Registers a test's table sets after start().
  virtual void setup() {}
  uint32_t vector_entry(int v) { return 0x8000 + 4u * unsigned(v); }
};

// --- the dispatch table ---

using Dispatch = Fixture;

// Words each opcode line's families claim, counted from the Parts' handler
// tables (patterns times the registers each serves).
TEST_F(Dispatch, EachLineClaimsTheWordsOfItsParts) {
  struct Line {
    unsigned line;
    int claimed;
    const char* from;
  };
  const Line lines[] = {
      {0x0, 908 + 424 + 1200 + 52 + 150 + 256, "immediates, dynamic and static bit forms, MOVEP"},
      {0x4, 224 + 28 + 50 + 50 + 53 + 53, "LEA, PEA, MOVE from SR/CCR, MOVE to CCR/SR"},
      {0x4, 4 * 3 * 50 + 3 * 50 + 50 + 50 + 8 + 16 + 8 * 53, "NEGX CLR NEG NOT TST, TAS, NBCD, SWAP, EXT, CHK"},
      {0x4, 2 * 34 + 2 * 36, "MOVEM to and from memory"},
      {0x4, 16 + 8 + 8 + 16 + 8 + 2 + 2 * 28, "TRAP LINK UNLK MOVE USP, the 4E7x words, MOVEC, JSR, JMP"},
      {0xa, 4096, "line A"},
      {0xe, 8 * 3 * 128 + 8 * 42, "shifts and rotates, register and memory forms"},
      {0xf, 4096, "line F"},
      {0x5, 2784 + 928, "ADDQ, SUBQ, Scc, DBcc"},
      {0x6, 4096, "Bcc, BRA, BSR"},
      {0x7, 4096, "MOVEQ, bit 8 ignored"},
      {0x8, 1272 + 1008 + 848 + 128, "OR, DIVU, DIVS, SBCD"},
      {0x9, 1400 + 1008 + 976 + 384, "SUB, SUBA, SUBX"},
      {0xb, 1464 + 976 + 1200 + 192, "CMP, CMPA, EOR, CMPM"},
      {0xc, 1272 + 1008 + 848 + 128 + 192, "AND, MULU, MULS, ABCD, EXG"},
      {0xd, 1400 + 1008 + 976 + 384, "ADD, ADDA, ADDX"},
  };
  EXPECT_EQ(m68000_claim_conflicts(), 0);
  int per_line[16] = {}, claimed[16] = {};
  for (const Line& l : lines) per_line[l.line] += l.claimed;
  for (unsigned w = 0; w < 0x10000; ++w) claimed[w >> 12] += m68000_word_family[w] != 0;
  for (const Line& l : lines)
    EXPECT_EQ(claimed[l.line], per_line[l.line]) << "line " << l.line << ": " << l.from;
  // MOVE and MOVEA: 10,126 words in lines 1-3, the other 2,162 illegal.
  int move = 0;
  for (unsigned w = 0x1000; w < 0x4000; ++w) move += m68000_word_family[w] != 0;
  EXPECT_EQ(move, 10126);
}

// Every word no family claims takes vector 4 and stacks its own address;
// the words the Parts name as illegal are among them.
TEST_F(Dispatch, UnclaimedWordsTakeTheIllegalInstructionVector) {
  const unsigned named[] = {0x1040, 0x15c0, 0x103d, 0x0088, 0x043c, 0x047c, 0x063c, 0x067c, 0x0e00, 0x0eff,
                            0x00c0, 0x50fa, 0xd008, 0xc180, 0x8148, 0x41c0, 0x4848, 0x40c8, 0x44c8, 0x083c,
                            0x017a, 0x087a, 0x4afc, 0x4e78, 0x4e79, 0x4e7c, 0x4e7f, 0x4c00, 0x4100,
                            0xe8c0, 0xe0c0, 0xe0c8, 0xe0fa, 0xe0fc, 0x4ec0, 0x4e98, 0x4898, 0x4ce0,
                            0x48fa, 0x4a48, 0x4a7a, 0x4a7c, 0x4808, 0x4188, 0x4ac8};
  for (unsigned w : named) EXPECT_EQ(m68000_word_family[w], 0) << std::hex << w;
  int checked = 0;
  for (unsigned w = 0; w < 0x10000; w += 7) {
    if (m68000_word_family[w] != 0) continue;
    m.start(CODE);
    m.set_word(CODE, w);
    const int used = m68000_run(0);
    ASSERT_EQ(m68000.pc, vector_entry(4)) << std::hex << w;
    ASSERT_EQ(m.lng(m68000.a[7] + 2), CODE) << std::hex << w;
    ASSERT_EQ(used, 38) << std::hex << w;
    ++checked;
  }
  EXPECT_GT(checked, 1000);
}

// --- cycles ---

struct Operand {
  const char* name;
  unsigned field;  // mode << 3 | register, as a source
  std::vector<unsigned> ext;
  int row;         // row of the Part's tables
};
// Sources of the MOVE tables: rows Dn/An, (An)/(An)+, -(An), d16/abs.W,
// d8(An,Xn), abs.L, #imm. Registers A1 and D1; addresses stay in RAM.
std::vector<Operand> sources(int size) {
  std::vector<unsigned> imm = size == 4 ? std::vector<unsigned>{0x0001, 0x0002} : std::vector<unsigned>{0x0012};
  return {{"Dn", 0x01, {}, 0},          {"An", 0x09, {}, 0},         {"(An)", 0x11, {}, 1},
          {"(An)+", 0x19, {}, 1},       {"-(An)", 0x21, {}, 2},      {"d16(An)", 0x29, {0x0010}, 3},
          {"d16(PC)", 0x3a, {0x0010}, 3}, {"abs.W", 0x38, {0x2000}, 3}, {"d8(An,Xn)", 0x31, {0x0000}, 4},
          {"d8(PC,Xn)", 0x3b, {0x0000}, 4}, {"abs.L", 0x39, {0x0000, 0x3000}, 5}, {"#imm", 0x3c, imm, 6}};
}
// Destinations: Dn, (An), (An)+, -(An), d16(An), d8(An,Xn), abs.W, abs.L as
// the destination field (register bits 11-9, mode bits 8-6), register 2.
struct Dest {
  unsigned bits;
  std::vector<unsigned> ext;
};
const Dest dests[] = {{0x0400, {}},       {0x0480, {}},       {0x04c0, {}},       {0x0500, {}},
                      {0x0540, {0x0020}}, {0x0580, {0x0000}}, {0x01c0, {0x2100}}, {0x03c0, {0x0000, 0x3100}}};

struct MoveCycles : Fixture {
  void setup() override {
    for (int i = 0; i < 8; ++i) m68000.a[i] = 0x4000 + 0x100u * unsigned(i), m68000.d[i] = 0;
    m.set_word(0x4000, 1);  // a nonzero divisor at (A0)
  }
};

TEST_F(MoveCycles, EveryCellOfTheMoveTables) {
  const int byte_word[7][8] = {{4, 8, 8, 10, 12, 14, 12, 16},   {8, 12, 12, 14, 16, 18, 16, 20},
                               {10, 14, 14, 16, 18, 20, 18, 22}, {12, 16, 16, 18, 20, 22, 20, 24},
                               {14, 18, 18, 20, 22, 24, 22, 26}, {16, 20, 20, 22, 24, 26, 24, 28},
                               {4, 8, 8, 10, 12, 14, 12, 16}};
  const int lng[7][8] = {{4, 12, 12, 14, 16, 18, 16, 20},  {12, 20, 20, 22, 24, 26, 24, 28},
                         {14, 22, 22, 24, 26, 28, 26, 30}, {16, 24, 24, 26, 28, 30, 28, 32},
                         {18, 26, 26, 28, 30, 32, 30, 34}, {20, 28, 28, 30, 32, 34, 32, 36},
                         {4, 12, 12, 14, 16, 18, 16, 20}};
  const int movea_w[7] = {4, 8, 10, 12, 14, 16, 4}, movea_l[7] = {4, 12, 14, 16, 18, 20, 4};
  for (int size : {1, 2, 4}) {
    const unsigned line = size == 1 ? 0x1000 : size == 2 ? 0x3000 : 0x2000;
    for (const Operand& s : sources(size)) {
      for (int d = 0; d < 8; ++d) {
        std::vector<unsigned> code = {line | dests[d].bits | s.field};
        code.insert(code.end(), s.ext.begin(), s.ext.end());
        code.insert(code.end(), dests[d].ext.begin(), dests[d].ext.end());
        m.start(CODE);
        for (size_t i = 0; i < code.size(); ++i) m.set_word(CODE + 2 * unsigned(i), code[i]);
        setup();
        const int want = size == 4 ? lng[s.row][d] : byte_word[s.row][d];
        EXPECT_EQ(m68000_run(0), want) << "size " << size << " from " << s.name << " to column " << d;
        EXPECT_EQ(m68000.pc, CODE + 2 * unsigned(code.size())) << "size " << size << " from " << s.name;
      }
      if (size == 1) continue;
      std::vector<unsigned> code = {line | 0x0440 | s.field};  // MOVEA to A2
      code.insert(code.end(), s.ext.begin(), s.ext.end());
      m.start(CODE);
      for (size_t i = 0; i < code.size(); ++i) m.set_word(CODE + 2 * unsigned(i), code[i]);
      setup();
      EXPECT_EQ(m68000_run(0), size == 2 ? movea_w[s.row] : movea_l[s.row]) << "MOVEA from " << s.name;
    }
  }
}

// Charges of the other families, one instruction each (table of cases).
TEST_F(MoveCycles, FamilyCharges) {
  struct Case {
    const char* what;
    std::vector<unsigned> code;
    int cycles;
  };
  const Case cases[] = {
      {"ORI.B #,D0", {0x0000, 0x0001}, 8},        {"ANDI.L #,D0", {0x0280, 0, 1}, 14},
      {"ORI.L #,D0", {0x0080, 0, 1}, 16},         {"CMPI.L #,D0", {0x0c80, 0, 1}, 14},
      {"ADDI.W #,(A0)", {0x0650, 1}, 16},         {"ADDI.L #,abs.L", {0x06b9, 0, 1, 0, 0x3000}, 36},
      {"CMPI.W #,-(A0)", {0x0c60, 1}, 14},        {"ORI #,CCR", {0x003c, 0}, 20},
      {"BTST D1,D0", {0x0300}, 6},                {"BTST #,D0", {0x0800, 3}, 10},
      {"BCLR D1,D0", {0x0380}, 10},               {"BCLR #,D0", {0x0880, 3}, 14},
      {"BSET D1,(A0)", {0x03d0}, 12},             {"BCHG #,d16(A0)", {0x0868, 1, 4}, 20},
      {"BTST D1,d8(PC,Xn)", {0x033b, 0}, 14},     {"MOVEP.W", {0x0108, 0}, 28},
      {"MOVEP.L to memory", {0x01c8, 0}, 36},     {"LEA (A0)", {0x41d0}, 12},
      {"LEA d8(A0,Xn)", {0x41f0, 0}, 26},         {"LEA d8(PC,Xn)", {0x41fb, 0}, 22},
      {"PEA abs.L", {0x4879, 0, 0x3000}, 32},     {"MOVE SR,D0", {0x40c0}, 6},
      {"MOVE SR,abs.L", {0x40f9, 0, 0x3000}, 20}, {"MOVE #,CCR", {0x44fc, 0}, 12},
      {"MOVE d8(PC,Xn),SR", {0x46fb, 0}, 22},     {"ADDQ.L #,D0", {0x5080}, 8},
      {"ADDQ.W #,A0", {0x5048}, 8},               {"SUBQ.L #,(A0)+", {0x5198}, 20},
      {"ST D0", {0x50c0}, 6},                     {"SF D0", {0x51c0}, 4},
      {"SF abs.L", {0x51f9, 0, 0x3000}, 20},      {"BRA.B", {0x6002}, 10},
      {"BSR.W", {0x6100, 0x0010}, 18},            {"MOVEQ", {0x7001}, 4},
      {"ADD.L D1,D0", {0xd081}, 8},               {"ADD.L (A0),D0", {0xd090}, 14},
      {"ADD.L #,D0", {0xd0bc, 0, 1}, 6},          {"SUB.W D0,(A1)+", {0x9159}, 12},
      {"CMP.L D1,D0", {0xb081}, 8},               {"CMPA.W D1,A0", {0xb0c1}, 4},
      {"CMPA.L A1,A0", {0xb1c9}, 8},              {"ADDA.W (A1),A0", {0xd0d1}, 8},
      {"ADDA.L #,A0", {0xd1fc, 0, 1}, 6},         {"ADDX.L D1,D0", {0xd181}, 8},
      {"ADDX.W -(A1),-(A0)", {0xd149}, 18},       {"SUBX.L -(A1),-(A0)", {0x9189}, 30},
      {"CMPM.L", {0xb189}, 20},                   {"CMPM.B", {0xb109}, 12},
      {"OR.B #,D0", {0x803c, 0x80}, 4},           {"OR.L #,D0", {0x80bc, 0, 1}, 6},
      {"AND.L D1,D0", {0xc081}, 8},               {"EOR.W D1,D2", {0xb342}, 8},
      {"EOR.L D1,D2", {0xb382}, 12},              {"EOR.L D0,d8(A0,Xn)", {0xb1b0, 0}, 26},
      {"EXG D0,A1", {0xc189}, 6},                 {"MULU D1,D0", {0xc0c1}, 70},
      {"MULS #,D0", {0xc1fc, 3}, 70},             {"MULU abs.L,D0", {0xc0f9, 0, 0x3000}, 82},
      {"DIVU #,D0", {0x80fc, 1}, 137},            {"DIVU d8(A0,Xn),D0", {0x80f0, 0}, 145},
      {"DIVS d8(PC,Xn),D0", {0x81fb, 0x00fe}, 160},    {"DIVS D1,D0", {0x81c1}, 150},
      {"ABCD D1,D0", {0xc101}, 6},                {"SBCD -(A1),-(A0)", {0x8109}, 18},
  };
  for (const Case& c : cases) {
    m.start(CODE);
    for (size_t i = 0; i < c.code.size(); ++i) m.set_word(CODE + 2 * unsigned(i), c.code[i]);
    setup();
    m68000.d[1] = 1;  // a nonzero divisor
    EXPECT_EQ(m68000_run(0), c.cycles) << c.what;
  }
}

// --- behaviour the vectors do not cover ---

using Words = Fixture;

TEST_F(Words, UndefinedFormsThisCoreExecutes) {
  // MOVE.B A0,D0 moves the low byte of A0 with the flags of a move.
  m.start(CODE);
  m.words(CODE, {0x1008});
  m68000.a[0] = 0x12345680;
  m68000.d[0] = 0xaaaaaaaa;
  EXPECT_EQ(m68000_run(0), 4);
  EXPECT_EQ(m68000.d[0], 0xaaaaaa80u);
  EXPECT_EQ(m68000.ccr_flags, M68000_N);
  // ADDQ.B #1,A0 acts on the whole register and leaves the flags alone.
  m.start(CODE);
  m.words(CODE, {0x5208});
  m68000.a[0] = 0x0000ffff;
  m68000.ccr_flags = M68000_Z | M68000_C;
  EXPECT_EQ(m68000_run(0), 8);
  EXPECT_EQ(m68000.a[0], 0x00010000u);
  EXPECT_EQ(m68000.ccr_flags, M68000_Z | M68000_C);
  // CMP.B A0,D0 compares with the low byte of A0.
  m.start(CODE);
  m.words(CODE, {0xb008});
  m68000.a[0] = 0xffffff05;
  m68000.d[0] = 0x00000005;
  EXPECT_EQ(m68000_run(0), 4);
  EXPECT_EQ(m68000.ccr_flags, M68000_Z);
  // MOVEQ with bit 8 set: 0x7F00 clears D7 and sets Z.
  m.start(CODE);
  m.words(CODE, {0x7f00});
  m68000.d[7] = 0x12345678;
  EXPECT_EQ(m68000_run(0), 4);
  EXPECT_EQ(m68000.d[7], 0u);
  EXPECT_EQ(m68000.ccr_flags, M68000_Z);
  // CMPI to CCR and to SR: one extension word, nothing changed, 20 cycles.
  for (unsigned w : {0x0c3cu, 0x0c7cu}) {
    m.start(CODE, 0x2715);
    m.words(CODE, {w, 0x00ff});
    EXPECT_EQ(m68000_run(0), 20) << std::hex << w;
    EXPECT_EQ(m68000_get_sr(), 0x2715u);
    EXPECT_EQ(m68000.pc, CODE + 4);
  }
  // ... and 0x0C7C is privileged.
  m.start(CODE, 0x0000);
  m.words(CODE, {0x0c7c, 0x00ff});
  EXPECT_EQ(m68000_run(0), 38 + 20);
  EXPECT_EQ(m68000.pc, vector_entry(8));
  EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE);
}

TEST_F(Words, OperandConventions) {
  // Byte (A7)+ and -(A7) step by 2, other registers by 1.
  m.start(CODE);
  m.words(CODE, {0x101f, 0x1018, 0x1f00});  // MOVE.B (A7)+,D0; MOVE.B (A0)+,D0; MOVE.B D0,-(A7)
  m68000.a[0] = 0x3000;
  m68000_run(0);
  EXPECT_EQ(m68000.a[7], 0x10002u);
  m68000_run(0);
  EXPECT_EQ(m68000.a[0], 0x3001u);
  m68000.d[0] = 0x5a;
  m68000_run(0);
  EXPECT_EQ(m68000.a[7], 0x10000u);
  EXPECT_EQ(m.byte(0x10000), 0x5a);
  // MOVE.L (A0)+,(A0)+ reads at A0 and writes at A0 + 4.
  m.start(CODE);
  m.words(CODE, {0x20d8});
  m68000.a[0] = 0x3000;
  m.set_long(0x3000, 0xdeadbeef);
  EXPECT_EQ(m68000_run(0), 20);
  EXPECT_EQ(m.lng(0x3004), 0xdeadbeefu);
  EXPECT_EQ(m68000.a[0], 0x3008u);
  // An address of 0xFF123456 reaches the bus as 0x123456; A0 keeps 32 bits.
  m.start(CODE);
  m.words(CODE, {0x1010});
  m68000.a[0] = 0xff123456;
  m.byte(0x123456) = 0x77;
  m68000_run(0);
  EXPECT_EQ(m68000.d[0] & 0xff, 0x77u);
  EXPECT_EQ(m68000.a[0], 0xff123456u);
  // Index words: 0x9000 adds A1's low word sign-extended, 0x9800 all of A1.
  for (auto [index, expect] : {std::pair{0x9000u, 0x00040000u - 0x8000u}, std::pair{0x9800u, 0x00058000u}}) {
    m.start(CODE);
    m.words(CODE, {0x41f0, index});  // LEA 0(A0,A1),A0
    m68000.a[0] = 0x00040000;
    m68000.a[1] = 0x00018000;
    m68000_run(0);
    EXPECT_EQ(m68000.a[0], expect) << std::hex << index;
  }
  // LEA (-4,A0),A0 with A0 = 2 keeps all 32 bits; PEA (A7) pushes the old A7.
  m.start(CODE);
  m.words(CODE, {0x41e8, 0xfffc, 0x4857});
  m68000.a[0] = 2;
  m68000_run(0);
  EXPECT_EQ(m68000.a[0], 0xfffffffeu);
  m68000.a[7] = 0x2000;
  m68000_run(0);
  EXPECT_EQ(m68000.a[7], 0x1ffcu);
  EXPECT_EQ(m.lng(0x1ffc), 0x2000u);
  // MOVEP.L (0,A0),D0 at the top of the address space continues at 0.
  m.start(CODE);
  m.words(CODE, {0x0148, 0x0000});
  m68000.a[0] = 0xfffffc;
  m.byte(0xfffffc) = 0x11, m.byte(0xfffffe) = 0x22, m.byte(0) = 0x33, m.byte(2) = 0x44;
  m68000_run(0);
  EXPECT_EQ(m68000.d[0], 0x11223344u);
  // BSR keeps A7's upper bits and writes at the 24-bit address.
  m.start(CODE);
  m.words(CODE, {0x6100, 0x0010});
  m68000.a[7] = 0x80001000;
  m68000_run(0);
  EXPECT_EQ(m68000.a[7], 0x80000ffcu);
  EXPECT_EQ(m.lng(0x000ffc), CODE + 4);
  EXPECT_EQ(m68000.pc, CODE + 2 + 0x10);
}

TEST_F(Words, BranchesAndLoops) {
  // BRA to itself with a budget of 95: ten passes, 100 cycles.
  m.start(CODE);
  m.words(CODE, {0x60fe});
  EXPECT_EQ(m68000_run(95), 100);
  EXPECT_EQ(m68000.pc, CODE);
  // DBF: counter expired 12, loop taken 10; DBT falls through in 12.
  struct Db {
    unsigned op;
    uint32_t d0, d0_after, pc_after;
    int cycles;
  };
  const Db db[] = {{0x51c8, 0x12340000, 0x1234ffff, CODE + 4, 12},
                   {0x51c8, 0x12340001, 0x12340000, CODE + 2 - 4, 10},
                   {0x50c8, 0x12340000, 0x12340000, CODE + 4, 12}};
  for (const Db& c : db) {
    m.start(CODE);
    m.words(CODE, {c.op, 0xfffc});
    m68000.d[0] = c.d0;
    EXPECT_EQ(m68000_run(0), c.cycles) << std::hex << c.op;
    EXPECT_EQ(m68000.d[0], c.d0_after);
    EXPECT_EQ(m68000.pc, c.pc_after);
  }
  // BEQ.W not taken continues past the word in 8; BNE.L taken adds 65,536.
  m.start(CODE);
  m.words(CODE, {0x6700, 0x0000});
  EXPECT_EQ(m68000_run(0), 8);
  EXPECT_EQ(m68000.pc, CODE + 4);
  m.start(CODE);
  m.words(CODE, {0x66ff, 0x0001, 0x0000});
  EXPECT_EQ(m68000_run(0), 10);
  EXPECT_EQ(m68000.pc, CODE + 2 + 0x10000);
  // GE, LT with N = V = 1.
  m.start(CODE);
  m.words(CODE, {0x6c02, 0x0000, 0x6d02});
  m68000.ccr_flags = M68000_N | M68000_V;
  m68000_run(0);
  EXPECT_EQ(m68000.pc, CODE + 4);
  m68000_run(0);
  EXPECT_EQ(m68000.pc, CODE + 6);
}

TEST_F(Words, ArithmeticEdgeCases) {
  struct Case {
    const char* what;
    unsigned op;
    uint32_t d0, d1, x, want_d0, want_ccr, want_x;
  };
  const Case cases[] = {
      {"ADDQ.B #8", 0x5000, 0x123456f8, 0, 0, 0x12345600, M68000_Z | M68000_C, 1},
      {"SUB.B D1,D0", 0x9001, 0x10, 0x20, 0, 0xf0, M68000_N | M68000_C, 1},
      {"ADD.W D0,D0", 0xd040, 0x12344000, 0, 0, 0x12348000, M68000_N | M68000_V, 0},
      {"ADDX.L zero keeps Z", 0xd181, 0xffffffff, 0, 1, 0, M68000_Z | M68000_C, 1},
      {"MULU", 0xc0c1, 0xffff, 0xffff, 0, 0xfffe0001, M68000_N, 0},
      {"MULS", 0xc1c1, 0xffff, 0xffff, 0, 1, 0, 0},
      {"DIVU overflow", 0x80c1, 0x00010000, 1, 0, 0x00010000, M68000_Z | M68000_V, 0},
      {"DIVS -7/2", 0x81c1, 0xfffffff9, 2, 0, 0xfffffffd, M68000_N, 0},
      {"DIVS overflow", 0x81c1, 0x80000000, 0xffff, 0, 0x80000000, M68000_Z | M68000_V, 0},
      {"ABCD 45+38", 0xc101, 0x45, 0x38, 0, 0x83, 0, 0},
      {"ABCD 99+01", 0xc101, 0x99, 0x01, 0, 0x00, M68000_Z | M68000_C | M68000_N, 1},
      {"SBCD 00-01", 0x8101, 0x00, 0x01, 0, 0x99, M68000_C | M68000_N, 1},
      {"AND.L", 0xc081, 0xffff0000, 0x0000ffff, 1, 0, M68000_Z, 1},
  };
  for (const Case& c : cases) {
    m.start(CODE);
    m.words(CODE, {c.op});
    m68000.d[0] = c.d0;
    m68000.d[1] = c.d1;
    m68000.x_flag = c.x;
    m68000.ccr_flags = M68000_Z;  // Z on entry: kept by ADDX/ABCD on a zero result
    m68000_run(0);
    EXPECT_EQ(m68000.d[0], c.want_d0) << c.what;
    EXPECT_EQ(m68000.ccr_flags, c.want_ccr) << c.what;
    EXPECT_EQ(m68000.x_flag & 1, c.want_x) << c.what;
  }
}

TEST_F(Words, DivideByZero) {
  m.start(CODE);
  m.words(CODE, {0x80fc, 0x0000});  // DIVU #0,D0
  m68000.d[0] = 0x1234;
  EXPECT_EQ(m68000_run(0), 42 + 42);
  EXPECT_EQ(m68000.d[0], 0x1234u);
  EXPECT_EQ(m68000.pc, vector_entry(5));
  EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE + 4);  // the next instruction
}

TEST_F(Words, StatusRegisterWrites) {
  // ORI #$0700,SR in user mode: vector 8, own address stacked, 58 cycles.
  m.start(CODE, 0x0000);
  m.words(CODE, {0x007c, 0x0700});
  EXPECT_EQ(m68000_run(0), 58);
  EXPECT_EQ(m68000.pc, vector_entry(8));
  EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE);
  EXPECT_EQ(m.word(m68000.a[7]), 0x0000);
  // MOVE (A0)+,SR in user mode: 54 cycles and A0 unchanged.
  m.start(CODE, 0x0000);
  m.words(CODE, {0x46d8});
  m68000.a[0] = 0x3000;
  EXPECT_EQ(m68000_run(0), 54);
  EXPECT_EQ(m68000.a[0], 0x3000u);
  // ANDI #$DFFF,SR moves to user mode: A7 to ISP, A7 from USP.
  m.start(CODE);
  m.words(CODE, {0x027c, 0xdfff});
  m68000_run(0);
  EXPECT_EQ(m68000.isp, 0x10000u);
  EXPECT_EQ(m68000.a[7], 0x20000u);
  // MOVE #$FF1F,SR keeps all eight upper bits; MOVE SR,D0 reads them.
  m.start(CODE);
  m.words(CODE, {0x46fc, 0xff1f, 0x40c0});
  m68000_run(0);
  m68000_run(0);
  EXPECT_EQ(m68000.d[0] & 0xffff, 0xff1fu);
  // ORI #$20,CCR changes nothing; EORI #$1F,CCR inverts the five flags.
  m.start(CODE, 0x2705);
  m.words(CODE, {0x003c, 0x0020, 0x0a3c, 0x001f});
  m68000_run(0);
  EXPECT_EQ(m68000_get_sr(), 0x2705u);
  m68000_run(0);
  EXPECT_EQ(m68000_get_sr(), 0x271au);
}

// --- the frame ---

using Frame = Fixture;

int answer = -1;
int acknowledged = 0;
int ack(int level) {
  acknowledged = level;
  return answer;
}

TEST_F(Frame, ResetReadsTheStackAndPc) {
  m.set_long(0, 0x00fff000);
  m.set_long(4, 0xab001234);
  m68000_reset_core(nullptr);
  EXPECT_EQ(m68000_get_sr(), 0x2700u);
  EXPECT_EQ(m68000.a[7], 0x00fff000u);
  EXPECT_EQ(m68000.isp, 0x00fff000u);
  EXPECT_EQ(m68000.pc, 0x001234u);
  EXPECT_EQ(m68000.vbr, 0u);
  EXPECT_EQ(m68000.pending, 0u);
  EXPECT_STREQ(m68000_describe(nullptr, CORE_INFO_FLAGS), "..S..III........");
}

TEST_F(Frame, RunBudget) {
  m.start(CODE);
  m.words(CODE, {0x7001, 0x7002});
  EXPECT_EQ(m68000_run(0), 4);  // exactly one instruction
  EXPECT_EQ(m68000.pc, CODE + 2);
  EXPECT_EQ(m68000_run(-5), 0);  // none
  EXPECT_EQ(m68000.pc, CODE + 2);
}

TEST_F(Frame, InterruptsAgainstTheMask) {
  m68000_install_irq_ack(ack);
  answer = -1;
  // Mask 2, line 3: taken at once, autovector 27, new mask 3.
  m.start(CODE, 0x2200);
  m68000_install_irq_ack(ack);
  m68000_drive_irq(3, LINE_STATE_ASSERT);
  EXPECT_EQ(acknowledged, 3);
  EXPECT_EQ(m68000.pc, vector_entry(27));
  EXPECT_EQ(m68000.status_byte & 7, 3u);
  EXPECT_EQ(m.word(m68000.isp) & 0x0700, 0x0200);
  EXPECT_EQ(m68000_cycles_left, -1 - 46);
  // Mask 3: stays pending; an ANDI lowering the mask takes it after itself.
  m.start(CODE, 0x2300);
  m68000_install_irq_ack(ack);
  m.words(CODE, {0x027c, 0xf8ff, 0x7001});
  m68000_drive_irq(3, LINE_STATE_ASSERT);
  EXPECT_EQ(m68000.pc, CODE);
  EXPECT_EQ(m68000_pending_level(), 3);
  EXPECT_EQ(m68000_run(20), 20 + 46);  // ANDI, then the interrupt before the MOVEQ
  EXPECT_EQ(m68000.pc, vector_entry(27));
  EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE + 4);
  EXPECT_EQ(m.word(m68000.a[7]) & 0x0700, 0x0000);
  EXPECT_EQ(m68000_pending_level(), 0);
  // The NMI is taken with the mask at 7; an answer of 64 uses VBR + 0x100.
  m.start(CODE, 0x2700);
  m68000_install_irq_ack(ack);
  m68000_drive_nmi(LINE_STATE_ASSERT);
  EXPECT_EQ(m68000.pc, vector_entry(31));
  m.start(CODE, 0x2000);
  m68000_install_irq_ack(ack);
  answer = 64;
  m68000.vbr = 0x100;
  m.set_long(0x200, 0x5000);
  m68000_drive_irq(5, LINE_STATE_ASSERT);
  EXPECT_EQ(m68000.pc, 0x5000u);
  answer = -1;
}

int base_selections = 0;
int count_selection(int pc) {
  ++base_selections;
  return pc;
}

// A PC loaded by an exception re-selects the opcode base only when it
// leaves the 64 KB page of the last selection.
TEST_F(Frame, OpcodeBaseFollowsThePage) {
  mem_set_opcode_hook(0, count_selection);
  mem_switch_to_cpu(0);
  m.start(CODE);
  m.set_long(4 * 4, 0x200000);  // illegal instruction at page 0x20
  m.set_word(CODE, 0x4afc);
  m.set_word(0x200000, 0x4afc);
  base_selections = 0;
  m68000_run(0);
  EXPECT_EQ(m68000.pc, 0x200000u);
  EXPECT_EQ(base_selections, 1);
  m68000_run(0);
  EXPECT_EQ(base_selections, 1);
  mem_set_opcode_hook(0, nullptr);
  mem_switch_to_cpu(0);
}

TEST_F(Frame, RegistersAndDescribe) {
  m.start(CODE);
  m68000.isp = 0x2000;
  m68000.a[7] = 0x2000;
  m.set_long(0x2000, 0xcafef00d);
  EXPECT_EQ(m68000_read_register(CPU_REG_STACK_BASE), 0xcafef00du);
  m68000.isp = 0xfffffc;
  EXPECT_EQ(m68000_read_register(CPU_REG_STACK_BASE - 1), 0u);
  // SR written as 0 while S is set: A7 to ISP, A7 from USP.
  m.start(CODE);
  m68000_write_register(M68000_REG_SR, 0);
  EXPECT_EQ(m68000.isp, 0x10000u);
  EXPECT_EQ(m68000.a[7], 0x20000u);
  m68000.x_flag = 1;
  m68000.ccr_flags = M68000_C;
  EXPECT_STREQ(m68000_describe(nullptr, CORE_INFO_FLAGS), "...........X...C");
  EXPECT_STREQ(m68000_describe(nullptr, M68000_REG_PC), "PC:001000");
  EXPECT_STREQ(m68000_describe(nullptr, M68000_REG_A0 + 7), "A7:00020000");
  EXPECT_STREQ(m68000_describe(nullptr, CORE_INFO_NAME), "68000");
  char text[16];
  m.set_word(CODE, 0x4e71);
  EXPECT_EQ(m68000_disassemble(text, CODE), 2u);
  EXPECT_STREQ(text, "$4E71");
}

}  // namespace
