// Building blocks of the HuC6280 opcode table: access shapes (read, write,
// read-modify-write, ...) x addressing modes x operations. Every handler is
// one template instance with its cycle count written out, so the run loop does
// one table call per instruction and no decoding.
//
// Addresses: every logical address is translated by itself through the bank
// register of its top three bits, so the two bytes of an operand or a pointer
// that straddle an 8 KB page come through two bank registers. The zero page
// and the stack are the first 512 bytes of the bank in MPR1. Opcode and operand
// bytes come straight from the opcode image; every data access is one bus
// access per byte touched, answered inline when it falls on the region's RAM.
#pragma once
#include "core/errorlog.h"
#include "core/memory.h"
#include "cpu/h6280/h6280.h"

namespace h6280_ops {

inline H6280Context& r = h6280;

constexpr uint32_t with_low16(uint32_t word, unsigned v) { return (word & 0xffff0000u) | (v & 0xffffu); }
constexpr uint32_t with_low8(uint32_t word, unsigned v) { return (word & 0xffffff00u) | (v & 0xffu); }

// --- address translation ---
inline unsigned phys(unsigned logical) { return unsigned(r.mpr[(logical >> 13) & 7]) << 13 | (logical & 0x1fff); }
inline unsigned zp_phys(unsigned n) { return unsigned(r.mpr[1]) << 13 | (n & 0xff); }

// --- the data bus at a physical address ---
inline int bus_rd(unsigned x) {
  if (mem_read_lookup[x >> 8] == MEM_ELEMENT_RAM) [[likely]]
    return mem_ram_base[x];
  return bus21_read_byte(int(x));
}
inline void bus_wr(unsigned x, int v) {
  if (mem_write_lookup[x >> 8] == MEM_ELEMENT_RAM) [[likely]] {
    mem_ram_base[x] = uint8_t(v);
    return;
  }
  bus21_write_byte(int(x), v & 0xff);
}
// At a logical address.
inline int rd(unsigned logical) { return bus_rd(phys(logical)); }
inline void wr(unsigned logical, int v) { bus_wr(phys(logical), v); }

// --- registers ---
inline unsigned pc16() { return r.pc & 0xffff; }
inline unsigned s_reg() { return r.sp & 0xff; }
inline void set_s(unsigned s) { r.sp = with_low8(r.sp, s); }
inline void take(int cycles) { h6280_cycles_left -= cycles; }

// Opcode and operand bytes: from the opcode image, the PC stepping within 16 bits.
inline uint8_t operand() {
  const unsigned pc = r.pc;
  r.pc = with_low16(pc, pc + 1);
  return mem_rom_base[phys(pc)];
}
inline unsigned operand_word() {
  const unsigned lo = operand();
  return lo | unsigned(operand()) << 8;
}
// A jump, call, return or taken branch stores the whole word.
inline void set_pc(unsigned target) { r.pc = target & 0xffff; }

// --- stack: bytes 0x100-0x1FF of the bank in MPR1 ---
inline void push(int v) {
  const unsigned sp = r.sp;
  bus_wr(unsigned(r.mpr[1]) << 13 | (sp & 0x1ff), v);
  r.sp = with_low8(sp, sp - 1);
}
inline void push_pc() {
  push(int(r.pc >> 8 & 0xff));
  push(int(r.pc & 0xff));
}
inline int pull() {
  const unsigned sp = with_low8(r.sp, r.sp + 1);
  r.sp = sp;
  return bus_rd(unsigned(r.mpr[1]) << 13 | (sp & 0x1ff));
}

// --- flags ---
// Rule NZ: N and Z from the result, T cleared.
inline void set_nz(unsigned v) {
  v &= 0xff;
  r.p = uint8_t((r.p & ~(H6280_N | H6280_Z | H6280_T)) | (v & H6280_N) | (v ? 0 : H6280_Z));
}
// Rule BIT: N and V from the tested byte, Z from mask & byte, T cleared.
inline void set_bit_flags(uint8_t mask, uint8_t byte) {
  r.p = uint8_t((r.p & ~(H6280_N | H6280_V | H6280_Z | H6280_T)) | (byte & (H6280_N | H6280_V)) |
                ((mask & byte) ? 0 : H6280_Z));
}
inline void set_flag(uint8_t f, bool on) { r.p = on ? uint8_t(r.p | f) : uint8_t(r.p & ~f); }

// --- addressing modes: ea() gives the physical address of the operand ---
struct Zpg {
  static unsigned ea() { return zp_phys(r.zp = operand()); }
};
template <uint8_t H6280Context::*Index>
struct ZpIdx {
  static unsigned ea() { return zp_phys(r.zp = (operand() + r.*Index) & 0xff); }
};
using Zpx = ZpIdx<&H6280Context::x>;
using Zpy = ZpIdx<&H6280Context::y>;
struct Abs {
  static unsigned ea() { return phys(r.ea = operand_word()); }
};
template <uint8_t H6280Context::*Index>
struct AbsIdx {
  static unsigned ea() { return phys(r.ea = (operand_word() + r.*Index) & 0xffff); }
};
using Abx = AbsIdx<&H6280Context::x>;
using Aby = AbsIdx<&H6280Context::y>;
// A zero-page pointer: low byte at n, high byte at n + 1 within the zero page.
inline unsigned zp_pointer(unsigned n) {
  r.zp = n & 0xff;
  const unsigned lo = unsigned(bus_rd(zp_phys(n)));
  return lo | unsigned(bus_rd(zp_phys(n + 1))) << 8;
}
struct Izx {
  static unsigned ea() { return phys(r.ea = zp_pointer(operand() + r.x)); }
};
struct Izy {
  static unsigned ea() { return phys(r.ea = (zp_pointer(operand()) + r.y) & 0xffff); }
};
struct Izp {
  static unsigned ea() { return phys(r.ea = zp_pointer(operand())); }
};

// --- access shapes ---
template <int Cycles, auto Op>
void imp() {
  take(Cycles);
  Op();
}
template <int Cycles, auto Op>
void imm() {
  take(Cycles);
  Op(operand());
}
template <int Cycles, typename Mode, auto Op>
void read() {
  take(Cycles);
  Op(uint8_t(bus_rd(Mode::ea())));
}
template <int Cycles, typename Mode, auto Op>
void write() {
  take(Cycles);
  bus_wr(Mode::ea(), Op());
}
template <int Cycles, typename Mode, auto Op>
void modify() {
  take(Cycles);
  const unsigned x = Mode::ea();
  bus_wr(x, Op(uint8_t(bus_rd(x))));
}
template <int Cycles, auto Op>
void accumulator() {
  take(Cycles);
  r.a = Op(r.a);
}
// TST: an immediate mask, then the operand's address.
template <int Cycles, typename Mode>
void tst() {
  take(Cycles);
  const uint8_t mask = operand();
  const uint8_t byte = uint8_t(bus_rd(Mode::ea()));
  set_bit_flags(byte, mask);  // N and V from the mask, Z from mask & byte
}
inline void illegal() {
  take(2);
  if (errorlog) logerror("%04x: WARNING - h6280 illegal opcode\n", pc16());
}

// --- branches ---
inline void branch_to(unsigned from, int8_t offset) {
  r.ea = (from + unsigned(offset)) & 0xffff;
  set_pc(r.ea);
}
template <uint8_t Flag, bool Set>
void branch() {
  take(2);
  const int8_t offset = int8_t(operand());
  if (bool(r.p & Flag) == Set) {
    take(2);
    branch_to(pc16(), offset);
  }
}
inline void bra() {
  take(4);
  const int8_t offset = int8_t(operand());
  branch_to(pc16(), offset);
}
// BBRn / BBSn zp,rel: branch on bit n of a zero-page byte.
template <int Bit, bool Set>
void bbx() {
  take(6);
  const uint8_t m = uint8_t(bus_rd(Zpg::ea()));
  const int8_t offset = int8_t(operand());
  if (bool(m & (1 << Bit)) == Set) {
    take(2);
    branch_to(pc16(), offset);
  }
}
// RMBn / SMBn zp.
template <int Bit, bool Set>
void xmb() {
  take(7);
  const unsigned x = Zpg::ea();
  const uint8_t m = uint8_t(bus_rd(x));
  bus_wr(x, Set ? (m | 1 << Bit) : (m & ~(1 << Bit)));
}

// --- loads, stores, logic and arithmetic ---
inline void lda(uint8_t m) { set_nz(r.a = m); }
inline void ldx(uint8_t m) { set_nz(r.x = m); }
inline void ldy(uint8_t m) { set_nz(r.y = m); }
inline uint8_t sta() { return r.a; }
inline uint8_t stx() { return r.x; }
inline uint8_t sty() { return r.y; }
inline uint8_t stz() { return 0; }
inline void ora(uint8_t m) { set_nz(r.a |= m); }
inline void and_(uint8_t m) { set_nz(r.a &= m); }
inline void eor(uint8_t m) { set_nz(r.a ^= m); }

inline void adc(uint8_t m) {
  const unsigned a = r.a, c = r.p & H6280_C;
  if (!(r.p & H6280_D)) {
    const unsigned s = a + m + c;
    set_flag(H6280_V, ~(a ^ m) & (a ^ s) & 0x80);
    set_flag(H6280_C, s > 0xff);
    set_nz(r.a = uint8_t(s));
    return;
  }
  unsigned lo = (a & 0x0f) + (m & 0x0f) + c, hi = (a & 0xf0) + (m & 0xf0);
  if (lo > 9) hi += 0x10, lo += 6;
  set_flag(H6280_V, ~(a ^ m) & (a ^ hi) & 0x80);
  if (hi > 0x90) hi += 0x60;
  set_flag(H6280_C, hi & 0xff00);
  set_nz(r.a = uint8_t((lo & 0x0f) | (hi & 0xf0)));
}
inline void sbc(uint8_t m) {
  const int a = r.a, b = (r.p & H6280_C) ? 0 : 1;
  const int diff = a - m - b;
  set_flag(H6280_V, (a ^ m) & (a ^ diff) & 0x80);
  set_flag(H6280_C, !(diff & 0xff00));
  if (!(r.p & H6280_D)) {
    set_nz(r.a = uint8_t(diff));
    return;
  }
  int lo = (a & 0x0f) - (m & 0x0f) - b, hi = (a & 0xf0) - (m & 0xf0);
  if (lo & 0xf0) lo -= 6;
  if (lo & 0x80) hi -= 0x10;
  if (hi & 0x0f00) hi -= 0x60;
  set_nz(r.a = uint8_t((lo & 0x0f) | (hi & 0xf0)));
}

inline void compare(uint8_t reg, uint8_t m) {
  set_flag(H6280_C, reg >= m);
  set_nz(unsigned(reg - m));
}
inline void cmp(uint8_t m) { compare(r.a, m); }
inline void cpx(uint8_t m) { compare(r.x, m); }
inline void cpy(uint8_t m) { compare(r.y, m); }
inline void bit(uint8_t m) { set_bit_flags(r.a, m); }

inline uint8_t asl(uint8_t m) {
  set_flag(H6280_C, m & 0x80);
  set_nz(m = uint8_t(m << 1));
  return m;
}
inline uint8_t lsr(uint8_t m) {
  set_flag(H6280_C, m & 0x01);
  set_nz(m >>= 1);
  return m;
}
inline uint8_t rol(uint8_t m) {
  const uint8_t v = uint8_t(m << 1 | (r.p & H6280_C));
  set_flag(H6280_C, m & 0x80);
  set_nz(v);
  return v;
}
inline uint8_t ror(uint8_t m) {
  const uint8_t v = uint8_t(m >> 1 | (r.p & H6280_C) << 7);
  set_flag(H6280_C, m & 0x01);
  set_nz(v);
  return v;
}
inline uint8_t inc(uint8_t m) {
  set_nz(++m);
  return m;
}
inline uint8_t dec(uint8_t m) {
  set_nz(--m);
  return m;
}
// TSB / TRB: rule BIT on the byte before the write, A as the mask.
inline uint8_t tsb(uint8_t m) {
  set_bit_flags(r.a, m);
  return m | r.a;
}
inline uint8_t trb(uint8_t m) {
  set_bit_flags(r.a, m);
  return m & ~r.a;
}

// --- registers ---
template <uint8_t H6280Context::*Reg, int Delta>
void step_reg() {
  set_nz(r.*Reg = uint8_t(r.*Reg + Delta));
}
template <uint8_t H6280Context::*To, uint8_t H6280Context::*From>
void transfer() {
  set_nz(r.*To = r.*From);
}
template <uint8_t H6280Context::*A, uint8_t H6280Context::*B>
void swap() {
  const uint8_t t = r.*A;
  r.*A = r.*B;
  r.*B = t;
}
template <uint8_t H6280Context::*Reg>
void clear() {
  r.*Reg = 0;
}
inline void tsx() { set_nz(r.x = uint8_t(s_reg())); }
inline void txs() { set_s(r.x); }

template <uint8_t Flag, bool Set>
void flag_op() {
  set_flag(Flag, Set);
}
inline void cli() {
  if (!(r.p & H6280_I)) return;
  r.p &= uint8_t(~H6280_I);
  h6280_check_pending();
}
inline void set() {
  r.p |= H6280_T;
  if (errorlog) logerror("%04x: WARNING H6280 SET\n", pc16());
}

// --- stack instructions ---
template <uint8_t H6280Context::*Reg>
void push_reg() {
  push(r.*Reg);
}
template <uint8_t H6280Context::*Reg>
void pull_reg() {
  set_nz(r.*Reg = uint8_t(pull()));
}
inline void plp() {
  r.p = uint8_t(pull());
  if (!(r.p & H6280_I)) h6280_check_pending();
}
inline void rti() {
  r.p = uint8_t(pull());
  const unsigned lo = unsigned(pull());
  set_pc(lo | unsigned(pull()) << 8);
  if (!(r.p & H6280_I)) h6280_check_pending();
}
inline void rts() {
  const unsigned lo = unsigned(pull());
  set_pc((lo | unsigned(pull()) << 8) + 1);
}

// --- jumps and calls ---
inline void jmp_abs() { set_pc(r.ea = operand_word()); }
// The pointer of JMP (abs) and (abs,X) never leaves the page of its first byte.
inline void jmp_pointer(unsigned w) {
  const unsigned lo = unsigned(rd(w));
  set_pc(r.ea = lo | unsigned(rd((w & 0xff00) | ((w + 1) & 0xff))) << 8);
}
inline void jmp_ind() { jmp_pointer(operand_word()); }
inline void jmp_idx() { jmp_pointer((operand_word() + r.x) & 0xffff); }
// JSR pushes the address of its own last byte.
inline void jsr() {
  const unsigned target = operand_word();
  r.pc = with_low16(r.pc, r.pc - 1);
  push_pc();
  set_pc(r.ea = target);
}
// BSR pushes the address of its offset byte.
inline void bsr() {
  const unsigned at = pc16();
  const int8_t offset = int8_t(operand());
  push(int(at >> 8));
  push(int(at & 0xff));
  branch_to(pc16(), offset);
}
inline void brk() {
  r.pc = with_low16(r.pc, r.pc + 1);
  if (errorlog) logerror("BRK %04x\n", pc16());
  push_pc();
  r.p |= H6280_B;
  push(r.p);
  r.p = uint8_t((r.p | H6280_I) & ~H6280_D);
  const unsigned vector = unsigned(r.mpr[7]) << 13;
  const unsigned lo = unsigned(bus_rd(vector | H6280_VECTOR_IRQ2));
  r.pc = with_low16(r.pc, lo | unsigned(bus_rd(vector | (H6280_VECTOR_IRQ2 + 1))) << 8);
}

// --- the HuC6280's own instructions ---
template <int Port>
void st_port(uint8_t n) {
  io_port_write(Port, n);
}
inline void tam(uint8_t mask) {
  for (int i = 0; i < 8; ++i)
    if (mask & (1 << i)) r.mpr[i] = r.a;
}
inline void tma(uint8_t mask) {
  for (int i = 0; i < 8; ++i)
    if (mask & (1 << i)) r.a = r.mpr[i];
}
inline void nop() {}

// Block transfers: source, destination and length through the data bus, then
// length bytes in one go (no interrupt is entered meanwhile). SrcStep and
// DstStep are +1, -1, 0 (stays) or 2 (alternates between the address and the
// next one).
template <int SrcStep, int DstStep>
void block() {
  const unsigned pc = pc16();
  unsigned words[3];
  for (int i = 0; i < 3; ++i)
    words[i] = unsigned(rd(pc + 2 * i)) | unsigned(rd((pc + 2 * i + 1) & 0xffff)) << 8;
  r.pc = with_low16(r.pc, pc + 6);
  unsigned src = words[0], dst = words[1];
  const unsigned length = words[2];
  take(17 + 6 * int(length));
  auto next = [](int step, unsigned a, unsigned i) {
    if (step == 2) return i & 1 ? a - 1 : a + 1;
    return a + unsigned(step);
  };
  for (unsigned i = 0; i < length; ++i) {
    wr(dst & 0xffff, rd(src & 0xffff));
    src = next(SrcStep, src, i);
    dst = next(DstStep, dst, i);
  }
}

}  // namespace h6280_ops
