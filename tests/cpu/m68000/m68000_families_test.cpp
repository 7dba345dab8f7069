// The single-operand instructions, MOVEM, program control and the shifts
// against their rules where the vectors are silent or the core differs from
// the chip on purpose (68010 MOVEC, RTD and VBR, RESET's hook, STOP, cycle
// charges); and the frame's guards: exception costs of every vector, a PC
// kept to the bus and fetched safely outside host memory, and interrupts of
// several levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/memory.h"
#include "cpu/m68000/m68000_test_machine.h"

namespace {

constexpr uint32_t CODE = 0x1000;
constexpr uint32_t entry(int v) { return 0x8000 + 4u * unsigned(v); }

struct Families : ::testing::Test {
  M68000TestMachine m;
  int run(std::initializer_list<unsigned> code, uint32_t sr = 0x2700, int cycles = 0) {
    m.start(CODE, sr);
    m.words(CODE, code);
    return m68000_run(cycles);
  }
  uint32_t ccr() { return m68000_get_sr() & 0x1f; }
};

// One instruction on D0 (count or bound in D1): D0, X N Z V C and cycles.
struct RegisterCase {
  const char* what;
  std::vector<unsigned> code;
  uint32_t d0, d1, ccr_in, want_d0, want_ccr;
  int cycles;
};
constexpr uint32_t X = 0x10, N = 8, Z = 4, V = 2, C = 1;

TEST_F(Families, RegisterForms) {
  const RegisterCase cases[] = {
      {"NEG.B 0x80", {0x4400}, 0x80, 0, 0, 0x80, X | N | V | C, 4},
      {"NEG.W 0", {0x4440}, 0, 0, X | C, 0, Z, 4},
      {"NEGX.B 0, X set", {0x4000}, 0, 0, X | Z, 0xff, X | N | C, 4},
      {"NEGX.B 0, X clear keeps Z", {0x4000}, 0, 0, Z, 0, Z, 4},
      {"NEGX.B 0, X clear, Z clear", {0x4000}, 0, 0, 0, 0, 0, 4},
      {"NEGX.L min, X clear", {0x4080}, 0x80000000, 0, 0, 0x80000000, X | N | V | C, 6},
      {"NEGX.L min, X set", {0x4080}, 0x80000000, 0, X, 0x7fffffff, X | C, 6},
      {"CLR.L keeps X", {0x4280}, 0x12345678, 0, 0x1f, 0, X | Z, 6},
      {"CLR.B low byte only", {0x4200}, 0x12345678, 0, 0, 0x12345600, Z, 4},
      {"NOT.W", {0x4640}, 0xffff00ff, 0, V | C, 0xffffff00, N, 4},
      {"TST.B keeps X", {0x4a00}, 0x80, 0, X | V | C, 0x80, X | N, 4},
      {"TAS D0 of 0", {0x4ac0}, 0, 0, X, 0x80, X | Z, 4},
      {"NBCD 0, X clear", {0x4800}, 0, 0, Z, 0, Z, 6},
      {"NBCD 0x01", {0x4800}, 0x01, 0, 0, 0x99, X | N | C, 6},
      {"NBCD 0x25", {0x4800}, 0x25, 0, 0, 0x75, X | C, 6},
      {"NBCD 0x01, X set", {0x4800}, 0x01, 0, X, 0x98, X | N | C, 6},
      {"EXT.W", {0x4880}, 0x12340080, 0, 0, 0x1234ff80, N, 4},
      {"EXT.L", {0x48c0}, 0x0000ffff, 0, 0, 0xffffffff, N, 4},
      {"SWAP", {0x4840}, 0x00008000, 0, 0, 0x80000000, N, 4},
      {"ASL.B #1 of 0x40", {0xe300}, 0x40, 0, 0, 0x80, N | V, 8},
      {"ASL.L #1", {0xe380}, 0x40000000, 0, 0, 0x80000000, N | V, 10},
      {"ASL.W #2 of 0x6000", {0xe540}, 0x6000, 0, 0, 0x8000, X | N | V | C, 10},
      {"ASL.B #8 of 0xFF", {0xe100}, 0xff, 0, 0, 0, X | Z | C, 22},
      {"ASL.B #8 of 0x81", {0xe100}, 0x81, 0, 0, 0, X | Z | V | C, 22},
      {"ASR.B #8 of 0x80", {0xe000}, 0x80, 0, 0, 0xff, X | N | C, 22},
      {"ASR.B by 20 of 0x7F", {0xe220}, 0x7f, 20, X | C, 0, Z, 46},
      {"LSR.L by 32 of bit 31", {0xe2a8}, 0x80000000, 32, 0, 0, X | Z | C, 72},
      {"LSL.L by 33", {0xe3a8}, 0x80000000, 33, X | C, 0, Z, 74},
      {"LSL.L by 63", {0xe3a8}, 1, 63, 0, 0, Z, 134},
      {"LSL.W by 0 keeps X", {0xe368}, 0x8000, 0, X | V | C, 0x8000, X | N, 6},
      {"LSL.L by Dx mod 64", {0xe3a8}, 1, 65, 0, 2, 0, 10},
      {"ROL.B by 8", {0xe338}, 0x81, 8, X, 0x81, X | N | C, 22},
      {"ROR.L by 36", {0xe2b8}, 0x0000000f, 36, 0, 0xf0000000, N | C, 80},
      {"ROXL.W #1 of 0x8000, X set", {0xe350}, 0x8000, 0, X, 0x0001, X | C, 8},
      {"ROXR.B by 9", {0xe230}, 0x5a, 9, X, 0x5a, X | C, 24},
      {"ROXL.W by 0 sets C from X", {0xe370}, 0x1234, 0, X, 0x1234, X | C, 6},
      {"ROXR.L by 33 restores", {0xe2b0}, 0x12345678, 33, 0, 0x12345678, 0, 74},
      {"CHK D1,D0 within", {0x4181}, 5, 5, X | Z | V | C, 5, X | Z | V | C, 10},
  };
  for (const RegisterCase& c : cases) {
    m.start(CODE);
    for (size_t i = 0; i < c.code.size(); ++i) m.set_word(CODE + 2 * unsigned(i), c.code[i]);
    m68000.d[0] = c.d0;
    m68000.d[1] = c.d1;
    m68000_set_sr(0x2700 | c.ccr_in);
    EXPECT_EQ(m68000_run(0), c.cycles) << c.what;
    EXPECT_EQ(m68000.d[0], c.want_d0) << c.what;
    EXPECT_EQ(ccr(), c.want_ccr) << c.what;
  }
}

TEST_F(Families, MemoryForms) {
  struct Case {
    const char* what;
    std::vector<unsigned> code;
    unsigned in, out;  // the word at 0x4000
    uint32_t want_ccr;
    int cycles;
  };
  const Case cases[] = {
      {"LSR (A0) of 0x8001", {0xe2d0}, 0x8001, 0x4000, X | C, 12},
      {"ASL (A0) of 0x4000", {0xe1d0}, 0x4000, 0x8000, N | V, 12},
      {"ROXR -(A1)", {0xe4e1}, 0x0001, 0x0000, X | Z | C, 14},
      {"CLR.W (A0)", {0x4250}, 0xffff, 0, Z, 8},
      {"NEG.L abs.L", {0x44b9, 0, 0x4000}, 0, 0, Z, 22},
      {"TAS (A0) of 0", {0x4ad0}, 0x0000, 0x8000, Z, 18},
      {"NBCD d16(A0)", {0x4828, 0}, 0x0100, 0x9900, X | N | C, 16},
      {"TST.L (A0)+", {0x4a98}, 0x8000, 0x8000, N, 12},
  };
  for (const Case& c : cases) {
    m.start(CODE);
    for (size_t i = 0; i < c.code.size(); ++i) m.set_word(CODE + 2 * unsigned(i), c.code[i]);
    m68000.a[0] = 0x4000;
    m68000.a[1] = 0x4002;
    m.set_word(0x4000, c.in);
    EXPECT_EQ(m68000_run(0), c.cycles) << c.what;
    EXPECT_EQ(m.word(0x4000), c.out) << c.what;
    EXPECT_EQ(ccr(), c.want_ccr) << c.what;
    EXPECT_EQ(m68000_read_register(CPU_REG_LAST_PC), CODE) << c.what;
  }
  // Byte operands through A7 step it by 2, through A6 by 1.
  m.start(CODE);
  m.words(CODE, {0x4a1f, 0x4427, 0x4a1e, 0x4426});  // TST.B (A7)+, NEG.B -(A7), TST.B (A6)+, NEG.B -(A6)
  m68000.a[6] = 0x5000;
  const uint32_t sp = m68000.a[7];
  m68000_run(4 + 8 + 10 + 8);
  EXPECT_EQ(m68000.a[7], sp);
  EXPECT_EQ(m68000.a[6], 0x5000u);
  m.start(CODE);
  m.words(CODE, {0x4a1f, 0x4a1e});
  m68000.a[6] = 0x5000;
  m68000_run(8);
  EXPECT_EQ(m68000.a[7], sp + 2);
  EXPECT_EQ(m68000.a[6], 0x5001u);
}

TEST_F(Families, Chk) {
  // CHK.W (A0)+,D3 with D3 negative: traps with N set before the operand is addressed.
  m.start(CODE);
  m.words(CODE, {0x4798});
  m68000.d[3] = 0xffff;
  m68000.a[0] = 0x4000;
  EXPECT_EQ(m68000_run(0), 14 + 44);
  EXPECT_EQ(m68000.pc, entry(6));
  EXPECT_EQ(m68000.a[0], 0x4000u);
  EXPECT_TRUE(ccr() & N);
  EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE + 2);
  // Negative with abs.L: the stacked PC is past both extension words.
  m.start(CODE);
  m.words(CODE, {0x47b9, 0x0000, 0x4000});
  m68000.d[3] = 0x8000;
  m68000_run(0);
  EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE + 6);
  // Equal to the bound: no trap, A0 stepped.
  m.start(CODE);
  m.words(CODE, {0x4798});
  m.set_word(0x4000, 7);
  m68000.d[3] = 7;
  m68000.a[0] = 0x4000;
  m68000_run(0);
  EXPECT_EQ(m68000.pc, CODE + 2);
  EXPECT_EQ(m68000.a[0], 0x4002u);
  // Every Dn against every register of bits 2-0: above the bound traps with N clear.
  for (unsigned n = 0; n < 8; ++n)
    for (unsigned r = 0; r < 8; ++r) {
      if (n == r) continue;
      m.start(CODE);
      m.words(CODE, {0x4180 | n << 9 | r});
      m68000.d[r] = 3;
      m68000.d[n] = 7;
      m68000.ccr_flags = N;
      m68000_run(0);
      EXPECT_EQ(m68000.pc, entry(6)) << "CHK D" << r << ",D" << n;
      EXPECT_FALSE(ccr() & N);
    }
}

