// Building blocks of the 6502-family opcode tables: access shapes (read,
// write, read-modify-write, ...) x addressing modes x operations. Every handler
// is one template instance with its cycle count written out; the run loop
// (m6502_run.h) inlines all 256 of a table into one threaded loop, so an
// instruction costs no call and no decoding.
//
// The handlers work on M6502Live, the registers as the run loop holds them
// in its locals; the record m6502 is brought up to date before every call out
// of the core (see `outside`).
//
// Memory: opcode and operand bytes come straight from the opcode and operand
// images; every data access (operands, pointers, stack, vectors) is one bus
// access per byte touched, answered in line when it hits plain memory (page
// zero and the stack without even the lookup when their pages are plain
// memory), and the core makes none of the dummy accesses of the real chips.
#pragma once
#include <cstring>
#include <type_traits>

#include "core/errorlog.h"
#include "core/memory.h"
#include "cpu/m6502/m6502.h"

// The registers, the cycle count and the memory view, copied into locals of
// the run loop so that the compiler keeps them in host registers: a byte
// stored to emulated RAM may alias any global, but never a local whose address
// is not taken. Every function taking an M6502Live& is inlined into the loop.
// N and Z are kept as the value they were set from, and put into p only when
// p is pushed or the record is written. The registers that are only written
// here (PPC, EA and the zero-page pointer) and the interrupt requests, which
// the line routines set, stay in the record.
struct M6502Live {
  uint16_t pc;  // the low 16 bits of PC: the address
  uint8_t a, x, y;
  uint8_t p;    // the status bits but N and Z, which are kept as nz
  unsigned nz;  // N is bit 15; Z is set when the low byte is 0
  uint8_t s;    // S, the low byte of the stack pointer
  uint32_t pc_high, sp_high, zp_high;  // the rest of those words, kept as stepping keeps it
  int left;  // m6502_cycles_left
  const uint8_t* read_lookup;
  const uint8_t* write_lookup;
  uint8_t* ram;
  const uint8_t* opcodes;
  const uint8_t* operands;
  uint8_t opcode_element;  // mem_opcode_element
  // Page zero and the stack page lie at 0x0000 and 0x0100 and are plain
  // memory for reads and writes: their accesses skip the lookup.
  bool zp_direct, stack_direct;
};

namespace m6502_ops {

using Cpu = M6502Live;
inline M6502Context& r = m6502;

// Registers are always stored whole, never through a narrower store, so the
// next whole-word load is not held up.
inline unsigned pc16() { return r.pc & 0xffff; }
inline unsigned s_reg() { return r.sp & 0xff; }
inline void set_s(unsigned s) { r.sp = with_low8(r.sp, s); }

// --- flags ---
inline void set_nz(Cpu& c, unsigned v) {
  v &= 0xff;
  c.nz = v | v << 8;
}
inline void set_z(Cpu& c, bool on) { c.nz = (c.nz & 0xff00) | (on ? 0 : 1); }
// C, V, D and I (N and Z go through set_nz and set_z).
inline void set_flag(Cpu& c, uint8_t f, bool on) { c.p = uint8_t((c.p & ~f) | (on ? f : 0)); }
template <uint8_t Flag>
inline bool flag(const Cpu& c) {
  if constexpr (Flag == M6502_N) return c.nz & 0x8000;
  else if constexpr (Flag == M6502_Z) return !(c.nz & 0xff);
  else return c.p & Flag;
}
// The whole status byte, and the status byte replaced.
inline uint8_t flags(const Cpu& c) {
  return uint8_t(c.p | (c.nz >> 8 & M6502_N) | (c.nz & 0xff ? 0 : M6502_Z));
}
inline void set_flags(Cpu& c, unsigned v) {
  c.p = uint8_t(v & ~(M6502_N | M6502_Z));
  c.nz = (v & M6502_N) << 8 | (v & M6502_Z ? 0 : 1);
}

// --- the record and the live copy ---
static_assert(MEM_ELEMENT_RAM == 0);
inline bool page_is_ram(const Cpu& c, unsigned page) {
  uint64_t rw[4];
  std::memcpy(rw, c.read_lookup + page * 16, 16);
  std::memcpy(rw + 2, c.write_lookup + page * 16, 16);
  return !(rw[0] | rw[1] | rw[2] | rw[3]);
}
inline void load(Cpu& c) {
  c.pc = uint16_t(r.pc);
  c.pc_high = r.pc & ~0xffffu;
  c.s = uint8_t(r.sp);
  c.sp_high = r.sp & ~0xffu;
  c.zp_high = r.zp & ~0xffu;
  c.a = r.a, c.x = r.x, c.y = r.y;
  set_flags(c, r.p);
  c.left = m6502_cycles_left;
  c.read_lookup = mem_read_lookup;
  c.write_lookup = mem_write_lookup;
  c.ram = mem_ram_base;
  c.opcodes = mem_opcode_base;
  c.operands = mem_operand_base;
  c.opcode_element = mem_opcode_element;
  c.zp_direct = !(c.zp_high & 0xff00) && page_is_ram(c, 0x00);
  c.stack_direct = (c.sp_high & 0xff00) == 0x100 && page_is_ram(c, 0x01);
}
inline void save(const Cpu& c) {
  r.pc = c.pc_high | c.pc;
  r.sp = c.sp_high | c.s;
  r.a = c.a, r.x = c.x, r.y = c.y, r.p = flags(c);
  m6502_cycles_left = c.left;
}
// A call out of the core (memory handlers, the opcode-base selection, the
// acknowledge callback, the log) may read or change the registers, the cycle
// count and the memory view: the record is written before, the copy taken
// again after.
template <typename F>
inline auto outside(Cpu& c, F call) {
  save(c);
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    load(c);
  } else {
    auto v = call();
    load(c);
    return v;
  }
}

