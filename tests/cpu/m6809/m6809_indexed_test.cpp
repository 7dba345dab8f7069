// Every one of the 256 indexed post-bytes: the effective address, the change
// of the index register, the offset bytes read and the extra cycles, from a
// table of the 32 forms written out from the MC6809's indexed-mode table and
// applied to each of X, Y, U and S.
#include <gtest/gtest.h>

#include <cstdio>

#include "cpu/m6809/m6809_ops.h"
#include "cpu/m6809/test_machine.h"

namespace {

// How a form computes its address (before any indirection).
enum Base { R_POST1, R_POST2, R_PRE1, R_PRE2, R_PLAIN, R_B, R_A, R_N8, R_N16, R_D, PC_N8, PC_N16, EXT16, UNDEFINED };

struct Form {
  const char* name;
  Base base;
  int offset_bytes;
  int extra;           // extra cycles, direct form
  int extra_indirect;  // extra cycles of the indirect form (post-byte bit 4); -1: same as direct
};

// Indexed by the post-byte's low four bits (bit 7 set).
constexpr Form forms[16] = {
    {",R+", R_POST1, 0, 2, 5},     {",R++", R_POST2, 0, 3, 6},    {",-R", R_PRE1, 0, 2, 5},
    {",--R", R_PRE2, 0, 3, 6},     {",R", R_PLAIN, 0, 0, 3},      {"B,R", R_B, 0, 1, 4},
    {"A,R", R_A, 0, 1, 4},         {"undefined 7", UNDEFINED, 0, 0, 0},
    {"n8,R", R_N8, 1, 1, 4},       {"n16,R", R_N16, 2, 4, 7},     {"undefined A", UNDEFINED, 0, 0, 0},
    {"D,R", R_D, 0, 4, 7},         {"n8,PCR", PC_N8, 1, 1, 4},    {"n16,PCR", PC_N16, 2, 5, 8},
    {"undefined E", UNDEFINED, 0, 0, 0}, {"n16", EXT16, 2, 5, 5},
};

constexpr unsigned POST_BYTE_AT = 0x0100;
constexpr unsigned X = 0x1000, Y = 0x2000, U = 0x3000, S = 0x4000;
constexpr uint8_t A = 0xF0, B = 0x85;  // both negative: added sign-extended
constexpr uint8_t N8 = 0x80;           // -128
constexpr unsigned N16 = 0x8123;

uint8_t pattern(unsigned a) { return uint8_t(a * 7 + (a >> 8) + 3); }

struct Expected {
  unsigned ea, reg_after, pc_after;
  int extra;
};

Expected expected_for(int pb) {
  const unsigned regs[4] = {X, Y, U, S};
  const unsigned R = regs[pb >> 5 & 3];
  if (pb < 0x80) {
    int off = pb & 0x1f;
    if (off >= 16) off -= 32;
    return {(R + unsigned(off)) & 0xffff, R, POST_BYTE_AT + 1, 1};
  }
  const Form& f = forms[pb & 15];
  const bool indirect = pb & 0x10;
  const unsigned pc = POST_BYTE_AT + 1 + unsigned(f.offset_bytes);
  unsigned a = 0, reg = R;
  switch (f.base) {
    case R_POST1: a = R, reg = R + 1; break;
    case R_POST2: a = R, reg = R + 2; break;
    case R_PRE1: a = reg = R - 1; break;
    case R_PRE2: a = reg = R - 2; break;
    case R_PLAIN: a = R; break;
    case R_B: a = R + B - 0x100; break;
    case R_A: a = R + A - 0x100; break;
    case R_N8: a = R + N8 - 0x100; break;
    case R_N16: a = R + N16; break;
    case R_D: a = R + (unsigned(A) << 8 | B); break;
    case PC_N8: a = pc + N8 - 0x100; break;
    case PC_N16: a = pc + N16; break;
    case EXT16: a = N16; break;
    case UNDEFINED: return {0, R, POST_BYTE_AT + 1, 0};
  }
  a &= 0xffff;
  if (indirect) a = unsigned(pattern(a)) << 8 | pattern((a + 1) & 0xffff);
  return {a, reg & 0xffff, pc, indirect ? f.extra_indirect : f.extra};
}

TEST(M6809Indexed, AllPostBytes) {
  M6809TestMachine tm;
  for (unsigned a = 0; a < 0x10000; ++a) tm.ram()[a] = pattern(a);
  for (int pb = 0; pb < 256; ++pb) {
    tm.load(POST_BYTE_AT, {uint8_t(pb)});
    if (pb >= 0x80 && (pb & 15) == 0x8) tm.load(POST_BYTE_AT + 1, {N8});
    if (pb >= 0x80 && (pb & 15) == 0xC) tm.load(POST_BYTE_AT + 1, {N8});
    if (pb >= 0x80 && (forms[pb & 15].offset_bytes == 2)) tm.load(POST_BYTE_AT + 1, {N16 >> 8, N16 & 0xff});
    m6809.pc = POST_BYTE_AT;
    m6809.x = X, m6809.y = Y, m6809.u = U, m6809.s = S;
    m6809.d = unsigned(A) << 8 | B;
    m6809.int_state = 0;
    m6809_cycles_left = 100;
    m6809_ea = 0xdead;
    const Expected want = expected_for(pb);
    const unsigned got = m6809_ops::m6809_indexed_address();

    char what[48];
    std::snprintf(what, sizeof what, "post-byte %02X (%s)", pb, pb < 0x80 ? "5-bit offset" : forms[pb & 15].name);
    SCOPED_TRACE(what);
    EXPECT_EQ(got, want.ea);
    EXPECT_EQ(m6809_ea, want.ea);
    EXPECT_EQ(100 - m6809_cycles_left, want.extra);
    EXPECT_EQ(m6809.pc, want.pc_after);
    const unsigned regs[4] = {m6809.x, m6809.y, m6809.u, m6809.s};
    const unsigned before[4] = {X, Y, U, S};
    const int sel = pb >> 5 & 3;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(regs[i], i == sel ? want.reg_after : before[i]) << "register " << i;
    EXPECT_EQ(m6809.int_state & M6809_NMI_ARMED, 0) << "auto-increment of S does not arm the NMI";
    // Restore the bytes the offsets overwrote.
    for (unsigned a = POST_BYTE_AT; a < POST_BYTE_AT + 3; ++a) tm.ram()[a] = pattern(a);
  }
}

// The Part's own cases, through whole instructions (cycles include the
// instruction's own count).
struct IndexedCase {
  const char* name;
  std::initializer_list<uint8_t> program;  // at 0x1000
  unsigned x, s;
  int cycles;
  unsigned want_a, want_x, want_s, want_pc;
};

TEST(M6809Indexed, InstructionCases) {
  const IndexedCase cases[] = {
      // LDA ,X+ with X = 0xFFFF reads 0xFFFF (the reset vector's low byte) and wraps X to 0.
      {"LDA ,X+ wraps X", {0xA6, 0x80}, 0xFFFF, 0x8000, 6, 0x00, 0x0000, 0x8000, 0x1002},
      // LDA [,X+]: pointer at X (0x2000 -> 0x3000), X + 1, 4 + 5 cycles.
      {"LDA [,X+]", {0xA6, 0x90}, 0x2000, 0x8000, 9, 0x77, 0x2001, 0x8000, 0x1002},
      // LDA with post-byte 0x87 (undefined): loads the byte at 0, no extra bytes or cycles.
      {"LDA undefined post-byte", {0xA6, 0x87}, 0x2000, 0x8000, 4, 0x11, 0x2000, 0x8000, 0x1002},
      // LEAX 5,PCR at 0x1000: PC after the offset byte is 0x1003.
      {"LEAX 5,PCR", {0x30, 0x8C, 0x05}, 0x0000, 0x8000, 5, 0xEE, 0x1008, 0x8000, 0x1003},
      // LEAX -128,X: an 8-bit offset of 0x80 subtracts 128.
      {"LEAX -128,X", {0x30, 0x88, 0x80}, 0x2000, 0x8000, 5, 0xEE, 0x1F80, 0x8000, 0x1003},
      // LEAX -1,X via post-byte 0x1F with X = 0.
      {"LEAX -1,X", {0x30, 0x1F}, 0x0000, 0x8000, 5, 0xEE, 0xFFFF, 0x8000, 0x1002},
      // JMP [0xFFFE] goes to the reset vector's target, 3 + 5 cycles.
      {"JMP [$FFFE]", {0x6E, 0x9F, 0xFF, 0xFE}, 0x0000, 0x8000, 8, 0xEE, 0x0000, 0x8000, 0x1000},
  };
  for (const IndexedCase& c : cases) {
    SCOPED_TRACE(c.name);
    M6809TestMachine tm;
    tm.load(0x1000, c.program);
    tm.load(0x2000, {0x30, 0x00});
    tm.load(0x3000, {0x77});
    tm.load(0x0000, {0x11});
    tm.reset_at(0x1000);
    m6809.x = c.x, m6809.s = c.s;
    m6809.d = 0xEE00;
    EXPECT_EQ(m6809_run(1), c.cycles);
    EXPECT_EQ(m6809.d >> 8, c.want_a);
    EXPECT_EQ(m6809.x, c.want_x);
    EXPECT_EQ(m6809.s, c.want_s);
    EXPECT_EQ(m6809.pc, c.want_pc);
  }
}

TEST(M6809Indexed, LddThroughStackPointerWithDoubleIncrement) {
  M6809TestMachine tm;
  tm.load(0x1000, {0xEC, 0xF1});  // LDD [,S++]
  tm.load(0x0400, {0x12, 0x00});  // pointer 0x1200
  tm.load(0x1200, {0xAB, 0xCD});
  tm.reset_at(0x1000);
  m6809.s = 0x0400;
  EXPECT_EQ(m6809_run(1), 5 + 6);
  EXPECT_EQ(m6809.d, 0xABCDu);
  EXPECT_EQ(m6809.s, 0x0402u);
}

}  // namespace
