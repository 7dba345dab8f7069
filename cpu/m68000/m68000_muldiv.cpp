// MULU, MULS (line C), DIVU, DIVS (line 8) and the decimal ABCD and SBCD.
// Multiplies and divides cost a fixed time whatever the operands (the
// published times depend on the data); a divide charges its whole time
// before it reads the source and leaves the run at a counter of zero too.
#include "cpu/m68000/m68000_ops.h"

namespace m68k {
namespace {

template <bool Signed>
struct Multiply {
  template <Ea M>
  static int run(unsigned op) {
    if constexpr (in_memory(M)) record_prev_pc();
    const uint32_t s = read_operand<2, M>(op);
    uint32_t& r = dreg(op >> 9);
    const uint32_t p = Signed ? uint32_t(int32_t(int16_t(r)) * int32_t(int16_t(s))) : (r & 0xffff) * s;
    r = p;
    logic_flags<4>(p);
    return charge(70 + ea_time(2, M));
  }
};

// The divides' source additions: d8(An,Xn) 12 and #imm 4, the rest as EA time.
constexpr int divide_ea(Ea m) { return m == IX ? 12 : m == IMM ? 4 : ea_time(2, m); }

template <bool Signed>
struct Divide {
  template <Ea M>
  static int run(unsigned op) {
    if constexpr (in_memory(M)) record_prev_pc();
    const int total = (Signed ? 150 : 133) + divide_ea(M);
    m68000_cycles_left -= total;
    const uint32_t s = read_operand<2, M>(op);
    uint32_t& r = dreg(op >> 9);
    if (s == 0) {
      m68000_cycles_left += total - (38 + divide_ea(M));
      exception(5);  // stacks the next instruction's address
      return m68000_cycles_left > 0 ? M68000_NEXT : M68000_LEAVE;
    }
    int64_t q, rem;
    if constexpr (Signed) {
      const int64_t n = int32_t(r), dv = int16_t(s);
      q = n / dv;
      rem = n % dv;
    } else {
      q = r / s;
      rem = r % s;
    }
    const bool overflow = Signed ? (q < -32768 || q > 32767) : q > 0xffff;
    if (overflow) {
      m68000.ccr_flags |= M68000_V;
    } else {
      r = (uint32_t(rem) << 16) | (uint32_t(q) & 0xffff);
      logic_flags<2>(uint32_t(q));
    }
    return m68000_cycles_left > 0 ? M68000_NEXT : M68000_LEAVE;
  }
};

template <bool Sub, bool Memory>
int bcd(unsigned op) {
  if constexpr (Memory) {
    record_prev_pc();
    const unsigned y = op & 7, x = (op >> 9) & 7;
    areg(y) -= y == 7 ? 2 : 1;
    const uint32_t s = read_mem<1>(areg(y));
    areg(x) -= x == 7 ? 2 : 1;
    const uint32_t d = read_mem<1>(areg(x));
    write_mem<1>(areg(x), decimal<Sub>(d, s));
    return charge(18);
  } else {
    uint32_t& r = dreg(op >> 9);
    set_low<1>(r, decimal<Sub>(r & 0xff, dreg(op) & 0xff));
    return charge(6);
  }
}

constexpr unsigned EA_WORD_DATA = EA_DATA & ~(bit(PI7) | bit(PD7));
constexpr HandlerByEa one(M68000Handler h) { return {h}; }

//                                      mask    match   size modes         handlers
constexpr std::array<OpRow, 8> rows = {{
    {0xf1c0, 0xc0c0, 2, EA_WORD_DATA, by_ea<Multiply<false>, EA_WORD_DATA>()},
    {0xf1c0, 0xc1c0, 2, EA_WORD_DATA, by_ea<Multiply<true>, EA_WORD_DATA>()},
    {0xf1c0, 0x80c0, 2, EA_WORD_DATA, by_ea<Divide<false>, EA_WORD_DATA>()},
    {0xf1c0, 0x81c0, 2, EA_WORD_DATA, by_ea<Divide<true>, EA_WORD_DATA>()},
    {0xf1f8, 0xc100, 1, 0,            one(bcd<false, false>)},
    {0xf1f8, 0xc108, 1, 0,            one(bcd<false, true>)},
    {0xf1f8, 0x8100, 1, 0,            one(bcd<true, false>)},
    {0xf1f8, 0x8108, 1, 0,            one(bcd<true, true>)},
}};

}  // namespace

void m68000_claim_muldiv(Claims& c) { c.rows(rows); }

}  // namespace m68k
