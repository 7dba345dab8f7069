// The CB page (rotates and shifts, BIT, RES, SET on B C D E H L (HL) A) and the
// indexed bit page DD CB d op / FD CB d op, which works on z80_ea = IX/IY + d.
// x = group (rotate/shift, BIT, RES, SET), y = rotate kind or bit, z = operand.
#include <utility>

#include "cpu/z80/z80_core.h"

using namespace z80_ops;

namespace {

template <int OP> void cb_op() {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7;
  constexpr uint8_t bit = uint8_t(1 << y);
  if constexpr (z == 6) {
    const unsigned a = z80_live.hl.w;
    const uint8_t v = rd(a);
    if constexpr (x == 0) wr(a, rotate<y>(v));
    // BIT n,(HL): bits 5 and 3 from the masked data byte, like the register forms.
    else if constexpr (x == 1) F() = uint8_t((F() & Z80_CF) | Z80_HF | z80_flags_sz_bit[v & bit]);
    else if constexpr (x == 2) wr(a, v & uint8_t(~bit));
    else wr(a, v | bit);
  } else {
    uint8_t& r = reg8<z, USE_HL>();
    if constexpr (x == 0) r = rotate<y>(r);
    else if constexpr (x == 1) F() = uint8_t((F() & Z80_CF) | Z80_HF | z80_flags_sz_bit[r & bit]);
    else if constexpr (x == 2) r &= uint8_t(~bit);
    else r |= bit;
  }
}

// Columns other than 6 also copy the result into a plain register; BIT is
// the same in every column and takes bits 5 and 3 from the address's high byte.
template <int OP> void xycb_op() {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7;
  constexpr uint8_t bit = uint8_t(1 << y);
  const unsigned a = z80_ea;
  const uint8_t v = rd(a);
  if constexpr (x == 1) {
    F() = uint8_t((F() & Z80_CF) | Z80_HF | (z80_flags_sz_bit[v & bit] & ~(Z80_YF | Z80_XF)) |
                  ((a >> 8) & (Z80_YF | Z80_XF)));
  } else {
    uint8_t r;
    if constexpr (x == 0) r = rotate<y>(v);
    else if constexpr (x == 2) r = v & uint8_t(~bit);
    else r = v | bit;
    if constexpr (z != 6) reg8<z, USE_HL>() = r;
    wr(a, r);
  }
}

template <size_t... I> constexpr Z80Page cb_page(std::index_sequence<I...>) { return {&cb_op<int(I)>...}; }
template <size_t... I> constexpr Z80Page xycb_page(std::index_sequence<I...>) { return {&xycb_op<int(I)>...}; }

}  // namespace

const Z80Page z80_cb_handlers = cb_page(std::make_index_sequence<256>());
const Z80Page z80_xycb_handlers = xycb_page(std::make_index_sequence<256>());
