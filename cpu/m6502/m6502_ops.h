// Building blocks of the 6502-family opcode tables: access shapes (read,
// write, read-modify-write, ...) x addressing modes x operations. Every handler
// is one template instance with its cycle count written out, so the run loop
// does a single table call per instruction and no decoding.
//
// Memory: opcode and operand bytes come straight from the opcode and operand
// images; every data access (operands, pointers, stack, vectors) is one bus
// access per byte touched, and the core makes none of the dummy accesses of
// the real chips.
#pragma once
#include "core/errorlog.h"
#include "core/memory.h"
#include "cpu/m6502/m6502.h"

namespace m6502_ops {

inline M6502Context& r = m6502;

// --- memory ---
inline int rd(unsigned a) { return bus16_read_byte(int(a & 0xffff)); }
inline void wr(unsigned a, int v) { bus16_write_byte(int(a & 0xffff), v & 0xff); }
// A little-endian word: the byte at a, then the byte at a + 1 (low byte read first).
inline unsigned rd16(unsigned a) {
  unsigned lo = unsigned(rd(a));
  return lo | unsigned(rd(a + 1)) << 8;
}
// Registers are always stored whole, never through a narrower store, so the
// next whole-word load is not held up.
inline unsigned pc16() { return r.pc & 0xffff; }
inline void pc_step(unsigned n) { r.pc = with_low16(r.pc, r.pc + n); }
inline unsigned s_reg() { return r.sp & 0xff; }
inline void set_s(unsigned s) { r.sp = with_low8(r.sp, s); }
inline unsigned set_zp(unsigned z) { return r.zp = with_low8(r.zp, z); }
inline uint8_t operand() {
  unsigned pc = r.pc;
  r.pc = with_low16(pc, pc + 1);
  return mem_operand_base[pc & 0xffff];
}
inline unsigned operand_word() {
  unsigned lo = operand();
  return lo | unsigned(operand()) << 8;
}
inline void take(int cycles) { m6502_cycles_left -= cycles; }

// Follows a new PC with the opcode base: re-selected only when the PC lies
// under another lookup element than the one the base was selected for.
inline void reselect() { bus16_reselect_opcode_base(int(pc16())); }
// A jump, call, return or taken branch: the whole word is replaced.
inline void set_pc(unsigned target) {
  r.pc = target & 0xffff;
  reselect();
}

inline void push(int v) {
  unsigned sp = r.sp;
  wr(sp, v);
  r.sp = with_low8(sp, sp - 1);
}
inline void push_pc() {
  push(int(r.pc >> 8));
  push(int(r.pc));
}
inline int pull() {
  unsigned sp = with_low8(r.sp, r.sp + 1);
  r.sp = sp;
  return rd(sp);
}

// --- flags ---
inline void set_nz(unsigned v) {
  v &= 0xff;
  r.p = uint8_t((r.p & ~(M6502_N | M6502_Z)) | (v & M6502_N) | (v ? 0 : M6502_Z));
}
inline void set_flag(uint8_t f, bool on) { r.p = on ? uint8_t(r.p | f) : uint8_t(r.p & ~f); }

// --- addressing modes: ea() computes the effective address ---
struct Zpg {
  static unsigned ea() {
    return r.ea = set_zp(operand());
  }
};
template <uint8_t M6502Context::*Index>
struct ZpIdx {
  static unsigned ea() {
    return r.ea = set_zp(operand() + r.*Index);
  }
};
using Zpx = ZpIdx<&M6502Context::x>;
using Zpy = ZpIdx<&M6502Context::y>;
struct Abs {
  static unsigned ea() { return r.ea = operand_word(); }
};
template <uint8_t M6502Context::*Index>
struct AbsIdx {
  static unsigned ea() { return r.ea = (operand_word() + r.*Index) & 0xffff; }
};
using Abx = AbsIdx<&M6502Context::x>;
using Aby = AbsIdx<&M6502Context::y>;
// The pointer's two bytes, the second taken within page zero.
inline unsigned zp_pointer(unsigned z) {
  unsigned lo = unsigned(rd(z));
  return lo | unsigned(rd(with_low8(z, z + 1))) << 8;
}
struct Izx {
  static unsigned ea() {
    return r.ea = zp_pointer(set_zp(operand() + r.x));
  }
};
// (zp),Y: one cycle more when the index carries out of the pointer's low byte.
struct Izy {
  static unsigned ea() {
    unsigned base = zp_pointer(set_zp(operand()));
    if ((base & 0xff) + r.y > 0xff) take(1);
    return r.ea = (base + r.y) & 0xffff;
  }
};
// (zp) of the 65C02: no index.
struct Izp {
  static unsigned ea() {
    return r.ea = zp_pointer(set_zp(operand()));
  }
};

// --- access shapes ---
template <int Cycles, auto Op>
void imp() {
  take(Cycles);
  Op();
}
template <int Cycles, auto Op>
void imm() {
  take(Cycles);
  Op(operand());
}
template <int Cycles, typename Mode, auto Op>
void read() {
  take(Cycles);
  Op(uint8_t(rd(Mode::ea())));
}
template <int Cycles, typename Mode, auto Op>
void write() {
  take(Cycles);
  unsigned ea = Mode::ea();
  wr(ea, Op());
}
template <int Cycles, typename Mode, auto Op>
void modify() {
  take(Cycles);
  unsigned ea = Mode::ea();
  uint8_t m = uint8_t(rd(ea));
  wr(ea, Op(m));
}
template <int Cycles, auto Op>
void accumulator() {
  take(Cycles);
  r.a = Op(r.a);
}
// Undocumented no-operations: step over the operand bytes, no data access.
template <int Bytes>
void skip() {
  take(2);
  pc_step(Bytes - 1);
}
inline void undefined() {
  take(2);
  unsigned at = (r.pc - 1) & 0xffff;
  if (errorlog) logerror("M6502 illegal opcode %04x: %02x\n", at, mem_opcode_base[at]);
}

// A taken branch lands at T from the address after the offset byte: one more
// cycle when T lies in another page.
inline void branch_taken() {
  int8_t offset = int8_t(operand());
  unsigned from = pc16();
  unsigned target = (from + unsigned(offset)) & 0xffff;
  take((target ^ from) & 0xff00 ? 2 : 1);
  r.ea = target;
  set_pc(target);
}
template <uint8_t Flag, bool Set>
void branch() {
  take(2);
  if (bool(r.p & Flag) == Set)
    branch_taken();
  else
    pc_step(1);
}

// JMP: a jump to its own first byte with no interrupt in sight ends the slice,
// so idle loops that wait for an interrupt cost one instruction per slice.
inline void jump(unsigned target) {
  r.ea = target;
  if (target == r.ppc && !r.pending_irq && !r.after_cli && m6502_cycles_left > 0) m6502_cycles_left = 0;
  set_pc(target);
}

// --- operations ---
inline void lda(uint8_t m) { set_nz(r.a = m); }
inline void ldx(uint8_t m) { set_nz(r.x = m); }
inline void ldy(uint8_t m) { set_nz(r.y = m); }
inline uint8_t sta() { return r.a; }
inline uint8_t stx() { return r.x; }
inline uint8_t sty() { return r.y; }
inline void ora(uint8_t m) { set_nz(r.a |= m); }
inline void and_(uint8_t m) { set_nz(r.a &= m); }
inline void eor(uint8_t m) { set_nz(r.a ^= m); }

inline void adc(uint8_t m) {
  unsigned a = r.a, c = r.p & M6502_C;
  if (!(r.p & M6502_D)) {
    unsigned s = a + m + c;
    set_flag(M6502_V, ~(a ^ m) & (a ^ s) & 0x80);
    set_flag(M6502_C, s > 0xff);
    set_nz(r.a = uint8_t(s));
    return;
  }
  unsigned lo = (a & 0x0f) + (m & 0x0f) + c, hi = (a & 0xf0) + (m & 0xf0);
  if (lo > 9) lo += 6, hi += 0x10;
  set_flag(M6502_V, ~(a ^ m) & (a ^ hi) & 0x80);
  if (hi > 0x90) hi += 0x60;
  set_flag(M6502_C, hi > 0xff);
  // N and Z describe the adjusted result.
  set_nz(r.a = uint8_t((hi & 0xf0) | (lo & 0x0f)));
}
inline void sbc(uint8_t m) {
  int a = r.a, borrow = (r.p & M6502_C) ? 0 : 1;
  int s = a - m - borrow;
  set_flag(M6502_V, (a ^ m) & (a ^ s) & 0x80);
  set_flag(M6502_C, s >= 0);
  if (!(r.p & M6502_D)) {
    set_nz(r.a = uint8_t(s));
    return;
  }
  int lo = (a & 0x0f) - (m & 0x0f) - borrow, hi = (a & 0xf0) - (m & 0xf0);
  if (lo < 0) lo -= 6, hi -= 0x10;
  if (hi < 0) hi -= 0x60;
  set_nz(r.a = uint8_t((hi & 0xf0) | (lo & 0x0f)));
}

inline void compare(uint8_t reg, uint8_t m) {
  set_flag(M6502_C, reg >= m);
  set_nz(unsigned(reg - m));
}
inline void cmp(uint8_t m) { compare(r.a, m); }
inline void cpx(uint8_t m) { compare(r.x, m); }
inline void cpy(uint8_t m) { compare(r.y, m); }
inline void bit(uint8_t m) {
  r.p = uint8_t((r.p & ~(M6502_N | M6502_V | M6502_Z)) | (m & (M6502_N | M6502_V)) | ((r.a & m) ? 0 : M6502_Z));
}

inline uint8_t asl(uint8_t m) {
  set_flag(M6502_C, m & 0x80);
  set_nz(m = uint8_t(m << 1));
  return m;
}
inline uint8_t lsr(uint8_t m) {
  set_flag(M6502_C, m & 0x01);
  set_nz(m >>= 1);
  return m;
}
inline uint8_t rol(uint8_t m) {
  uint8_t v = uint8_t(m << 1 | (r.p & M6502_C));
  set_flag(M6502_C, m & 0x80);
  set_nz(v);
  return v;
}
inline uint8_t ror(uint8_t m) {
  uint8_t v = uint8_t(m >> 1 | (r.p & M6502_C) << 7);
  set_flag(M6502_C, m & 0x01);
  set_nz(v);
  return v;
}
inline uint8_t inc(uint8_t m) {
  set_nz(++m);
  return m;
}
inline uint8_t dec(uint8_t m) {
  set_nz(--m);
  return m;
}

template <uint8_t M6502Context::*Reg, int Delta>
void step_reg() {
  set_nz(r.*Reg = uint8_t(r.*Reg + Delta));
}
template <uint8_t M6502Context::*To, uint8_t M6502Context::*From>
void transfer() {
  set_nz(r.*To = r.*From);
}
inline void tsx() { set_nz(r.x = uint8_t(s_reg())); }
inline void txs() { set_s(r.x); }

template <uint8_t Flag, bool Set>
void flag_op() {
  set_flag(Flag, Set);
}
// CLI, PLP and RTI may uncover an active IRQ line: the IRQ is then entered
// after the next instruction (the run loop's after-CLI rule).
inline void cli() {
  if ((r.p & M6502_I) && r.irq_state) r.after_cli = 1;
  r.p &= uint8_t(~M6502_I);
}
inline void php() { push(r.p | M6502_B | M6502_R); }  // every 6502 pushes B and bit 5 set
inline void pha() { push(r.a); }
inline void pla() { set_nz(r.a = uint8_t(pull())); }
inline void plp() {
  bool was_masked = r.p & M6502_I;
  r.p = uint8_t(pull() | M6502_R);
  if (was_masked && !(r.p & M6502_I) && r.irq_state) r.after_cli = 1;
}
inline void rti() {
  r.p = uint8_t(pull() | M6502_R);
  unsigned lo = unsigned(pull());
  unsigned hi = unsigned(pull());
  if (!(r.p & M6502_I) && r.irq_state) r.after_cli = 1;
  set_pc(lo | hi << 8);
}
inline void rts() {
  unsigned lo = unsigned(pull());
  unsigned hi = unsigned(pull());
  set_pc((lo | hi << 8) + 1);
}
inline void jsr() {
  unsigned lo = operand();
  push_pc();
  unsigned target = lo | unsigned(operand()) << 8;
  r.ea = target;
  set_pc(target);
}
inline void brk() {
  pc_step(1);
  push_pc();
  push(r.p | M6502_B);
  r.p = uint8_t((r.p | M6502_I) & ~M6502_D);
  set_pc(rd16(0xfffe));
}
inline void jmp_abs() { jump(operand_word()); }
// JMP (abs): the pointer's high byte comes from the start of the same page
// when the pointer ends in 0xFF.
inline void jmp_ind() {
  unsigned p = operand_word();
  unsigned lo = unsigned(rd(p));
  jump(lo | unsigned(rd((p & 0xff00) | ((p + 1) & 0xff))) << 8);
}
inline void nop() {}

}  // namespace m6502_ops
