// Z80 cycle tables (T-states charged before an opcode runs; branches, calls,
// returns and block repeats subtract their extra cycles in the handler) and
// the flag tables shared by every opcode page.
#pragma once
#include <array>
#include <cstdint>

// Unprefixed page. The conditional branches hold their not-taken cost (DJNZ 8,
// JR cc 7, RET cc 5, CALL cc 10), RET holds 4 and CALL nn 10, the prefixes 0.
inline constexpr uint8_t z80_main_cycles[256] = {
//  0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
    4, 10,  7,  6,  4,  4,  7,  4,  4, 11,  7,  6,  4,  4,  7,  4,  // 0
    8, 10,  7,  6,  4,  4,  7,  4, 12, 11,  7,  6,  4,  4,  7,  4,  // 1
    7, 10, 16,  6,  4,  4,  7,  4,  7, 11, 16,  6,  4,  4,  7,  4,  // 2
    7, 10, 13,  6, 11, 11, 10,  4,  7, 11, 13,  6,  4,  4,  7,  4,  // 3
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 4
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 5
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 6
    7,  7,  7,  7,  7,  7,  4,  7,  4,  4,  4,  4,  4,  4,  7,  4,  // 7
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 8
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 9
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // A
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // B
    5, 10, 10, 10, 10, 11,  7, 11,  5,  4, 10,  0, 10, 10,  7, 11,  // C
    5, 10, 10, 11, 10, 11,  7, 11,  5,  4, 10, 11, 10,  0,  7, 11,  // D
    5, 10, 10, 19, 10, 11,  7, 11,  5,  4, 10,  4, 10,  0,  7, 11,  // E
    5, 10, 10,  4, 10, 11,  7, 11,  5,  6, 10,  4, 10,  0,  7, 11,  // F
};

// CB page, whole instruction: 8 on a register, 12 for BIT n,(HL), 15 for the
// other (HL) forms.
inline constexpr auto z80_cb_cycles = [] {
  std::array<uint8_t, 256> t{};
  for (int op = 0; op < 256; ++op)
    t[op] = (op & 7) != 6 ? 8 : (op >> 6) == 1 ? 12 : 15;
  return t;
}();

// ED page, whole instruction; RETN/RETI and block repeats add their rest.
inline constexpr uint8_t z80_ed_cycles[256] = {
//  0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  // 0
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  // 1
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  // 2
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  // 3
   12, 12, 15, 20,  8,  8,  8,  9, 12, 12, 15, 20,  8,  8,  8,  9,  // 4
   12, 12, 15, 20,  8,  8,  8,  9, 12, 12, 15, 20,  8,  8,  8,  9,  // 5
   12, 12, 15, 20,  8,  8,  8, 18, 12, 12, 15, 20,  8,  8,  8, 18,  // 6
   12, 12, 15, 20,  8,  8,  8,  8, 12, 12, 15, 20,  8,  8,  8,  8,  // 7
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  // 8
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  // 9
   16, 16, 16, 16,  8,  8,  8,  8, 16, 16, 16, 16,  8,  8,  8,  8,  // A
   16, 16, 16, 16,  8,  8,  8,  8, 16, 16, 16, 16,  8,  8,  8,  8,  // B
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  // C
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  // D
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  // E
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  // F
};

// DD and FD pages, whole instruction, prefix included. The half-register forms
// charge 9; entry CB is 0 because the handover charges the whole instruction.
inline constexpr uint8_t z80_xy_cycles[256] = {
//  0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
    4,  4,  4,  4,  4,  4,  4,  4,  4, 15,  4,  4,  4,  4,  4,  4,  // 0
    4,  4,  4,  4,  4,  4,  4,  4,  4, 15,  4,  4,  4,  4,  4,  4,  // 1
    4, 14, 20, 10,  9,  9,  9,  4,  4, 15, 20, 10,  9,  9,  9,  4,  // 2
    4,  4,  4,  4, 23, 23, 19,  4,  4, 15,  4,  4,  4,  4,  4,  4,  // 3
    4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,  // 4
    4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,  // 5
    9,  9,  9,  9,  9,  9, 19,  9,  9,  9,  9,  9,  9,  9, 19,  9,  // 6
   19, 19, 19, 19, 19, 19,  4, 19,  4,  4,  4,  4,  9,  9, 19,  4,  // 7
    4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,  // 8
    4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,  // 9
    4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,  // A
    4,  4,  4,  4,  9,  9, 19,  4,  4,  4,  4,  4,  9,  9, 19,  4,  // B
    4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  0,  4,  4,  4,  4,  // C
    4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  // D
    4, 14,  4, 23,  4, 15,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  // E
    4,  4,  4,  4,  4,  4,  4,  4,  4, 10,  4,  4,  4,  4,  4,  4,  // F
};

