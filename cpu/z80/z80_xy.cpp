// The DD (IX) and FD (IY) pages: the unprefixed instructions with IX/IY for HL,
// the index halves for H and L and (IX+d) for (HL). A second byte the prefix
// does not affect is illegal: PC steps back so that it runs as a plain opcode.
// Entry CB hands over to the indexed bit page.
#include <utility>

#include "cpu/z80/z80_core.h"

using namespace z80_ops;

namespace {

// The 86 second bytes that the prefix affects.
constexpr bool xy_implemented(int op) {
  constexpr uint8_t list[] = {
      0x09, 0x19, 0x29, 0x39, 0x21, 0x22, 0x2a, 0x23, 0x2b, 0x34, 0x35, 0x36,
      0x46, 0x4e, 0x56, 0x5e, 0x66, 0x6e, 0x7e, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77,
      0x86, 0x8e, 0x96, 0x9e, 0xa6, 0xae, 0xb6, 0xbe,
      0x24, 0x2c, 0x25, 0x2d, 0x26, 0x2e,
      0x44, 0x4c, 0x54, 0x5c, 0x7c, 0x45, 0x4d, 0x55, 0x5d, 0x7d,
      0x60, 0x61, 0x62, 0x63, 0x67, 0x68, 0x69, 0x6a, 0x6b, 0x6f, 0x64, 0x65, 0x6c, 0x6d,
      0x84, 0x8c, 0x94, 0x9c, 0xa4, 0xac, 0xb4, 0xbc, 0x85, 0x8d, 0x95, 0x9d, 0xa5, 0xad, 0xb5, 0xbd,
      0xe1, 0xe3, 0xe5, 0xe9, 0xf9, 0xcb};
  for (uint8_t v : list)
    if (v == op) return true;
  return false;
}
static_assert([] {
  int n = 0;
  for (int op = 0; op < 256; ++op) n += xy_implemented(op);
  return n == 86;
}());

template <int OP, int XY> void xy_op() {
  if constexpr (OP == 0xcb) {  // DD CB d op: d and op are operand fetches (R not counted)
    z80_ea = uint16_t(index_pair<XY>().w + int8_t(arg()));
    const uint8_t op = arg();
    z80_cycles_left -= z80_xycb_cycles[op];
    z80_xycb_handlers[op]();
  } else {
    main_op<OP, XY>();
  }
}

template <int OP, int XY> constexpr Z80Handler xy_entry() {
  if constexpr (xy_implemented(OP)) return &xy_op<OP, XY>;
  else return &z80_xy_illegal;
}
template <int XY, size_t... I> constexpr Z80Page xy_page(std::index_sequence<I...>) {
  return {xy_entry<int(I), XY>()...};
}

}  // namespace

// The prefix has no effect: the second byte is fetched again as an opcode.
void z80_xy_illegal() {
  --z80_live.pc.w;
  if (errorlog)
    logerror("Z80#%d ill. opcode $%02x $%02x\n", cpu_current(), mem_opcode_base[uint16_t(z80_live.pc.w - 1)],
             mem_opcode_base[z80_live.pc.w]);
}

const Z80Page z80_dd_handlers = xy_page<USE_IX>(std::make_index_sequence<256>());
const Z80Page z80_fd_handlers = xy_page<USE_IY>(std::make_index_sequence<256>());
