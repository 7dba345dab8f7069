// What every 68000 handler shares: the effective-address kinds and their
// times, extension-word fetch, operand access on the 24-bit bus, condition
// codes, and the claim rows through which each family fills its words of
// the dispatch table.
//
// A handler is entered with m68000.pc already past its opcode word. The run
// loop works on m68000.pc directly, so the context's PC is the current one
// at every bus call, as memory handlers that read the PC expect.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/memory.h"
#include "cpu/m68000/m68000.h"

namespace m68k {

// Effective-address kinds of a handler. DN reads opcode bits 3-0 as D0-A7,
// so one register-source handler serves Dn and An; PI7 and PD7 are the byte
// (A7)+ and -(A7), which step A7 by 2.
enum Ea : int { DN, AN, AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX, IMM, PI7, PD7, EA_KINDS };

constexpr unsigned bit(Ea e) { return 1u << e; }
inline constexpr unsigned EA_MEM_ALT =
    bit(AI) | bit(PI) | bit(PD) | bit(DI) | bit(IX) | bit(AW) | bit(AL) | bit(PI7) | bit(PD7);
inline constexpr unsigned EA_DATA_ALT = bit(DN) | EA_MEM_ALT;
inline constexpr unsigned EA_ALTERABLE = EA_DATA_ALT | bit(AN);
inline constexpr unsigned EA_DATA = EA_DATA_ALT | bit(PCDI) | bit(PCIX) | bit(IMM);
inline constexpr unsigned EA_ALL = EA_DATA | bit(AN);
inline constexpr unsigned EA_CONTROL = bit(AI) | bit(DI) | bit(IX) | bit(AW) | bit(AL) | bit(PCDI) | bit(PCIX);

// The kind of the mode/register field (mode in bits 5-3, register in 2-0)
// for an operand of `size` bytes; EA_KINDS for mode 7 registers 5-7.
constexpr int ea_kind(unsigned field, int size) {
  const unsigned mode = (field >> 3) & 7, reg = field & 7;
  switch (mode) {
    case 0: return DN;
    case 1: return AN;
    case 2: return AI;
    case 3: return size == 1 && reg == 7 ? PI7 : PI;
    case 4: return size == 1 && reg == 7 ? PD7 : PD;
    case 5: return DI;
    case 6: return IX;
    default: return reg <= 4 ? int(AW) + int(reg) : int(EA_KINDS);
  }
}

constexpr bool in_memory(Ea e) { return e != DN && e != AN && e != IMM; }

// A charge per kind, for instructions that cost their own figure in each
// mode (LEA, PEA, JMP, JSR, the MOVEM bases); 0 for kinds they do not take.
using ChargeByEa = std::array<int, EA_KINDS>;

// Effective-address time of an operand: byte and word, long.
constexpr int ea_time(int size, Ea e) {
  constexpr std::array<int, EA_KINDS> word = {0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 0, 4, 6};
  constexpr std::array<int, EA_KINDS> lng = {0, 0, 8, 8, 10, 12, 14, 12, 16, 12, 14, 0, 8, 10};
  return size == 4 ? lng[e] : word[e];
}

template <int S>
inline constexpr uint32_t mask = S == 1 ? 0xffu : S == 2 ? 0xffffu : 0xffffffffu;
template <int S>
inline constexpr uint32_t msb = S == 1 ? 0x80u : S == 2 ? 0x8000u : 0x80000000u;

// --- registers ---
inline uint32_t& dreg(unsigned n) { return m68000.d[n & 7]; }
inline uint32_t& areg(unsigned n) { return m68000.a[n & 7]; }
inline uint32_t& reg16(unsigned n) { return (n & 8) ? m68000.a[n & 7] : m68000.d[n & 7]; }
template <int S>
inline void set_low(uint32_t& r, uint32_t v) {
  r = (r & ~mask<S>) | (v & mask<S>);
}
constexpr uint32_t sext8(uint32_t v) { return uint32_t(int32_t(int8_t(v))); }
constexpr uint32_t sext16(uint32_t v) { return uint32_t(int32_t(int16_t(v))); }

// --- instruction stream ---
// Opcode and extension words come straight from host memory while the PC
// lies in the fetch window: the part of its 64 KB page under the memory
// element the opcode base was selected for, where host memory lies behind
// it. Anywhere else fetch_outside re-selects the base, or reads the word
// through the bus when no host memory lies behind the PC. The base itself is
// read at every fetch, so a bank re-pointed under the PC during a run
// (mem_set_bank_base selects the base anew) is followed at once.
extern uint32_t fetch_first, fetch_limit;  // direct while pc - fetch_first < fetch_limit
unsigned fetch_outside(uint32_t pc);

inline unsigned peek16(uint32_t pc) {
  pc &= 0xffffff;
  if (pc - fetch_first < fetch_limit) [[likely]] {
    uint16_t w;
    std::memcpy(&w, mem_opcode_base + pc, 2);
    return w;
  }
  return fetch_outside(pc);
}
inline unsigned fetch16() {
  const uint32_t pc = m68000.pc;
  const unsigned w = peek16(pc);
  m68000.pc = (pc + 2) & 0xffffff;
  return w;
}
inline uint32_t fetch32() {
  const uint32_t high = fetch16();
  return (high << 16) | fetch16();
}
// The opcode RESET fetched before calling its hook (M68000_AGAIN).
extern unsigned prefetched_opcode;
// A relative branch or skip: the PC stays within the 24-bit bus.
inline void set_pc_relative(uint32_t pc) { m68000.pc = pc & 0xffffff; }
inline void record_prev_pc() { m68000.prev_pc = m68000.pc - 2; }

// --- memory (addresses reduced to 24 bits, registers keep 32) ---
template <int S>
inline uint32_t read_mem(uint32_t a) {
  a &= 0xffffff;
  if constexpr (S == 1) return uint32_t(bus24_read_byte(int(a)));
  else if constexpr (S == 2) return uint32_t(bus24_read_word(int(a))) & 0xffff;
  else return uint32_t(bus24_read_long(int(a)));
}
template <int S>
inline void write_mem(uint32_t a, uint32_t v) {
  a &= 0xffffff;
  if constexpr (S == 1) bus24_write_byte(int(a), int(v & 0xff));
  else if constexpr (S == 2) bus24_write_word(int(a), int(v & 0xffff));
  else bus24_write_long(int(a), int(v));
}

// d8(base,Xn): the brief index word at the PC.
inline uint32_t indexed(uint32_t base) {
  const unsigned w = fetch16();
  uint32_t x = reg16(w >> 12);
  if (!(w & 0x800)) x = sext16(x);
  return base + x + sext8(w);
}

// The address of a memory operand; (An)+ and -(An) update An first.
template <int S, Ea M>
inline uint32_t ea_address(unsigned r) {
  if constexpr (M == AI) return areg(r);
  else if constexpr (M == PI) { const uint32_t a = areg(r); areg(r) = a + S; return a; }
  else if constexpr (M == PI7) { const uint32_t a = m68000.a[7]; m68000.a[7] = a + 2; return a; }
  else if constexpr (M == PD) return areg(r) -= S;
  else if constexpr (M == PD7) return m68000.a[7] -= 2;
  else if constexpr (M == DI) { const uint32_t a = areg(r); return a + sext16(fetch16()); }
  else if constexpr (M == IX) return indexed(areg(r));
  else if constexpr (M == AW) return sext16(fetch16());
  else if constexpr (M == AL) return fetch32();
  else if constexpr (M == PCDI) { const uint32_t base = m68000.pc; return base + sext16(fetch16()); }
  else if constexpr (M == PCIX) return indexed(m68000.pc);
  else { static_assert(M == PCIX, "no address for this kind"); return 0; }
}

// A source operand of any kind (DN: D0-A7 by opcode bits 3-0).
template <int S, Ea M>
inline uint32_t read_operand(unsigned op) {
  if constexpr (M == DN || M == AN) return reg16(op & 15) & mask<S>;
  else if constexpr (M == IMM) {
    if constexpr (S == 4) return fetch32();
    else return fetch16() & mask<S>;
  } else return read_mem<S>(ea_address<S, M>(op & 7));
}

// --- condition codes ---
template <int S>
inline uint32_t nz(uint32_t r) {
  return ((r & msb<S>) ? M68000_N : 0) | ((r & mask<S>) ? 0 : M68000_Z);
}
template <int S>
inline void logic_flags(uint32_t r) { m68000.ccr_flags = nz<S>(r); }
// d + s (+ x): flags of the addition at size S; returns the result.
template <int S>
inline uint32_t add_flags(uint32_t d, uint32_t s, uint32_t x = 0) {
  const uint64_t wide = uint64_t(d & mask<S>) + (s & mask<S>) + x;
  const uint32_t r = uint32_t(wide) & mask<S>;
  const bool c = (wide >> (S * 8)) & 1;
  const bool v = ((s ^ r) & (d ^ r)) & msb<S>;
  m68000.ccr_flags = nz<S>(r) | (v ? M68000_V : 0) | (c ? M68000_C : 0);
  return r;
}
// d - s (- x): flags of the subtraction at size S; returns the result.
template <int S>
inline uint32_t sub_flags(uint32_t d, uint32_t s, uint32_t x = 0) {
  const uint64_t wide = uint64_t(d & mask<S>) - (s & mask<S>) - x;
  const uint32_t r = uint32_t(wide) & mask<S>;
  const bool c = (wide >> (S * 8)) & 1;
  const bool v = ((s ^ d) & (r ^ d)) & msb<S>;
  m68000.ccr_flags = nz<S>(r) | (v ? M68000_V : 0) | (c ? M68000_C : 0);
  return r;
}
inline void x_from_c() { m68000.x_flag = m68000.ccr_flags & M68000_C; }

// ABCD, SBCD and NBCD: the byte sum or difference with X, then the decimal
// adjust; C and X take the decimal carry, Z is only ever cleared, N follows C.
template <bool Sub>
inline uint32_t decimal(uint32_t d, uint32_t s) {
  const int x = int(m68000.x_flag & 1);
  int sum, r;
  bool c;
  if constexpr (!Sub) {
    sum = int(d) + int(s) + x;
    const bool h = (int(d & 15) + int(s & 15) + x) > 15;
    const int s8 = sum & 0xff;
    r = s8;
    if ((s8 & 15) > 9 || h) r += 6;
    c = s8 > 0x99 || sum > 0xff;
    if (c) r += 0x60;
  } else {
    sum = int(d) - int(s) - x;
    const bool h = (int(d & 15) - int(s & 15) - x) < 0;
    const int s8 = sum & 0xff;
    r = s8;
    c = false;
    if ((s8 & 15) > 9 || h) {
      c = sum < 0 || r < 6;
      r -= 6;
    }
    if (s8 > 0x99 || sum < 0) {
      r -= 0x60;
      c = true;
    }
  }
  r &= 0xff;
  uint32_t f = m68000.ccr_flags & (M68000_Z | M68000_V);
  if (r) f &= ~M68000_Z;
  if (c) f |= M68000_C | M68000_N;
  m68000.ccr_flags = f;
  m68000.x_flag = c;
  return uint32_t(r);
}

// The sixteen conditions, as a bit mask over the 16 values of N Z V C.
inline constexpr std::array<uint16_t, 16> condition_masks = [] {
  std::array<uint16_t, 16> t{};
  for (unsigned f = 0; f < 16; ++f) {
    const bool n = f & 8, z = f & 4, v = f & 2, c = f & 1;
    const bool holds[16] = {true,  false,  !c && !z, c || z, !c,     c,      !z,           z,
                            !v,    v,      !n,       n,      n == v, n != v, !z && n == v, z || n != v};
    for (int cc = 0; cc < 16; ++cc)
      if (holds[cc]) t[cc] |= uint16_t(1u << f);
  }
  return t;
}();
inline bool condition(unsigned cc) { return (condition_masks[cc & 15] >> (m68000.ccr_flags & 15)) & 1; }

// --- charge and exceptions ---
inline int charge(int cycles) {
  m68000_cycles_left -= cycles;
  return M68000_NEXT;
}
inline bool supervisor() { return m68000.status_byte & 0x20; }
// Exception with the PC to stack in place, then the new PC loaded.
inline void exception(int vector) {
  m68000_raise_exception(vector);
  m68000_load_pc(m68000.pc);
}
// A privileged instruction in user mode: stacks its own opcode address.
inline int privilege_violation(int own_cycles) {
  set_pc_relative(m68000.pc - 2);
  exception(8);
  return charge(own_cycles);
}

// --- claim rows ---
using HandlerByEa = std::array<M68000Handler, EA_KINDS>;

// `Op::run<M>` for every kind in `set` (null elsewhere).
template <class Op, unsigned Set, Ea M>
constexpr M68000Handler handler_if_in_set() {
  if constexpr ((Set >> M) & 1) return &Op::template run<M>;
  else return nullptr;
}
template <class Op, unsigned Set>
constexpr HandlerByEa by_ea() {
  return []<size_t... I>(std::index_sequence<I...>) {
    return HandlerByEa{handler_if_in_set<Op, Set, Ea(I)>()...};
  }(std::make_index_sequence<EA_KINDS>{});
}

// One opcode pattern of a family: the words w with (w & mask) == match whose
// bits 5-0 name a kind in `ea_set` (for an operand of `size` bytes) go to
// that kind's handler; rows with an empty set take every matching word.
struct OpRow {
  uint16_t mask, match;
  int size;
  unsigned ea_set;
  HandlerByEa handlers;
};

// Collects a family's claims while the dispatch table is built.
class Claims {
 public:
  explicit Claims(int family) : family_(family) {}
  void word(unsigned w, M68000Handler h);
  void rows(const OpRow* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) row(rows[i]);
  }
  template <size_t N>
  void rows(const std::array<OpRow, N>& t) {
    rows(t.data(), N);
  }
  void row(const OpRow& r);

 private:
  int family_;
};

// The families, in the order of m68000_family_names (1 and up).
void m68000_claim_move(Claims& c);
void m68000_claim_line0(Claims& c);
void m68000_claim_line4(Claims& c);
void m68000_claim_quick_branch(Claims& c);
void m68000_claim_arith(Claims& c);
void m68000_claim_logic(Claims& c);
void m68000_claim_muldiv(Claims& c);
void m68000_claim_single(Claims& c);
void m68000_claim_movem(Claims& c);
void m68000_claim_control(Claims& c);
void m68000_claim_shift(Claims& c);

}  // namespace m68k
