// The Z80 execution loop: fetch, charge the opcode's cycles, run it. The
// unprefixed page runs in line in a 256-way switch; the prefixed pages go
// through their tables. The loop never looks at the interrupt lines: those are
// taken by z80_drive_nmi / z80_drive_irq between slices, and by EI and RETN.
#include <utility>

#include "cpu/z80/z80_core.h"

using namespace z80_ops;

namespace {
template <size_t... I>
constexpr Z80Page main_page(std::index_sequence<I...>) {
  return {&main_op<int(I)>...};
}
}  // namespace

// The same code as the switch below, for EI and the DD/FD fallback.
const Z80Page z80_main_handlers = main_page(std::make_index_sequence<256>());

namespace z80_ops {

// HALT fetches itself again until an interrupt; it ends the slice at once
// (except as the instruction that EI runs before a pending interrupt).
void halt() {
  --z80_live.pc.w;
  z80_live.halt = 1;
  if (!z80_after_ei && z80_cycles_left > 0) z80_cycles_left = 0;
}

// EI enables interrupts only after the following instruction, so that
// "EI; RET" returns before the next interrupt is taken: run that instruction
// here, then take a pending interrupt.
void ei() {
  if (z80_live.iff1) {
    z80_live.iff2 = 1;
    return;
  }
  z80_live.iff1 = z80_live.iff2 = 1;
  z80_live.prev_pc.d = z80_live.pc.w;
  const uint8_t op = fetch_opcode();
  z80_cycles_left -= z80_main_cycles[op];
  if (z80_live.irq_state == 0 && z80_live.request_irq < 0) {
    z80_main_handlers[op]();
    return;
  }
  z80_after_ei = 1;
  z80_main_handlers[op]();
  z80_after_ei = 0;
  z80_accept_interrupt();
}

}  // namespace z80_ops

int z80_run(int cycles) {
  z80_cycles_left = cycles - z80_live.extra_cycles;
  z80_live.extra_cycles = 0;
  do {
    z80_live.prev_pc.d = z80_live.pc.w;
    const uint8_t op = fetch_opcode();
    z80_cycles_left -= z80_main_cycles[op];
    // Sixteen cases per row of the opcode map.
#define Z80_ROW(h)                                           \
  case h + 0x0: main_op<h + 0x0>(); break;                   \
  case h + 0x1: main_op<h + 0x1>(); break;                   \
  case h + 0x2: main_op<h + 0x2>(); break;                   \
  case h + 0x3: main_op<h + 0x3>(); break;                   \
  case h + 0x4: main_op<h + 0x4>(); break;                   \
  case h + 0x5: main_op<h + 0x5>(); break;                   \
  case h + 0x6: main_op<h + 0x6>(); break;                   \
  case h + 0x7: main_op<h + 0x7>(); break;                   \
  case h + 0x8: main_op<h + 0x8>(); break;                   \
  case h + 0x9: main_op<h + 0x9>(); break;                   \
  case h + 0xa: main_op<h + 0xa>(); break;                   \
  case h + 0xb: main_op<h + 0xb>(); break;                   \
  case h + 0xc: main_op<h + 0xc>(); break;                   \
  case h + 0xd: main_op<h + 0xd>(); break;                   \
  case h + 0xe: main_op<h + 0xe>(); break;                   \
  case h + 0xf: main_op<h + 0xf>(); break;
    switch (op) {
      Z80_ROW(0x00) Z80_ROW(0x10) Z80_ROW(0x20) Z80_ROW(0x30)
      Z80_ROW(0x40) Z80_ROW(0x50) Z80_ROW(0x60) Z80_ROW(0x70)
      Z80_ROW(0x80) Z80_ROW(0x90) Z80_ROW(0xa0) Z80_ROW(0xb0)
      Z80_ROW(0xc0) Z80_ROW(0xd0) Z80_ROW(0xe0) Z80_ROW(0xf0)
    }
#undef Z80_ROW
  } while (z80_cycles_left > 0);
  // Entries made during the slice (by EI or RETN).
  z80_cycles_left -= z80_live.extra_cycles;
  z80_live.extra_cycles = 0;
  return cycles - z80_cycles_left;
}
