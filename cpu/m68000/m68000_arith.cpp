// Opcode lines 8, 9, B, C and D without the multiplies, divides and BCD:
// ADD, SUB, CMP, ADDA, SUBA, CMPA, ADDX, SUBX, CMPM, OR, AND, EOR and EXG.
// Charges: <ea>,Dn 4 (long 6) + EA time, 4 (long 8) from a register; Dn,<ea>
// 8 (long 12) + EA time. Differences from the published times: an immediate
// source adds nothing, CMP.L/CMPA.L from a register 8, ADDA.W/SUBA.W/CMPA.W
// 4 + EA time, EOR Dn,Dy 8 (long 12).
//
// CMP.B An,Dn (undefined on the 68000) compares the low byte of An; ADD.B
// and SUB.B from An are illegal.
#include "cpu/m68000/m68000_ops.h"

namespace m68k {
namespace {

enum Alu { ADD, SUB, CMP, AND, OR, EOR };

// d op s at size S with its condition codes; X follows C for ADD and SUB.
template <int Op, int S>
uint32_t alu(uint32_t d, uint32_t s) {
  uint32_t r;
  if constexpr (Op == ADD) { r = add_flags<S>(d, s); x_from_c(); }
  else if constexpr (Op == SUB) { r = sub_flags<S>(d, s); x_from_c(); }
  else if constexpr (Op == CMP) { sub_flags<S>(d, s); r = d; }
  else {
    r = Op == AND ? d & s : Op == OR ? d | s : d ^ s;
    logic_flags<S>(r);
  }
  return r;
}

constexpr int source_time(int size, Ea m) {
  if (m == DN || m == AN) return size == 4 ? 8 : 4;
  return (size == 4 ? 6 : 4) + ea_time(size, m);
}

template <int Op, int S>
struct EaToReg {
  template <Ea M>
  static int run(unsigned op) {
    if constexpr (in_memory(M)) record_prev_pc();
    const uint32_t s = read_operand<S, M>(op);
    uint32_t& r = dreg(op >> 9);
    const uint32_t v = alu<Op, S>(r & mask<S>, s);
    if constexpr (Op != CMP) set_low<S>(r, v);
    return charge(source_time(S, M));
  }
};

template <int Op, int S>
struct RegToEa {
  template <Ea M>
  static int run(unsigned op) {
    const uint32_t s = dreg(op >> 9) & mask<S>;
    if constexpr (M == DN) {  // EOR Dn,Dy
      uint32_t& r = dreg(op);
      set_low<S>(r, alu<Op, S>(r & mask<S>, s));
      return charge(S == 4 ? 12 : 8);
    } else {
      record_prev_pc();
      const uint32_t a = ea_address<S, M>(op & 7);
      write_mem<S>(a, alu<Op, S>(read_mem<S>(a), s));
      return charge((S == 4 ? 12 : 8) + ea_time(S, M));
    }
  }
};

template <int Op, int S>
struct ToAddress {
  template <Ea M>
  static int run(unsigned op) {
    if constexpr (in_memory(M)) record_prev_pc();
    uint32_t s = read_operand<S, M>(op);
    if constexpr (S == 2) s = sext16(s);
    uint32_t& r = areg(op >> 9);
    if constexpr (Op == ADD) r += s;
    else if constexpr (Op == SUB) r -= s;
    else sub_flags<4>(r, s);
    return charge(source_time(S, M));
  }
};

// ADDX, SUBX: Z is only ever cleared. The memory form steps A7 by 2 for bytes.
template <bool Sub, int S, bool Memory>
int extended(unsigned op) {
  const uint32_t z = m68000.ccr_flags & M68000_Z;
  uint32_t s, d, r;
  if constexpr (Memory) {
    record_prev_pc();
    const unsigned y = op & 7, x = (op >> 9) & 7;
    areg(y) -= (S == 1 && y == 7) ? 2 : S;
    s = read_mem<S>(areg(y));
    areg(x) -= (S == 1 && x == 7) ? 2 : S;
    d = read_mem<S>(areg(x));
    r = Sub ? sub_flags<S>(d, s, m68000.x_flag & 1) : add_flags<S>(d, s, m68000.x_flag & 1);
    write_mem<S>(areg(x), r);
  } else {
    s = dreg(op);
    d = dreg(op >> 9);
    r = Sub ? sub_flags<S>(d, s, m68000.x_flag & 1) : add_flags<S>(d, s, m68000.x_flag & 1);
    set_low<S>(dreg(op >> 9), r);
  }
  if (m68000.ccr_flags & M68000_Z) m68000.ccr_flags = (m68000.ccr_flags & ~M68000_Z) | z;
  x_from_c();
  if constexpr (Memory) return charge(S == 4 ? 30 : 18);
  else return charge(S == 4 ? 8 : 4);
}

template <int S>
int cmpm(unsigned op) {
  record_prev_pc();
  const unsigned y = op & 7, x = (op >> 9) & 7;
  const uint32_t s = read_mem<S>(areg(y));
  areg(y) += (S == 1 && y == 7) ? 2 : S;
  const uint32_t d = read_mem<S>(areg(x));
  areg(x) += (S == 1 && x == 7) ? 2 : S;
  sub_flags<S>(d, s);
  return charge(S == 4 ? 20 : 12);
}

int exg(unsigned op) {
  const unsigned x = (op >> 9) & 7, y = op & 7;
  uint32_t* rx;
  uint32_t* ry;
  switch ((op >> 3) & 0x1f) {
    case 0x08: rx = &dreg(x), ry = &dreg(y); break;  // Dx,Dy
    case 0x09: rx = &areg(x), ry = &areg(y); break;  // Ax,Ay
    default: rx = &dreg(x), ry = &areg(y); break;    // Dx,Ay
  }
  std::swap(*rx, *ry);
  return charge(6);
}

constexpr unsigned EA_NO_AREG = EA_DATA;
constexpr unsigned size_bits(int s) { return s == 1 ? 0 : s == 2 ? 0x40 : 0x80; }

// <ea>,Dn and Dn,<ea> rows of one operation and size in one line.
template <int Op, int S, unsigned Line>
constexpr OpRow ea_to_reg_row() {
  constexpr unsigned set = (S == 1 && Op != CMP) || Op == AND || Op == OR ? EA_NO_AREG : EA_ALL;
  return {0xf1c0, uint16_t(Line << 12 | size_bits(S)), S, set, by_ea<EaToReg<Op, S>, set>()};
}
template <int Op, int S, unsigned Line>
constexpr OpRow reg_to_ea_row() {
  constexpr unsigned set = Op == EOR ? EA_DATA_ALT : EA_MEM_ALT;
  return {0xf1c0, uint16_t(Line << 12 | 0x100 | size_bits(S)), S, set, by_ea<RegToEa<Op, S>, set>()};
}
template <int Op, int S, unsigned Line>
constexpr OpRow address_row() {
  return {0xf1c0, uint16_t(Line << 12 | (S == 2 ? 0x0c0 : 0x1c0)), S, EA_ALL, by_ea<ToAddress<Op, S>, EA_ALL>()};
}

constexpr HandlerByEa one(M68000Handler h) { return {h}; }

template <bool Sub, unsigned Line>
void claim_add_sub(Claims& c) {
  constexpr int Op = Sub ? SUB : ADD;
  c.row(ea_to_reg_row<Op, 1, Line>());
  c.row(ea_to_reg_row<Op, 2, Line>());
  c.row(ea_to_reg_row<Op, 4, Line>());
  c.row(reg_to_ea_row<Op, 1, Line>());
  c.row(reg_to_ea_row<Op, 2, Line>());
  c.row(reg_to_ea_row<Op, 4, Line>());
  c.row(address_row<Op, 2, Line>());
  c.row(address_row<Op, 4, Line>());
  //       mask    match                           size modes handler
  c.row({0xf1f8, uint16_t(Line << 12 | 0x100), 1, 0, one(extended<Sub, 1, false>)});
  c.row({0xf1f8, uint16_t(Line << 12 | 0x140), 2, 0, one(extended<Sub, 2, false>)});
  c.row({0xf1f8, uint16_t(Line << 12 | 0x180), 4, 0, one(extended<Sub, 4, false>)});
  c.row({0xf1f8, uint16_t(Line << 12 | 0x108), 1, 0, one(extended<Sub, 1, true>)});
  c.row({0xf1f8, uint16_t(Line << 12 | 0x148), 2, 0, one(extended<Sub, 2, true>)});
  c.row({0xf1f8, uint16_t(Line << 12 | 0x188), 4, 0, one(extended<Sub, 4, true>)});
}

}  // namespace

void m68000_claim_arith(Claims& c) {
  claim_add_sub<false, 0xd>(c);
  claim_add_sub<true, 0x9>(c);
  c.row(ea_to_reg_row<CMP, 1, 0xb>());
  c.row(ea_to_reg_row<CMP, 2, 0xb>());
  c.row(ea_to_reg_row<CMP, 4, 0xb>());
  c.row(address_row<CMP, 2, 0xb>());
  c.row(address_row<CMP, 4, 0xb>());
  c.row({0xf1f8, 0xb108, 1, 0, one(cmpm<1>)});
  c.row({0xf1f8, 0xb148, 2, 0, one(cmpm<2>)});
  c.row({0xf1f8, 0xb188, 4, 0, one(cmpm<4>)});
}

void m68000_claim_logic(Claims& c) {
  c.row(ea_to_reg_row<OR, 1, 0x8>());
  c.row(ea_to_reg_row<OR, 2, 0x8>());
  c.row(ea_to_reg_row<OR, 4, 0x8>());
  c.row(reg_to_ea_row<OR, 1, 0x8>());
  c.row(reg_to_ea_row<OR, 2, 0x8>());
  c.row(reg_to_ea_row<OR, 4, 0x8>());
  c.row(ea_to_reg_row<AND, 1, 0xc>());
  c.row(ea_to_reg_row<AND, 2, 0xc>());
  c.row(ea_to_reg_row<AND, 4, 0xc>());
  c.row(reg_to_ea_row<AND, 1, 0xc>());
  c.row(reg_to_ea_row<AND, 2, 0xc>());
  c.row(reg_to_ea_row<AND, 4, 0xc>());
  c.row(reg_to_ea_row<EOR, 1, 0xb>());
  c.row(reg_to_ea_row<EOR, 2, 0xb>());
  c.row(reg_to_ea_row<EOR, 4, 0xb>());
  //       mask    match   size modes handler
  c.row({0xf1f8, 0xc140, 4, 0, one(exg)});
  c.row({0xf1f8, 0xc148, 4, 0, one(exg)});
  c.row({0xf1f8, 0xc188, 4, 0, one(exg)});
}

}  // namespace m68k