TEST_F(Families, Movem) {
  // MOVEM.L D0-D7/A0-A6,-(A7): A6 stored first, D0 at the lowest address.
  m.start(CODE);
  m.words(CODE, {0x48e7, 0xfffe});
  for (int i = 0; i < 8; ++i) m68000.d[i] = 0xd0 + unsigned(i);
  for (int i = 0; i < 7; ++i) m68000.a[i] = 0xa0 + unsigned(i);
  const uint32_t sp = m68000.a[7];
  EXPECT_EQ(m68000_run(0), 15 * 8 + 8);
  EXPECT_EQ(m68000.a[7], sp - 60);
  EXPECT_EQ(m.lng(sp - 60), 0xd0u);
  EXPECT_EQ(m.lng(sp - 32), 0xd7u);
  EXPECT_EQ(m.lng(sp - 4), 0xa6u);
  // MOVEM.L A7,-(A7): the value before the instruction, at that value - 4.
  m.start(CODE);
  m.words(CODE, {0x48e7, 0x0001});
  m68000_run(0);
  EXPECT_EQ(m.lng(sp - 4), sp);
  EXPECT_EQ(m68000.a[7], sp - 4);
  // MOVEM.W (A0)+,D0/A0: sign-extended; A0 ends past the words, whatever it loaded.
  m.start(CODE);
  m.words(CODE, {0x4c98, 0x0101});
  m68000.a[0] = 0x4000;
  m.words(0x4000, {0x8001, 0x1234});
  EXPECT_EQ(m68000_run(0), 2 * 4);
  EXPECT_EQ(m68000.d[0], 0xffff8001u);
  EXPECT_EQ(m68000.a[0], 0x4004u);
  // MOVEM.W (A1) with mask 0x8001: D0 and A7, each sign-extended.
  m.start(CODE);
  m.words(CODE, {0x4c91, 0x8001});
  m68000.a[1] = 0x4000;
  m.words(0x4000, {0x7fff, 0x8000});
  EXPECT_EQ(m68000_run(0), 16 + 2 * 4);
  EXPECT_EQ(m68000.d[0], 0x7fffu);
  EXPECT_EQ(m68000.a[7], 0xffff8000u);
  // An empty mask: no access, An kept, the base only.
  m.start(CODE);
  m.words(CODE, {0x4cd8, 0x0000});
  m68000.a[0] = 0x4000;
  EXPECT_EQ(m68000_run(0), 0);
  EXPECT_EQ(m68000.a[0], 0x4000u);
  // All sixteen: 128 cycles as longs, 64 as words, on top of the base.
  struct Charge { unsigned op; std::vector<unsigned> ext; int base; };
  const Charge charges[] = {{0x48d1, {}, 16},     {0x48e1, {}, 8},        {0x48e9, {0}, 24},
                            {0x48f1, {0}, 28},    {0x48f8, {0x4000}, 24}, {0x48f9, {0, 0x4000}, 28},
                            {0x4cd1, {}, 16},     {0x4cd9, {}, 0},        {0x4ce9, {0}, 24},
                            {0x4cf1, {0}, 28},    {0x4cf8, {0x4000}, 24}, {0x4cf9, {0, 0x4000}, 28},
                            {0x4cfa, {0}, 24},    {0x4cfb, {0}, 26}};
  for (const Charge& c : charges)
    for (unsigned word_size : {0u, 1u}) {
      m.start(CODE);
      const unsigned op = word_size ? c.op & ~0x40u : c.op;
      std::vector<unsigned> code = {op, 0xffff};
      code.insert(code.end(), c.ext.begin(), c.ext.end());
      for (size_t i = 0; i < code.size(); ++i) m.set_word(CODE + 2 * unsigned(i), code[i]);
      m68000.a[1] = 0x4000;
      EXPECT_EQ(m68000_run(0), c.base + (word_size ? 64 : 128)) << std::hex << op;
    }
}

