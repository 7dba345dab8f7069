// The 8086's arithmetic, logic, shift, multiply, divide and decimal-adjust
// handlers (used by the opcode table in i86_ops.cpp).
#pragma once
#include "cpu/i86/i86_core.h"

namespace i86_detail {

// op+0 .. op+5 of the ALU block `Op` (ADD OR ADC SBB AND SUB XOR CMP):
// r/m8,r8  r/m16,r16  r8,r/m8  r16,r/m16  AL,imm8  AX,imm16.
template <int Op, int Form>
void op_alu() {
  constexpr bool cmp = Op == 7;
  if constexpr (Form == 4) {
    const unsigned v = alu<8>(Op, r.regs.b[0], fetch8());
    if (!cmp) r.regs.b[0] = uint8_t(v);
    clk(4);
  } else if constexpr (Form == 5) {
    const unsigned v = alu<16>(Op, reg16(I86_AX), fetch16());
    if (!cmp) reg16(I86_AX) = uint16_t(v);
    clk(4);
  } else {
    const unsigned m = fetch8();
    const bool reg = m >= 0xc0;
    if constexpr (Form == 0) {
      const unsigned v = alu<8>(Op, get_rm8(m), get_reg8(m));
      if (!cmp) put_rm8(m, v);
      clk(reg ? 3 : cmp ? 9 : 16);
    } else if constexpr (Form == 1) {
      const unsigned v = alu<16>(Op, get_rm16(m), get_reg16(m));
      if (!cmp) put_rm16(m, v);
      clk(reg ? 3 : cmp ? 13 : 24);
    } else if constexpr (Form == 2) {
      const unsigned v = alu<8>(Op, get_reg8(m), get_rm8(m));
      if (!cmp) set_reg8(m, v);
      clk(reg ? 3 : 9);
    } else {
      const unsigned v = alu<16>(Op, get_reg16(m), get_rm16(m));
      if (!cmp) set_reg16(m, v);
      clk(reg ? 3 : 13);
    }
  }
}

// 0x80-0x83: the reg field picks the operation; the immediate follows the
// displacement.
template <int Opcode>
void op_alu_imm() {
  constexpr int bits = (Opcode & 1) ? 16 : 8;
  const unsigned m = fetch8();
  const unsigned d = bits == 8 ? get_rm8(m) : get_rm16(m);
  const unsigned imm = Opcode == 0x81 ? fetch16() : Opcode == 0x83 ? fetch_s8() : fetch8();
  const int op = (m >> 3) & 7;
  const unsigned v = alu<bits>(op, d, imm);
  if (op != 7) {
    if constexpr (bits == 8)
      put_rm8(m, v);
    else
      put_rm16(m, v);
  }
  if (m >= 0xc0)
    clk(Opcode == 0x80 ? 4 : 2);
  else if (Opcode == 0x80)
    clk(op == 7 ? 10 : 17);
  else if (Opcode == 0x82)
    clk(op == 7 ? 8 : 15);
  else
    clk(op == 7 ? 12 : 23);
}

// 0x84/0x85 TEST r/m, r and 0xA8/0xA9 TEST AL/AX, imm.
template <int Bits>
void op_test_rm() {
  const unsigned m = fetch8();
  if constexpr (Bits == 8)
    alu<8>(4, get_rm8(m), get_reg8(m));
  else
    alu<16>(4, get_rm16(m), get_reg16(m));
  clk(m >= 0xc0 ? 3 : Bits == 8 ? 9 : 13);
}
template <int Bits>
void op_test_acc() {
  if constexpr (Bits == 8)
    alu<8>(4, r.regs.b[0], fetch8());
  else
    alu<16>(4, reg16(I86_AX), fetch16());
  clk(4);
}

template <int N>
void op_inc16() {
  reg16(N) = uint16_t(inc<16>(reg16(N)));
  clk(3);
}
template <int N>
void op_dec16() {
  reg16(N) = uint16_t(dec<16>(reg16(N)));
  clk(3);
}

// ROL ROR RCL RCR SHL SHR SHL SAR by n (1..255). A one-bit step sets OF when
// the top bit changed (for every operation: RCL's and RCR's formulas come to
// the same); longer counts leave OF alone. The rotates set only CF (and OF),
// the shifts CF, SF, ZF, PF and AF = 1. Shifts by more than the width shift
// everything out, as the 8086 does with its whole count.
template <int Bits>
unsigned shift(int op, unsigned v, unsigned n) {
  using w = W<Bits>;
  const unsigned old = v;
  if (op < 4) {
    for (unsigned i = 0; i < n; ++i) {
      switch (op) {
        case 0: {
          const unsigned out = (v & w::sign) ? 1 : 0;
          v = ((v << 1) | out) & w::mask;
          r.carry_val = int32_t(out);
          break;
        }
        case 1: {
          const unsigned out = v & 1;
          v = (v >> 1) | (out ? w::sign : 0);
          r.carry_val = int32_t(out);
          break;
        }
        case 2: {
          const unsigned out = (v & w::sign) ? 1 : 0;
          v = ((v << 1) | (cf() ? 1 : 0)) & w::mask;
          r.carry_val = int32_t(out);
          break;
        }
        default: {
          const unsigned out = v & 1;
          v = (v >> 1) | (cf() ? w::sign : 0);
          r.carry_val = int32_t(out);
          break;
        }
      }
    }
  } else {
    if (op == 7) {
      const int32_t s = w::sx(v);
      const unsigned k = n >= unsigned(Bits) ? unsigned(Bits) : n;
      r.carry_val = (s >> (k - 1)) & 1;
      v = unsigned(s >> (k >= unsigned(Bits) ? Bits - 1 : k)) & w::mask;
    } else if (op == 5) {
      r.carry_val = n <= unsigned(Bits) ? int32_t((v >> (n - 1)) & 1) : 0;
      v = n < unsigned(Bits) ? v >> n : 0;
    } else {
      r.carry_val = n <= unsigned(Bits) ? int32_t((v >> (Bits - n)) & 1) : 0;
      v = n < unsigned(Bits) ? (v << n) & w::mask : 0;
    }
    set_szp<Bits>(v);
    r.aux_val = 1;
  }
  if (n == 1) r.overflow_val = int32_t((v ^ old) & w::sign);
  return v;
}

// 0xD0-0xD3, 0xC0/0xC1: Count 1 (by one), 0 (by CL), 2 (by an immediate that
// follows the displacement).
template <int Bits, int Count>
void op_shift() {
  const unsigned m = fetch8();
  const bool mem = m < 0xc0;
  const unsigned v = Bits == 8 ? get_rm8(m) : get_rm16(m);
  const unsigned n = Count == 1 ? 1 : Count == 0 ? r.regs.b[2] : fetch8();
  if (n == 0) {
    clk(8 + (mem ? (Bits == 8 ? 6 : 10) : 0));
    return;
  }
  const unsigned res = shift<Bits>((m >> 3) & 7, v, n);
  if constexpr (Bits == 8)
    put_rm8(m, res);
  else
    put_rm16(m, res);
  clk(int(n == 1 ? 2 : 8 + 4 * n) + (mem ? (Bits == 8 ? 13 : 21) : 0));
}

// Divide error: registers unchanged, interrupt 0 with IP after the division.
inline void divide_error() { i86_enter_interrupt(0); }

// 0xF6 (byte) and 0xF7 (word): TEST NOT NEG MUL IMUL DIV IDIV by reg field.
template <int Bits>
void op_unary() {
  using w = W<Bits>;
  const unsigned m = fetch8();
  const bool mem = m < 0xc0;
  const int read = mem ? (Bits == 8 ? 6 : 10) : 0;
  const unsigned d = Bits == 8 ? get_rm8(m) : get_rm16(m);
  auto put = [m](unsigned v) {
    if constexpr (Bits == 8)
      put_rm8(m, v);
    else
      put_rm16(m, v);
  };
  uint8_t& al = r.regs.b[0];
  uint8_t& ah = r.regs.b[1];
  uint16_t& ax = reg16(I86_AX);
  uint16_t& dx = reg16(I86_DX);
  switch ((m >> 3) & 7) {
    case 0:
    case 1:
      alu<Bits>(4, d, Bits == 8 ? fetch8() : fetch16());
      clk(mem ? (Bits == 8 ? 11 : 13) : (Bits == 8 ? 5 : 3));
      return;
    case 2:
      put(~d & w::mask);
      clk(mem ? (Bits == 8 ? 16 : 24) : 3);
      return;
    case 3: {
      const unsigned res = (0 - d) & w::mask;
      r.carry_val = d != 0;
      r.overflow_val = d == w::sign;
      r.aux_val = int32_t((d ^ res) & 0x10);
      set_szp<Bits>(res);
      put(res);
      clk(mem ? (Bits == 8 ? 16 : 24) : 3);
      return;
    }
    case 4:
      if constexpr (Bits == 8) {
        const unsigned p = unsigned(al) * d;
        r.sign_val = int8_t(al);
        r.parity_val = al;
        ax = uint16_t(p);
        r.carry_val = r.overflow_val = ah != 0;
        r.zero_val = int32_t(p);
        clk(77 + read);
      } else {
        const uint32_t p = uint32_t(ax) * d;
        r.sign_val = int16_t(ax);
        r.parity_val = ax;
        ax = uint16_t(p);
        dx = uint16_t(p >> 16);
        r.carry_val = r.overflow_val = dx != 0;
        r.zero_val = p != 0;
        clk(129 + read);
      }
      return;
    case 5:
      if constexpr (Bits == 8) {
        const int p = int(int8_t(al)) * int(int8_t(d));
        r.sign_val = int8_t(al);
        r.parity_val = al;
        ax = uint16_t(p);
        r.carry_val = r.overflow_val = p != int8_t(p);
        r.zero_val = p;
        clk(80 + read);
      } else {
        const int32_t p = int32_t(int16_t(ax)) * int16_t(d);
        r.sign_val = int16_t(ax);
        r.parity_val = ax;
        ax = uint16_t(p);
        dx = uint16_t(uint32_t(p) >> 16);
        r.carry_val = r.overflow_val = p != int16_t(p);
        r.zero_val = p != 0;
        clk(150 + read);
      }
      return;
    case 6:
      if constexpr (Bits == 8) {
        clk(90 + read);
        if (d == 0 || ax / d > 0xff) return divide_error();
        const unsigned q = ax / d, rem = ax % d;
        al = uint8_t(q);
        ah = uint8_t(rem);
      } else {
        clk(158 + read);
        const uint32_t n = uint32_t(dx) << 16 | ax;
        if (d == 0 || n / d > 0xffff) return divide_error();
        ax = uint16_t(n / d);
        dx = uint16_t(n % d);
      }
      return;
    default:
      if constexpr (Bits == 8) {
        clk(106 + read);
        const int n = int16_t(ax), s = int8_t(d);
        if (s == 0) return divide_error();
        const int q = n / s;
        if (q < -128 || q > 127) return divide_error();
        al = uint8_t(q);
        ah = uint8_t(n % s);
      } else {
        clk(180 + read);
        const int64_t n = int32_t(uint32_t(dx) << 16 | ax), s = int16_t(d);
        if (s == 0) return divide_error();
        const int64_t q = n / s;
        if (q < -32768 || q > 32767) return divide_error();
        ax = uint16_t(q);
        dx = uint16_t(n % s);
      }
      return;
  }
}

// 0x69 / 0x6B: IMUL r16, r/m16, imm16 or sign-extended imm8.
template <bool Imm8>
void op_imul_imm() {
  const unsigned m = fetch8();
  const int32_t s = int16_t(get_rm16(m));
  const int32_t imm = Imm8 ? int8_t(fetch8()) : int16_t(fetch16());
  const int32_t p = s * imm;
  set_reg16(m, uint16_t(p));
  r.carry_val = r.overflow_val = p != int16_t(p);
  clk(m >= 0xc0 ? 150 : 160);
}

// 0xFE: INC r/m8 (reg 0), DEC r/m8 (every other reg field).
inline void op_incdec8() {
  const unsigned m = fetch8();
  const unsigned d = get_rm8(m);
  put_rm8(m, ((m >> 3) & 7) == 0 ? inc<8>(d) : dec<8>(d));
  clk(m >= 0xc0 ? 3 : 16);
}

// Decimal adjustments of AL.
inline void op_daa() {
  uint8_t& al = r.regs.b[0];
  if (r.aux_val || (al & 0xf) > 9) {
    const unsigned t = al + 6u;
    al = uint8_t(t);
    r.aux_val = 1;
    if (t & 0x100) r.carry_val = 1;
  }
  if (cf() || al >= 0xa0) {
    al = uint8_t(al + 0x60);
    r.carry_val = 1;
  }
  set_szp<8>(al);
  clk(4);
}
// The second step tests AL as it was before the first (Intel's rule): a
// borrow out of the first step sets CF but does not take 0x60 off.
inline void op_das() {
  uint8_t& al = r.regs.b[0];
  const unsigned old = al;
  const bool old_cf = cf();
  if (r.aux_val || (al & 0xf) > 9) {
    const unsigned t = al - 6u;
    al = uint8_t(t);
    r.aux_val = 1;
    if (t & 0x100) r.carry_val = 1;
  }
  if (old_cf || old > 0x99) {
    al = uint8_t(al - 0x60);
    r.carry_val = 1;
  }
  set_szp<8>(al);
  clk(4);
}
template <bool Sub>
void op_aaa() {
  uint8_t& al = r.regs.b[0];
  uint8_t& ah = r.regs.b[1];
  if (r.aux_val || (al & 0xf) > 9) {
    al = uint8_t(Sub ? al - 6 : al + 6);
    ah = uint8_t(Sub ? ah - 1 : ah + 1);
    r.aux_val = r.carry_val = 1;
  } else {
    r.aux_val = r.carry_val = 0;
  }
  al &= 0xf;
  clk(8);
}
inline void op_aam() {
  const unsigned imm = fetch8();
  clk(83);
  if (imm == 0) return divide_error();
  uint8_t& al = r.regs.b[0];
  r.regs.b[1] = uint8_t(al / imm);
  al = uint8_t(al % imm);
  r.sign_val = int16_t(reg16(I86_AX));
  r.zero_val = reg16(I86_AX);
  r.parity_val = al;
}
inline void op_aad() {
  const unsigned imm = fetch8();
  uint8_t& al = r.regs.b[0];
  al = uint8_t(al + r.regs.b[1] * imm);
  r.regs.b[1] = 0;
  r.sign_val = 0;
  r.zero_val = r.parity_val = al;
  clk(60);
}

inline void op_cbw() {
  r.regs.b[1] = (r.regs.b[0] & 0x80) ? 0xff : 0;
  clk(2);
}
inline void op_cwd() {
  reg16(I86_DX) = (reg16(I86_AX) & 0x8000) ? 0xffff : 0;
  clk(5);
}

}  // namespace i86_detail