// --- memory ---
inline int rd(Cpu& c, unsigned a) {
  a &= 0xffff;
  const unsigned e = c.read_lookup[a >> 4];
  if (e == MEM_ELEMENT_RAM) [[likely]]
    return c.ram[a];
  return outside(c, [=] { return bus16_read_slow(int(a), e); });
}
inline void wr(Cpu& c, unsigned a, int v) {
  a &= 0xffff;
  const unsigned e = c.write_lookup[a >> 4];
  if (e == MEM_ELEMENT_RAM) [[likely]] {
    c.ram[a] = uint8_t(v);
    return;
  }
  outside(c, [=] { bus16_write_slow(int(a), v & 0xff, e); });
}
// A little-endian word: the byte at a, then the byte at a + 1 (low byte read first).
inline unsigned rd16(Cpu& c, unsigned a) {
  unsigned lo = unsigned(rd(c, a));
  return lo | unsigned(rd(c, a + 1)) << 8;
}
// Page zero at z (the pointer's whole word) and the stack at S.
inline int rd_zp(Cpu& c, unsigned z) {
  if (c.zp_direct) [[likely]]
    return c.ram[z & 0xff];
  return rd(c, z);
}
inline void wr_zp(Cpu& c, unsigned z, int v) {
  if (c.zp_direct) [[likely]]
    c.ram[z & 0xff] = uint8_t(v);
  else
    wr(c, z, v);
}
inline unsigned stack_address(const Cpu& c) { return c.sp_high | c.s; }
inline int rd_stack(Cpu& c) {
  if (c.stack_direct) [[likely]]
    return c.ram[0x100 | c.s];
  return rd(c, stack_address(c));
}
inline void wr_stack(Cpu& c, int v) {
  if (c.stack_direct) [[likely]]
    c.ram[0x100 | c.s] = uint8_t(v);
  else
    wr(c, stack_address(c), v);
}
inline void pc_step(Cpu& c, unsigned n) { c.pc = uint16_t(c.pc + n); }
inline uint8_t operand(Cpu& c) { return c.operands[c.pc++]; }
inline unsigned operand_word(Cpu& c) {
  unsigned lo = operand(c);
  return lo | unsigned(operand(c)) << 8;
}
inline void take(Cpu& c, int cycles) { c.left -= cycles; }
// The zero-page pointer with its low byte replaced (the rest of the word kept).
inline unsigned set_zp(Cpu& c, unsigned z) {
  return r.zp = c.zp_high | (z & 0xff);
}

// Follows a new PC with the opcode base: re-selected only when the PC lies
// under another lookup element than the one the base was selected for.
inline void reselect(Cpu& c) {
  if (c.read_lookup[c.pc >> 4] != c.opcode_element) outside(c, [&] { bus16_set_opcode_base(c.pc); });
}
// A jump, call, return or taken branch: the whole word is replaced.
inline void set_pc(Cpu& c, unsigned target) {
  c.pc = uint16_t(target);
  c.pc_high = 0;
  reselect(c);
}

