// The TMS9900's instructions: the 128 group handlers (indexed by the
// instruction word >> 9), the operand modes and the cycle charges.
//
// Status rules follow TI's instruction set: L> is "the result is not zero"
// (compares: the source is logically greater), A> "positive as a signed
// value", EQ "zero" (compares: equal); C is the carry out of bit 0 (the MSB),
// which for a subtraction means "no borrow"; OV is a signed overflow; OP is
// the odd parity of a byte result, kept lazily in tms9900_parity_byte.
//
// Operand modes (bits 5-4 with the register in bits 3-0; a two-operand
// destination in bits 11-10 and 9-6), with their extra cycles:
//   0 Rn         the register's word                             +0
//   1 *Rn        address in Rn                                   +4
//   2 @a, @a(Rn) address word after the instruction (+ Rn, n>0)  +8
//   3 *Rn+       address in Rn, then Rn += 2 (byte forms: 1)     +8 (bytes +6)
#include <array>
#include <cstdint>

#include "core/errorlog.h"
#include "cpu/tms9900/tms9900_ops.h"

using namespace tms9900_ops;

namespace {

template <bool Byte>
unsigned operand(unsigned mode, unsigned n) {
  switch (mode & 3) {
    case 0: return reg(n);
    case 1: charge(4); return rd(reg(n));
    case 2: {
      charge(8);
      unsigned a = fetch();
      if (n) a += rd(reg(n));
      return a & 0xffff;
    }
    default: {
      charge(Byte ? 6 : 8);
      const unsigned a = rd(reg(n));
      wr(reg(n), a + (Byte ? 1 : 2));
      return a;
    }
  }
}
// The source operand of bits 5-0 and the destination of bits 11-6.
template <bool Byte>
unsigned source(uint16_t ir) {
  return operand<Byte>(ir >> 4, ir & 15);
}
template <bool Byte>
unsigned destination(uint16_t ir) {
  return operand<Byte>(ir >> 10, (ir >> 6) & 15);
}

template <bool Byte>
unsigned load(unsigned a) {
  return Byte ? rdb(a) : rd(a);
}
template <bool Byte>
void store(unsigned a, unsigned v) {
  if (Byte) {
    wrb(a, v);
  } else {
    wr(a, v);
  }
}
template <bool Byte>
void result_status(unsigned v) {
  if (Byte) {
    set_lae_byte(v);
  } else {
    set_lae(v);
  }
}

// --- arithmetic with status, word (W = 16 bits) or byte (8 bits) ---

template <bool Byte>
constexpr unsigned top_bit = Byte ? 0x80u : 0x8000u;
template <bool Byte>
constexpr unsigned all_bits = Byte ? 0xffu : 0xffffu;

// d + s: L> A> EQ C OV (OP)
template <bool Byte>
unsigned add(unsigned s, unsigned d) {
  const unsigned sum = d + s;
  set_flag(TMS9900_ST_C, sum > all_bits<Byte>);
  set_flag(TMS9900_ST_OV, ~(s ^ d) & (s ^ sum) & top_bit<Byte>);
  result_status<Byte>(sum & all_bits<Byte>);
  return sum & all_bits<Byte>;
}
// d - s: L> A> EQ C (no borrow) OV (OP)
template <bool Byte>
unsigned subtract(unsigned s, unsigned d) {
  const unsigned diff = (d - s) & all_bits<Byte>;
  set_flag(TMS9900_ST_C, d >= s);
  set_flag(TMS9900_ST_OV, (d ^ s) & (d ^ diff) & top_bit<Byte>);
  result_status<Byte>(diff);
  return diff;
}
// s against d: L> s > d unsigned, A> s > d signed, EQ s = d (OP of s)
template <bool Byte>
void compare(unsigned s, unsigned d) {
  const auto signed_of = [](unsigned v) { return Byte ? int(int8_t(v)) : int(int16_t(v)); };
  r.st &= uint16_t(~(TMS9900_ST_LGT | TMS9900_ST_AGT | TMS9900_ST_EQ));
  if (s > d) r.st |= TMS9900_ST_LGT;
  if (signed_of(s) > signed_of(d)) r.st |= TMS9900_ST_AGT;
  if (s == d) r.st |= TMS9900_ST_EQ;
  if (Byte) tms9900_parity_byte = uint8_t(s);
}

// --- two-operand group (0x4000-0xFFFF), by word >> 12; odd rows are the byte forms ---

enum class Two { SZC, S, C, A, MOV, SOC };
struct TwoOperandRow {
  const char* name;
  Two op;
  bool byte;
};
// name    operation   byte    status
constexpr TwoOperandRow two_operand_rows[16] = {
    {}, {}, {}, {},
    {"SZC",  Two::SZC, false},  // d & ~s: L> A> EQ
    {"SZCB", Two::SZC, true},   //         L> A> EQ OP
    {"S",    Two::S,   false},  // d - s:  L> A> EQ C OV
    {"SB",   Two::S,   true},   //         L> A> EQ C OV OP
    {"C",    Two::C,   false},  // s : d:  L> A> EQ, nothing stored
    {"CB",   Two::C,   true},   //         L> A> EQ OP
    {"A",    Two::A,   false},  // d + s:  L> A> EQ C OV
    {"AB",   Two::A,   true},   //         L> A> EQ C OV OP
    {"MOV",  Two::MOV, false},  // s:      L> A> EQ (the destination is read first)
    {"MOVB", Two::MOV, true},   //         L> A> EQ OP
    {"SOC",  Two::SOC, false},  // d | s:  L> A> EQ
    {"SOCB", Two::SOC, true},   //         L> A> EQ OP
};

template <int Row>
void two_operand(uint16_t ir) {
  constexpr TwoOperandRow row = two_operand_rows[Row];
  constexpr bool B = row.byte;
  const unsigned s = load<B>(source<B>(ir));
  const unsigned a = destination<B>(ir);
  const unsigned d = load<B>(a);
  unsigned v = 0;
  switch (row.op) {
    case Two::SZC: v = d & ~s & all_bits<B>; result_status<B>(v); break;
    case Two::S: v = subtract<B>(s, d); break;
    case Two::C: compare<B>(s, d); charge(14); return;
    case Two::A: v = add<B>(s, d); break;
    case Two::MOV: v = s; result_status<B>(v); break;
    case Two::SOC: v = d | s; result_status<B>(v); break;
  }
  store<B>(a, v);
  charge(14);
}

// --- format III, IV and IX group (0x2000-0x3FFF), by bits 12-10; D = bits 9-6 ---

unsigned field_d(uint16_t ir) { return (ir >> 6) & 15; }
unsigned cru_base() { return (rd(reg(12)) & 0x1ffe) >> 1; }

// COC: EQ = every 1 of the source is 1 in Rd
void op_coc(uint16_t ir) {
  const unsigned s = rd(source<false>(ir));
  set_flag(TMS9900_ST_EQ, (s & rd(reg(field_d(ir)))) == s);
  charge(14);
}
// CZC: EQ = every 1 of the source is 0 in Rd
void op_czc(uint16_t ir) {
  const unsigned s = rd(source<false>(ir));
  set_flag(TMS9900_ST_EQ, (s & rd(reg(field_d(ir)))) == 0);
  charge(14);
}
// XOR: Rd ^= s; L> A> EQ
void op_xor(uint16_t ir) {
  const unsigned s = rd(source<false>(ir));
  const unsigned v = s ^ rd(reg(field_d(ir)));
  wr(reg(field_d(ir)), v);
  set_lae(v);
  charge(14);
}
// XOP: context switch through 0x40 + 4D, R11 = the source address; sets X
void op_xop(uint16_t ir) {
  const unsigned a = source<false>(ir);
  tms9900_switch_context(0x40 + 4 * field_d(ir));
  wr(reg(11), a);
  r.st |= TMS9900_ST_X;
  charge(36);
}
// LDCR: count bits of the source (a byte for 1-8) to CRU base.., lowest first;
// L> A> EQ (OP) from the source
void op_ldcr(uint16_t ir) {
  const unsigned count = field_d(ir) ? field_d(ir) : 16;
  unsigned value;
  if (count <= 8) {
    value = rdb(source<true>(ir));
    set_lae_byte(value);
  } else {
    value = rd(source<false>(ir));
    set_lae(value);
  }
  const unsigned base = cru_base();
  if (errorlog) logerror("PC %4.4x Write CRU %x for %x =%x\n", r.pc, base, count, value);
  for (unsigned i = 0; i < count; ++i) io_port_write(int((base + i) & 0xfff), int((value >> i) & 1));
  charge(int(20 + 2 * count));
}
// STCR: count CRU bits from base.. into the destination (a byte for 1-8);
// L> A> EQ (OP) from the value
void op_stcr(uint16_t ir) {
  const unsigned count = field_d(ir) ? field_d(ir) : 16;
  if (count <= 8) {
    const unsigned a = source<true>(ir);
    const unsigned value = unsigned(tms9900_cru_read(int(cru_base()), int(count)));
    wrb(a, value);
    set_lae_byte(value);
  } else {
    const unsigned a = source<false>(ir);
    const unsigned value = unsigned(tms9900_cru_read(int(cru_base()), int(count)));
    wr(a, value);
    set_lae(value);
  }
  charge(count < 8 ? 42 : count == 8 ? 44 : count < 16 ? 58 : 60);
}
// MPY: Rd:Rd+1 = Rd x s, unsigned; no status
void op_mpy(uint16_t ir) {
  const unsigned s = rd(source<false>(ir));
  const unsigned d = reg(field_d(ir));
  const uint32_t product = uint32_t(s) * rd(d);
  wr(d, product >> 16);
  wr(d + 2, product);
  charge(52);
}
// DIV: Rd:Rd+1 / s into quotient Rd, remainder Rd+1; OV (and nothing else
// changes) when s is not greater than Rd
void op_div(uint16_t ir) {
  const unsigned s = rd(source<false>(ir));
  const unsigned d = reg(field_d(ir));
  const unsigned high = rd(d);
  if (s <= high) {
    r.st |= TMS9900_ST_OV;
    charge(16);
    return;
  }
  const uint32_t dividend = uint32_t(high) << 16 | rd(d + 2);
  wr(d, dividend / s);
  wr(d + 2, dividend % s);
  r.st &= uint16_t(~TMS9900_ST_OV);
  charge(92);
}

//                                         0       1       2       3       4        5        6       7
constexpr Tms9900Handler format_ops[8] = {op_coc, op_czc, op_xor, op_xop, op_ldcr, op_stcr, op_mpy, op_div};
void format_group(uint16_t ir) { format_ops[(ir >> 10) & 7](ir); }

// --- single-operand group (0x0400-0x07FF), by bits 9-6 ---

// BLWP: context switch through the operand's two words
void op_blwp(uint16_t ir) {
  tms9900_switch_context(source<false>(ir));
  charge(26);
}
// B: PC = the operand's address
void op_b(uint16_t ir) {
  r.pc = uint16_t(source<false>(ir));
  charge(8);
}
// X: execute the operand word (the run loop dispatches it)
void op_x(uint16_t ir) {
  x_target = uint16_t(rd(source<false>(ir)));
  x_pending = true;
  charge(4);
}
// CLR: 0; no status
void op_clr(uint16_t ir) {
  wr(source<false>(ir), 0);
  charge(10);
}
// NEG: -s; L> A> EQ C (s = 0) OV (s = 0x8000)
void op_neg(uint16_t ir) {
  const unsigned a = source<false>(ir);
  const unsigned s = rd(a);
  const unsigned v = (0x10000 - s) & 0xffff;
  set_flag(TMS9900_ST_C, s == 0);
  set_flag(TMS9900_ST_OV, s == 0x8000);
  set_lae(v);
  wr(a, v);
  charge(12);
}
// INV: ~s; L> A> EQ
void op_inv(uint16_t ir) {
  const unsigned a = source<false>(ir);
  const unsigned v = ~rd(a) & 0xffff;
  set_lae(v);
  wr(a, v);
  charge(10);
}
// INC, INCT, DEC, DECT: s + 1, 2, -1, -2 as an addition; L> A> EQ C OV
template <unsigned Addend>
void op_add_constant(uint16_t ir) {
  const unsigned a = source<false>(ir);
  wr(a, add<false>(Addend, rd(a)));
  charge(10);
}
// BL: R11 = PC; PC = the operand's address
void op_bl(uint16_t ir) {
  const unsigned a = source<false>(ir);
  wr(reg(11), r.pc);
  r.pc = uint16_t(a);
  charge(12);
}
// SWPB: the two bytes exchanged; no status
void op_swpb(uint16_t ir) {
  const unsigned a = source<false>(ir);
  const unsigned s = rd(a);
  wr(a, (s >> 8 | s << 8) & 0xffff);
  charge(10);
}
// SETO: 0xFFFF; no status
void op_seto(uint16_t ir) {
  wr(source<false>(ir), 0xffff);
  charge(10);
}
// ABS: L> A> EQ from s, C cleared, OV (s = 0x8000); a negative s is negated
void op_abs(uint16_t ir) {
  const unsigned a = source<false>(ir);
  const unsigned s = rd(a);
  set_lae(s);
  set_flag(TMS9900_ST_C, false);
  set_flag(TMS9900_ST_OV, s == 0x8000);
  if (s & 0x8000) {
    wr(a, (0x10000 - s) & 0xffff);
    charge(14);
  } else {
    charge(12);
  }
}
// Codes 14 and 15: the operand is decoded (with its side effects), then nothing
void op_single_illegal(uint16_t ir) {
  source<false>(ir);
  charge(6);
}

constexpr Tms9900Handler single_ops[16] = {
    op_blwp,                  op_b,   op_x,    op_clr,  op_neg,  op_inv,
    op_add_constant<1>,       op_add_constant<2>,       op_add_constant<0xffff>,
    op_add_constant<0xfffe>,  op_bl,  op_swpb, op_seto, op_abs,  op_single_illegal,
    op_single_illegal,
};
void single_group(uint16_t ir) { single_ops[(ir >> 6) & 15](ir); }

// --- shift group (0x0800-0x0BFF), by bits 9-8; register in bits 3-0 ---

// All four: L> A> EQ from the result, C = the last bit shifted out;
// SLA also OV when the sign changed at any step.
void shift_group(uint16_t ir) {
  const unsigned a = reg(ir & 15);
  unsigned count = (ir >> 4) & 15;
  int extra = 0;
  if (count == 0) {
    count = rd(reg(0)) & 15;
    if (count == 0) count = 16;
    extra = 8;
  }
  unsigned v = rd(a);
  bool carry = false, overflow = false;
  for (unsigned i = 0; i < count; ++i) {
    switch ((ir >> 8) & 3) {
      case 0: carry = v & 1; v = (v >> 1) | (v & 0x8000); break;           // SRA
      case 1: carry = v & 1; v >>= 1; break;                                // SRL
      case 2:                                                               // SLA
        carry = v & 0x8000;
        overflow |= ((v ^ (v << 1)) & 0x8000) != 0;
        v = (v << 1) & 0xffff;
        break;
      default: carry = v & 1; v = (v >> 1) | (carry ? 0x8000 : 0); break;  // SRC
    }
  }
  wr(a, v);
  set_lae(v);
  set_flag(TMS9900_ST_C, carry);
  if (((ir >> 8) & 3) == 2) set_flag(TMS9900_ST_OV, overflow);
  charge(int(12 + 2 * count) + extra);
}

// --- jump and CRU-bit group (0x1000-0x1FFF), by bits 11-8 ---

bool st(uint16_t bit) { return r.st & bit; }
// The jump conditions, in opcode order.
bool cond_jmp() { return true; }
bool cond_jlt() { return !st(TMS9900_ST_AGT) && !st(TMS9900_ST_EQ); }
bool cond_jle() { return !st(TMS9900_ST_LGT) || st(TMS9900_ST_EQ); }
bool cond_jeq() { return st(TMS9900_ST_EQ); }
bool cond_jhe() { return st(TMS9900_ST_LGT) || st(TMS9900_ST_EQ); }
bool cond_jgt() { return st(TMS9900_ST_AGT); }
bool cond_jne() { return !st(TMS9900_ST_EQ); }
bool cond_jnc() { return !st(TMS9900_ST_C); }
bool cond_joc() { return st(TMS9900_ST_C); }
bool cond_jno() { return !st(TMS9900_ST_OV); }
bool cond_jl() { return !st(TMS9900_ST_LGT) && !st(TMS9900_ST_EQ); }
bool cond_jh() { return st(TMS9900_ST_LGT) && !st(TMS9900_ST_EQ); }
bool cond_jop() { return odd_parity(tms9900_parity_byte); }

template <bool (*Condition)()>
void op_jump(uint16_t ir) {
  if (Condition()) {
    r.pc = uint16_t(r.pc + 2 * int(int8_t(ir & 0xff)));
    charge(10);
  } else {
    charge(8);
  }
}
int cru_bit(uint16_t ir) { return int(cru_base()) + int8_t(ir & 0xff); }
// SBO, SBZ: one CRU bit set to 1 or 0
template <int Bit>
void op_set_bit(uint16_t ir) {
  const int address = cru_bit(ir);
  if (errorlog) logerror("PC %4.4x Write CRU %x for %x =%x\n", r.pc, unsigned(address), 1u, unsigned(Bit));
  io_port_write(address, Bit);
  charge(12);
}
// TB: EQ = the CRU bit
void op_tb(uint16_t ir) {
  set_flag(TMS9900_ST_EQ, tms9900_cru_read(cru_bit(ir), 1) & 1);
  charge(12);
}

constexpr Tms9900Handler jump_ops[16] = {
    op_jump<cond_jmp>, op_jump<cond_jlt>, op_jump<cond_jle>, op_jump<cond_jeq>,
    op_jump<cond_jhe>, op_jump<cond_jgt>, op_jump<cond_jne>, op_jump<cond_jnc>,
    op_jump<cond_joc>, op_jump<cond_jno>, op_jump<cond_jl>,  op_jump<cond_jh>,
    op_jump<cond_jop>, op_set_bit<1>,     op_set_bit<0>,     op_tb,
};
void jump_group(uint16_t ir) { jump_ops[(ir >> 8) & 15](ir); }

// --- immediate and control group (0x0200-0x03FF), by bits 8-5; register in bits 3-0 ---

// LI: R = word; L> A> EQ
void op_li(uint16_t ir) {
  const unsigned v = fetch();
  wr(reg(ir & 15), v);
  set_lae(v);
  charge(12);
}
// AI: R + word; L> A> EQ C OV
void op_ai(uint16_t ir) {
  const unsigned v = fetch();
  wr(reg(ir & 15), add<false>(v, rd(reg(ir & 15))));
  charge(14);
}
// ANDI, ORI: L> A> EQ
void op_andi(uint16_t ir) {
  const unsigned v = fetch() & rd(reg(ir & 15));
  wr(reg(ir & 15), v);
  set_lae(v);
  charge(14);
}
void op_ori(uint16_t ir) {
  const unsigned v = fetch() | rd(reg(ir & 15));
  wr(reg(ir & 15), v);
  set_lae(v);
  charge(14);
}
// CI: R against the word; L> A> EQ
void op_ci(uint16_t ir) {
  const unsigned v = fetch();
  compare<false>(rd(reg(ir & 15)), v);
  charge(14);
}
// STWP, STST: R = WP, ST (OP computed)
void op_stwp(uint16_t ir) {
  wr(reg(ir & 15), r.wp);
  charge(8);
}
void op_stst(uint16_t ir) {
  r.st = tms9900_status();
  wr(reg(ir & 15), r.st);
  charge(8);
}
// LWPI: WP = word
void op_lwpi(uint16_t) {
  r.wp = uint16_t(fetch());
  charge(10);
}
// LIMI: mask = word & 0xF
void op_limi(uint16_t) {
  r.st = uint16_t((r.st & ~TMS9900_ST_MASK) | (fetch() & TMS9900_ST_MASK));
  tms9900_check_interrupt();
  charge(16);
}
// 0x0320-0x033F: nothing at all, not even cycles
void op_none(uint16_t) {}
void op_idle(uint16_t) {
  r.idle = 1;
  charge(12);
}
void op_rset(uint16_t) {
  r.st &= uint16_t(~TMS9900_ST_MASK);
  tms9900_check_interrupt();
  io_port_write(TMS9900_RSET_CODE, 0);
  charge(12);
}
// RTWP: ST = R15, PC = R14, WP = R13
void op_rtwp(uint16_t) {
  const unsigned st = rd(reg(15)), pc = rd(reg(14)), wp = rd(reg(13));
  r.st = uint16_t(st);
  tms9900_parity_byte = (st & TMS9900_ST_OP) ? 1 : 0;
  r.pc = uint16_t(pc);
  r.wp = uint16_t(wp);
  tms9900_check_interrupt();
  charge(14);
}
template <int Code>
void op_external(uint16_t) {
  io_port_write(Code, 0);
  charge(12);
}

constexpr Tms9900Handler immediate_ops[16] = {
    op_li,   op_ai,   op_andi, op_ori,  op_ci,   op_stwp, op_stst,
    op_lwpi, op_limi, op_none, op_idle, op_rset, op_rtwp, op_external<TMS9900_CKON_CODE>,
    op_external<TMS9900_CKOF_CODE>,     op_external<TMS9900_LREX_CODE>,
};
void immediate_group(uint16_t ir) { immediate_ops[(ir >> 5) & 15](ir); }

// Words no instruction claims: 6 cycles and nothing else.
void illegal(uint16_t) { charge(6); }

// The two-operand handlers by word >> 12.
constexpr Tms9900Handler two_operand_ops[16] = {
    nullptr,         nullptr,         nullptr,         nullptr,
    two_operand<4>,  two_operand<5>,  two_operand<6>,  two_operand<7>,
    two_operand<8>,  two_operand<9>,  two_operand<10>, two_operand<11>,
    two_operand<12>, two_operand<13>, two_operand<14>, two_operand<15>,
};

}  // namespace

// words           handler
// 0x0000-0x01FF   illegal
// 0x0200-0x03FF   immediate and control group
// 0x0400-0x07FF   single-operand group
// 0x0800-0x0BFF   shift group
// 0x0C00-0x0FFF   illegal
// 0x1000-0x1FFF   jump and CRU-bit group
// 0x2000-0x3FFF   format III, IV and IX group
// 0x4000-0xFFFF   two-operand group
constinit const std::array<Tms9900Handler, 128> tms9900_group_handlers = [] {
  std::array<Tms9900Handler, 128> t{};
  for (int i = 0; i < 128; ++i) {
    const unsigned w = unsigned(i) << 9;
    t[i] = w < 0x0200   ? illegal
           : w < 0x0400 ? immediate_group
           : w < 0x0800 ? single_group
           : w < 0x0c00 ? shift_group
           : w < 0x1000 ? illegal
           : w < 0x2000 ? jump_group
           : w < 0x4000 ? format_group
                        : two_operand_ops[w >> 12];
  }
  return t;
}();

