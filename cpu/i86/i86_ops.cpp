// The 8086/80186 instruction handlers for moves, the stack, strings, control
// transfer, I/O and processor control, and the opcode table: 256 rows in
// opcode order of mnemonic, operand form and handler (the arithmetic handlers
// are in i86_alu.h). Each handler charges its own cycles as it goes.
//
// Operand forms: Eb/Ew a ModRM byte or word operand, Gb/Gw the register of
// its reg field, Sw a segment register, Ib/Iw/Is an immediate byte, word or
// sign-extended byte, Jb/Jw a relative target, Ap a far address, Ob/Ow a
// direct offset, M memory only, "-" nothing. "???" rows are undefined opcodes.
#include "cpu/i86/i86.h"

#include <cstddef>

#include "cpu/i86/i86_alu.h"
#include "cpu/i86/i86_core.h"

using namespace i86_detail;

namespace {

// --- helpers ---

// After a load of SS (and for LOCK and the prefixes) the next instruction
// runs at once, with no interrupt check in between. Guest code can hold a
// run of such bytes as long as memory (a segment filled with 0x26, or with
// POP SS), so the chain is cut after kChainLimit links: the rest goes on as
// instructions of their own, and the host stack stays bounded.
constexpr int kChainLimit = 16;
// Current nesting of chained handlers. It rises before a nested call and falls after it returns,
// so it is 0 again once the handler that the loop started has finished.
int chain_depth = 0;

// Runs the instruction whose opcode was just fetched as a link of the chain,
// or, past the limit, puts the opcode back for the next step of the loop.
void chain(unsigned op) {
  // In a run of POP SS the loop starts the first handler and 16 more nest inside it. The 18th
  // opcode finds the depth at 16 and is put back. Both callers fetch the opcode just before
  // calling, so stepping IP back by one lands exactly on it.
  if (chain_depth >= kChainLimit) {
    r.ip -= 1;
    return;
  }
  ++chain_depth;
  i86_handlers[op]();
  --chain_depth;
}

// The override is dropped because what follows is a new instruction: after ES: MOV SS,[BX] the
// next MOV AX,[BX] must read through DS again. The prefix handlers call chain() directly instead,
// since their override has to reach the instruction behind them.
void run_next() {
  i86_seg_override = 0;
  chain(fetch8());
}

inline int step(int size) { return r.dir_flag ? -size : size; }
// Reads ES itself rather than data_base(), so a segment prefix cannot move the destination of a
// string instruction. The source address in ds_si() goes through data_base().
inline uint32_t es_di() { return r.seg_base[I86_ES] + reg16(I86_DI); }
inline uint32_t ds_si() { return data_base() + reg16(I86_SI); }
// The cast wraps the index inside its segment: with the direction flag clear, SI = 0xFFFF and size
// 1 gives 0x0000, and with it set, SI = 0x0000 and size 2 gives 0xFFFE.
inline void advance(int reg, int size) { reg16(reg) = uint16_t(reg16(reg) + step(size)); }
// Callers pass IP plus displacement unmasked. With IP at 0x0102 behind a two-byte jump and a
// displacement byte of 0xFE (-2), the sum masks to 0x0100. The mask also makes targets wrap within
// the code segment.
inline void near_jump(unsigned target) {
  r.ip = target & 0xffff;
  jumped();
}
// CS and IP must both hold their new values before jumped() runs, so that call stays last.
inline void far_jump(unsigned cs, unsigned ip) {
  load_sreg(I86_CS, cs);
  r.ip = ip & 0xffff;
  jumped();
}

// Stalls the CPU on itself: IP back on the opcode, 10 cycles each time.
void op_undefined() {
  // The opcode byte has been fetched and nothing else, so one step back finds the same opcode
  // again. The charge lets emulated time pass while the CPU is stuck here.
  r.ip -= 1;
  clk(10);
}

// --- segment prefixes and LOCK ---
template <int Seg>
void op_segment() {
  // With several prefixes in a row the last one wins, because each overwrites the base. The base
  // is copied here, so the prefix must run after any load of that segment register has completed.
  i86_seg_override = 1;
  i86_override_base = r.seg_base[Seg];
  clk(2);
  chain(fetch8());
}
// Leaves i86_seg_override alone, so a segment prefix in front of LOCK still applies to the locked
// instruction.
void op_lock() {
  clk(2);
  chain(fetch8());
}

// --- moves ---
void op_mov_eb_gb() {
  // ModRM bytes from 0xC0 up have mod 3 and name a register. Below that the operand is in memory,
  // and the address calculator adds its own cycles to the charge here: a store to [BX+SI] costs 7
  // + 9 = 16. The same split runs through the other ModRM handlers.
  const unsigned m = fetch8();
  store_rm8(m, get_reg8(m));
  clk(m >= 0xc0 ? 2 : 9);
}
void op_mov_ew_gw() {
  const unsigned m = fetch8();
  store_rm16(m, get_reg16(m));
  clk(m >= 0xc0 ? 2 : 13);
}
void op_mov_gb_eb() {
  const unsigned m = fetch8();
  set_reg8(m, get_rm8(m));
  clk(m >= 0xc0 ? 2 : 8);
}
void op_mov_gw_ew() {
  const unsigned m = fetch8();
  set_reg16(m, get_rm16(m));
  clk(m >= 0xc0 ? 2 : 12);
}
// Reg fields 4-7 name ES CS SS DS again, as on the 8086.
void op_mov_ew_sw() {
  const unsigned m = fetch8();
  // The mask of 3 drops the top bit of the reg field, so field 5 selects the same register as
  // field 1, CS.
  store_rm16(m, r.sregs[(m >> 3) & 3]);
  clk(m >= 0xc0 ? 2 : 13);
}
void op_mov_sw_ew() {
  const unsigned m = fetch8();
  // The operand is read before the segment is looked at, so even a discarded load of CS consumes
  // its displacement bytes and leaves IP on the next instruction.
  const unsigned v = get_rm16(m);
  const int seg = (m >> 3) & 3;
  clk(m >= 0xc0 ? 2 : 12);
  if (seg == I86_CS) return;  // read and discarded
  load_sreg(seg, v);
  // Comes after the charge and the load: the chained instruction runs inside this call and has to
  // see the new SS.
  if (seg == I86_SS) run_next();
}
void op_lea() {
  const unsigned m = fetch8();
  // Takes the 16-bit offset from i86_eo, not the address in i86_ea, so a segment prefix has no
  // effect on the result and memory is not read.
  if (m < 0xc0) {  // the register form does nothing
    calc_ea(m);
    set_reg16(m, i86_eo);
  }
  clk(2);
}
// Loads a far pointer, offset word first and segment word at +2. Both words are read before either
// register changes, so LDS SI,[SI] or a load that replaces DS still takes its second word from the
// old address.
template <int Seg>
void op_load_far() {
  const unsigned m = fetch8();
  unsigned offset;
  if (m < 0xc0) {
    calc_ea(m);
    offset = rd16(i86_ea);
  } else {
    offset = get_rm16(m);
  }
  // The register form computes no address, so here i86_ea still holds the result of an earlier
  // calculation and the segment word comes from there.
  const unsigned selector = rd16(i86_ea + 2);
  set_reg16(m, offset);
  load_sreg(Seg, selector);
  clk(24);
}
// The offset follows the opcode directly, with no ModRM byte, so no calculator runs and the
// charges below are the whole cost. A segment prefix applies through data_base().
template <bool Word, bool Store>
void op_mov_direct() {
  const uint32_t a = data_base() + fetch16();
  if constexpr (Store) {
    if (Word)
      wr16(a, reg16(I86_AX));
    else
      wr8(a, r.regs.b[0]);
    clk(Word ? 17 : 10);
  } else {
    if (Word)
      reg16(I86_AX) = uint16_t(rd16(a));
    else
      r.regs.b[0] = uint8_t(rd8(a));
    clk(Word ? 16 : 10);
  }
}
template <int N>
void op_mov_rb_ib() {
  // Opcode order is AL CL DL BL AH CH DH BH, while r.regs.b keeps the low and high byte of a
  // register side by side: AL, AH, CL, CH and so on. CH is number 5 in the opcode and so maps to
  // byte 3.
  constexpr int byte_register[8] = {0, 2, 4, 6, 1, 3, 5, 7};
  r.regs.b[byte_register[N]] = uint8_t(fetch8());
  clk(4);
}
template <int N>
void op_mov_rw_iw() {
  reg16(N) = uint16_t(fetch16());
  clk(4);
}
// The immediate follows the displacement; the reg field is ignored.
void op_mov_eb_ib() {
  const unsigned m = fetch8();
  // The address has to be worked out first, since that consumes the displacement and leaves IP on
  // the immediate. put_rm8() then writes to the address already in i86_ea; store_rm8() is for
  // handlers that have not calculated it yet.
  if (m < 0xc0) calc_ea(m);
  put_rm8(m, fetch8());
  clk(m >= 0xc0 ? 4 : 11);
}
void op_mov_ew_iw() {
  const unsigned m = fetch8();
  if (m < 0xc0) calc_ea(m);
  put_rm16(m, fetch16());
  clk(m >= 0xc0 ? 4 : 15);
}
void op_xchg_eb_gb() {
  const unsigned m = fetch8();
  // The read calculates the address and the write back reuses it, so the displacement is fetched
  // once. The register changes last, which keeps XCHG [BX],BL correct although BL is part of the
  // address.
  const unsigned d = get_rm8(m);
  put_rm8(m, get_reg8(m));
  set_reg8(m, d);
  clk(m >= 0xc0 ? 4 : 17);
}
void op_xchg_ew_gw() {
  const unsigned m = fetch8();
  const unsigned d = get_rm16(m);
  put_rm16(m, get_reg16(m));
  set_reg16(m, d);
  clk(m >= 0xc0 ? 4 : 25);
}
void op_nop() { clk(3); }
// Instantiated for registers 1 to 7; opcode 0x90, which would swap AX with itself, has op_nop
// instead at the same 3 cycles.
template <int N>
void op_xchg_ax() {
  const uint16_t t = reg16(N);
  reg16(N) = reg16(I86_AX);
  reg16(I86_AX) = t;
  clk(3);
}
void op_xlat() {
  r.regs.b[0] = uint8_t(rd8(data_base() + reg16(I86_BX) + r.regs.b[0]));
  clk(11);
}
void op_lahf() {
  // The cast keeps the low byte of the flags word, which holds SF, ZF, AF, PF and CF.
  r.regs.b[1] = uint8_t(i86_compose_flags());
  clk(4);
}
// Flags are kept as values to be tested later, not as bits: a zero_val of 0 means ZF set, a
// negative sign_val means SF set, and a parity_val of 0 means PF set, as zero has an even number
// of one bits. AH = 0x41 thus gives carry 1, zero_val 0, parity_val 1 and sign_val 0. The overflow
// flag is not part of AH and stays as it was.
void op_sahf() {
  const unsigned ah = r.regs.b[1];
  r.carry_val = ah & 1;
  r.parity_val = (ah & 4) ? 0 : 1;
  r.aux_val = ah & 0x10;
  r.zero_val = (ah & 0x40) ? 0 : 1;
  r.sign_val = (ah & 0x80) ? -1 : 0;
  clk(4);
}

// --- stack ---
// PUSH SP stores SP as it is after the decrement.
template <int N>
void op_push_rw() {
  // With SP = 0x0100 the word stored at 0x00FE is 0x00FE, not 0x0100.
  push(N == I86_SP ? uint16_t(reg16(I86_SP) - 2) : reg16(N));
  clk(15);
}
template <int N>
void op_pop_rw() {
  // The pop finishes before the register is written, so for POP SP the popped value replaces the
  // incremented SP.
  const unsigned v = pop();
  reg16(N) = uint16_t(v);
  clk(12);
}
template <int Seg>
void op_push_sw() {
  push(r.sregs[Seg]);
  clk(14);
}
template <int Seg>
void op_pop_sw() {
  // The argument is evaluated first, so POP SS still reads its word through the old SS.
  load_sreg(Seg, pop());
  clk(12);
  if (Seg == I86_SS) run_next();
}
void op_pushf() {
  push(i86_compose_flags());
  clk(14);
}
void op_popf() {
  i86_expand_flags(uint16_t(pop()));
  clk(12);
  // Tested after the new flags are in place, so a POPF that sets the trap flag takes its trap step
  // from here.
  if (r.trap_flag) i86_trap_step();
}
void op_pop_ew() {
  const unsigned m = fetch8();
  // The word leaves the stack before the operand is decoded, and the store comes last. If the
  // operand is SP itself, the popped value is what remains in it.
  const unsigned v = pop();
  store_rm16(m, v);
  clk(m >= 0xc0 ? 14 : 25);
}
void op_pusha() {
  // SP is saved up front because the pushes move it: the fifth word stored is the SP from before
  // the instruction. The order is AX CX DX BX SP BP SI DI.
  const uint16_t sp = reg16(I86_SP);
  for (int n = 0; n < 8; ++n) push(n == I86_SP ? sp : reg16(n));
  clk(105);
}
void op_popa() {
  for (int n = 7; n >= 0; --n) {
    const unsigned v = pop();
    // The stored SP is popped and dropped. Writing it back in the middle of the loop would move
    // the stack under the remaining pops.
    if (n != I86_SP) reg16(n) = uint16_t(v);
  }
  clk(99);
}
// The byte form still pushes a full word, sign-extended: an immediate of 0xFE goes on the stack as
// 0xFFFE.
template <bool Imm8>
void op_push_imm() {
  push(Imm8 ? fetch_s8() : fetch16());
  clk(14);
}
// The level byte is used whole.
void op_enter() {
  const unsigned size = fetch16();
  const unsigned level = fetch8();
  push(reg16(I86_BP));
  // The address of the saved BP, which becomes the new BP. With SP = 0x0100, size 8 and level 0,
  // BP is saved at 0x00FE, BP becomes 0x00FE and SP ends at 0x00F6.
  const uint16_t frame = reg16(I86_SP);
  const uint32_t base = i86_seg_override ? i86_override_base : r.seg_base[I86_SS];
  clk(22);
  if (level) {
    // Copies level - 1 frame pointers from below the caller's frame, so BP must keep its old value
    // until the loop ends. Level 2 copies the word at BP - 2 and then pushes the new frame, for 22
    // + 59 + 11 = 92 cycles; level 1 copies none and pushes just the frame.
    for (unsigned k = 1; k < level; ++k) {
      push(rd16(base + uint16_t(reg16(I86_BP) - 2 * k)));
      clk(59);
    }
    push(frame);
    clk(11);
  }
  reg16(I86_BP) = frame;
  reg16(I86_SP) = uint16_t(reg16(I86_SP) - size);
}
void op_leave() {
  // Moving SP to BP first discards the locals, which leaves SP on the saved BP for the pop.
  reg16(I86_SP) = reg16(I86_BP);
  reg16(I86_BP) = uint16_t(pop());
  clk(15);
}

// --- strings: one element each, with its charge ---
void movsb() {
  wr8(es_di(), rd8(ds_si()));
  advance(I86_SI, 1), advance(I86_DI, 1);
  clk(18);
}
void movsw() {
  wr16(es_di(), rd16(ds_si()));
  advance(I86_SI, 2), advance(I86_DI, 2);
  clk(52);
}
template <int Bits>
void cmps() {
  constexpr int size = Bits / 8;
  const unsigned dst = size == 1 ? rd8(es_di()) : rd16(es_di());
  const unsigned src = size == 1 ? rd8(ds_si()) : rd16(ds_si());
  // Operation 5 is SUB, in the numbering the opcode table uses for op_alu. The result is dropped
  // and just the flags are kept: they describe [SI] minus [DI], so a carry means the source
  // element is the smaller one, unsigned.
  alu<Bits>(5, src, dst);
  advance(I86_SI, size), advance(I86_DI, size);
  clk(size == 1 ? 22 : 54);
}
// Compares the accumulator minus [DI]. SI is neither read nor moved.
template <int Bits>
void scas() {
  constexpr int size = Bits / 8;
  if constexpr (Bits == 8)
    alu<8>(5, r.regs.b[0], rd8(es_di()));
  else
    alu<16>(5, reg16(I86_AX), rd16(es_di()));
  advance(I86_DI, size);
  clk(size == 1 ? 15 : 31);
}
template <int Bits>
void lods() {
  if constexpr (Bits == 8)
    r.regs.b[0] = uint8_t(rd8(ds_si()));
  else
    reg16(I86_AX) = uint16_t(rd16(ds_si()));
  advance(I86_SI, Bits / 8);
  clk(Bits == 8 ? 12 : 28);
}
template <int Bits>
void stos() {
  if constexpr (Bits == 8)
    wr8(es_di(), r.regs.b[0]);
  else
    wr16(es_di(), reg16(I86_AX));
  advance(I86_DI, Bits / 8);
  clk(Bits == 8 ? 11 : 18);
}
template <int Bits>
void ins() {
  const unsigned port = reg16(I86_DX);
  if constexpr (Bits == 8) {
    wr8(es_di(), unsigned(io_port_read(int(port))));
  } else {
    // Read in a statement of its own because C++ does not fix the order in which the operands of |
    // are evaluated, and port reads can have side effects. The low byte's port must be read first.
    const unsigned lo = unsigned(io_port_read(int(port)));
    wr16(es_di(), lo | unsigned(io_port_read(int(port + 1))) << 8);
  }
  advance(I86_DI, Bits / 8);
  clk(Bits == 8 ? 12 : 19);
}
template <int Bits>
void outs() {
  const unsigned port = reg16(I86_DX);
  if constexpr (Bits == 8) {
    io_port_write(int(port), int(rd8(ds_si())));
  } else {
    // Memory is read once as a word and then split, low byte to the port in DX and high byte to
    // the next one.
    const unsigned v = rd16(ds_si());
    io_port_write(int(port), int(v & 0xff));
    io_port_write(int(port + 1), int(v >> 8));
  }
  advance(I86_SI, Bits / 8);
  clk(Bits == 8 ? 11 : 17);
}

// REP (0xF3, ZF continuing = 1) and REPNE (0xF2, 0): all repetitions run in
// one step. Moves, stores and port transfers cost 9 + n x (element - 1),
// loads 9 + n x element, compares and scans 9 + the elements they run. With
// CX = 0 a compare or scan changes no flag.
template <bool Zf>
void op_rep() {
  // A reference, so the count lives in the guest's CX and is correct whenever the loop stops.
  uint16_t& cx = reg16(I86_CX);
  // The loop steps over segment prefixes between REP and the string opcode. Up to 16 are absorbed
  // here; the byte after them is put back.
  for (int prefixes = 0;; ++prefixes) {
    const unsigned op = fetch8();
    if (prefixes >= kChainLimit) {  // an endless run of segment prefixes
      r.ip -= 1;
      return;
    }
    void (*element)() = nullptr;
    int kind = 0;  // 0 move/store/port, 1 load, 2 compare/scan
    switch (op) {
      case 0x26: case 0x2e: case 0x36: case 0x3e:
        i86_seg_override = 1;
        // Bits 3 and 4 of the prefix opcode are the segment number: 0x26 gives 0 (ES), 0x2E gives
        // 1 (CS), 0x36 gives 2 (SS) and 0x3E gives 3 (DS).
        i86_override_base = r.seg_base[(op >> 3) & 3];
        clk(2);
        continue;
      case 0xa4: element = movsb; break;
      case 0xa5: element = movsw; break;
      case 0xaa: element = stos<8>; break;
      case 0xab: element = stos<16>; break;
      case 0x6c: element = ins<8>; break;
      case 0x6d: element = ins<16>; break;
      case 0x6e: element = outs<8>; break;
      case 0x6f: element = outs<16>; break;
      case 0xac: element = lods<8>, kind = 1; break;
      case 0xad: element = lods<16>, kind = 1; break;
      case 0xa6: element = cmps<8>, kind = 2; break;
      case 0xa7: element = cmps<16>, kind = 2; break;
      case 0xae: element = scas<8>, kind = 2; break;
      case 0xaf: element = scas<16>, kind = 2; break;
      case 0xf2: case 0xf3:  // REP REP: a link of its own, so a run of them costs time
        clk(2);
        chain(op);
        return;
      // REP has no effect on other instructions: the opcode just runs once, with any segment
      // override gathered above still in force.
      default: chain(op); return;
    }
    // The elements charge their full single cost, so for kind 0 one cycle per repetition is taken
    // off in advance. MOVSB with CX = 3 is charged 9 - 3 + 3 x 18 = 60, which is 9 + 3 x 17. For a
    // large CX this amount is negative, so clk() must be able to give cycles back.
    clk(kind == 0 ? 9 - cx : 9);
    while (cx) {
      element();
      --cx;
      // Tested after the count has dropped, so the element that ends the scan is counted. REPNE
      // SCASB with CX = 5 and a match on the third byte stops with CX = 2 and DI just past the
      // match. The flags are those of the last comparison.
      if (kind == 2 && zf() != Zf) break;
    }
    return;
  }
}

// --- control transfer ---
template <int Cond>
bool condition() {
  switch (Cond >> 1) {
    case 0: return of() != (Cond & 1);
    case 1: return cf() != (Cond & 1);
    case 2: return zf() != (Cond & 1);
    case 3: return (cf() || zf()) != (Cond & 1);
    case 4: return sf() != (Cond & 1);
    case 5: return pf() != (Cond & 1);
    case 6: return (sf() != of()) != (Cond & 1);
    default: return (zf() || sf() != of()) != (Cond & 1);
  }
}
template <int Cond>
void op_jcc() {
  // Fetched even if the jump is not taken, since that moves IP to the next instruction.
  // Displacements count from there.
  const unsigned d = fetch_s8();
  if (condition<Cond>()) {
    near_jump(r.ip + d);
    clk(16);
  } else {
    clk(4);
  }
}
void op_jmp_short() {
  const unsigned d = fetch_s8();
  r.ip = (r.ip + d) & 0xffff;  // the opcode base stays
  clk(15);
}
void op_jmp_near() {
  const unsigned d = fetch16();
  near_jump(r.ip + d);
  clk(15);
}
void op_jmp_far() {
  // The offset comes first in the instruction. It needs its own statement because the order in
  // which function arguments are evaluated is not fixed in C++.
  const unsigned ip = fetch16();
  far_jump(fetch16(), ip);
  clk(15);
}
void op_call_near() {
  const unsigned d = fetch16();
  // The target has been fetched by now, so the IP saved is that of the instruction after the CALL.
  push(uint16_t(r.ip));
  near_jump(r.ip + d);
  clk(23);
}
void op_call_far() {
  // The whole far address is fetched before anything is pushed, so the return address, CS and then
  // IP, points behind it. op_retf() takes the two off in reverse.
  const unsigned ip = fetch16();
  const unsigned cs = fetch16();
  push(r.sregs[I86_CS]);
  push(uint16_t(r.ip));
  far_jump(cs, ip);
  clk(36);
}
template <bool Imm>
void op_ret() {
  // The count has to be read before the jump replaces IP. It is added to SP after the return
  // address is popped, releasing the parameters that lie above it.
  const unsigned extra = Imm ? fetch16() : 0;
  near_jump(pop());
  reg16(I86_SP) = uint16_t(reg16(I86_SP) + extra);
  clk(Imm ? 24 : 20);
}
template <bool Imm>
void op_retf() {
  const unsigned extra = Imm ? fetch16() : 0;
  const unsigned ip = pop();
  far_jump(pop(), ip);
  reg16(I86_SP) = uint16_t(reg16(I86_SP) + extra);
  clk(Imm ? 33 : 34);
}
void op_iret() {
  const unsigned ip = pop();
  const unsigned cs = pop();
  const unsigned flags = pop();
  // All three words are off the stack before CS, IP and the flags change. If the restored flags
  // have the trap bit set, the trap step below already sees the address returned to.
  far_jump(cs, ip);
  i86_expand_flags(uint16_t(flags));
  clk(44);
  if (r.trap_flag) i86_trap_step();
}
// LOOPNE (0), LOOPE (1), LOOP (2), JCXZ (3).
template <int Kind>
void op_loop() {
  const unsigned d = fetch_s8();
  uint16_t& cx = reg16(I86_CX);
  bool taken;
  if (Kind == 3) {
    taken = cx == 0;
  } else {
    // Decrements before testing and leaves the flags alone. CX = 0 wraps to 0xFFFF and the jump is
    // taken, so a LOOP entered with 0 runs 65536 times. JCXZ takes the other branch and does not
    // change CX.
    --cx;
    taken = cx != 0 && (Kind == 2 || zf() == (Kind == 1));
  }
  if (taken) near_jump(r.ip + d);
  // The first number of a pair is for falling through, the second for the jump taken.
  constexpr int cycles[4][2] = {{5, 19}, {6, 18}, {5, 17}, {6, 18}};
  clk(cycles[Kind][taken]);
}
void op_int3() {
  clk(16);
  i86_enter_interrupt(3);
}
void op_int() {
  const unsigned n = fetch8();
  clk(15);
  i86_enter_interrupt(int(n));
}
void op_into() {
  if (!of()) return clk(4);
  clk(17);
  i86_enter_interrupt(4);
}
// Out of range: interrupt 5 with IP back on the BOUND opcode.
void op_bound() {
  // Just the opcode has been fetched at this point, so this is its address. It must be taken
  // before the ModRM byte and displacement move IP on.
  const unsigned at = r.ip - 1;
  const unsigned m = fetch8();
  unsigned lower;
  if (m < 0xc0) {
    calc_ea(m);
    lower = rd16(i86_ea);
  } else {
    lower = get_rm16(m);
  }
  const int upper = int16_t(rd16(i86_ea + 2));
  const int v = int16_t(get_reg16(m));
  clk(20);
  // Bounds and index compare as signed words and both limits are inside the range: with bounds -2
  // and 5, the values -2 and 5 pass and 6 raises the interrupt.
  if (v < int16_t(lower) || v > upper) {
    r.ip = at;
    i86_enter_interrupt(5);
  }
}

// --- I/O ---
template <bool Word, bool Dx>
void op_in() {
  const unsigned port = Dx ? reg16(I86_DX) : fetch8();
  r.regs.b[0] = uint8_t(io_port_read(int(port)));
  if (Word) r.regs.b[1] = uint8_t(io_port_read(int(port + 1)));
  clk(Dx ? (Word ? 12 : 8) : (Word ? 14 : 10));
}
template <bool Word, bool Dx>
void op_out() {
  const unsigned port = Dx ? reg16(I86_DX) : fetch8();
  io_port_write(int(port), r.regs.b[0]);
  if (Word) io_port_write(int(port + 1), r.regs.b[1]);
  clk(Dx ? (Word ? 12 : 8) : (Word ? 14 : 10));
}

// --- processor control ---
void op_clc() { r.carry_val = 0, clk(2); }
void op_stc() { r.carry_val = 1, clk(2); }
// cf() yields the current carry as a truth value, so carry_val ends up as 0 or 1 whatever it held
// before.
void op_cmc() { r.carry_val = !cf(), clk(2); }
void op_cli() { r.int_enable = 0, clk(2); }
void op_sti() { r.int_enable = 1, clk(2); }
void op_cld() { r.dir_flag = 0, clk(2); }
void op_std() { r.dir_flag = 1, clk(2); }
// The CPU stays halted until an interrupt is taken (see i86_run).
void op_hlt() {
  r.halted = 1;
  // Gives up what is left of the cycle budget, since a halted CPU has no more instructions to
  // spend it on.
  i86_cycles_left = 0;
}
void op_wait() { clk(4); }
// No coprocessor: a memory form reads its byte and drops it.
void op_esc() {
  const unsigned m = fetch8();
  if (m < 0xc0) {
    // Needed even though the value is dropped: the calculation consumes the displacement, and
    // without it those bytes would be executed as the next instruction.
    calc_ea(m);
    rd8(i86_ea);
  }
  clk(m >= 0xc0 ? 2 : 8);
}

// 0xFF: INC DEC CALL CALLF JMP JMPF PUSH PUSH(alias) by reg field.
void op_group_ff() {
  const unsigned m = fetch8();
  const bool reg = m >= 0xc0;
  switch ((m >> 3) & 7) {
    case 0: {
      const unsigned d = get_rm16(m);
      put_rm16(m, inc<16>(d));
      clk(reg ? 3 : 24);
      return;
    }
    case 1: {
      const unsigned d = get_rm16(m);
      put_rm16(m, dec<16>(d));
      clk(reg ? 3 : 24);
      return;
    }
    case 2: {
      // The target is read before the push, which changes SP and stack memory. Reading it also
      // consumes the displacement, so the IP pushed next is the correct return address.
      const unsigned target = get_rm16(m);
      push(uint16_t(r.ip));
      near_jump(target);
      clk(reg ? 20 : 30);
      return;
    }
    case 3: {
      const unsigned ip = get_rm16(m);
      // get_rm16() has left the pointer's address in i86_ea, and the segment word lies two bytes
      // further. Both words are read before the pushes, which could overwrite the pointer if it is
      // on the stack.
      const unsigned cs = rd16(i86_ea + 2);
      push(r.sregs[I86_CS]);
      push(uint16_t(r.ip));
      far_jump(cs, ip);
      clk(reg ? 43 : 53);
      return;
    }
    case 4:
      near_jump(get_rm16(m));
      clk(reg ? 11 : 21);
      return;
    case 5: {
      const unsigned ip = get_rm16(m);
      far_jump(rd16(i86_ea + 2), ip);
      clk(reg ? 14 : 24);
      return;
    }
    default: {  // PUSH; reg field 7 is the same on the 8086
      const unsigned v = get_rm16(m);
      // 0xF4 and 0xFC are the register forms with r/m 4, which is SP, under reg fields 6 and 7.
      // They store the decremented value, as op_push_rw() does for opcode 0x54.
      push(m == 0xf4 || m == 0xfc ? uint16_t(v - 2) : v);
      clk(reg ? 14 : 24);
      return;
    }
  }
}

// A row's position is its opcode; the hex numbers beside the rows are comments the compiler does
// not check. A row left out would shift those after it and leave the last handler null.
struct OpcodeRow {
  const char* mnemonic;
  const char* operands;
  I86Handler handler;
};

// clang-format off
constexpr OpcodeRow opcode_rows[256] = {
  /* 00 */ {"ADD",   "Eb,Gb", op_alu<0, 0>},      {"ADD",   "Ew,Gw", op_alu<0, 1>},
  /* 02 */ {"ADD",   "Gb,Eb", op_alu<0, 2>},      {"ADD",   "Gw,Ew", op_alu<0, 3>},
  /* 04 */ {"ADD",   "AL,Ib", op_alu<0, 4>},      {"ADD",   "AX,Iw", op_alu<0, 5>},
  /* 06 */ {"PUSH",  "ES",    op_push_sw<I86_ES>}, {"POP",   "ES",    op_pop_sw<I86_ES>},
  /* 08 */ {"OR",    "Eb,Gb", op_alu<1, 0>},      {"OR",    "Ew,Gw", op_alu<1, 1>},
  /* 0A */ {"OR",    "Gb,Eb", op_alu<1, 2>},      {"OR",    "Gw,Ew", op_alu<1, 3>},
  /* 0C */ {"OR",    "AL,Ib", op_alu<1, 4>},      {"OR",    "AX,Iw", op_alu<1, 5>},
  /* 0E */ {"PUSH",  "CS",    op_push_sw<I86_CS>}, {"???",   "-",     op_undefined},
  /* 10 */ {"ADC",   "Eb,Gb", op_alu<2, 0>},      {"ADC",   "Ew,Gw", op_alu<2, 1>},
  /* 12 */ {"ADC",   "Gb,Eb", op_alu<2, 2>},      {"ADC",   "Gw,Ew", op_alu<2, 3>},
  /* 14 */ {"ADC",   "AL,Ib", op_alu<2, 4>},      {"ADC",   "AX,Iw", op_alu<2, 5>},
  /* 16 */ {"PUSH",  "SS",    op_push_sw<I86_SS>}, {"POP",   "SS",    op_pop_sw<I86_SS>},
  /* 18 */ {"SBB",   "Eb,Gb", op_alu<3, 0>},      {"SBB",   "Ew,Gw", op_alu<3, 1>},
  /* 1A */ {"SBB",   "Gb,Eb", op_alu<3, 2>},      {"SBB",   "Gw,Ew", op_alu<3, 3>},
  /* 1C */ {"SBB",   "AL,Ib", op_alu<3, 4>},      {"SBB",   "AX,Iw", op_alu<3, 5>},
  /* 1E */ {"PUSH",  "DS",    op_push_sw<I86_DS>}, {"POP",   "DS",    op_pop_sw<I86_DS>},
  /* 20 */ {"AND",   "Eb,Gb", op_alu<4, 0>},      {"AND",   "Ew,Gw", op_alu<4, 1>},
  /* 22 */ {"AND",   "Gb,Eb", op_alu<4, 2>},      {"AND",   "Gw,Ew", op_alu<4, 3>},
  /* 24 */ {"AND",   "AL,Ib", op_alu<4, 4>},      {"AND",   "AX,Iw", op_alu<4, 5>},
  /* 26 */ {"ES:",   "-",     op_segment<I86_ES>}, {"DAA",   "-",     op_daa},
  /* 28 */ {"SUB",   "Eb,Gb", op_alu<5, 0>},      {"SUB",   "Ew,Gw", op_alu<5, 1>},
  /* 2A */ {"SUB",   "Gb,Eb", op_alu<5, 2>},      {"SUB",   "Gw,Ew", op_alu<5, 3>},
  /* 2C */ {"SUB",   "AL,Ib", op_alu<5, 4>},      {"SUB",   "AX,Iw", op_alu<5, 5>},
  /* 2E */ {"CS:",   "-",     op_segment<I86_CS>}, {"DAS",   "-",     op_das},
  /* 30 */ {"XOR",   "Eb,Gb", op_alu<6, 0>},      {"XOR",   "Ew,Gw", op_alu<6, 1>},
  /* 32 */ {"XOR",   "Gb,Eb", op_alu<6, 2>},      {"XOR",   "Gw,Ew", op_alu<6, 3>},
  /* 34 */ {"XOR",   "AL,Ib", op_alu<6, 4>},      {"XOR",   "AX,Iw", op_alu<6, 5>},
  /* 36 */ {"SS:",   "-",     op_segment<I86_SS>}, {"AAA",   "-",     op_aaa<false>},
  /* 38 */ {"CMP",   "Eb,Gb", op_alu<7, 0>},      {"CMP",   "Ew,Gw", op_alu<7, 1>},
  /* 3A */ {"CMP",   "Gb,Eb", op_alu<7, 2>},      {"CMP",   "Gw,Ew", op_alu<7, 3>},
  /* 3C */ {"CMP",   "AL,Ib", op_alu<7, 4>},      {"CMP",   "AX,Iw", op_alu<7, 5>},
  /* 3E */ {"DS:",   "-",     op_segment<I86_DS>}, {"AAS",   "-",     op_aaa<true>},
  /* 40 */ {"INC",   "AX",    op_inc16<0>},       {"INC",   "CX",    op_inc16<1>},
  /* 42 */ {"INC",   "DX",    op_inc16<2>},       {"INC",   "BX",    op_inc16<3>},
  /* 44 */ {"INC",   "SP",    op_inc16<4>},       {"INC",   "BP",    op_inc16<5>},
  /* 46 */ {"INC",   "SI",    op_inc16<6>},       {"INC",   "DI",    op_inc16<7>},
  /* 48 */ {"DEC",   "AX",    op_dec16<0>},       {"DEC",   "CX",    op_dec16<1>},
  /* 4A */ {"DEC",   "DX",    op_dec16<2>},       {"DEC",   "BX",    op_dec16<3>},
  /* 4C */ {"DEC",   "SP",    op_dec16<4>},       {"DEC",   "BP",    op_dec16<5>},
  /* 4E */ {"DEC",   "SI",    op_dec16<6>},       {"DEC",   "DI",    op_dec16<7>},
  /* 50 */ {"PUSH",  "AX",    op_push_rw<0>},     {"PUSH",  "CX",    op_push_rw<1>},
  /* 52 */ {"PUSH",  "DX",    op_push_rw<2>},     {"PUSH",  "BX",    op_push_rw<3>},
  /* 54 */ {"PUSH",  "SP",    op_push_rw<4>},     {"PUSH",  "BP",    op_push_rw<5>},
  /* 56 */ {"PUSH",  "SI",    op_push_rw<6>},     {"PUSH",  "DI",    op_push_rw<7>},
  /* 58 */ {"POP",   "AX",    op_pop_rw<0>},      {"POP",   "CX",    op_pop_rw<1>},
  /* 5A */ {"POP",   "DX",    op_pop_rw<2>},      {"POP",   "BX",    op_pop_rw<3>},
  /* 5C */ {"POP",   "SP",    op_pop_rw<4>},      {"POP",   "BP",    op_pop_rw<5>},
  /* 5E */ {"POP",   "SI",    op_pop_rw<6>},      {"POP",   "DI",    op_pop_rw<7>},
  /* 60 */ {"PUSHA", "-",     op_pusha},          {"POPA",  "-",     op_popa},
  /* 62 */ {"BOUND", "Gw,M",  op_bound},          {"???",   "-",     op_undefined},
  /* 64 */ {"???",   "-",     op_undefined},      {"???",   "-",     op_undefined},
  /* 66 */ {"???",   "-",     op_undefined},      {"???",   "-",     op_undefined},
  /* 68 */ {"PUSH",  "Iw",    op_push_imm<false>}, {"IMUL", "Gw,Ew,Iw", op_imul_imm<false>},
  /* 6A */ {"PUSH",  "Is",    op_push_imm<true>}, {"IMUL",  "Gw,Ew,Is", op_imul_imm<true>},
  /* 6C */ {"INSB",  "-",     ins<8>},            {"INSW",  "-",     ins<16>},
  /* 6E */ {"OUTSB", "-",     outs<8>},           {"OUTSW", "-",     outs<16>},
  /* 70 */ {"JO",    "Jb",    op_jcc<0>},         {"JNO",   "Jb",    op_jcc<1>},
  /* 72 */ {"JB",    "Jb",    op_jcc<2>},         {"JNB",   "Jb",    op_jcc<3>},
  /* 74 */ {"JZ",    "Jb",    op_jcc<4>},         {"JNZ",   "Jb",    op_jcc<5>},
  /* 76 */ {"JBE",   "Jb",    op_jcc<6>},         {"JA",    "Jb",    op_jcc<7>},
  /* 78 */ {"JS",    "Jb",    op_jcc<8>},         {"JNS",   "Jb",    op_jcc<9>},
  /* 7A */ {"JP",    "Jb",    op_jcc<10>},        {"JNP",   "Jb",    op_jcc<11>},
  /* 7C */ {"JL",    "Jb",    op_jcc<12>},        {"JGE",   "Jb",    op_jcc<13>},
  /* 7E */ {"JLE",   "Jb",    op_jcc<14>},        {"JG",    "Jb",    op_jcc<15>},
  /* 80 */ {"GRP1",  "Eb,Ib", op_alu_imm<0x80>},  {"GRP1",  "Ew,Iw", op_alu_imm<0x81>},
  /* 82 */ {"GRP1",  "Eb,Ib", op_alu_imm<0x82>},  {"GRP1",  "Ew,Is", op_alu_imm<0x83>},
  /* 84 */ {"TEST",  "Eb,Gb", op_test_rm<8>},     {"TEST",  "Ew,Gw", op_test_rm<16>},
  /* 86 */ {"XCHG",  "Eb,Gb", op_xchg_eb_gb},     {"XCHG",  "Ew,Gw", op_xchg_ew_gw},
  /* 88 */ {"MOV",   "Eb,Gb", op_mov_eb_gb},      {"MOV",   "Ew,Gw", op_mov_ew_gw},
  /* 8A */ {"MOV",   "Gb,Eb", op_mov_gb_eb},      {"MOV",   "Gw,Ew", op_mov_gw_ew},
  /* 8C */ {"MOV",   "Ew,Sw", op_mov_ew_sw},      {"LEA",   "Gw,M",  op_lea},
  /* 8E */ {"MOV",   "Sw,Ew", op_mov_sw_ew},      {"POP",   "Ew",    op_pop_ew},
  /* 90 */ {"NOP",   "-",     op_nop},            {"XCHG",  "AX,CX", op_xchg_ax<1>},
  /* 92 */ {"XCHG",  "AX,DX", op_xchg_ax<2>},     {"XCHG",  "AX,BX", op_xchg_ax<3>},
  /* 94 */ {"XCHG",  "AX,SP", op_xchg_ax<4>},     {"XCHG",  "AX,BP", op_xchg_ax<5>},
  /* 96 */ {"XCHG",  "AX,SI", op_xchg_ax<6>},     {"XCHG",  "AX,DI", op_xchg_ax<7>},
  /* 98 */ {"CBW",   "-",     op_cbw},            {"CWD",   "-",     op_cwd},
  /* 9A */ {"CALL",  "Ap",    op_call_far},       {"WAIT",  "-",     op_wait},
  /* 9C */ {"PUSHF", "-",     op_pushf},          {"POPF",  "-",     op_popf},
  /* 9E */ {"SAHF",  "-",     op_sahf},           {"LAHF",  "-",     op_lahf},
  /* A0 */ {"MOV",   "AL,Ob", op_mov_direct<false, false>}, {"MOV", "AX,Ow", op_mov_direct<true, false>},
  /* A2 */ {"MOV",   "Ob,AL", op_mov_direct<false, true>},  {"MOV", "Ow,AX", op_mov_direct<true, true>},
  /* A4 */ {"MOVSB", "-",     movsb},             {"MOVSW", "-",     movsw},
  /* A6 */ {"CMPSB", "-",     cmps<8>},           {"CMPSW", "-",     cmps<16>},
  /* A8 */ {"TEST",  "AL,Ib", op_test_acc<8>},    {"TEST",  "AX,Iw", op_test_acc<16>},
  /* AA */ {"STOSB", "-",     stos<8>},           {"STOSW", "-",     stos<16>},
  /* AC */ {"LODSB", "-",     lods<8>},           {"LODSW", "-",     lods<16>},
  /* AE */ {"SCASB", "-",     scas<8>},           {"SCASW", "-",     scas<16>},
  /* B0 */ {"MOV",   "AL,Ib", op_mov_rb_ib<0>},   {"MOV",   "CL,Ib", op_mov_rb_ib<1>},
  /* B2 */ {"MOV",   "DL,Ib", op_mov_rb_ib<2>},   {"MOV",   "BL,Ib", op_mov_rb_ib<3>},
  /* B4 */ {"MOV",   "AH,Ib", op_mov_rb_ib<4>},   {"MOV",   "CH,Ib", op_mov_rb_ib<5>},
  /* B6 */ {"MOV",   "DH,Ib", op_mov_rb_ib<6>},   {"MOV",   "BH,Ib", op_mov_rb_ib<7>},
  /* B8 */ {"MOV",   "AX,Iw", op_mov_rw_iw<0>},   {"MOV",   "CX,Iw", op_mov_rw_iw<1>},
  /* BA */ {"MOV",   "DX,Iw", op_mov_rw_iw<2>},   {"MOV",   "BX,Iw", op_mov_rw_iw<3>},
  /* BC */ {"MOV",   "SP,Iw", op_mov_rw_iw<4>},   {"MOV",   "BP,Iw", op_mov_rw_iw<5>},
  /* BE */ {"MOV",   "SI,Iw", op_mov_rw_iw<6>},   {"MOV",   "DI,Iw", op_mov_rw_iw<7>},
  /* C0 */ {"GRP2",  "Eb,Ib", op_shift<8, 2>},    {"GRP2",  "Ew,Ib", op_shift<16, 2>},
  /* C2 */ {"RET",   "Iw",    op_ret<true>},      {"RET",   "-",     op_ret<false>},
  /* C4 */ {"LES",   "Gw,M",  op_load_far<I86_ES>}, {"LDS", "Gw,M",  op_load_far<I86_DS>},
  /* C6 */ {"MOV",   "Eb,Ib", op_mov_eb_ib},      {"MOV",   "Ew,Iw", op_mov_ew_iw},
  /* C8 */ {"ENTER", "Iw,Ib", op_enter},          {"LEAVE", "-",     op_leave},
  /* CA */ {"RETF",  "Iw",    op_retf<true>},     {"RETF",  "-",     op_retf<false>},
  /* CC */ {"INT",   "3",     op_int3},           {"INT",   "Ib",    op_int},
  /* CE */ {"INTO",  "-",     op_into},           {"IRET",  "-",     op_iret},
  /* D0 */ {"GRP2",  "Eb,1",  op_shift<8, 1>},    {"GRP2",  "Ew,1",  op_shift<16, 1>},
  /* D2 */ {"GRP2",  "Eb,CL", op_shift<8, 0>},    {"GRP2",  "Ew,CL", op_shift<16, 0>},
  /* D4 */ {"AAM",   "Ib",    op_aam},            {"AAD",   "Ib",    op_aad},
  /* D6 */ {"???",   "-",     op_undefined},      {"XLAT",  "-",     op_xlat},
  /* D8 */ {"ESC",   "Eb",    op_esc},            {"ESC",   "Eb",    op_esc},
  /* DA */ {"ESC",   "Eb",    op_esc},            {"ESC",   "Eb",    op_esc},
  /* DC */ {"ESC",   "Eb",    op_esc},            {"ESC",   "Eb",    op_esc},
  /* DE */ {"ESC",   "Eb",    op_esc},            {"ESC",   "Eb",    op_esc},
  /* E0 */ {"LOOPNE", "Jb",   op_loop<0>},        {"LOOPE", "Jb",    op_loop<1>},
  /* E2 */ {"LOOP",  "Jb",    op_loop<2>},        {"JCXZ",  "Jb",    op_loop<3>},
  /* E4 */ {"IN",    "AL,Ib", op_in<false, false>}, {"IN",  "AX,Ib", op_in<true, false>},
  /* E6 */ {"OUT",   "Ib,AL", op_out<false, false>}, {"OUT", "Ib,AX", op_out<true, false>},
  /* E8 */ {"CALL",  "Jw",    op_call_near},      {"JMP",   "Jw",    op_jmp_near},
  /* EA */ {"JMP",   "Ap",    op_jmp_far},        {"JMP",   "Jb",    op_jmp_short},
  /* EC */ {"IN",    "AL,DX", op_in<false, true>}, {"IN",   "AX,DX", op_in<true, true>},
  /* EE */ {"OUT",   "DX,AL", op_out<false, true>}, {"OUT", "DX,AX", op_out<true, true>},
  /* F0 */ {"LOCK",  "-",     op_lock},           {"???",   "-",     op_undefined},
  /* F2 */ {"REPNE", "-",     op_rep<false>},     {"REP",   "-",     op_rep<true>},
  /* F4 */ {"HLT",   "-",     op_hlt},            {"CMC",   "-",     op_cmc},
  /* F6 */ {"GRP3",  "Eb",    op_unary<8>},       {"GRP3",  "Ew",    op_unary<16>},
  /* F8 */ {"CLC",   "-",     op_clc},            {"STC",   "-",     op_stc},
  /* FA */ {"CLI",   "-",     op_cli},            {"STI",   "-",     op_sti},
  /* FC */ {"CLD",   "-",     op_cld},            {"STD",   "-",     op_std},
  /* FE */ {"GRP4",  "Eb",    op_incdec8},        {"GRP5",  "Ew",    op_group_ff},
};
// clang-format on

template <class T, class F>
constexpr std::array<T, 256> column(F field) {
  // Copies one field of the rows into an array of its own at compile time, so the handler and
  // mnemonic tables come from the same rows and cannot drift apart.
  std::array<T, 256> out{};
  for (std::size_t i = 0; i < 256; ++i) out[i] = field(opcode_rows[i]);
  return out;
}

}  // namespace

// constinit makes the compiler reject the table if it cannot be built at compile time, so it is
// ready before any dynamic initialisation runs. chain() dispatches through it, which is how a
// handler reaches another without naming it.
constinit const std::array<I86Handler, 256> i86_handlers =
    column<I86Handler>([](const OpcodeRow& row) { return row.handler; });
// Indexed by opcode byte, so group opcodes show their group name: 0x80 gives GRP1 whatever
// operation its reg field selects.
constinit const std::array<const char*, 256> i86_mnemonics =
    column<const char*>([](const OpcodeRow& row) { return row.mnemonic; });
