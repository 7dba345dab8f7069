// The TMS9900's memory access and status helpers, shared by the frame
// (tms9900.cpp) and the instruction groups (tms9900_ops.cpp).
#pragma once
#include <bit>
#include <cstdint>

#include "core/memory.h"
#include "cpu/tms9900/tms9900.h"

namespace tms9900_ops {

inline Tms9900Context& r = tms9900;

inline void charge(int cycles) { tms9900_cycles_left -= cycles; }

// Word accesses ignore bit 0 of the address, as the chip's word bus does.
inline unsigned rd(unsigned a) { return unsigned(bus16be_read_word(int(a & 0xfffe))); }
inline void wr(unsigned a, unsigned v) { bus16be_write_word(int(a & 0xfffe), int(v & 0xffff)); }
inline unsigned rdb(unsigned a) { return unsigned(bus16be_read_byte(int(a & 0xffff))); }
inline void wrb(unsigned a, unsigned v) { bus16be_write_byte(int(a & 0xffff), int(v & 0xff)); }

// Address of register n in the current workspace.
inline unsigned reg(unsigned n) { return (r.wp + 2 * n) & 0xffff; }
inline unsigned fetch() {
  const unsigned w = rd(r.pc);
  r.pc = uint16_t(r.pc + 2);
  return w;
}

// Set by X: the word it executes next, dispatched by the run loop.
extern bool x_pending;
extern uint16_t x_target;

inline bool odd_parity(unsigned byte) { return std::popcount(byte & 0xff) & 1; }

// L> (not zero), A> (positive as a signed word) and EQ from a word result.
inline void set_lae(unsigned v) {
  v &= 0xffff;
  r.st &= uint16_t(~(TMS9900_ST_LGT | TMS9900_ST_AGT | TMS9900_ST_EQ));
  if (v) r.st |= TMS9900_ST_LGT;
  if (v && !(v & 0x8000)) r.st |= TMS9900_ST_AGT;
  if (!v) r.st |= TMS9900_ST_EQ;
}
// The same from a byte result, which also becomes the parity byte.
inline void set_lae_byte(unsigned v) {
  v &= 0xff;
  set_lae((v & 0x80) ? v | 0xff00 : v);
  tms9900_parity_byte = uint8_t(v);
}
// C and OV.
inline void set_flag(uint16_t bit, bool on) { r.st = on ? uint16_t(r.st | bit) : uint16_t(r.st & ~bit); }

}  // namespace tms9900_ops
