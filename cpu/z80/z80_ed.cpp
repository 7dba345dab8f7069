// The ED page: IN r,(C) / OUT (C),r, 16-bit ADC/SBC, LD (nn),rr / LD rr,(nn),
// NEG, RETN, RETI, IM, LD with I and R, RRD/RLD and the block instructions.
// Every other ED opcode is logged and runs as an 8-cycle no-operation.
#include <utility>

#include "cpu/z80/z80_core.h"

using namespace z80_ops;

namespace {

void ed_illegal() {
  if (errorlog)
    logerror("Z80#%d ill. opcode $ed $%02x\n", cpu_current(), mem_opcode_base[uint16_t(z80_live.pc.w - 1)]);
}

// Block transfer step (LDI/LDD): the move, then the flags, bits 5 and 3 from
// A + the byte moved.
template <int D> uint8_t ldi_move() {
  const uint8_t v = rd(z80_live.hl.w);
  wr(z80_live.de.w, v);
  z80_live.hl.w = uint16_t(z80_live.hl.w + D);
  z80_live.de.w = uint16_t(z80_live.de.w + D);
  --z80_live.bc.w;
  return v;
}
inline void ldi_flags(uint8_t v) {
  const unsigned n = z80_live.af.h + v;
  F() = uint8_t((F() & (Z80_SF | Z80_ZF | Z80_CF)) | ((n & 0x02) << 4) | (n & Z80_XF) |
                (z80_live.bc.w ? Z80_PF : 0));
}
template <int D> void ldi() { ldi_flags(ldi_move<D>()); }

// Block compare step (CPI/CPD): bits 5 and 3 from A - v - H.
template <int D> void cpi() {
  const uint8_t v = rd(z80_live.hl.w);
  const unsigned r = (z80_live.af.h - v) & 0xff;
  const unsigned h = (z80_live.af.h & 0x0f) < (v & 0x0f) ? Z80_HF : 0;
  z80_live.hl.w = uint16_t(z80_live.hl.w + D);
  --z80_live.bc.w;
  const unsigned n = (r - (h ? 1 : 0)) & 0xff;
  F() = uint8_t((F() & Z80_CF) | (z80_flags_sz[r] & ~(Z80_YF | Z80_XF)) | h | Z80_NF | ((n & 0x02) << 4) |
                (n & Z80_XF) | (z80_live.bc.w ? Z80_PF : 0));
}

// Flags of the block I/O steps: S, Z, 5, 3 from the decremented B; N from bit
// 7 of the byte; H and C from bit 8 of v + C + d (no 8-bit wrap of C + d);
// P/V the even parity of ((C + v + d) & 7) ^ (B - 1).
template <int D> void block_io_flags(unsigned v) {
  const unsigned c = z80_live.bc.l, b = z80_live.bc.h;
  const unsigned sum = v + c + unsigned(D);
  F() = uint8_t(z80_flags_sz[b] | ((v >> 6) & Z80_NF) | ((sum & 0x100) ? Z80_HF | Z80_CF : 0) |
                (z80_flags_szp[((c + v + unsigned(D)) & 7) ^ ((b - 1) & 0xff)] & Z80_PF));
}
template <int D> void ini() {
  const uint8_t v = uint8_t(io_port_read(z80_live.bc.w));
  --z80_live.bc.h;
  wr(z80_live.hl.w, v);
  z80_live.hl.w = uint16_t(z80_live.hl.w + D);
  block_io_flags<D>(v);
}
// The port's high byte is the decremented B.
template <int D> void outi() {
  const uint8_t v = rd(z80_live.hl.w);
  --z80_live.bc.h;
  io_port_write(z80_live.bc.w, v);
  z80_live.hl.w = uint16_t(z80_live.hl.w + D);
  block_io_flags<D>(v);
}

// Block instruction z (0 LD, 1 CP, 2 IN, 3 OUT), direction D, repeating or not.
// A repeating form loops inside the handler while the slice lasts; PC stays
// on the ED byte until the repeat condition fails.
//
// The chip fetches the instruction again for every step (two opcode fetches,
// so R counts 2 a step). The loop stands for those fetches as long as they
// would read the same two bytes: when a step of a form that writes memory
// (LDIR, LDDR, INIR, INDR) writes to one of them, the handler returns with PC
// on the instruction and that step's 21 cycles charged, and the execution
// loop's next fetch takes what is there now (an LDIR copying NOPs over itself
// runs on into them).
template <int Z, int D, bool REPEAT> void block() {
  constexpr auto step = Z == 0 ? ldi<D> : Z == 1 ? cpi<D> : Z == 2 ? ini<D> : outi<D>;
  if constexpr (!REPEAT) {
    step();
    return;
  }
  z80_live.pc.w -= 2;
  z80_cycles_left -= 5;
  for (;;) {
    const uint16_t target = Z == 0 ? z80_live.de.w : z80_live.hl.w;  // where LD and IN write
    // LDIR/LDDR set the flags of their last step only: each step's replace
    // those of the step before.
    [[maybe_unused]] uint8_t moved = 0;
    if constexpr (Z == 0) moved = ldi_move<D>();
    else step();
    bool again;
    if constexpr (Z == 0) again = z80_live.bc.w != 0;
    else if constexpr (Z == 1) again = z80_live.bc.w != 0 && !(F() & Z80_ZF);
    else again = z80_live.bc.h != 0;
    bool next = again;
    if constexpr (Z == 0 || Z == 2) next = next && uint16_t(target - z80_live.pc.w) >= 2;
    if (next) [[likely]] {
      z80_live.r += 2;
      z80_cycles_left -= 21;
      if (z80_cycles_left > 0) continue;
    } else if (!again) {
      z80_live.pc.w += 2;
      z80_cycles_left += 5;
    }
    if constexpr (Z == 0) ldi_flags(moved);
    return;
  }
}

template <int OP> void ed_op() {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7, p = y >> 1, q = y & 1;
  if constexpr (x == 1) {
    if constexpr (z == 0) {  // IN r,(C); ED 70 only sets the flags
      const uint8_t v = uint8_t(io_port_read(z80_live.bc.w));
      if constexpr (y != 6) reg8<y, USE_HL>() = v;
      F() = uint8_t((F() & Z80_CF) | z80_flags_szp[v]);
    } else if constexpr (z == 1) {  // OUT (C),r; ED 71 outputs 0
      if constexpr (y == 6) io_port_write(z80_live.bc.w, 0);
      else io_port_write(z80_live.bc.w, reg8<y, USE_HL>());
    } else if constexpr (z == 2) {
      if constexpr (q == 0) sbc16(reg16<p, USE_HL>());  // SBC HL,rp
      else adc16(reg16<p, USE_HL>());                   // ADC HL,rp
    } else if constexpr (z == 3) {
      const unsigned nn = arg16();
      if constexpr (q == 0) wr16(nn, reg16<p, USE_HL>());      // LD (nn),rp
      else reg16<p, USE_HL>() = uint16_t(rd16(nn));           // LD rp,(nn)
    } else if constexpr (z == 4) {  // NEG
      A() = uint8_t(sub8_flags(0, A(), 0));
    } else if constexpr (z == 5 && q == 0) {  // RETN
      jump(pop());
      z80_cycles_left -= 6;
      const uint8_t was = z80_live.iff1;
      z80_live.iff1 = z80_live.iff2;
      if (!was && z80_live.iff1 && (z80_live.irq_state || z80_live.request_irq >= 0)) z80_accept_interrupt();
    } else if constexpr (z == 5) {  // RETI: tells the device in service
      const int device = z80_live.service_irq;
      jump(pop());
      z80_cycles_left -= 6;
      if (device >= 0 && device < z80_live.irq_max && z80_live.daisy[device].reti_hook)
        z80_live.daisy[device].reti_hook(z80_live.daisy[device].device_arg);
    } else if constexpr (z == 6) {  // IM 0 / 0 / 1 / 2 / 0 / 0 / 1 / 2
      z80_live.im = (y & 3) == 2 ? 1 : (y & 3) == 3 ? 2 : 0;
    } else if constexpr (y == 0) {  // LD I,A
      z80_live.i = A();
    } else if constexpr (y == 1) {  // LD R,A
      z80_live.r = A(), z80_live.r2 = A() & 0x80;
    } else if constexpr (y == 2 || y == 3) {  // LD A,I / LD A,R: P/V = IFF2
      A() = y == 2 ? z80_live.i : uint8_t((z80_live.r & 0x7f) | z80_live.r2);
      F() = uint8_t((F() & Z80_CF) | z80_flags_sz[A()] | (z80_live.iff2 ? Z80_PF : 0));
    } else if constexpr (y == 4 || y == 5) {  // RRD / RLD
      const unsigned hl = z80_live.hl.w;
      const uint8_t v = rd(hl);
      if constexpr (y == 4) {
        wr(hl, (A() << 4) | (v >> 4));
        A() = uint8_t((A() & 0xf0) | (v & 0x0f));
      } else {
        wr(hl, (v << 4) | (A() & 0x0f));
        A() = uint8_t((A() & 0xf0) | (v >> 4));
      }
      F() = uint8_t((F() & Z80_CF) | z80_flags_szp[A()]);
    } else {
      ed_illegal();
    }
  } else if constexpr (x == 2 && z <= 3 && y >= 4) {
    block<z, (y & 1) ? -1 : 1, (y >= 6)>();
  } else {
    ed_illegal();
  }
}

template <size_t... I> constexpr Z80Page ed_page(std::index_sequence<I...>) { return {&ed_op<int(I)>...}; }

}  // namespace

const Z80Page z80_ed_handlers = ed_page(std::make_index_sequence<256>());
