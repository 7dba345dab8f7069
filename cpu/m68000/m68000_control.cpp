// Program control and system instructions: JMP, JSR, RTS, RTR, RTE, RTD,
// TRAP, TRAPV, LINK, UNLK, MOVE USP, RESET, NOP, STOP and MOVEC from opcode
// line 4, and the line-A and line-F traps.
//
// JMP and JSR charge more than the published times (JSR always 8 above
// JMP); TRAP, line A and line F charge nothing of their own and end the
// slice when the counter reaches zero. RTE pops the 68000's six-byte frame,
// though VBR, MOVEC and RTD are the 68010's. RESET resets nothing but calls
// the reset hook. MOVEC knows SFC, DFC, USP and VBR by bits 0 and 11 of the
// control field, so no control code is refused.
#include "cpu/m68000/m68000_ops.h"

namespace m68k {
namespace {

// An exception that ends the slice at a counter of zero.
int trap_step() { return m68000_cycles_left > 0 ? M68000_NEXT : M68000_LEAVE; }

// Control-mode charges of JMP (JSR 8 more).
//                                  Dn An (An) (An)+ -(An) d16 d8  abs.W abs.L d16PC d8PC
constexpr ChargeByEa jump_time = {0, 0, 16,  0,    0,    22, 28, 22,   26,   22,   24};

template <bool Subroutine>
struct Jump {
  template <Ea M>
  static int run(unsigned op) {
    record_prev_pc();
    const uint32_t target = ea_address<4, M>(op & 7);
    if constexpr (Subroutine) {
      const uint32_t back = m68000.pc;
      m68000_load_pc(target);  // a memory handler reached by the push sees the target
      m68000.a[7] -= 4;
      write_mem<4>(m68000.a[7], back);
      return charge(jump_time[M] + 8);
    } else {
      m68000_load_pc(target);
      return charge(jump_time[M]);
    }
  }
};

int trap(unsigned op) {
  exception(32 + int(op & 15));
  return trap_step();
}

// Line A (vector 10) and line F (vector 11): the opcode's own address stacked.
template <int Vector>
int emulator_trap(unsigned) {
  set_pc_relative(m68000.pc - 2);
  exception(Vector);
  return trap_step();
}

int link(unsigned op) {
  record_prev_pc();
  const uint32_t disp = sext16(fetch16());
  m68000.a[7] -= 4;
  write_mem<4>(m68000.a[7], areg(op));
  areg(op) = m68000.a[7];
  m68000.a[7] += disp;
  return charge(16);
}

int unlk(unsigned op) {
  record_prev_pc();
  const uint32_t frame = areg(op);
  areg(op) = read_mem<4>(frame);
  m68000.a[7] = frame + 4;
  return charge(12);
}

template <bool ToUsp>
int move_usp(unsigned op) {
  if (!supervisor()) return privilege_violation(4);
  if constexpr (ToUsp) m68000.usp = areg(op);
  else areg(op) = m68000.usp;
  return charge(4);
}

int reset(unsigned) {
  record_prev_pc();
  if (!supervisor()) return privilege_violation(132);
  prefetched_opcode = fetch16();
  if (m68000.reset_hook && *m68000.reset_hook) {
    (*m68000.reset_hook)();
    m68000_reload_fetch();
  }
  charge(132);
  return M68000_AGAIN;
}

int nop(unsigned) { return charge(4); }

int stop(unsigned) {
  if (!supervisor()) return privilege_violation(4);
  m68000_set_sr(fetch16());
  const int level = m68000_pending_level();
  if (level == 7 || level > int(m68000.status_byte & 7)) {
    m68000_check_interrupts();
    return M68000_NEXT;
  }
  m68000.pending |= M68000_PENDING_STOPPED;
  m68000_cycles_left = 0;
  charge(4);
  return M68000_LEAVE;
}

int rte(unsigned) {
  record_prev_pc();
  if (!supervisor()) {
    privilege_violation(20);
    return M68000_CHECK_IRQ;
  }
  const uint32_t frame = m68000.a[7];
  m68000.a[7] = frame + 6;
  const uint32_t sr = read_mem<2>(frame);
  const uint32_t pc = read_mem<4>(frame + 2);
  m68000_set_sr(sr);
  m68000_load_pc(pc);
  charge(20);
  return M68000_CHECK_IRQ;
}

int rtd(unsigned) {
  record_prev_pc();
  const uint32_t disp = sext16(fetch16());
  const uint32_t pc = read_mem<4>(m68000.a[7]);
  m68000.a[7] += 4 + disp;
  m68000_load_pc(pc);
  return charge(16);
}

int rts(unsigned) {
  record_prev_pc();
  const uint32_t pc = read_mem<4>(m68000.a[7]);
  m68000.a[7] += 4;
  m68000_load_pc(pc);
  return charge(16);
}

int trapv(unsigned) {
  if (m68000.ccr_flags & M68000_V) exception(7);
  return charge(4);
}

int rtr(unsigned) {
  record_prev_pc();
  const uint32_t frame = m68000.a[7];
  m68000.a[7] = frame + 6;
  const uint32_t ccr = read_mem<2>(frame);
  m68000.x_flag = (ccr >> 4) & 1;
  m68000.ccr_flags = ccr & 15;
  m68000_load_pc(read_mem<4>(frame + 2));
  return charge(20);
}

// The control register of a MOVEC extension word: 0 SFC, 1 DFC, 2 USP, 3 VBR.
uint32_t& control_register(unsigned ext) {
  switch ((ext & 1) | ((ext >> 10) & 2)) {
    case 0: return m68000.sfc;
    case 1: return m68000.dfc;
    case 2: return m68000.usp;
    default: return m68000.vbr;
  }
}

template <bool ToControl>
int movec(unsigned) {
  if (!supervisor()) return privilege_violation(4);
  const unsigned ext = fetch16();
  uint32_t& c = control_register(ext);
  if constexpr (ToControl) {
    const uint32_t v = reg16(ext >> 12);
    const bool function_code = &c == &m68000.sfc || &c == &m68000.dfc;
    c = function_code ? v & 7 : v;
  } else {
    reg16(ext >> 12) = c;
  }
  return charge(4);
}

constexpr HandlerByEa one(M68000Handler h) { return {h}; }

//                                  mask    match   size modes       handlers
constexpr std::array<OpRow, 19> rows = {{
    {0xfff0, 0x4e40, 4, 0,          one(trap)},
    {0xfff8, 0x4e50, 4, 0,          one(link)},
    {0xfff8, 0x4e58, 4, 0,          one(unlk)},
    {0xfff8, 0x4e60, 4, 0,          one(move_usp<true>)},
    {0xfff8, 0x4e68, 4, 0,          one(move_usp<false>)},
    {0xffff, 0x4e70, 2, 0,          one(reset)},
    {0xffff, 0x4e71, 2, 0,          one(nop)},
    {0xffff, 0x4e72, 2, 0,          one(stop)},
    {0xffff, 0x4e73, 2, 0,          one(rte)},
    {0xffff, 0x4e74, 2, 0,          one(rtd)},
    {0xffff, 0x4e75, 2, 0,          one(rts)},
    {0xffff, 0x4e76, 2, 0,          one(trapv)},
    {0xffff, 0x4e77, 2, 0,          one(rtr)},
    {0xffff, 0x4e7a, 4, 0,          one(movec<false>)},
    {0xffff, 0x4e7b, 4, 0,          one(movec<true>)},
    {0xffc0, 0x4e80, 4, EA_CONTROL, by_ea<Jump<true>, EA_CONTROL>()},
    {0xffc0, 0x4ec0, 4, EA_CONTROL, by_ea<Jump<false>, EA_CONTROL>()},
    {0xf000, 0xa000, 2, 0,          one(emulator_trap<10>)},
    {0xf000, 0xf000, 2, 0,          one(emulator_trap<11>)},
}};

}  // namespace

void m68000_claim_control(Claims& c) { c.rows(rows); }

}  // namespace m68k
