// The run loop of one opcode table: the registers in locals (M6502Live), the
// table's 256 handlers inlined in opcode order, and the interrupt rules of
// m6502.cpp after every instruction. Each table's file instantiates it once;
// m6502_run picks the loop by the handler table of the context.
//
// In release builds the loop is threaded: every handler ends with its own copy
// of the dispatch (interrupt check, slice end, fetch, jump through the label
// table), so the host predicts each jump from the instruction before it rather
// than from one shared jump.
#pragma once
#include "cpu/m6502/m6502_table.h"

namespace m6502_ops {

int run_nmos(int cycles);
int run_cmos(int cycles);
int run_6510(int cycles);
int run_2a03(int cycles);

template <M6502Handler Handler>
[[gnu::always_inline]] inline void run_op(Cpu& c) {
  Handler(c);
}

// After an instruction: a request uncovered by CLI/PLP/RTI waits one more
// instruction; otherwise a pending request is entered when I is clear.
inline void after_instruction(Cpu& c) {
  if (r.after_cli) {
    r.after_cli = 0;
    if (r.irq_state) r.pending_irq = 1;
  } else if (r.pending_irq) {
    if (!(c.p & M6502_I)) {
      enter_interrupt(c, 0xfffe);
      if (r.irq_callback) outside(c, [] { r.irq_callback(0); });
      reselect(c);
    }
    r.pending_irq = 0;
  }
}

// One instruction always runs, however few cycles the slice has.
template <const OpTable& Rows>
[[gnu::flatten]] int run_rows(int cycles) {
  m6502_cycles_left = cycles;
  Cpu c;
  load(c);
  reselect(c);
  // The label of each opcode's handler, sixteen per row of the opcode map.
#define M6502_ROW(h)                                                                          \
  &&op_##h##0, &&op_##h##1, &&op_##h##2, &&op_##h##3, &&op_##h##4, &&op_##h##5, &&op_##h##6, \
      &&op_##h##7, &&op_##h##8, &&op_##h##9, &&op_##h##a, &&op_##h##b, &&op_##h##c,           \
      &&op_##h##d, &&op_##h##e, &&op_##h##f,
  static const void* const handlers[256] = {
      M6502_ROW(0) M6502_ROW(1) M6502_ROW(2) M6502_ROW(3) M6502_ROW(4) M6502_ROW(5) M6502_ROW(6) M6502_ROW(7)
      M6502_ROW(8) M6502_ROW(9) M6502_ROW(a) M6502_ROW(b) M6502_ROW(c) M6502_ROW(d) M6502_ROW(e) M6502_ROW(f)};
#undef M6502_ROW
  // The dispatch of the next instruction after a handler.
#define M6502_DISPATCH                           \
  if (r.after_cli || r.pending_irq) [[unlikely]] \
    after_instruction(c);                        \
  if (c.left <= 0) [[unlikely]]                  \
    goto done;                                   \
  r.ppc = c.pc_high | c.pc;                      \
  goto* handlers[c.opcodes[c.pc++]];
  // Handler nn of the table, then that dispatch: a copy of it per handler in
  // release builds, one shared copy in builds with debug information or
  // sanitizers (see cpu/CMakeLists.txt).
#if defined(ORVO_M6502_ONE_DISPATCH)
#define M6502_OP(nn) \
  op_##nn : run_op<Rows[0x##nn].run>(c); \
  goto dispatch;
#else
#define M6502_OP(nn) \
  op_##nn : run_op<Rows[0x##nn].run>(c); \
  M6502_DISPATCH
#endif
#define M6502_ROW(h)                                                                                    \
  M6502_OP(h##0) M6502_OP(h##1) M6502_OP(h##2) M6502_OP(h##3) M6502_OP(h##4) M6502_OP(h##5) M6502_OP(h##6) \
      M6502_OP(h##7) M6502_OP(h##8) M6502_OP(h##9) M6502_OP(h##a) M6502_OP(h##b) M6502_OP(h##c)            \
          M6502_OP(h##d) M6502_OP(h##e) M6502_OP(h##f)
  r.ppc = c.pc_high | c.pc;
  goto* handlers[c.opcodes[c.pc++]];
  M6502_ROW(0) M6502_ROW(1) M6502_ROW(2) M6502_ROW(3) M6502_ROW(4) M6502_ROW(5) M6502_ROW(6) M6502_ROW(7)
  M6502_ROW(8) M6502_ROW(9) M6502_ROW(a) M6502_ROW(b) M6502_ROW(c) M6502_ROW(d) M6502_ROW(e) M6502_ROW(f)
#undef M6502_ROW
#undef M6502_OP
#if defined(ORVO_M6502_ONE_DISPATCH)
dispatch:
  M6502_DISPATCH
#endif
#undef M6502_DISPATCH
done:
  save(c);
  return cycles - c.left;
}

}  // namespace m6502_ops
