// Opcode line 0: the immediate instructions (ORI, ANDI, SUBI, ADDI, EORI,
// CMPI, and the CCR and SR forms), the static and dynamic bit instructions
// and MOVEP. The immediate comes before the destination's extension words.
//
// 0x0C3C and 0x0C7C, undefined on the 68000, run as CMPI to CCR and SR: one
// extension word fetched, nothing changed, 20 cycles (0x0C7C privileged).
// BTST Dn,#imm is decoded as on the 68000 (4 cycles). 0x0E00-0x0EFF (the 68010's MOVES) is illegal.
#include "cpu/m68000/m68000_ops.h"

namespace m68k {
namespace {

enum ImmOp { ORI = 0, ANDI = 1, SUBI = 2, ADDI = 3, EORI = 5, CMPI = 6 };

template <int Op, int S>
uint32_t imm_compute(uint32_t d, uint32_t imm) {
  switch (Op) {
    case ORI: logic_flags<S>(d | imm); return d | imm;
    case ANDI: logic_flags<S>(d & imm); return d & imm;
    case EORI: logic_flags<S>(d ^ imm); return d ^ imm;
    case ADDI: { const uint32_t r = add_flags<S>(d, imm); x_from_c(); return r; }
    case SUBI: { const uint32_t r = sub_flags<S>(d, imm); x_from_c(); return r; }
    default: sub_flags<S>(d, imm); return d;  // CMPI
  }
}

template <int Op, int S>
struct Immediate {
  template <Ea M>
  static int run(unsigned op) {
    if constexpr (M == DN) {
      const uint32_t imm = S == 4 ? fetch32() : fetch16() & mask<S>;
      uint32_t& r = dreg(op);
      const uint32_t v = imm_compute<Op, S>(r & mask<S>, imm);
      if constexpr (Op != CMPI) set_low<S>(r, v);
      if constexpr (S != 4) return charge(8);
      else return charge(Op == CMPI ? 14 : Op == ANDI ? 14 : 16);
    } else {
      record_prev_pc();
      const uint32_t imm = S == 4 ? fetch32() : fetch16() & mask<S>;
      const uint32_t a = ea_address<S, M>(op & 7);
      const uint32_t v = imm_compute<Op, S>(read_mem<S>(a), imm);
      if constexpr (Op != CMPI) write_mem<S>(a, v);
      const int base = Op == CMPI ? (S == 4 ? 12 : 8) : (S == 4 ? 20 : 12);
      return charge(base + ea_time(S, M));
    }
  }
};

// ORI, ANDI, EORI (and CMPI) to CCR and to SR: bits 7-5 of the CCR stay 0.
template <int Op>
int imm_to_ccr(unsigned) {
  const uint32_t imm = fetch16() & 0xff;
  const uint32_t ccr = m68000_get_sr() & 0x1f;
  uint32_t v = ccr;
  if constexpr (Op == ORI) v = ccr | imm;
  else if constexpr (Op == ANDI) v = ccr & imm;
  else if constexpr (Op == EORI) v = ccr ^ imm;
  m68000.x_flag = (v >> 4) & 1;
  m68000.ccr_flags = v & 15;
  return charge(20);
}

template <int Op>
int imm_to_sr(unsigned) {
  if (!supervisor()) return privilege_violation(20);
  const uint32_t imm = fetch16();
  const uint32_t sr = m68000_get_sr();
  uint32_t v = sr;
  if constexpr (Op == ORI) v = sr | imm;
  else if constexpr (Op == ANDI) v = sr & imm;
  else if constexpr (Op == EORI) v = sr ^ imm;
  m68000_set_sr(v);
  charge(20);
  return M68000_CHECK_IRQ;
}

// --- bit instructions: 0 BTST, 1 BCHG, 2 BCLR, 3 BSET ---
template <int T>
uint32_t bit_change(uint32_t v, uint32_t b) {
  m68000.ccr_flags = (m68000.ccr_flags & ~M68000_Z) | ((v & b) ? 0 : M68000_Z);
  if constexpr (T == 1) return v ^ b;
  else if constexpr (T == 2) return v & ~b;
  else if constexpr (T == 3) return v | b;
  else return v;
}

template <int T, bool Static>
struct BitOp {
  template <Ea M>
  static int run(unsigned op) {
    if constexpr (M == DN) {
      const uint32_t n = (Static ? fetch16() : dreg(op >> 9)) & 31;
      uint32_t& r = dreg(op);
      r = bit_change<T>(r, 1u << n);
      constexpr int cycles[2][4] = {{6, 8, 10, 8}, {10, 12, 14, 12}};
      return charge(cycles[Static][T]);
    } else if constexpr (M == IMM) {  // BTST Dn,#imm: the immediate's low byte
      const uint32_t n = dreg(op >> 9) & 7;
      bit_change<0>(fetch16() & 0xff, 1u << n);
      return charge(4);
    } else {
      record_prev_pc();
      const uint32_t n = (Static ? fetch16() : dreg(op >> 9)) & 7;
      const uint32_t a = ea_address<1, M>(op & 7);
      const uint32_t v = bit_change<T>(read_mem<1>(a), 1u << n);
      if constexpr (T != 0) write_mem<1>(a, v);
      constexpr int base[2][4] = {{4, 8, 8, 8}, {8, 12, 12, 12}};
      return charge(base[Static][T] + ea_time(1, M));
    }
  }
};

// MOVEP, opmode 4-7: word and long from memory, word and long to memory.
template <int Opmode>
int movep(unsigned op) {
  record_prev_pc();
  const uint32_t a = areg(op) + sext16(fetch16());
  uint32_t& r = dreg(op >> 9);
  constexpr int bytes = (Opmode & 1) ? 4 : 2;
  if constexpr (Opmode >= 6) {
    for (int i = 0; i < bytes; ++i) write_mem<1>(a + 2u * unsigned(i), r >> (8 * (bytes - 1 - i)));
  } else {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | read_mem<1>(a + 2u * unsigned(i));
    if constexpr (bytes == 2) set_low<2>(r, v);
    else r = v;
  }
  return charge(bytes == 4 ? 36 : 28);
}

template <int Op>
constexpr std::array<OpRow, 3> immediate_rows() {
  constexpr unsigned m = 0xffc0, ea = EA_DATA_ALT;
  return {{{m, uint16_t(Op << 9 | 0x000), 1, ea, by_ea<Immediate<Op, 1>, ea>()},
           {m, uint16_t(Op << 9 | 0x040), 2, ea, by_ea<Immediate<Op, 2>, ea>()},
           {m, uint16_t(Op << 9 | 0x080), 4, ea, by_ea<Immediate<Op, 4>, ea>()}}};
}

template <int T>
constexpr std::array<OpRow, 2> bit_rows() {
  constexpr unsigned ea = T == 0 ? (EA_DATA_ALT | bit(PCDI) | bit(PCIX)) : EA_DATA_ALT;
  constexpr unsigned dynamic = T == 0 ? ea | bit(IMM) : ea;
  //        mask    match                       size  modes    handlers
  return {{{0xf1c0, uint16_t(0x0100 | T << 6), 1, dynamic, by_ea<BitOp<T, false>, dynamic>()},
           {0xffc0, uint16_t(0x0800 | T << 6), 1, ea,      by_ea<BitOp<T, true>, ea>()}}};
}

constexpr HandlerByEa one(M68000Handler h) { return {h}; }

//                                   mask    match   size modes handler
constexpr std::array<OpRow, 12> special_rows = {{
    {0xffff, 0x003c, 1, 0, one(imm_to_ccr<ORI>)},
    {0xffff, 0x023c, 1, 0, one(imm_to_ccr<ANDI>)},
    {0xffff, 0x0a3c, 1, 0, one(imm_to_ccr<EORI>)},
    {0xffff, 0x0c3c, 1, 0, one(imm_to_ccr<CMPI>)},
    {0xffff, 0x007c, 2, 0, one(imm_to_sr<ORI>)},
    {0xffff, 0x027c, 2, 0, one(imm_to_sr<ANDI>)},
    {0xffff, 0x0a7c, 2, 0, one(imm_to_sr<EORI>)},
    {0xffff, 0x0c7c, 2, 0, one(imm_to_sr<CMPI>)},
    {0xf1f8, 0x0108, 2, 0, one(movep<4>)},
    {0xf1f8, 0x0148, 4, 0, one(movep<5>)},
    {0xf1f8, 0x0188, 2, 0, one(movep<6>)},
    {0xf1f8, 0x01c8, 4, 0, one(movep<7>)},
}};

}  // namespace

void m68000_claim_line0(Claims& c) {
  c.rows(immediate_rows<ORI>());
  c.rows(immediate_rows<ANDI>());
  c.rows(immediate_rows<SUBI>());
  c.rows(immediate_rows<ADDI>());
  c.rows(immediate_rows<EORI>());
  c.rows(immediate_rows<CMPI>());
  c.rows(bit_rows<0>());
  c.rows(bit_rows<1>());
  c.rows(bit_rows<2>());
  c.rows(bit_rows<3>());
  c.rows(special_rows);
}

}  // namespace m68k
