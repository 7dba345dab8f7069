// Opcode line E: ASL, ASR, LSL, LSR, ROXL, ROXR, ROL and ROR, in the
// register form (byte, word, long; count 1-8 from the opcode or 0-63 from a
// data register) and the memory form (one word shifted by one place).
// Register forms cost 6 (long 8) + 2n for a count of n, as published.
//
// Register form: 1110 ccc d ss i tt rrr; memory form: 1110 0tt d 11 mmm rrr
// (d: 1 left; tt: 0 arithmetic, 1 logical, 2 through X, 3 rotate).
#include "cpu/m68000/m68000_ops.h"

namespace m68k {
namespace {

enum Type { AS, LS, ROX, RO };

// v shifted or rotated n places (0-63) at size S, with the condition codes.
template <int T, bool Left, int S>
uint32_t shift(uint32_t v, unsigned n) {
  constexpr unsigned w = S * 8;
  constexpr uint64_t m = mask<S>;
  const uint64_t x = v & m;
  uint64_t r = x;
  bool c = false, overflow = false;
  bool keep_x = n == 0 || T == RO;
  if constexpr (T == AS || T == LS) {
    if (n == 0) {
    } else if (Left) {
      r = n < w ? (x << n) & m : 0;
      c = n <= w && ((x >> (w - n)) & 1);
      if constexpr (T == AS) {  // the top n + 1 bits (all w once n >= w) not all alike
        const uint64_t top = n + 1 >= w ? m : m & ~(m >> (n + 1));
        overflow = (x & top) != 0 && (x & top) != top;
      }
    } else if (T == AS) {
      const bool sign = x >> (w - 1);
      const uint64_t wide = x | (sign ? m << w : 0);  // the sign bit copied above the operand
      r = n < w ? (wide >> n) & m : (sign ? m : 0);
      c = n < w ? (x >> (n - 1)) & 1 : sign;
    } else {
      r = n < w ? x >> n : 0;
      c = n <= w && ((x >> (n - 1)) & 1);
    }
  } else if constexpr (T == RO) {
    const unsigned k = n % w;
    if (k) r = Left ? ((x << k) | (x >> (w - k))) & m : ((x >> k) | (x << (w - k))) & m;
    c = n != 0 && (Left ? (r & 1) : (r >> (w - 1)) & 1);
  } else {  // ROX: the operand and X as one (w + 1)-bit quantity
    const unsigned k = n % (w + 1);
    const uint64_t all = (uint64_t(1) << (w + 1)) - 1;
    uint64_t q = x | (uint64_t(m68000.x_flag & 1) << w);
    if (k) q = Left ? ((q << k) | (q >> (w + 1 - k))) & all : ((q >> k) | (q << (w + 1 - k))) & all;
    r = q & m;
    c = (q >> w) & 1;
    keep_x = false;
  }
  const uint32_t result = uint32_t(r);
  m68000.ccr_flags = nz<S>(result) | (overflow ? M68000_V : 0) | (c ? M68000_C : 0);
  if (!keep_x) m68000.x_flag = c;
  return result;
}

// Count: 0 from the opcode's count field (0 meaning 8), -1 from Dx, else fixed.
template <int T, bool Left, int S, int Count>
int shift_register(unsigned op) {
  unsigned n;
  if constexpr (Count > 0) n = unsigned(Count);
  else if constexpr (Count == 0) n = ((op >> 9) & 7) ? (op >> 9) & 7 : 8;
  else n = dreg(op >> 9) & 63;
  m68000_cycles_left -= int(2 * n);
  uint32_t& r = dreg(op);
  set_low<S>(r, shift<T, Left, S>(r & mask<S>, n));
  return charge(S == 4 ? 8 : 6);
}

template <int T, bool Left>
struct ShiftMemory {
  template <Ea M>
  static int run(unsigned op) {
    record_prev_pc();
    const uint32_t a = ea_address<2, M>(op & 7);
    write_mem<2>(a, shift<T, Left, 2>(read_mem<2>(a), 1));
    return charge(8 + ea_time(2, M));
  }
};

template <int T, bool Left, int S>
void claim_register(Claims& c) {
  const unsigned base = 0xe000u | (Left ? 0x100 : 0) | (S == 1 ? 0 : S == 2 ? 0x40 : 0x80) | unsigned(T) << 3;
  for (unsigned field = 0; field < 8; ++field)
    for (unsigned r = 0; r < 8; ++r) {
      const unsigned w = base | field << 9 | r;
      if (T == AS && Left && field == 1) c.word(w, shift_register<T, Left, S, 1>);
      else c.word(w, shift_register<T, Left, S, 0>);
      c.word(w | 0x20, shift_register<T, Left, S, -1>);
    }
}

template <int T, bool Left>
void claim_type(Claims& c) {
  claim_register<T, Left, 1>(c);
  claim_register<T, Left, 2>(c);
  claim_register<T, Left, 4>(c);
  constexpr unsigned set = EA_MEM_ALT & ~(bit(PI7) | bit(PD7));
  c.row({0xffc0, uint16_t(0xe0c0 | T << 9 | (Left ? 0x100 : 0)), 2, set, by_ea<ShiftMemory<T, Left>, set>()});
}

}  // namespace

void m68000_claim_shift(Claims& c) {
  claim_type<AS, false>(c);
  claim_type<AS, true>(c);
  claim_type<LS, false>(c);
  claim_type<LS, true>(c);
  claim_type<ROX, false>(c);
  claim_type<ROX, true>(c);
  claim_type<RO, false>(c);
  claim_type<RO, true>(c);
}

}  // namespace m68k