inline void push(Cpu& c, int v) {
  wr_stack(c, v);
  --c.s;
}
inline void push_pc(Cpu& c) {
  push(c, c.pc >> 8);
  push(c, c.pc);
}
inline int pull(Cpu& c) {
  ++c.s;
  return rd_stack(c);
}

// --- addressing modes: ea() computes the effective address; read() and
// write() access it (page zero without the lookup where it can) ---
struct AnyPage {
  static int read(Cpu& c, unsigned a) { return rd(c, a); }
  static void write(Cpu& c, unsigned a, int v) { wr(c, a, v); }
};
struct PageZero {
  static int read(Cpu& c, unsigned a) { return rd_zp(c, a); }
  static void write(Cpu& c, unsigned a, int v) { wr_zp(c, a, v); }
};
struct Zpg : PageZero {
  static unsigned ea(Cpu& c) { return r.ea = set_zp(c, operand(c)); }
};
template <uint8_t Cpu::*Index>
struct ZpIdx : PageZero {
  static unsigned ea(Cpu& c) { return r.ea = set_zp(c, operand(c) + c.*Index); }
};
using Zpx = ZpIdx<&Cpu::x>;
using Zpy = ZpIdx<&Cpu::y>;
struct Abs : AnyPage {
  static unsigned ea(Cpu& c) { return r.ea = operand_word(c); }
};
template <uint8_t Cpu::*Index>
struct AbsIdx : AnyPage {
  static unsigned ea(Cpu& c) { return r.ea = (operand_word(c) + c.*Index) & 0xffff; }
};
using Abx = AbsIdx<&Cpu::x>;
using Aby = AbsIdx<&Cpu::y>;
// The pointer's two bytes, the second taken within page zero.
inline unsigned zp_pointer(Cpu& c, unsigned z) {
  unsigned lo = unsigned(rd_zp(c, z));
  return lo | unsigned(rd_zp(c, with_low8(z, z + 1))) << 8;
}
struct Izx : AnyPage {
  static unsigned ea(Cpu& c) { return r.ea = zp_pointer(c, set_zp(c, operand(c) + c.x)); }
};
// (zp),Y: one cycle more when the index carries out of the pointer's low byte.
struct Izy : AnyPage {
  static unsigned ea(Cpu& c) {
    unsigned base = zp_pointer(c, set_zp(c, operand(c)));
    if ((base & 0xff) + c.y > 0xff) take(c, 1);
    return r.ea = (base + c.y) & 0xffff;
  }
};
// (zp) of the 65C02: no index.
struct Izp : AnyPage {
  static unsigned ea(Cpu& c) { return r.ea = zp_pointer(c, set_zp(c, operand(c))); }
};

// --- access shapes ---
template <int Cycles, auto Op>
void imp(Cpu& c) {
  take(c, Cycles);
  Op(c);
}
template <int Cycles, auto Op>
void imm(Cpu& c) {
  take(c, Cycles);
  Op(c, operand(c));
}
template <int Cycles, typename Mode, auto Op>
void read(Cpu& c) {
  take(c, Cycles);
  Op(c, uint8_t(Mode::read(c, Mode::ea(c))));
}
template <int Cycles, typename Mode, auto Op>
void write(Cpu& c) {
  take(c, Cycles);
  unsigned ea = Mode::ea(c);
  Mode::write(c, ea, Op(c));
}
template <int Cycles, typename Mode, auto Op>
void modify(Cpu& c) {
  take(c, Cycles);
  unsigned ea = Mode::ea(c);
  uint8_t m = uint8_t(Mode::read(c, ea));
  Mode::write(c, ea, Op(c, m));
}
template <int Cycles, auto Op>
void accumulator(Cpu& c) {
  take(c, Cycles);
  c.a = Op(c, c.a);
}
// Undocumented no-operations: step over the operand bytes, no data access.
template <int Bytes>
void skip(Cpu& c) {
  take(c, 2);
  pc_step(c, Bytes - 1);
}
inline void undefined(Cpu& c) {
  take(c, 2);
  const unsigned at = (c.pc - 1) & 0xffff;
  if (errorlog) outside(c, [&] { logerror("M6502 illegal opcode %04x: %02x\n", at, c.opcodes[at]); });
}

// A taken branch lands at T from the address after the offset byte: one more
// cycle when T lies in another page.
inline void branch_taken(Cpu& c) {
  int8_t offset = int8_t(operand(c));
  unsigned from = c.pc;
  unsigned target = (from + unsigned(offset)) & 0xffff;
  take(c, (target ^ from) & 0xff00 ? 2 : 1);
  r.ea = target;
  set_pc(c, target);
}
template <uint8_t Flag, bool Set>
void branch(Cpu& c) {
  take(c, 2);
  if (flag<Flag>(c) == Set)
    branch_taken(c);
  else
    pc_step(c, 1);
}

