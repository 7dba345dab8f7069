// Inside the Z80 core: the live context, bus access, the ALU and the unprefixed
// instructions as templates decoded from the opcode's x/y/z/p/q fields
// (x = bits 7-6, y = bits 5-3, z = bits 2-0, p = y >> 1, q = y & 1). The same
// templates, with IX or IY in place of HL, make the DD and FD pages.
#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "core/errorlog.h"
#include "core/memory.h"
#include "cpu/z80/z80.h"
#include "cpu/z80/z80_tables.h"

extern Z80Context z80_live;  // the live context

// The opcode pages: one routine per opcode, in opcode order.
using Z80Handler = void (*)();
using Z80Page = std::array<Z80Handler, 256>;
extern const Z80Page z80_main_handlers;
extern const Z80Page z80_cb_handlers;
extern const Z80Page z80_ed_handlers;
extern const Z80Page z80_dd_handlers;
extern const Z80Page z80_fd_handlers;
extern const Z80Page z80_xycb_handlers;
void z80_xy_illegal();

namespace z80_ops {

// Index register selector of the templates: HL on the main page, IX or IY on
// the DD and FD pages.
enum Index : int { USE_HL = 0, USE_IX = 1, USE_IY = 2 };

// ---- bus -------------------------------------------------------------------
inline uint8_t rd(unsigned a) { return uint8_t(bus16_read_byte(int(a & 0xffff))); }
inline void wr(unsigned a, unsigned v) { bus16_write_byte(int(a & 0xffff), int(v & 0xff)); }
inline unsigned rd16(unsigned a) { unsigned lo = rd(a); return lo | unsigned(rd(a + 1)) << 8; }
inline void wr16(unsigned a, unsigned v) { wr(a, v); wr(a + 1, v >> 8); }
inline uint8_t arg() { return mem_operand_base[z80_live.pc.w++]; }
inline unsigned arg16() { unsigned lo = arg(); return lo | unsigned(arg()) << 8; }
inline uint8_t fetch_opcode() { ++z80_live.r; return mem_opcode_base[z80_live.pc.w++]; }
inline void push(unsigned v) { z80_live.sp.w -= 2; wr16(z80_live.sp.w, v); }
inline unsigned pop() { unsigned v = rd16(z80_live.sp.w); z80_live.sp.w += 2; return v; }

// Every load of PC other than by stepping re-selects the opcode base when the
// new PC lies under another memory element, so that fetching follows a jump
// into a bank or another region.
inline void change_pc() { bus16_reselect_opcode_base(z80_live.pc.w); }
inline void jump(unsigned target) { z80_live.pc.w = uint16_t(target); change_pc(); }

// ---- registers ---------------------------------------------------------------
template <int XY> inline Z80Pair& index_pair() {
  if constexpr (XY == USE_HL) return z80_live.hl;
  else if constexpr (XY == USE_IX) return z80_live.ix;
  else return z80_live.iy;
}
// r[n]: B C D E H L - A (6 is memory); H and L become the index halves.
template <int N, int XY> inline uint8_t& reg8() {
  static_assert(N != 6);
  if constexpr (N == 0) return z80_live.bc.h;
  else if constexpr (N == 1) return z80_live.bc.l;
  else if constexpr (N == 2) return z80_live.de.h;
  else if constexpr (N == 3) return z80_live.de.l;
  else if constexpr (N == 4) return index_pair<XY>().h;
  else if constexpr (N == 5) return index_pair<XY>().l;
  else return z80_live.af.h;
}
// rp[p]: BC DE HL SP; rp2[p]: BC DE HL AF.
template <int P, int XY> inline uint16_t& reg16() {
  if constexpr (P == 0) return z80_live.bc.w;
  else if constexpr (P == 1) return z80_live.de.w;
  else if constexpr (P == 2) return index_pair<XY>().w;
  else return z80_live.sp.w;
}
template <int P, int XY> inline uint16_t& reg16_af() {
  if constexpr (P == 3) return z80_live.af.w;
  else return reg16<P, XY>();
}
// Address of the (HL) operand, or (IX+d) with d read now (stored in z80_ea).
template <int XY> inline unsigned mem_address() {
  if constexpr (XY == USE_HL) {
    return z80_live.hl.w;
  } else {
    z80_ea = uint16_t(index_pair<XY>().w + int8_t(arg()));
    return z80_ea;
  }
}

inline uint8_t& A() { return z80_live.af.h; }
inline uint8_t& F() { return z80_live.af.l; }

// cc[y]: NZ Z NC C PO PE P M.
template <int Y> inline bool condition() {
  const uint8_t f = z80_live.af.l;
  if constexpr (Y == 0) return !(f & Z80_ZF);
  else if constexpr (Y == 1) return f & Z80_ZF;
  else if constexpr (Y == 2) return !(f & Z80_CF);
  else if constexpr (Y == 3) return f & Z80_CF;
  else if constexpr (Y == 4) return !(f & Z80_PF);
  else if constexpr (Y == 5) return f & Z80_PF;
  else if constexpr (Y == 6) return !(f & Z80_SF);
  else return f & Z80_SF;
}

// ---- ALU ---------------------------------------------------------------------
inline void add8(unsigned v, unsigned carry) {
  const unsigned a = z80_live.af.h, r = a + v + carry;
  z80_live.af.l = uint8_t(z80_flags_sz[r & 0xff] | ((a ^ v ^ r) & Z80_HF) |
                     (((a ^ r) & (v ^ r) & 0x80) >> 5) | (r >> 8));
  z80_live.af.h = uint8_t(r);
}
// Difference a - v - carry with the flags of SUB/SBC (bits 5 and 3 from the result).
inline unsigned sub8_flags(unsigned a, unsigned v, unsigned carry) {
  const unsigned r = a - v - carry;
  z80_live.af.l = uint8_t(z80_flags_sz[r & 0xff] | ((a ^ v ^ r) & Z80_HF) |
                     (((a ^ v) & (a ^ r) & 0x80) >> 5) | Z80_NF | ((r >> 8) & 1));
  return r & 0xff;
}
inline void sub8(unsigned v, unsigned carry) { z80_live.af.h = uint8_t(sub8_flags(z80_live.af.h, v, carry)); }
// CP: bits 5 and 3 come from the operand, not from the difference.
inline void cp8(unsigned v) {
  sub8_flags(z80_live.af.h, v, 0);
  z80_live.af.l = uint8_t((z80_live.af.l & ~(Z80_YF | Z80_XF)) | (v & (Z80_YF | Z80_XF)));
}
// alu[y]: ADD ADC SUB SBC AND XOR OR CP.
template <int Y> inline void alu(unsigned v) {
  if constexpr (Y == 0) add8(v, 0);
  else if constexpr (Y == 1) add8(v, z80_live.af.l & Z80_CF);
  else if constexpr (Y == 2) sub8(v, 0);
  else if constexpr (Y == 3) sub8(v, z80_live.af.l & Z80_CF);
  else if constexpr (Y == 4) z80_live.af.h &= uint8_t(v), z80_live.af.l = z80_flags_szp[z80_live.af.h] | Z80_HF;
  else if constexpr (Y == 5) z80_live.af.h ^= uint8_t(v), z80_live.af.l = z80_flags_szp[z80_live.af.h];
  else if constexpr (Y == 6) z80_live.af.h |= uint8_t(v), z80_live.af.l = z80_flags_szp[z80_live.af.h];
  else cp8(v);
}
inline uint8_t inc8(uint8_t v) {
  ++v;
  z80_live.af.l = uint8_t((z80_live.af.l & Z80_CF) | z80_flags_inc[v]);
  return v;
}
inline uint8_t dec8(uint8_t v) {
  --v;
  z80_live.af.l = uint8_t((z80_live.af.l & Z80_CF) | z80_flags_dec[v]);
  return v;
}
// ADD HL,rr: S, Z and P/V kept; H from bit 11, C from bit 15, bits 5/3 from the high byte.
inline void add16(uint16_t& dst, unsigned v) {
  const unsigned a = dst, r = a + v;
  z80_live.af.l = uint8_t((z80_live.af.l & (Z80_SF | Z80_ZF | Z80_PF)) | (((a ^ v ^ r) >> 8) & Z80_HF) |
                     ((r >> 16) & 1) | ((r >> 8) & (Z80_YF | Z80_XF)));
  dst = uint16_t(r);
}
inline void adc16(unsigned v) {
  const unsigned a = z80_live.hl.w, r = a + v + (z80_live.af.l & Z80_CF);
  z80_live.af.l = uint8_t(((r >> 8) & 0xa8) | ((r & 0xffff) ? 0 : Z80_ZF) | (((a ^ v ^ r) >> 8) & Z80_HF) |
                     (((a ^ r) & (v ^ r) & 0x8000) >> 13) | ((r >> 16) & 1));
  z80_live.hl.w = uint16_t(r);
}
inline void sbc16(unsigned v) {
  const unsigned a = z80_live.hl.w, r = a - v - (z80_live.af.l & Z80_CF);
  z80_live.af.l = uint8_t(((r >> 8) & 0xa8) | ((r & 0xffff) ? 0 : Z80_ZF) | (((a ^ v ^ r) >> 8) & Z80_HF) |
                     (((a ^ v) & (a ^ r) & 0x8000) >> 13) | Z80_NF | ((r >> 16) & 1));
  z80_live.hl.w = uint16_t(r);
}
// rot[y] of the CB page: RLC RRC RL RR SLA SRA SLL SRL; F from the result and the new carry.
template <int Y> inline uint8_t rotate(unsigned v) {
  unsigned r, c;
  if constexpr (Y == 0) r = (v << 1) | (v >> 7), c = v >> 7;
  else if constexpr (Y == 1) r = (v >> 1) | (v << 7), c = v & 1;
  else if constexpr (Y == 2) r = (v << 1) | (z80_live.af.l & Z80_CF), c = v >> 7;
  else if constexpr (Y == 3) r = (v >> 1) | ((z80_live.af.l & Z80_CF) << 7), c = v & 1;
  else if constexpr (Y == 4) r = v << 1, c = v >> 7;
  else if constexpr (Y == 5) r = (v >> 1) | (v & 0x80), c = v & 1;
  else if constexpr (Y == 6) r = (v << 1) | 1, c = v >> 7;
  else r = v >> 1, c = v & 1;
  r &= 0xff;
  z80_live.af.l = uint8_t(z80_flags_szp[r] | c);
  return uint8_t(r);
}

// ---- busy-wait shortcuts of JR e and JP nn -----------------------------------
// P is the jump's own address, T its target: a jump to itself, or back onto a
// one-byte NOP/EI or a three-byte LD SP,nn, spins until an interrupt, so the
// rest of the slice is consumed at once.
inline void busy_wait_jump(unsigned p, unsigned t) {
  if (z80_after_ei) return;
  if (t == p) {
    if (z80_cycles_left > 0) z80_cycles_left = 0;
  } else if (t == ((p - 1) & 0xffff)) {
    const uint8_t b = mem_opcode_base[t];
    if ((b == 0x00 || b == 0xfb) && z80_cycles_left > 4) z80_cycles_left = 4;
  } else if (t == ((p - 3) & 0xffff)) {
    if (mem_opcode_base[t] == 0x31 && z80_cycles_left > 10) z80_cycles_left = 10;
  }
}

// DEC BC followed by LD A,B / OR C (or LD A,C / OR B) and a jump back to the
// DEC BC: a delay loop, run down in whole passes while the slice lasts.
inline void busy_wait_dec_bc() {
  if (z80_after_ei || z80_live.bc.w < 2) return;
  const uint16_t pc = z80_live.pc.w, p = uint16_t(pc - 1);
  const uint8_t b0 = mem_opcode_base[pc], b1 = mem_opcode_base[uint16_t(pc + 1)],
                b2 = mem_opcode_base[uint16_t(pc + 2)];
  const bool test = (b0 == 0x78 && b1 == 0xb1) || (b0 == 0x79 && b1 == 0xb0);
  if (!test) return;
  if (b2 == 0x20 && mem_opcode_base[uint16_t(pc + 3)] == 0xfb) {
    while (z80_cycles_left > 26) {
      z80_cycles_left -= 26;
      if (--z80_live.bc.w == 0) break;
    }
  } else if (b2 == 0xc2) {
    const unsigned target = mem_operand_base[uint16_t(pc + 3)] | mem_operand_base[uint16_t(pc + 4)] << 8;
    if (target != p) return;
    while (z80_live.bc.w != 0 && z80_cycles_left > 24) {
      z80_cycles_left -= 24;
      --z80_live.bc.w;
    }
  }
}

void halt();
void ei();

// ---- the unprefixed page -----------------------------------------------------
// One template per opcode; on the DD/FD pages XY swaps HL for IX/IY, H/L for
// the index halves and (HL) for (IX+d). Only the entries the prefix affects
// are instantiated with XY != USE_HL.
template <int OP, int XY = USE_HL> [[gnu::always_inline]] inline void main_op() {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7, p = y >> 1, q = y & 1;
  if constexpr (x == 0) {
    if constexpr (z == 0) {
      if constexpr (y == 0) {  // NOP
      } else if constexpr (y == 1) {  // EX AF,AF'
        std::swap(z80_live.af.d, z80_live.af2.d);
      } else if constexpr (y == 2) {  // DJNZ e
        const int8_t e = int8_t(arg());
        if (--z80_live.bc.h) z80_cycles_left -= 5, jump(z80_live.pc.w + e);
      } else if constexpr (y == 3) {  // JR e
        const unsigned p_addr = uint16_t(z80_live.pc.w - 1);
        const int8_t e = int8_t(arg());
        const unsigned t = uint16_t(z80_live.pc.w + e);
        jump(t);
        busy_wait_jump(p_addr, t);
      } else {  // JR cc,e
        const int8_t e = int8_t(arg());
        if (condition<y - 4>()) z80_cycles_left -= 5, jump(z80_live.pc.w + e);
      }
    } else if constexpr (z == 1) {
      if constexpr (q == 0) reg16<p, XY>() = uint16_t(arg16());  // LD rp,nn
      else add16(index_pair<XY>().w, reg16<p, XY>());             // ADD HL,rp
    } else if constexpr (z == 2) {
      if constexpr (OP == 0x02) wr(z80_live.bc.w, z80_live.af.h);                    // LD (BC),A
      else if constexpr (OP == 0x12) wr(z80_live.de.w, z80_live.af.h);               // LD (DE),A
      else if constexpr (OP == 0x0a) z80_live.af.h = rd(z80_live.bc.w);              // LD A,(BC)
      else if constexpr (OP == 0x1a) z80_live.af.h = rd(z80_live.de.w);              // LD A,(DE)
      else {
        z80_ea = arg16();
        if constexpr (OP == 0x22) wr16(z80_ea, index_pair<XY>().w);       // LD (nn),HL
        else if constexpr (OP == 0x2a) index_pair<XY>().w = uint16_t(rd16(z80_ea));  // LD HL,(nn)
        else if constexpr (OP == 0x32) wr(z80_ea, z80_live.af.h);              // LD (nn),A
        else z80_live.af.h = rd(z80_ea);                                       // LD A,(nn)
      }
    } else if constexpr (z == 3) {
      if constexpr (q == 0) ++reg16<p, XY>();  // INC rp
      else {
        --reg16<p, XY>();                      // DEC rp
        if constexpr (OP == 0x0b && XY == USE_HL) busy_wait_dec_bc();
      }
    } else if constexpr (z == 4 || z == 5) {  // INC r / DEC r
      constexpr auto op = z == 4 ? inc8 : dec8;
      if constexpr (y == 6) {
        const unsigned a = mem_address<XY>();
        wr(a, op(rd(a)));
      } else {
        uint8_t& r = reg8<y, XY>();
        r = op(r);
      }
    } else if constexpr (z == 6) {  // LD r,n
      if constexpr (y == 6) {
        const unsigned a = mem_address<XY>();
        wr(a, arg());
      } else {
        reg8<y, XY>() = arg();
      }
    } else {
      uint8_t& a = z80_live.af.h;
      uint8_t& f = z80_live.af.l;
      if constexpr (y == 0) {  // RLCA
        a = uint8_t(a << 1 | a >> 7);
        f = uint8_t((f & 0xc4) | (a & 0x29));
      } else if constexpr (y == 1) {  // RRCA: bits 5/3 from A before the rotation
        f = uint8_t((f & 0xc4) | (a & 0x29));
        a = uint8_t(a >> 1 | a << 7);
      } else if constexpr (y == 2) {  // RLA
        const uint8_t old = a;
        a = uint8_t(a << 1 | (f & Z80_CF));
        f = uint8_t((f & 0xc4) | (old >> 7) | (a & 0x28));
      } else if constexpr (y == 3) {  // RRA
        const uint8_t old = a;
        a = uint8_t(a >> 1 | (f & Z80_CF) << 7);
        f = uint8_t((f & 0xc4) | (old & 1) | (a & 0x28));
      } else if constexpr (y == 4) {  // DAA
        const uint16_t v = z80_daa_table[a | (f & Z80_CF) << 8 | (f & Z80_HF) << 5 | (f & Z80_NF) << 9];
        a = uint8_t(v >> 8), f = uint8_t(v);
      } else if constexpr (y == 5) {  // CPL
        a = uint8_t(~a);
        f = uint8_t((f & 0xc5) | Z80_HF | Z80_NF | (a & 0x28));
      } else if constexpr (y == 6) {  // SCF
        f = uint8_t((f & 0xc4) | Z80_CF | (a & 0x28));
      } else {  // CCF: H = old C, C inverted
        f = uint8_t(((f & Z80_CF) << 4) | ((f & 0xc5) ^ Z80_CF) | (a & 0x28));
      }
    }
  } else if constexpr (x == 1) {
    if constexpr (OP == 0x76) {
      halt();
    } else if constexpr (y == 6) {  // LD (HL),r: the plain H and L with (IX+d)
      const unsigned a = mem_address<XY>();
      wr(a, reg8<z, USE_HL>());
    } else if constexpr (z == 6) {  // LD r,(HL)
      const unsigned a = mem_address<XY>();
      reg8<y, USE_HL>() = rd(a);
    } else if constexpr (y != z) {  // LD r,r'
      reg8<y, XY>() = reg8<z, XY>();
    }
  } else if constexpr (x == 2) {  // ALU A,r
    if constexpr (z == 6) alu<y>(rd(mem_address<XY>()));
    else alu<y>(reg8<z, XY>());
  } else {
    if constexpr (z == 0) {  // RET cc
      if (condition<y>()) z80_cycles_left -= 6, jump(pop());
    } else if constexpr (z == 1) {
      if constexpr (q == 0) reg16_af<p, XY>() = uint16_t(pop());  // POP rp2
      else if constexpr (p == 0) z80_cycles_left -= 6, jump(pop());  // RET
      else if constexpr (p == 1) std::swap(z80_live.bc.d, z80_live.bc2.d), std::swap(z80_live.de.d, z80_live.de2.d),
                                 std::swap(z80_live.hl.d, z80_live.hl2.d);    // EXX
      else if constexpr (p == 2) jump(index_pair<XY>().w);          // JP (HL)
      else z80_live.sp.w = index_pair<XY>().w;                           // LD SP,HL
    } else if constexpr (z == 2) {  // JP cc,nn
      const unsigned t = arg16();
      if (condition<y>()) jump(t);
    } else if constexpr (z == 3) {
      if constexpr (y == 0) {  // JP nn
        const unsigned p_addr = uint16_t(z80_live.pc.w - 1);
        const unsigned t = arg16();
        jump(t);
        busy_wait_jump(p_addr, t);
      } else if constexpr (y == 2) {  // OUT (n),A: A is the high byte of the port
        const unsigned n = arg();
        io_port_write(int(unsigned(z80_live.af.h) << 8 | n), z80_live.af.h);
      } else if constexpr (y == 3) {  // IN A,(n)
        const unsigned n = arg();
        z80_live.af.h = uint8_t(io_port_read(int(unsigned(z80_live.af.h) << 8 | n)));
      } else if constexpr (y == 4) {  // EX (SP),HL: both reads before both writes
        Z80Pair& r = index_pair<XY>();
        const unsigned v = rd16(z80_live.sp.w);
        wr(z80_live.sp.w, r.l);
        wr(z80_live.sp.w + 1u, r.h);
        r.d = v;
      } else if constexpr (y == 5) {  // EX DE,HL
        std::swap(z80_live.de.d, z80_live.hl.d);
      } else if constexpr (y == 6) {  // DI
        z80_live.iff1 = z80_live.iff2 = 0;
      } else if constexpr (y == 7) {  // EI
        ei();
      } else {  // CB prefix
        const uint8_t op = fetch_opcode();
        z80_cycles_left -= z80_cb_cycles[op];
        z80_cb_handlers[op]();
      }
    } else if constexpr (z == 4) {  // CALL cc,nn
      const unsigned t = arg16();
      if (condition<y>()) {
        z80_ea = t;
        z80_cycles_left -= 7;
        push(z80_live.pc.w);
        jump(t);
      }
    } else if constexpr (z == 5) {
      if constexpr (q == 0) {
        push(reg16_af<p, XY>());  // PUSH rp2
      } else if constexpr (p == 0) {  // CALL nn
        z80_ea = arg16();
        z80_cycles_left -= 7;
        push(z80_live.pc.w);
        jump(z80_ea);
      } else {  // DD, ED, FD prefixes
        const uint8_t op = fetch_opcode();
        if constexpr (p == 2) {
          z80_cycles_left -= z80_ed_cycles[op];
          z80_ed_handlers[op]();
        } else {
          z80_cycles_left -= z80_xy_cycles[op];
          (p == 1 ? z80_dd_handlers : z80_fd_handlers)[op]();
        }
      }
    } else if constexpr (z == 6) {  // ALU A,n
      alu<y>(arg());
    } else {  // RST y*8
      push(z80_live.pc.w);
      jump(y * 8);
    }
  }
}

}  // namespace z80_ops
