// From opcode line 4: the single-operand instructions NEGX, CLR, NEG, NOT
// and TST (byte, word, long), TAS and NBCD (bytes), EXT.W, EXT.L and SWAP,
// and the bound check CHK.W (vector 6); and MOVEM.
//
// Charges: the memory forms of NEGX, NEG, NOT and CLR cost the register
// form plus the effective-address time (4 below the published figure for
// .B and .W, 6 for .L). MOVEM charges 4 (word) or 8 (long) per register plus
// a base of its mode, the same for words and longs; only the -(An) store's
// base of 8 is the published one. CLR writes without reading. NBCD sets N
// from bit 7 of its result.
#include <bit>

#include "cpu/m68000/m68000_ops.h"

namespace m68k {
namespace {

enum Single { NEGX, CLR, NEG, NOT, TST, TAS, NBCD };

template <int Op, int S>
uint32_t single(uint32_t v) {
  if constexpr (Op == NEGX) {
    const uint32_t z = m68000.ccr_flags & M68000_Z;
    const uint32_t r = sub_flags<S>(0, v, m68000.x_flag & 1);
    if (!(r & mask<S>)) m68000.ccr_flags = (m68000.ccr_flags & ~M68000_Z) | z;
    x_from_c();
    return r;
  } else if constexpr (Op == NEG) {
    const uint32_t r = sub_flags<S>(0, v);
    x_from_c();
    return r;
  } else if constexpr (Op == CLR) {
    m68000.ccr_flags = M68000_Z;
    return 0;
  } else if constexpr (Op == NOT) {
    logic_flags<S>(~v);
    return ~v & mask<S>;
  } else if constexpr (Op == TST) {
    logic_flags<S>(v);
    return v;
  } else if constexpr (Op == TAS) {
    logic_flags<1>(v);
    return v | 0x80;
  } else {
    const uint32_t r = decimal<true>(0, v);
    m68000.ccr_flags = (m68000.ccr_flags & ~M68000_N) | ((r & 0x80) ? M68000_N : 0);
    return r;
  }
}

// The charge of the register form and what a memory operand adds to its
// effective-address time.
constexpr int register_time(int op, int size) {
  if (op == TST) return 4;
  if (op == NBCD) return 6;
  return size == 4 && op != TAS ? 6 : 4;
}
constexpr int memory_base(int op, int size) {
  if (op == TAS) return 14;
  if (op == NBCD) return 8;
  if (op == TST) return 4;
  return size == 4 ? 6 : 4;
}

template <int Op, int S>
struct SingleOp {
  template <Ea M>
  static int run(unsigned op) {
    if constexpr (M == DN) {
      uint32_t& r = dreg(op);
      const uint32_t v = single<Op, S>(r & mask<S>);
      if constexpr (Op != TST) set_low<S>(r, v);
      return charge(register_time(Op, S));
    } else {
      record_prev_pc();
      const uint32_t a = ea_address<S, M>(op & 7);
      if constexpr (Op == CLR) write_mem<S>(a, single<Op, S>(0));
      else if constexpr (Op == TST) single<Op, S>(read_mem<S>(a));
      else write_mem<S>(a, single<Op, S>(read_mem<S>(a)));
      return charge(memory_base(Op, S) + ea_time(S, M));
    }
  }
};

// EXT.W (byte to word), EXT.L (word to long) and SWAP.
template <int Kind>
int extend(unsigned op) {
  uint32_t& r = dreg(op);
  if constexpr (Kind == 0) {
    set_low<2>(r, sext8(r));
    logic_flags<2>(r);
  } else if constexpr (Kind == 1) {
    r = sext16(r);
    logic_flags<4>(r);
  } else {
    r = (r << 16) | (r >> 16);
    logic_flags<4>(r);
  }
  return charge(4);
}

// Extension words an operand of kind M carries (CHK's word operand).
constexpr unsigned extension_words(Ea m) {
  switch (m) {
    case DI: case IX: case AW: case PCDI: case PCIX: case IMM: return 1;
    case AL: return 2;
    default: return 0;
  }
}

struct Chk {
  template <Ea M>
  static int run(unsigned op) {
    if constexpr (in_memory(M)) record_prev_pc();
    const int32_t value = int16_t(dreg(op >> 9));
    const int cycles = 10 + ea_time(2, M);
    if (value < 0) {  // the operand is not addressed
      set_pc_relative(m68000.pc + 2 * extension_words(M));
      m68000.ccr_flags |= M68000_N;
      exception(6);
      return charge(cycles);
    }
    const int32_t bound = int16_t(read_operand<2, M>(op));
    if (value > bound) {
      m68000.ccr_flags &= ~M68000_N;
      exception(6);
    }
    return charge(cycles);
  }
};

// --- MOVEM: the mask word, then the operand's extension words ---

// The base charges of the stores and the loads.
//                                   Dn An (An) (An)+ -(An) d16 d8  abs.W abs.L d16PC d8PC
constexpr ChargeByEa movem_store = {0, 0, 16,  0,    8,    24, 28, 24,   28};
constexpr ChargeByEa movem_load  = {0, 0, 16,  0,    0,    24, 28, 24,   28,   24,   26};

// Each register is charged as it moves, 4 (word) or 8 (long), so a memory
// handler sees the counter of its own transfer; the mode's base follows.
template <int S>
inline void per_register() {
  m68000_cycles_left -= S == 4 ? 8 : 4;
}

// Registers to memory: bit 0 D0 .. bit 15 A7, upwards from the address; for
// -(An) bit 0 A7 .. bit 15 D0, downwards, An written after the last store.
template <int S>
struct MovemStore {
  template <Ea M>
  static int run(unsigned op) {
    record_prev_pc();
    const unsigned list = fetch16();
    if constexpr (M == PD) {
      uint32_t a = areg(op);
      for (unsigned rest = list; rest; rest &= rest - 1) {
        a -= S;
        write_mem<S>(a, reg16(15 - unsigned(std::countr_zero(rest))));
        per_register<S>();
      }
      areg(op) = a;
    } else {
      uint32_t a = ea_address<S, M>(op & 7);
      for (unsigned rest = list; rest; rest &= rest - 1, a += S) {
        write_mem<S>(a, reg16(unsigned(std::countr_zero(rest))));
        per_register<S>();
      }
    }
    return charge(movem_store[M]);
  }
};

// Memory to registers, bit 0 D0 .. bit 15 A7; words are sign-extended into
// the whole register. (An)+ leaves An past the last register read and makes
// no base charge; a counter of zero then ends the slice.
template <int S>
struct MovemLoad {
  template <Ea M>
  static int run(unsigned op) {
    record_prev_pc();
    const unsigned list = fetch16();
    uint32_t a = M == PI ? areg(op) : ea_address<S, M>(op & 7);
    for (unsigned rest = list; rest; rest &= rest - 1, a += S) {
      const uint32_t v = read_mem<S>(a);
      reg16(unsigned(std::countr_zero(rest))) = S == 2 ? sext16(v) : v;
      per_register<S>();
    }
    if constexpr (M == PI) {
      areg(op) = a;
      return m68000_cycles_left > 0 ? M68000_NEXT : M68000_LEAVE;
    }
    return charge(movem_load[M]);
  }
};

constexpr unsigned EA_NO_A7_BYTE = EA_DATA_ALT;
constexpr unsigned EA_WORD_ALT = EA_DATA_ALT & ~(bit(PI7) | bit(PD7));
constexpr unsigned EA_WORD_DATA = EA_DATA & ~(bit(PI7) | bit(PD7));
constexpr unsigned EA_MOVEM_STORE = bit(AI) | bit(PD) | bit(DI) | bit(IX) | bit(AW) | bit(AL);
constexpr unsigned EA_MOVEM_LOAD = EA_CONTROL | bit(PI);

template <int Op, int S>
constexpr OpRow single_row(unsigned match) {
  constexpr unsigned set = S == 1 ? EA_NO_A7_BYTE : EA_WORD_ALT;
  return {0xffc0, uint16_t(match | (S == 1 ? 0 : S == 2 ? 0x40 : 0x80)), S, set, by_ea<SingleOp<Op, S>, set>()};
}

template <int Op>
constexpr std::array<OpRow, 3> sized_rows(unsigned match) {
  return {{single_row<Op, 1>(match), single_row<Op, 2>(match), single_row<Op, 4>(match)}};
}

constexpr HandlerByEa one(M68000Handler h) { return {h}; }

//                                  mask    match   size modes           handlers
constexpr std::array<OpRow, 6> other_rows = {{
    single_row<TAS, 1>(0x4ac0),
    single_row<NBCD, 1>(0x4800),
    {0xfff8, 0x4880, 2, 0,              one(extend<0>)},
    {0xfff8, 0x48c0, 4, 0,              one(extend<1>)},
    {0xfff8, 0x4840, 4, 0,              one(extend<2>)},
    {0xf1c0, 0x4180, 2, EA_WORD_DATA,   by_ea<Chk, EA_WORD_DATA>()},
}};
constexpr std::array<OpRow, 4> movem_rows = {{
    {0xffc0, 0x4880, 2, EA_MOVEM_STORE, by_ea<MovemStore<2>, EA_MOVEM_STORE>()},
    {0xffc0, 0x48c0, 4, EA_MOVEM_STORE, by_ea<MovemStore<4>, EA_MOVEM_STORE>()},
    {0xffc0, 0x4c80, 2, EA_MOVEM_LOAD,  by_ea<MovemLoad<2>, EA_MOVEM_LOAD>()},
    {0xffc0, 0x4cc0, 4, EA_MOVEM_LOAD,  by_ea<MovemLoad<4>, EA_MOVEM_LOAD>()},
}};

}  // namespace

void m68000_claim_single(Claims& c) {
  c.rows(sized_rows<NEGX>(0x4000));
  c.rows(sized_rows<CLR>(0x4200));
  c.rows(sized_rows<NEG>(0x4400));
  c.rows(sized_rows<NOT>(0x4600));
  c.rows(sized_rows<TST>(0x4a00));
  c.rows(other_rows);
}

void m68000_claim_movem(Claims& c) { c.rows(movem_rows); }

}  // namespace m68k