// MOVEM charges each register as it moves: a write handler sees the counter
// fall by 8 per long, the mode's base coming after the last.
std::vector<int> counters_seen;
void record_counter(int, int) { counters_seen.push_back(m68000_cycles_left); }
constexpr MemReadRange ram_reads[] = {{0x000000, 0xffffff, MAP_RAM}, {}};
constexpr MemWriteRange counted_writes[] = {
    {0x000000, 0x003fff, MAP_RAM}, {0x004000, 0x004fff, record_counter}, {0x005000, 0xffffff, MAP_RAM}, {}};

TEST(M68000Movem, EachRegisterChargedAsItMoves) {
  M68000TestMachine m(ram_reads, counted_writes);
  ASSERT_TRUE(m.ok());
  m.start(CODE);
  m.words(CODE, {0x48d1, 0x0007});  // MOVEM.L D0-D2,(A1)
  m68000.a[1] = 0x4000;
  counters_seen.clear();
  EXPECT_EQ(m68000_run(0), 3 * 8 + 16);
  // Two word writes a long: the first register's before its charge.
  EXPECT_EQ(counters_seen, std::vector<int>({0, 0, -8, -8, -16, -16}));
}

TEST_F(Families, JumpsAndReturns) {
  // JSR (A7) jumps to A7 as it was before the push.
  m.start(CODE);
  m.words(CODE, {0x4e97});
  const uint32_t sp = m68000.a[7];
  EXPECT_EQ(m68000_run(0), 24);
  EXPECT_EQ(m68000.pc, sp);
  EXPECT_EQ(m.lng(sp - 4), CODE + 2);
  // JMP and JSR charges by mode (JSR 8 more).
  struct Jump { std::vector<unsigned> code; int cycles; };
  const Jump jumps[] = {{{0x4ed0}, 16}, {{0x4ee8, 0}, 22}, {{0x4ef0, 0}, 28}, {{0x4ef8, 0x2000}, 22},
                        {{0x4ef9, 0, 0x2000}, 26}, {{0x4efa, 0}, 22}, {{0x4efb, 0}, 24}};
  for (const Jump& j : jumps)
    for (unsigned jsr : {0u, 0x40u}) {
      m.start(CODE);
      for (size_t i = 0; i < j.code.size(); ++i) m.set_word(CODE + 2 * unsigned(i), i ? j.code[i] : j.code[i] & ~jsr);
      m68000.a[0] = 0x2000;
      EXPECT_EQ(m68000_run(0), j.cycles + (jsr ? 8 : 0)) << std::hex << (j.code[0] & ~jsr);
    }
  // LINK A7,#0 writes the decremented A7 where it points; UNLK A7 leaves A7 + 4.
  m.start(CODE);
  m.words(CODE, {0x4e57, 0x0000, 0x4e5f});
  EXPECT_EQ(m68000_run(0), 16);
  EXPECT_EQ(m68000.a[7], sp - 4);
  EXPECT_EQ(m.lng(sp - 4), sp - 4);
  m.set_long(sp - 4, 0x12345678);
  EXPECT_EQ(m68000_run(0), 12);
  EXPECT_EQ(m68000.a[7], sp);
  // LINK A6 / UNLK A6 round trip with a frame of -8.
  m.start(CODE);
  m.words(CODE, {0x4e56, 0xfff8, 0x4e5e});
  m68000.a[6] = 0xabcd;
  m68000_run(0);
  EXPECT_EQ(m68000.a[6], sp - 4);
  EXPECT_EQ(m68000.a[7], sp - 12);
  m68000_run(0);
  EXPECT_EQ(m68000.a[6], 0xabcdu);
  EXPECT_EQ(m68000.a[7], sp);
  // RTE that clears S: the frame is gone from the ISP, A7 continues from the USP.
  m.start(CODE);
  m.words(CODE, {0x4e73});
  m.set_word(sp, 0x00ff);  // bits 5-7 of the CCR byte ignored
  m.set_long(sp + 2, 0x3000);
  EXPECT_EQ(m68000_run(0), 20);
  EXPECT_EQ(m68000.pc, 0x3000u);
  EXPECT_EQ(m68000_get_sr(), 0x001fu);
  EXPECT_EQ(m68000.isp, sp + 6);
  EXPECT_EQ(m68000.a[7], 0x20000u);
  // RTR takes X N Z V C only; RTS and RTD pop the PC, RTD then drops its frame.
  m.start(CODE);
  m.words(CODE, {0x4e77});
  m.set_word(sp, 0xffff);
  m.set_long(sp + 2, 0x3000);
  m68000_run(0);
  EXPECT_EQ(m68000_get_sr(), 0x271fu);
  EXPECT_EQ(m68000.a[7], sp + 6);
  m.start(CODE);
  m.words(CODE, {0x4e74, 0x0010});
  m.set_long(sp, 0x3000);
  EXPECT_EQ(m68000_run(0), 16);
  EXPECT_EQ(m68000.pc, 0x3000u);
  EXPECT_EQ(m68000.a[7], sp + 4 + 16);
  EXPECT_EQ(m68000_read_register(CPU_REG_LAST_PC), CODE);
}

