// Opcode lines 5, 6 and 7: ADDQ and SUBQ, Scc, DBcc, the branches Bcc, BRA
// and BSR, and MOVEQ. Relative branches keep the PC to 24 bits; the fetch
// window (m68000_ops.h) follows a PC that leaves it. Differences from the
// published times: an expired DBcc costs 12 (not 14), a Bcc.W not taken 8
// (not 12).
//
// ADDQ.B #q,An (undefined on the 68000) acts like the word and long forms;
// MOVEQ ignores bit 8, so 0x7100-0x71FF and the like run as MOVEQ.
#include "cpu/m68000/m68000_ops.h"

namespace m68k {
namespace {

template <bool Sub, int S>
struct Quick {
  template <Ea M>
  static int run(unsigned op) {
    const uint32_t field = (op >> 9) & 7, q = field ? field : 8;
    if constexpr (M == AN) {
      areg(op) = Sub ? areg(op) - q : areg(op) + q;
      return charge(8);
    } else if constexpr (M == DN) {
      uint32_t& r = dreg(op);
      set_low<S>(r, Sub ? sub_flags<S>(r, q) : add_flags<S>(r, q));
      x_from_c();
      return charge(S == 4 ? 8 : 4);
    } else {
      record_prev_pc();
      const uint32_t a = ea_address<S, M>(op & 7);
      const uint32_t v = read_mem<S>(a);
      write_mem<S>(a, Sub ? sub_flags<S>(v, q) : add_flags<S>(v, q));
      x_from_c();
      return charge((S == 4 ? 12 : 8) + ea_time(S, M));
    }
  }
};

template <int CC>
struct Scc {
  template <Ea M>
  static int run(unsigned op) {
    const bool holds = condition(CC);
    if constexpr (M == DN) {
      set_low<1>(dreg(op), holds ? 0xff : 0);
      return charge(holds ? 6 : 4);
    } else {
      record_prev_pc();
      write_mem<1>(ea_address<1, M>(op & 7), holds ? 0xff : 0);
      return charge(8 + ea_time(1, M));
    }
  }
};

// The PC is at the displacement word.
template <int CC>
int dbcc(unsigned op) {
  if (condition(CC)) {
    set_pc_relative(m68000.pc + 2);
    return charge(12);
  }
  uint32_t& r = dreg(op);
  const uint32_t count = (r - 1) & 0xffff;
  set_low<2>(r, count);
  if (count == 0xffff) {
    set_pc_relative(m68000.pc + 2);
    return charge(12);
  }
  set_pc_relative(m68000.pc + sext16(peek16(m68000.pc)));
  return charge(10);
}

// Form 8: displacement in the opcode; 16 and 32: in extension words.
template <int CC, int Form>
int branch(unsigned op) {
  const uint32_t base = m68000.pc;
  uint32_t disp;
  if constexpr (Form == 8) disp = sext8(op);
  else if constexpr (Form == 16) disp = sext16(peek16(base));
  else disp = (uint32_t(peek16(base)) << 16) | peek16(base + 2);
  const uint32_t next = (base + (Form == 8 ? 0 : Form / 8)) & 0xffffff;
  if constexpr (CC == 1) {  // BSR
    m68000.pc = next;
    m68000.a[7] -= 4;
    write_mem<4>(m68000.a[7], next);
    set_pc_relative(base + disp);
    return charge(18);
  } else {
    if (CC == 0 || condition(CC)) {
      set_pc_relative(base + disp);
      return charge(10);
    }
    m68000.pc = next;
    return charge(8);
  }
}

int moveq(unsigned op) {
  const uint32_t v = sext8(op);
  dreg(op >> 9) = v;
  logic_flags<4>(v);
  return charge(4);
}

constexpr HandlerByEa one(M68000Handler h) { return {h}; }

template <bool Sub, int S>
constexpr OpRow quick_row() {
  return {0xf1c0, uint16_t(0x5000 | (Sub ? 0x100 : 0) | (S == 1 ? 0 : S == 2 ? 0x40 : 0x80)), S, EA_ALTERABLE,
          by_ea<Quick<Sub, S>, EA_ALTERABLE>()};
}

template <int CC>
void claim_condition(Claims& c) {
  const uint16_t cc = uint16_t(CC << 8);
  //       mask    match          size modes        handlers
  c.row({0xfff8, uint16_t(0x50c8 | cc), 1, 0, one(dbcc<CC>)});
  c.row({0xffc0, uint16_t(0x50c0 | cc), 1, EA_DATA_ALT, by_ea<Scc<CC>, EA_DATA_ALT>()});
  c.row({0xffff, uint16_t(0x6000 | cc), 2, 0, one(branch<CC, 16>)});
  c.row({0xffff, uint16_t(0x60ff | cc), 4, 0, one(branch<CC, 32>)});
  for (unsigned d = 1; d < 0xff; ++d) c.word(0x6000u | cc | d, branch<CC, 8>);
}

}  // namespace

void m68000_claim_quick_branch(Claims& c) {
  for (const OpRow& r : {quick_row<false, 1>(), quick_row<false, 2>(), quick_row<false, 4>(),
                         quick_row<true, 1>(), quick_row<true, 2>(), quick_row<true, 4>()})
    c.row(r);
  [&]<int... CC>(std::integer_sequence<int, CC...>) {
    (claim_condition<CC>(c), ...);
  }(std::make_integer_sequence<int, 16>{});
  c.row({0xf000, 0x7000, 4, 0, one(moveq)});
}

}  // namespace m68k