// JMP: a jump to its own first byte with no interrupt in sight ends the slice,
// so idle loops that wait for an interrupt cost one instruction per slice.
inline void jump(Cpu& c, unsigned target) {
  r.ea = target;
  if (target == r.ppc && !r.pending_irq && !r.after_cli && c.left > 0) c.left = 0;
  set_pc(c, target);
}

// --- operations ---
inline void lda(Cpu& c, uint8_t m) { set_nz(c, c.a = m); }
inline void ldx(Cpu& c, uint8_t m) { set_nz(c, c.x = m); }
inline void ldy(Cpu& c, uint8_t m) { set_nz(c, c.y = m); }
inline uint8_t sta(Cpu& c) { return c.a; }
inline uint8_t stx(Cpu& c) { return c.x; }
inline uint8_t sty(Cpu& c) { return c.y; }
inline void ora(Cpu& c, uint8_t m) { set_nz(c, c.a |= m); }
inline void and_(Cpu& c, uint8_t m) { set_nz(c, c.a &= m); }
inline void eor(Cpu& c, uint8_t m) { set_nz(c, c.a ^= m); }

// ADC and SBC in binary: the NES's CPU always adds this way, whatever D holds.
inline void adc_binary(Cpu& c, uint8_t m) {
  unsigned a = c.a, s = a + m + (c.p & M6502_C);
  set_flag(c, M6502_V, ~(a ^ m) & (a ^ s) & 0x80);
  set_flag(c, M6502_C, s > 0xff);
  set_nz(c, c.a = uint8_t(s));
}
inline void sbc_binary(Cpu& c, uint8_t m) {
  int a = c.a, s = a - m - ((c.p & M6502_C) ? 0 : 1);
  set_flag(c, M6502_V, (a ^ m) & (a ^ s) & 0x80);
  set_flag(c, M6502_C, s >= 0);
  set_nz(c, c.a = uint8_t(s));
}
inline void adc(Cpu& c, uint8_t m) {
  if (!(c.p & M6502_D)) [[likely]] {
    adc_binary(c, m);
    return;
  }
  unsigned a = c.a, carry = c.p & M6502_C;
  unsigned lo = (a & 0x0f) + (m & 0x0f) + carry, hi = (a & 0xf0) + (m & 0xf0);
  if (lo > 9) lo += 6, hi += 0x10;
  set_flag(c, M6502_V, ~(a ^ m) & (a ^ hi) & 0x80);
  if (hi > 0x90) hi += 0x60;
  set_flag(c, M6502_C, hi > 0xff);
  // N and Z describe the adjusted result.
  set_nz(c, c.a = uint8_t((hi & 0xf0) | (lo & 0x0f)));
}
inline void sbc(Cpu& c, uint8_t m) {
  if (!(c.p & M6502_D)) [[likely]] {
    sbc_binary(c, m);
    return;
  }
  int a = c.a, borrow = (c.p & M6502_C) ? 0 : 1;
  int s = a - m - borrow;
  set_flag(c, M6502_V, (a ^ m) & (a ^ s) & 0x80);
  set_flag(c, M6502_C, s >= 0);
  int lo = (a & 0x0f) - (m & 0x0f) - borrow, hi = (a & 0xf0) - (m & 0xf0);
  if (lo < 0) lo -= 6, hi -= 0x10;
  if (hi < 0) hi -= 0x60;
  set_nz(c, c.a = uint8_t((hi & 0xf0) | (lo & 0x0f)));
}

inline void compare(Cpu& c, uint8_t reg, uint8_t m) {
  set_flag(c, M6502_C, reg >= m);
  set_nz(c, unsigned(reg - m));
}
inline void cmp(Cpu& c, uint8_t m) { compare(c, c.a, m); }
inline void cpx(Cpu& c, uint8_t m) { compare(c, c.x, m); }
inline void cpy(Cpu& c, uint8_t m) { compare(c, c.y, m); }
inline void bit(Cpu& c, uint8_t m) {
  set_flag(c, M6502_V, m & M6502_V);
  c.nz = (m & M6502_N) << 8 | (c.a & m);
}

