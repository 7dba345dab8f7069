// The Z80 execution loop: fetch, charge the opcode's cycles, run it. The
// unprefixed page runs in line in one threaded loop; the prefixed pages go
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

// The loop is threaded: every handler ends with its own copy of the dispatch
// (slice end, fetch, charge, jump through the label table), so the host
// predicts each jump from the instruction before it rather than from one
// shared jump. One instruction always runs, however few cycles the slice has.
//
// Between handlers PC, R and the cycles left travel in locals: each handler
// is entered with the context holding them, as it would be without them, and
// they are read back after it, which the compiler drops for a handler that
// leaves them alone (most register operations), so that they do not pass
// through memory on every instruction.
[[gnu::flatten]] int z80_run(int cycles) {
  z80_cycles_left = cycles - z80_live.extra_cycles;
  z80_live.extra_cycles = 0;
  // The label of each opcode's handler, sixteen per row of the opcode map.
#define Z80_ROW(h)                                                                                  \
  &&op_##h##0, &&op_##h##1, &&op_##h##2, &&op_##h##3, &&op_##h##4, &&op_##h##5, &&op_##h##6,       \
      &&op_##h##7, &&op_##h##8, &&op_##h##9, &&op_##h##a, &&op_##h##b, &&op_##h##c, &&op_##h##d, \
      &&op_##h##e, &&op_##h##f,
  static const void* const handlers[256] = {Z80_ROW(0) Z80_ROW(1) Z80_ROW(2) Z80_ROW(3) Z80_ROW(4) Z80_ROW(5)
                                                Z80_ROW(6) Z80_ROW(7) Z80_ROW(8) Z80_ROW(9) Z80_ROW(a) Z80_ROW(b)
                                                    Z80_ROW(c) Z80_ROW(d) Z80_ROW(e) Z80_ROW(f)};
#undef Z80_ROW
  uint16_t pc = z80_live.pc.w;
  uint8_t r = z80_live.r;
  int left = z80_cycles_left;
  // Fetch the next opcode, charge its cycles and jump to its handler.
#define Z80_DISPATCH                       \
  {                                        \
    z80_live.prev_pc.d = pc;               \
    const uint8_t op = mem_opcode_base[pc]; \
    pc = uint16_t(pc + 1);                 \
    ++r;                                   \
    left -= z80_main_cycles[op];           \
    goto* handlers[op];                    \
  }
  // Handler nn, then the end of the slice or the next instruction.
#define Z80_OP(nn)                                  \
  op_##nn : z80_live.pc.w = pc;                     \
  z80_live.r = r;                                   \
  z80_cycles_left = left;                           \
  main_op<0x##nn>();                                \
  pc = z80_live.pc.w;                               \
  r = z80_live.r;                                   \
  left = z80_cycles_left;                           \
  if (left <= 0) [[unlikely]] goto done;            \
  Z80_DISPATCH
#define Z80_ROW(h)                                                                                       \
  Z80_OP(h##0) Z80_OP(h##1) Z80_OP(h##2) Z80_OP(h##3) Z80_OP(h##4) Z80_OP(h##5) Z80_OP(h##6) Z80_OP(h##7) \
      Z80_OP(h##8) Z80_OP(h##9) Z80_OP(h##a) Z80_OP(h##b) Z80_OP(h##c) Z80_OP(h##d) Z80_OP(h##e) Z80_OP(h##f)
  Z80_DISPATCH
  Z80_ROW(0) Z80_ROW(1) Z80_ROW(2) Z80_ROW(3) Z80_ROW(4) Z80_ROW(5) Z80_ROW(6) Z80_ROW(7)
  Z80_ROW(8) Z80_ROW(9) Z80_ROW(a) Z80_ROW(b) Z80_ROW(c) Z80_ROW(d) Z80_ROW(e) Z80_ROW(f)
#undef Z80_ROW
#undef Z80_OP
#undef Z80_DISPATCH
done:
  // Entries made during the slice (by EI or RETN).
  z80_cycles_left -= z80_live.extra_cycles;
  z80_live.extra_cycles = 0;
  return cycles - z80_cycles_left;
}