TEST_F(Families, Traps) {
  // TRAP #15: vector 47, the next instruction stacked, nothing of its own.
  EXPECT_EQ(run({0x4e4f}), 38);
  EXPECT_EQ(m68000.pc, entry(47));
  EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE + 2);
  // A line-A word stacks its own address, so RTE runs it again.
  m.start(CODE);
  m.words(CODE, {0xa123});
  m.words(entry(10), {0x4e73});
  EXPECT_EQ(m68000_run(0), 38);
  EXPECT_EQ(m68000.pc, entry(10));
  m68000_run(0);
  EXPECT_EQ(m68000.pc, CODE);
  m68000_run(0);
  EXPECT_EQ(m68000.pc, entry(10));
  EXPECT_EQ(run({0xf000}), 38);
  EXPECT_EQ(m68000.pc, entry(11));
  // TRAPV: with V, vector 7 with the next address and 4 on top; without, 4.
  m.start(CODE);
  m.words(CODE, {0x4e76});
  m68000.ccr_flags = V;
  EXPECT_EQ(m68000_run(0), 38 + 4);
  EXPECT_EQ(m68000.pc, entry(7));
  EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE + 2);
  EXPECT_EQ(run({0x4e76}), 4);
  EXPECT_EQ(m68000.pc, CODE + 2);
  // A trap that leaves the counter at zero ends the slice; NOP does not.
  m.start(CODE);
  m.words(CODE, {0x4e71, 0x4e40});
  m.words(entry(32), {0x7001});
  EXPECT_EQ(m68000_run(42), 42);
  EXPECT_EQ(m68000.pc, entry(32));
  // Privileged instructions in user mode: their own address and their own cost.
  struct Privileged { const char* what; std::vector<unsigned> code; int own; };
  const Privileged privileged[] = {{"MOVE A0,USP", {0x4e60}, 4}, {"MOVE USP,A0", {0x4e68}, 4},
                                   {"RESET", {0x4e70}, 132},     {"STOP", {0x4e72, 0x2700}, 4},
                                   {"RTE", {0x4e73}, 20},        {"MOVEC", {0x4e7b, 0x0801}, 4}};
  for (const Privileged& p : privileged) {
    m.start(CODE, 0x0000);
    for (size_t i = 0; i < p.code.size(); ++i) m.set_word(CODE + 2 * unsigned(i), p.code[i]);
    EXPECT_EQ(m68000_run(0), 38 + p.own) << p.what;
    EXPECT_EQ(m68000.pc, entry(8)) << p.what;
    EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE) << p.what;
    EXPECT_EQ(m68000.vbr, 0u) << p.what;
  }
}

