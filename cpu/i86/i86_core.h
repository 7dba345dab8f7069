// What every 8086 instruction handler shares: instruction fetch, memory and
// stack access, the ModRM register tables, operand access through the
// effective-address calculators and the raw-value flag production.
#pragma once
#include <cstdint>

#include "core/memory.h"
#include "cpu/i86/i86.h"

namespace i86_detail {

inline I86Context& r = i86;

// ModRM register tables (filled at reset): word register numbers and
// pointers into the register bytes, for the reg field and for the r/m field.
extern uint8_t modrm_reg_word[256];
extern uint8_t* modrm_reg_byte[256];
extern uint8_t modrm_rm_word[256];
extern uint8_t* modrm_rm_byte[256];

inline void clk(int n) { i86_cycles_left -= n; }

// --- instruction stream ---
inline unsigned fetch8() { return mem_opcode_base[(r.seg_base[I86_CS] + r.ip++) & r.address_mask]; }
inline unsigned fetch16() {
  const unsigned lo = fetch8();
  return lo | fetch8() << 8;
}
inline unsigned fetch_s8() { return uint16_t(int8_t(fetch8())); }

// --- data: byte accesses through the 20-bit bus, RAM answered inline ---
inline unsigned rd8(uint32_t a) {
  a &= r.address_mask & 0xfffff;
  if (mem_read_lookup[a >> 8] == MEM_ELEMENT_RAM) [[likely]]
    return mem_ram_base[a];
  return unsigned(bus20_read_byte(int(a)));
}
inline void wr8(uint32_t a, unsigned d) {
  a &= r.address_mask & 0xfffff;
  if (mem_write_lookup[a >> 8] == MEM_ELEMENT_RAM) [[likely]] {
    mem_ram_base[a] = uint8_t(d);
    return;
  }
  bus20_write_byte(int(a), int(d & 0xff));
}
// A word's high byte is at the linear address + 1 (no wrap inside the segment).
inline unsigned rd16(uint32_t a) { return rd8(a) | rd8(a + 1) << 8; }
inline void wr16(uint32_t a, unsigned d) {
  wr8(a, d);
  wr8(a + 1, d >> 8);
}

// --- registers ---
inline uint16_t& reg16(int n) { return r.regs.w[n]; }
inline unsigned base_of(int seg) { return r.seg_base[seg]; }
// DS, or the segment of a prefix.
inline uint32_t data_base() { return i86_seg_override ? i86_override_base : r.seg_base[I86_DS]; }
inline void load_sreg(int seg, unsigned selector) {
  r.sregs[seg] = uint16_t(selector);
  r.seg_base[seg] = uint32_t(uint16_t(selector)) << 4;
}

// --- stack ---
inline void push(unsigned v) {
  reg16(I86_SP) = uint16_t(reg16(I86_SP) - 2);
  wr16(r.seg_base[I86_SS] + reg16(I86_SP), v);
}
inline unsigned pop() {
  const unsigned v = rd16(r.seg_base[I86_SS] + reg16(I86_SP));
  reg16(I86_SP) = uint16_t(reg16(I86_SP) + 2);
  return v;
}

// --- operands selected by a ModRM byte ---
inline void calc_ea(unsigned m) { i86_ea_calculators[m](); }
inline unsigned get_rm8(unsigned m) {
  if (m >= 0xc0) return *modrm_rm_byte[m];
  calc_ea(m);
  return rd8(i86_ea);
}
inline unsigned get_rm16(unsigned m) {
  if (m >= 0xc0) return reg16(modrm_rm_word[m]);
  calc_ea(m);
  return rd16(i86_ea);
}
// Writes back to the operand that get_rm8/16 read (the address is computed).
inline void put_rm8(unsigned m, unsigned v) {
  if (m >= 0xc0)
    *modrm_rm_byte[m] = uint8_t(v);
  else
    wr8(i86_ea, v);
}
inline void put_rm16(unsigned m, unsigned v) {
  if (m >= 0xc0)
    reg16(modrm_rm_word[m]) = uint16_t(v);
  else
    wr16(i86_ea, v);
}
// Writes an operand not read before (computes the address first).
inline void store_rm8(unsigned m, unsigned v) {
  if (m < 0xc0) calc_ea(m);
  put_rm8(m, v);
}
inline void store_rm16(unsigned m, unsigned v) {
  if (m < 0xc0) calc_ea(m);
  put_rm16(m, v);
}
inline unsigned get_reg8(unsigned m) { return *modrm_reg_byte[m]; }
inline void set_reg8(unsigned m, unsigned v) { *modrm_reg_byte[m] = uint8_t(v); }
inline unsigned get_reg16(unsigned m) { return reg16(modrm_reg_word[m]); }
inline void set_reg16(unsigned m, unsigned v) { reg16(modrm_reg_word[m]) = uint16_t(v); }

// --- flags as raw values ---
inline bool cf() { return r.carry_val != 0; }
inline bool zf() { return r.zero_val == 0; }
inline bool sf() { return r.sign_val < 0; }
inline bool of() { return r.overflow_val != 0; }
inline bool pf() { return i86_parity_table[uint8_t(r.parity_val)] != 0; }

// Operand widths: the mask, the sign bit and the sign extension of a result.
template <int Bits>
struct W {
  static constexpr unsigned mask = Bits == 8 ? 0xffu : 0xffffu;
  static constexpr unsigned sign = Bits == 8 ? 0x80u : 0x8000u;
  static constexpr unsigned carry = Bits == 8 ? 0x100u : 0x10000u;
  static int32_t sx(unsigned v) { return Bits == 8 ? int8_t(v) : int16_t(v); }
};

template <int Bits>
inline void set_szp(unsigned res) {
  r.sign_val = r.zero_val = r.parity_val = W<Bits>::sx(res);
}

// The eight ALU operations (ADD OR ADC SBB AND SUB XOR CMP); the result
// (CMP's is not stored by the caller).
template <int Bits>
inline unsigned alu(int op, unsigned dst, unsigned src) {
  using w = W<Bits>;
  unsigned res;
  switch (op) {
    case 2:  // ADC
      src += cf() ? 1 : 0;
      [[fallthrough]];
    case 0:  // ADD
      res = dst + src;
      r.carry_val = int32_t(res & w::carry);
      r.overflow_val = int32_t((res ^ src) & (res ^ dst) & w::sign);
      r.aux_val = int32_t((src ^ dst ^ res) & 0x10);
      break;
    case 3:  // SBB
      src += cf() ? 1 : 0;
      [[fallthrough]];
    case 5:  // SUB
    case 7:  // CMP
      res = dst - src;
      r.carry_val = int32_t(res & w::carry);
      r.overflow_val = int32_t((dst ^ res) & (dst ^ src) & w::sign);
      r.aux_val = int32_t((dst ^ src ^ res) & 0x10);
      break;
    case 1: res = dst | src; r.carry_val = r.overflow_val = r.aux_val = 0; break;
    case 4: res = dst & src; r.carry_val = r.overflow_val = r.aux_val = 0; break;
    default: res = dst ^ src; r.carry_val = r.overflow_val = r.aux_val = 0; break;
  }
  res &= w::mask;
  set_szp<Bits>(res);
  return res;
}

template <int Bits>
inline unsigned inc(unsigned v) {
  const unsigned res = (v + 1) & W<Bits>::mask;
  r.overflow_val = v == W<Bits>::sign - 1;
  r.aux_val = int32_t((v ^ 1 ^ res) & 0x10);
  set_szp<Bits>(res);
  return res;
}
template <int Bits>
inline unsigned dec(unsigned v) {
  const unsigned res = (v - 1) & W<Bits>::mask;
  r.overflow_val = v == W<Bits>::sign;
  r.aux_val = (v & 0xf) == 0;
  set_szp<Bits>(res);
  return res;
}

// Transfers of control end here: CS:IP changed.
inline void jumped() { i86_select_opcode_base(); }

}  // namespace i86_detail
