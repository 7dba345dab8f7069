// From opcode line 4: LEA, PEA and the status-register moves (MOVE from SR,
// the 68010's MOVE from CCR, MOVE to CCR, MOVE to SR). MOVE from SR stays
// unprivileged as on the 68000. LEA and PEA are charged the published time
// plus an effective-address time.
#include "cpu/m68000/m68000_ops.h"

namespace m68k {
namespace {

// Control-mode charges of LEA (PEA 8 more).
//                                 Dn An (An) (An)+ -(An) d16 d8  abs.W abs.L d16PC d8PC
constexpr ChargeByEa lea_time = {0, 0, 12,  0,    0,    20, 26, 20,   24,   20,   22};

struct Lea {
  template <Ea M>
  static int run(unsigned op) {
    areg(op >> 9) = ea_address<4, M>(op & 7);
    return charge(lea_time[M]);
  }
};

struct Pea {
  template <Ea M>
  static int run(unsigned op) {
    record_prev_pc();
    const uint32_t ea = ea_address<4, M>(op & 7);
    m68000.a[7] -= 4;
    write_mem<4>(m68000.a[7], ea);
    return charge(lea_time[M] + 8);
  }
};

// MOVE from SR (Ccr false) and MOVE from CCR: the word is written, not read.
template <bool Ccr>
struct MoveFromSr {
  template <Ea M>
  static int run(unsigned op) {
    const uint32_t v = Ccr ? m68000_get_sr() & 0x1f : m68000_get_sr();
    if constexpr (M == DN) {
      set_low<2>(dreg(op), v);
      return charge(6);
    } else {
      record_prev_pc();
      write_mem<2>(ea_address<2, M>(op & 7), v);
      return charge(8 + ea_time(2, M));
    }
  }
};

struct MoveToCcr {
  template <Ea M>
  static int run(unsigned op) {
    if constexpr (in_memory(M)) record_prev_pc();
    const uint32_t v = read_operand<2, M>(op);
    m68000.x_flag = (v >> 4) & 1;
    m68000.ccr_flags = v & 15;
    return charge(12 + ea_time(2, M));
  }
};

struct MoveToSr {
  template <Ea M>
  static int run(unsigned op) {
    if constexpr (in_memory(M)) record_prev_pc();
    if (!supervisor()) return privilege_violation(12 + ea_time(2, M));
    m68000_set_sr(read_operand<2, M>(op));
    charge(12 + ea_time(2, M));
    return M68000_CHECK_IRQ;
  }
};

constexpr unsigned EA_WORD_ALT = EA_DATA_ALT & ~(bit(PI7) | bit(PD7));
constexpr unsigned EA_WORD_DATA = EA_DATA & ~(bit(PI7) | bit(PD7));

//                                   mask    match   size modes          handlers
constexpr std::array<OpRow, 6> rows = {{
    {0xf1c0, 0x41c0, 4, EA_CONTROL,   by_ea<Lea, EA_CONTROL>()},
    {0xffc0, 0x4840, 4, EA_CONTROL,   by_ea<Pea, EA_CONTROL>()},
    {0xffc0, 0x40c0, 2, EA_WORD_ALT,  by_ea<MoveFromSr<false>, EA_WORD_ALT>()},
    {0xffc0, 0x42c0, 2, EA_WORD_ALT,  by_ea<MoveFromSr<true>, EA_WORD_ALT>()},
    {0xffc0, 0x44c0, 2, EA_WORD_DATA, by_ea<MoveToCcr, EA_WORD_DATA>()},
    {0xffc0, 0x46c0, 2, EA_WORD_DATA, by_ea<MoveToSr, EA_WORD_DATA>()},
}};

}  // namespace

void m68000_claim_line4(Claims& c) { c.rows(rows); }

}  // namespace m68k