int reset_calls = 0;
M68000ResetHook on_reset = [] { ++reset_calls; };

TEST_F(Families, SystemInstructions) {
  // RESET calls the hook and runs the next instruction whatever the counter.
  m.start(CODE);
  m.words(CODE, {0x4e70, 0x7001, 0x7002});
  m68000_set_reset_hook(&on_reset);
  reset_calls = 0;
  EXPECT_EQ(m68000_run(0), 132 + 4);
  EXPECT_EQ(reset_calls, 1);
  EXPECT_EQ(m68000.d[0], 1u);
  EXPECT_EQ(m68000.pc, CODE + 4);
  m68000_set_reset_hook(nullptr);
  // MOVE USP both ways; MOVEC by bits 0 and 11 of the control field.
  m.start(CODE);
  m.words(CODE, {0x4e61, 0x4e6a});  // MOVE A1,USP; MOVE USP,A2
  m68000.a[1] = 0x7000;
  m68000_run(4);
  EXPECT_EQ(m68000.usp, 0x7000u);
  EXPECT_EQ(m68000.a[2], 0x7000u);
  struct Movec { unsigned ext; uint32_t value; uint32_t M68000Context::*field; uint32_t stored; };
  const Movec movecs[] = {{0x0000, 5, &M68000Context::sfc, 5},  {0x0002, 13, &M68000Context::sfc, 5},
                          {0x0001, 0xff, &M68000Context::dfc, 7}, {0x0800, 0x9000, &M68000Context::usp, 0x9000},
                          {0x0801, 0x400, &M68000Context::vbr, 0x400}, {0x0803, 0x500, &M68000Context::vbr, 0x500},
                          {0x0802, 0x6000, &M68000Context::usp, 0x6000}};
  for (const Movec& c : movecs) {
    m.start(CODE);
    m.words(CODE, {0x4e7b, 0x3000 | c.ext, 0x4e7a, 0xb000 | c.ext});  // MOVEC D3,Rc; MOVEC Rc,A3
    m68000.d[3] = c.value;
    EXPECT_EQ(m68000_run(0), 4);
    EXPECT_EQ(m68000.*c.field, c.stored) << std::hex << c.ext;
    m68000_run(0);
    EXPECT_EQ(m68000.a[3], c.stored) << std::hex << c.ext;
  }
  // A new VBR serves the next exception.
  m.start(CODE);
  m.words(CODE, {0x4e7b, 0x0801, 0x4e40});
  m68000.d[0] = 0x100;
  m.set_long(0x100 + 32 * 4, 0x6000);
  m68000_run(4 + 38);
  EXPECT_EQ(m68000.pc, 0x6000u);
}