inline uint8_t asl(Cpu& c, uint8_t m) {
  set_flag(c, M6502_C, m & 0x80);
  set_nz(c, m = uint8_t(m << 1));
  return m;
}
inline uint8_t lsr(Cpu& c, uint8_t m) {
  set_flag(c, M6502_C, m & 0x01);
  set_nz(c, m >>= 1);
  return m;
}
inline uint8_t rol(Cpu& c, uint8_t m) {
  uint8_t v = uint8_t(m << 1 | (c.p & M6502_C));
  set_flag(c, M6502_C, m & 0x80);
  set_nz(c, v);
  return v;
}
inline uint8_t ror(Cpu& c, uint8_t m) {
  uint8_t v = uint8_t(m >> 1 | (c.p & M6502_C) << 7);
  set_flag(c, M6502_C, m & 0x01);
  set_nz(c, v);
  return v;
}
inline uint8_t inc(Cpu& c, uint8_t m) {
  set_nz(c, ++m);
  return m;
}
inline uint8_t dec(Cpu& c, uint8_t m) {
  set_nz(c, --m);
  return m;
}

template <uint8_t Cpu::*Reg, int Delta>
void step_reg(Cpu& c) {
  set_nz(c, c.*Reg = uint8_t(c.*Reg + Delta));
}
template <uint8_t Cpu::*To, uint8_t Cpu::*From>
void transfer(Cpu& c) {
  set_nz(c, c.*To = c.*From);
}
inline void tsx(Cpu& c) { set_nz(c, c.x = c.s); }
inline void txs(Cpu& c) { c.s = c.x; }

template <uint8_t Flag, bool Set>
void flag_op(Cpu& c) {
  set_flag(c, Flag, Set);
}
// CLI, PLP and RTI may uncover an active IRQ line: the IRQ is then entered
// after the next instruction (the run loop's after-CLI rule).
inline void cli(Cpu& c) {
  if ((c.p & M6502_I) && r.irq_state) r.after_cli = 1;
  c.p &= uint8_t(~M6502_I);
}
inline void php(Cpu& c) { push(c, flags(c) | M6502_B | M6502_R); }  // every 6502 pushes B and bit 5 set
inline void pha(Cpu& c) { push(c, c.a); }
inline void pla(Cpu& c) { set_nz(c, c.a = uint8_t(pull(c))); }
inline void plp(Cpu& c) {
  bool was_masked = c.p & M6502_I;
  set_flags(c, pull(c) | M6502_R);
  if (was_masked && !(c.p & M6502_I) && r.irq_state) r.after_cli = 1;
}
inline void rti(Cpu& c) {
  set_flags(c, pull(c) | M6502_R);
  unsigned lo = unsigned(pull(c));
  unsigned hi = unsigned(pull(c));
  if (!(c.p & M6502_I) && r.irq_state) r.after_cli = 1;
  set_pc(c, lo | hi << 8);
}
inline void rts(Cpu& c) {
  unsigned lo = unsigned(pull(c));
  unsigned hi = unsigned(pull(c));
  set_pc(c, (lo | hi << 8) + 1);
}
inline void jsr(Cpu& c) {
  unsigned lo = operand(c);
  push_pc(c);
  unsigned target = lo | unsigned(operand(c)) << 8;
  r.ea = target;
  set_pc(c, target);
}
inline void brk(Cpu& c) {
  pc_step(c, 1);
  push_pc(c);
  push(c, flags(c) | M6502_B);
  c.p = uint8_t((c.p | M6502_I) & ~M6502_D);
  set_pc(c, rd16(c, 0xfffe));
}
inline void jmp_abs(Cpu& c) { jump(c, operand_word(c)); }
// JMP (abs): the pointer's high byte comes from the start of the same page
// when the pointer ends in 0xFF.
inline void jmp_ind(Cpu& c) {
  unsigned p = operand_word(c);
  unsigned lo = unsigned(rd(c, p));
  jump(c, lo | unsigned(rd(c, (p & 0xff00) | ((p + 1) & 0xff))) << 8);
}
inline void nop(Cpu&) {}

// IRQ and NMI entry: push PC and p (B clear in the pushed copy), mask IRQs,
// leave decimal mode and continue at the vector (the rest of the PC word
// kept); the caller re-selects the opcode base.
inline void enter_interrupt(Cpu& c, unsigned vector) {
  r.ea = vector;
  take(c, 7);
  push_pc(c);
  push(c, flags(c) & ~M6502_B);
  c.p = uint8_t((c.p | M6502_I) & ~M6502_D);
  c.pc = uint16_t(rd16(c, vector));
}

}  // namespace m6502_ops