// DD CB d op and FD CB d op, whole instruction: 20 for BIT, 23 otherwise.
inline constexpr auto z80_xycb_cycles = [] {
  std::array<uint8_t, 256> t{};
  for (int op = 0; op < 256; ++op) t[op] = (op >> 6) == 1 ? 20 : 23;
  return t;
}();

// Flag bits of F.
inline constexpr uint8_t Z80_SF = 0x80, Z80_ZF = 0x40, Z80_YF = 0x20, Z80_HF = 0x10,
                         Z80_XF = 0x08, Z80_PF = 0x04, Z80_NF = 0x02, Z80_CF = 0x01;

// The five flag tables, indexed by an 8-bit value v. They are pure functions
// of v, so they are built once at compile time rather than at every reset.
namespace z80_detail {
constexpr bool even_parity(int v) {
  int n = 0;
  for (int b = 0; b < 8; ++b) n += (v >> b) & 1;
  return (n & 1) == 0;
}
template <typename F>
constexpr std::array<uint8_t, 256> flag_table(F entry) {
  std::array<uint8_t, 256> t{};
  for (int v = 0; v < 256; ++v) t[v] = uint8_t(entry(v));
  return t;
}
constexpr int sz(int v) { return (v & 0xa8) | (v == 0 ? Z80_ZF : 0); }
}  // namespace z80_detail

// S, Z and the undocumented bits 5 and 3 of v.
inline constexpr auto z80_flags_sz = z80_detail::flag_table(z80_detail::sz);
// As z80_flags_sz, but zero also sets P/V (BIT).
inline constexpr auto z80_flags_sz_bit =
    z80_detail::flag_table([](int v) { return (v & 0xa8) | (v == 0 ? Z80_ZF | Z80_PF : 0); });
// z80_flags_sz plus P/V for even parity.
inline constexpr auto z80_flags_szp = z80_detail::flag_table(
    [](int v) { return z80_detail::sz(v) | (z80_detail::even_parity(v) ? Z80_PF : 0); });
// Flags of an 8-bit increment whose result is v (carry excluded).
inline constexpr auto z80_flags_inc = z80_detail::flag_table([](int v) {
  return z80_detail::sz(v) | (v == 0x80 ? Z80_PF : 0) | ((v & 0x0f) == 0 ? Z80_HF : 0);
});
// Flags of an 8-bit decrement whose result is v (carry excluded).
inline constexpr auto z80_flags_dec = z80_detail::flag_table([](int v) {
  return z80_detail::sz(v) | Z80_NF | (v == 0x7f ? Z80_PF : 0) | ((v & 0x0f) == 0x0f ? Z80_HF : 0);
});

static_assert(z80_flags_inc[0x80] == 0x94 && z80_flags_inc[0x00] == 0x50);
static_assert(z80_flags_dec[0x7f] == 0x3e && z80_flags_dec[0xff] == 0xba);
static_assert(z80_flags_szp[0x00] == 0x44);

// DAA: (A << 8) | F for every A, C, H and N, indexed by A | C << 8 | H << 9 | N << 10.
inline constexpr auto z80_daa_table = [] {
  std::array<uint16_t, 2048> t{};
  for (int i = 0; i < 2048; ++i) {
    const int a = i & 0xff, c = (i >> 8) & 1, h = (i >> 9) & 1, n = (i >> 10) & 1;
    const int lo = a & 0x0f;
    int corr = (h || lo > 9) ? 0x06 : 0;
    int carry = 0;
    if (c || a > 0x99) corr |= 0x60, carry = 1;
    int r, hf;
    if (!n) r = (a + corr) & 0xff, hf = lo > 9;
    else r = (a - corr) & 0xff, hf = h && lo < 6;
    t[i] = uint16_t(r << 8 | z80_flags_szp[r] | (n ? Z80_NF : 0) | (hf ? Z80_HF : 0) | carry);
  }
  return t;
}();
static_assert(z80_daa_table[0x3c] == (0x42 << 8 | 0x14));
static_assert(z80_daa_table[0x9a] == (0x00 << 8 | 0x55));