int answer = -1;
std::vector<int> taken;
int acknowledge(int level) {
  taken.push_back(level);
  return answer;
}

struct Interrupts : Families {
  void start(uint32_t sr) {
    m.start(CODE, sr);
    m.words(CODE, {0x7001, 0x7002, 0x7003});
    m68000_install_irq_ack(acknowledge);
    taken.clear();
    answer = -1;
  }
};

TEST_F(Interrupts, SeveralLevels) {
  // A lower line neither replaces nor clears a masked higher one.
  start(0x2700);
  m68000_drive_irq(6, LINE_STATE_ASSERT);
  m68000_drive_irq(2, LINE_STATE_ASSERT);
  EXPECT_EQ(m68000_pending_level(), 6);
  m68000_drive_irq(15, LINE_STATE_ASSERT);  // no line of this CPU: not level 7
  m68000_drive_irq(0, LINE_STATE_ASSERT);
  EXPECT_EQ(m68000_pending_level(), 6);
  m68000_drive_irq(2, LINE_STATE_CLEAR);
  EXPECT_EQ(m68000_pending_level(), 6);
  m68000_drive_irq(3, LINE_STATE_ASSERT);
  m68000_drive_irq(6, LINE_STATE_CLEAR);
  EXPECT_EQ(m68000_pending_level(), 3);
  m68000_drive_irq(6, LINE_STATE_ASSERT);
  // Mask 4: only 6 is due; once taken, 3 waits until the mask drops below it.
  m68000_set_sr(0x2400);
  m68000_run(0);
  EXPECT_EQ(taken, std::vector<int>({6}));
  EXPECT_EQ(m68000.status_byte & 7, 6u);
  EXPECT_EQ(m68000_pending_level(), 3);
  m68000_set_sr(0x2200);
  m68000_run(-1);
  EXPECT_EQ(taken, std::vector<int>({6, 3}));
  EXPECT_EQ(m68000_pending_level(), 0);
  // Level 7 goes through any mask; clear_irq drops every level.
  start(0x2700);
  m68000_drive_irq(4, LINE_STATE_ASSERT);
  m68000_drive_nmi(LINE_STATE_ASSERT);
  EXPECT_EQ(taken, std::vector<int>({7}));
  EXPECT_EQ(m68000.pc, entry(31));
  m68000_clear_irq();
  EXPECT_EQ(m68000_pending_level(), 0);
}

