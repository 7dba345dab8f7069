// Building blocks of the 6809 core: memory and operand access, the stack,
// condition codes, and the indexed addressing of the post-byte.
//
// Memory: opcode bytes come from the opcode image and operand bytes
// (immediates, direct offsets, extended addresses, branch offsets,
// post-bytes) from the operand image, without a bus call; data, pointers, the
// stack and vectors go through the bus one byte at a time, high byte first.
// Every register change is made in the live record at once, so a memory
// handler that drives the NMI mid-instruction stacks the registers as they
// are at that moment.
#pragma once
#include "core/memory.h"
#include "cpu/m6809/m6809.h"

namespace m6809_ops {

inline M6809Context& r = m6809;

// --- memory ---
inline unsigned rd(unsigned a) { return unsigned(bus16_read_byte(int(a & 0xffff))) & 0xff; }
inline void wr(unsigned a, unsigned v) { bus16_write_byte(int(a & 0xffff), int(v & 0xff)); }
inline unsigned rd16(unsigned a) {
  unsigned hi = rd(a);
  return hi << 8 | rd(a + 1);
}
inline void wr16(unsigned a, unsigned v) {
  wr(a, v >> 8);
  wr(a + 1, v);
}

inline void reselect() { bus16_reselect_opcode_base(int(r.pc)); }
inline void set_pc(unsigned target) {
  r.pc = target & 0xffff;
  reselect();
}
inline unsigned imm8() {
  unsigned pc = r.pc;
  r.pc = (pc + 1) & 0xffff;
  return mem_operand_base[pc];
}
inline unsigned imm16() {
  unsigned pc = r.pc;
  r.pc = (pc + 2) & 0xffff;
  return unsigned(mem_operand_base[pc]) << 8 | mem_operand_base[(pc + 1) & 0xffff];
}
inline void take(int cycles) { m6809_cycles_left -= cycles; }
// A busy-wait instruction that has just charged `cost`: ends the slice as if
// the counter had been cleared before the charge.
inline void end_slice(int cost) {
  if (m6809_cycles_left + cost > 0) m6809_cycles_left = -cost;
}

// A byte as a signed offset, in 32-bit two's complement.
constexpr unsigned sext8(unsigned v) { return (v ^ 0x80) - 0x80; }

// --- registers ---
inline unsigned reg_a() { return r.d >> 8 & 0xff; }
inline unsigned reg_b() { return r.d & 0xff; }
inline void set_a(unsigned v) { r.d = (r.d & 0x00ff) | (v & 0xff) << 8; }
inline void set_b(unsigned v) { r.d = (r.d & 0xff00) | (v & 0xff); }

// --- stack: push = decrement, then write; pull = read, then increment ---
template <uint32_t M6809Context::*SP>
inline void push8(unsigned v) {
  unsigned sp = (r.*SP - 1) & 0xffff;
  r.*SP = sp;
  wr(sp, v);
}
template <uint32_t M6809Context::*SP>
inline void push16(unsigned v) {
  push8<SP>(v);
  push8<SP>(v >> 8);
}
template <uint32_t M6809Context::*SP>
inline unsigned pull8() {
  unsigned sp = r.*SP;
  r.*SP = (sp + 1) & 0xffff;
  return rd(sp);
}
template <uint32_t M6809Context::*SP>
inline unsigned pull16() {
  unsigned hi = pull8<SP>();
  return hi << 8 | pull8<SP>();
}

// The entire state, CC ending lowest on S.
inline void push_entire() {
  constexpr auto S = &M6809Context::s;
  push16<S>(r.pc);
  push16<S>(r.u);
  push16<S>(r.y);
  push16<S>(r.x);
  push8<S>(r.dp >> 8);
  push8<S>(reg_b());
  push8<S>(reg_a());
  push8<S>(r.cc);
}

// --- condition codes ---
constexpr uint8_t NZVC = M6809_CC_N | M6809_CC_Z | M6809_CC_V | M6809_CC_C;
constexpr uint8_t NZV = M6809_CC_N | M6809_CC_Z | M6809_CC_V;
constexpr uint8_t NZC = M6809_CC_N | M6809_CC_Z | M6809_CC_C;

inline void set_cc(uint8_t mask, unsigned bits) { r.cc = uint8_t((r.cc & ~mask) | bits); }
constexpr unsigned nz8(unsigned v) { return (v & 0x80 ? M6809_CC_N : 0) | ((v & 0xff) == 0 ? M6809_CC_Z : 0); }
constexpr unsigned nz16(unsigned v) { return (v & 0x8000 ? M6809_CC_N : 0) | ((v & 0xffff) == 0 ? M6809_CC_Z : 0); }
// Loads, stores and logic: N, Z from the value, V cleared.
inline void flags_logic8(unsigned v) { set_cc(NZV, nz8(v)); }
inline void flags_logic16(unsigned v) { set_cc(NZV, nz16(v)); }

// r = a - b - borrow, computed wide; H unchanged.
inline unsigned sub8(unsigned a, unsigned b, unsigned borrow = 0) {
  unsigned res = a - b - borrow;
  set_cc(NZVC, nz8(res) | ((a ^ b ^ res ^ (res >> 1)) & 0x80 ? M6809_CC_V : 0) | (res & 0x100 ? M6809_CC_C : 0));
  return res & 0xff;
}
inline unsigned add8(unsigned a, unsigned b, unsigned carry = 0) {
  unsigned res = a + b + carry;
  set_cc(NZVC | M6809_CC_H, nz8(res) | ((a ^ b ^ res ^ (res >> 1)) & 0x80 ? M6809_CC_V : 0) |
                                (res & 0x100 ? M6809_CC_C : 0) | ((a ^ b ^ res) & 0x10 ? M6809_CC_H : 0));
  return res & 0xff;
}
inline unsigned sub16(unsigned a, unsigned b) {
  unsigned res = a - b;
  set_cc(NZVC,
         nz16(res) | ((a ^ b ^ res ^ (res >> 1)) & 0x8000 ? M6809_CC_V : 0) | (res & 0x10000 ? M6809_CC_C : 0));
  return res & 0xffff;
}
inline unsigned add16(unsigned a, unsigned b) {
  unsigned res = a + b;
  set_cc(NZVC,
         nz16(res) | ((a ^ b ^ res ^ (res >> 1)) & 0x8000 ? M6809_CC_V : 0) | (res & 0x10000 ? M6809_CC_C : 0));
  return res & 0xffff;
}

// --- indexed addressing ---
namespace indexed {

constexpr uint32_t M6809Context::*index_reg(int post_byte) {
  switch (post_byte >> 5 & 3) {
    case 0: return &M6809Context::x;
    case 1: return &M6809Context::y;
    case 2: return &M6809Context::u;
    default: return &M6809Context::s;
  }
}
// One post-byte's form: its address, register change and extra cycles.
template <int PB>
inline void form() {
  constexpr auto R = index_reg(PB);
  if constexpr (PB < 0x80) {
    constexpr unsigned offset = unsigned((PB & 0x1f) ^ 0x10) - 0x10u;  // 5-bit two's complement
    m6809_ea = (r.*R + offset) & 0xffff;
    take(1);
  } else {
    constexpr int kind = PB & 0x0f;
    constexpr bool indirect = PB & 0x10;
    constexpr int pointer = indirect ? 3 : 0;  // reading the pointer
    unsigned ea = 0;
    int extra = 0;
    if constexpr (kind == 0x0) {
      ea = r.*R, r.*R = (ea + 1) & 0xffff, extra = 2;
    } else if constexpr (kind == 0x1) {
      ea = r.*R, r.*R = (ea + 2) & 0xffff, extra = 3;
    } else if constexpr (kind == 0x2) {
      ea = r.*R = (r.*R - 1) & 0xffff, extra = 2;
    } else if constexpr (kind == 0x3) {
      ea = r.*R = (r.*R - 2) & 0xffff, extra = 3;
    } else if constexpr (kind == 0x4) {
      ea = r.*R, extra = 0;
    } else if constexpr (kind == 0x5) {
      ea = r.*R + sext8(reg_b()), extra = 1;
    } else if constexpr (kind == 0x6) {
      ea = r.*R + sext8(reg_a()), extra = 1;
    } else if constexpr (kind == 0x8) {
      unsigned n = sext8(imm8());
      ea = r.*R + n, extra = 1;
    } else if constexpr (kind == 0x9) {
      unsigned n = imm16();
      ea = r.*R + n, extra = 4;
    } else if constexpr (kind == 0xB) {
      ea = r.*R + r.d, extra = 4;
    } else if constexpr (kind == 0xC) {
      unsigned n = sext8(imm8());
      ea = r.pc + n, extra = 1;
    } else if constexpr (kind == 0xD) {
      unsigned n = imm16();
      ea = r.pc + n, extra = 5;
    } else if constexpr (kind == 0xF) {
      ea = imm16(), extra = indirect ? 2 : 5;  // [n] costs 5 in all, as n does
    } else {
      // 0x7, 0xA, 0xE: undefined, address 0 at no cost, no offset bytes.
      m6809_ea = 0;
      return;
    }
    ea &= 0xffff;
    if constexpr (indirect) ea = rd16(ea);
    m6809_ea = ea;
    take(extra + pointer);
  }
}

}  // namespace indexed

// Reads the post-byte (and its offset bytes) at PC, sets m6809_ea, changes
// the index register of the auto-increment / decrement forms and charges the
// form's extra cycles.
inline unsigned m6809_indexed_address() {
  const unsigned pb = imm8();
#define M6809_IDX_ROW(h)                               \
  case h + 0x0: indexed::form<h + 0x0>(); break;       \
  case h + 0x1: indexed::form<h + 0x1>(); break;       \
  case h + 0x2: indexed::form<h + 0x2>(); break;       \
  case h + 0x3: indexed::form<h + 0x3>(); break;       \
  case h + 0x4: indexed::form<h + 0x4>(); break;       \
  case h + 0x5: indexed::form<h + 0x5>(); break;       \
  case h + 0x6: indexed::form<h + 0x6>(); break;       \
  case h + 0x7: indexed::form<h + 0x7>(); break;       \
  case h + 0x8: indexed::form<h + 0x8>(); break;       \
  case h + 0x9: indexed::form<h + 0x9>(); break;       \
  case h + 0xa: indexed::form<h + 0xa>(); break;       \
  case h + 0xb: indexed::form<h + 0xb>(); break;       \
  case h + 0xc: indexed::form<h + 0xc>(); break;       \
  case h + 0xd: indexed::form<h + 0xd>(); break;       \
  case h + 0xe: indexed::form<h + 0xe>(); break;       \
  case h + 0xf: indexed::form<h + 0xf>(); break;
  switch (pb) {
    M6809_IDX_ROW(0x00) M6809_IDX_ROW(0x10) M6809_IDX_ROW(0x20) M6809_IDX_ROW(0x30)
    M6809_IDX_ROW(0x40) M6809_IDX_ROW(0x50) M6809_IDX_ROW(0x60) M6809_IDX_ROW(0x70)
    M6809_IDX_ROW(0x80) M6809_IDX_ROW(0x90) M6809_IDX_ROW(0xa0) M6809_IDX_ROW(0xb0)
    M6809_IDX_ROW(0xc0) M6809_IDX_ROW(0xd0) M6809_IDX_ROW(0xe0) M6809_IDX_ROW(0xf0)
  }
#undef M6809_IDX_ROW
  return m6809_ea;
}

}  // namespace m6809_ops