TEST_F(Interrupts, Stop) {
  // STOP #$2700 with nothing pending: runs execute nothing, also after a
  // masked level arrives, until an interrupt is taken.
  start(0x2700);
  m.words(CODE, {0x4e72, 0x2700, 0x7001});
  EXPECT_EQ(m68000_run(100), 104);
  EXPECT_EQ(m68000.pc, CODE + 4);
  EXPECT_EQ(m68000_run(50), 50);
  m68000_drive_irq(3, LINE_STATE_ASSERT);
  EXPECT_EQ(m68000_run(50), 50);
  EXPECT_EQ(m68000.d[0], 0u);
  m68000_drive_nmi(LINE_STATE_ASSERT);
  EXPECT_EQ(m68000.pc, entry(31));
  EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE + 4);
  EXPECT_FALSE(m68000.pending & M68000_PENDING_STOPPED);
  // STOP #$2300 with level 6 pending: taken at once, STOP's 4 not charged.
  start(0x2700);
  m.words(CODE, {0x4e72, 0x2300});
  m68000_drive_irq(6, LINE_STATE_ASSERT);
  EXPECT_EQ(m68000_run(0), 46);
  EXPECT_EQ(m68000.pc, entry(30));
  EXPECT_EQ(m.lng(m68000.a[7] + 2), CODE + 4);
  // A level held back by STOP's mask keeps the CPU stopped; lowering the
  // mask from outside lets the next run take it.
  start(0x2700);
  m.words(CODE, {0x4e72, 0x2500});
  m68000_drive_irq(2, LINE_STATE_ASSERT);
  m68000_run(0);
  EXPECT_EQ(m68000_run(10), 10);
  EXPECT_EQ(m68000.pc, CODE + 4);
  m68000_write_register(M68000_REG_SR, 0x2100);
  m68000_run(0);
  EXPECT_EQ(taken, std::vector<int>({2}));
}

TEST_F(Interrupts, EveryVectorHasACost) {
  // Vectors 48-255, answered by an acknowledge, cost an interrupt's 46.
  for (int v : {48, 64, 200, 255}) {
    start(0x2000);
    answer = v;
    m68000.vbr = 0x100;
    m.set_long(0x100 + 4u * unsigned(v), 0x6000);
    m68000_drive_irq(1, LINE_STATE_ASSERT);
    EXPECT_EQ(m68000.pc, 0x6000u) << v;
    EXPECT_EQ(m68000_cycles_left, -1 - 46) << v;
  }
  EXPECT_EQ(m68000_exception_cycles[4], 38);
  EXPECT_EQ(m68000_exception_cycles[47], 38);
}

// The PC stays on the 24-bit bus: every way it moves is masked.
TEST_F(Families, PcStaysOnTheBus) {
  struct Case { const char* what; uint32_t at; std::vector<unsigned> code; uint32_t want; };
  const Case cases[] = {
      {"BRA.L below 0", 0x1000, {0x60ff, 0xffff, 0xe000}, 0xfff002},
      {"BRA.L past the top", 0x1000, {0x60ff, 0x7fff, 0x0000}, (0x1002u + 0x7fff0000u) & 0xffffff},
      {"BRA.B across the top", 0xfffff0, {0x607e}, (0xfffff2u + 0x7e) & 0xffffff},
      {"DBF back across 0", 0x000010, {0x51c8, 0x8000}, (0x12u - 0x8000u) & 0xffffff},
      {"JMP abs.L with a high byte", 0x1000, {0x4ef9, 0xab12, 0x3456}, 0x123456},
      {"sequential past 0xFFFFFF", 0xfffffe, {0x4e71}, 0x000000},
  };
  for (const Case& c : cases) {
    m.start(c.at);
    for (size_t i = 0; i < c.code.size(); ++i) m.set_word(c.at + 2 * unsigned(i), c.code[i]);
    m68000.d[0] = 1;
    m68000_run(0);
    EXPECT_EQ(m68000.pc, c.want) << c.what;
  }
  m68000_write_pc(0x12345678);
  EXPECT_EQ(m68000_read_pc(), 0x345678u);
}

// Code beyond a ROM's end, under a read handler in the same 64 KB page, is
// fetched through the bus (the region's zeros behind it would run as ORI).
int handler_reads = 0;
int nop_words(int) {
  ++handler_reads;
  return 0x4e71;
}
constexpr MemReadRange rom_then_handler[] = {
    {0x000000, 0x007fff, MAP_ROM}, {0x008000, 0x00ffff, nop_words}, {0x010000, 0xffffff, MAP_RAM}, {}};
constexpr MemWriteRange rom_writes[] = {{0x010000, 0xffffff, MAP_RAM}, {}};

TEST(M68000Fetch, OutsideHostMemoryThroughTheBus) {
  M68000TestMachine m(rom_then_handler, rom_writes);
  ASSERT_TRUE(m.ok());
  m.start(0x7ffc);
  m.words(0x7ffc, {0x7001, 0x7002});  // the last two words of the ROM
  handler_reads = 0;
  EXPECT_EQ(m68000_run(4 * 4 - 1), 16);
  EXPECT_EQ(m68000.d[0], 2u);
  EXPECT_EQ(m68000.pc, 0x8004u);
  EXPECT_EQ(handler_reads, 2);
  // A jump into the handler's range runs its words; one back runs the ROM.
  m.start(0x1000);
  m.words(0x1000, {0x4ef9, 0x0000, 0x8800});  // JMP $8800
  m.words(0x2000, {0x7005});
  m68000_run(0);
  m68000_run(4 * 3 - 1);
  EXPECT_EQ(m68000.pc, 0x8806u);
  m68000_write_pc(0x2000);
  m68000_run(0);
  EXPECT_EQ(m68000.d[0], 5u);
}

// A write that re-points the bank the code runs from: the next instruction
// comes from the new bank's memory.
std::vector<uint16_t> bank_a(0x8000), bank_b(0x8000);
void switch_bank(int, int) { mem_set_bank_base(1, reinterpret_cast<uint8_t*>(bank_b.data())); }
constexpr MemReadRange banked_reads[] = {
    {0x000000, 0x00ffff, MAP_RAM}, {0x010000, 0x01ffff, MAP_BANK1}, {0x020000, 0xffffff, MAP_RAM}, {}};
constexpr MemWriteRange banked_writes[] = {
    {0x000000, 0x00ffff, MAP_RAM}, {0x030000, 0x030001, switch_bank}, {0x030002, 0xffffff, MAP_RAM}, {}};

TEST(M68000Fetch, FollowsABankRepointedUnderThePc) {
  M68000TestMachine m(banked_reads, banked_writes);
  ASSERT_TRUE(m.ok());
  cpu_setup_all();  // the CPU slot's core, whose PC the bank switch asks for
  // The words at 0x10000: MOVE.W D0,$30000 in both banks, then MOVEQ #1,D1
  // in bank A and MOVEQ #2,D1 in bank B.
  for (auto* bank : {&bank_a, &bank_b}) {
    (*bank)[0] = 0x33c0, (*bank)[1] = 0x0003, (*bank)[2] = 0x0000;
    (*bank)[3] = bank == &bank_a ? 0x7201 : 0x7202;
  }
  mem_set_bank_base(1, reinterpret_cast<uint8_t*>(bank_a.data()));
  m.start(0x10000);
  EXPECT_EQ(m68000_run(16), 16 + 4);  // both in one run
  EXPECT_EQ(m68000.pc, 0x10008u);
  EXPECT_EQ(m68000.d[1], 2u);
}

}  // namespace
