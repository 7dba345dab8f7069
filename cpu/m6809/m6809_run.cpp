// The 6809 execution loop and the instruction set. Page 1 runs in line in a
// 256-way switch whose cases are decoded at compile time from the opcode's
// nibbles (the high nibble gives the addressing mode and the register side,
// the low nibble the operation); pages 2 and 3 are a second, short switch.
// Each instruction's cycles come from the opcode tables and are charged
// before it runs; indexed forms, stack transfers, RTI and long branches add
// their part as they go.
#include "core/errorlog.h"
#include "cpu/m6809/m6809_ops.h"
#include "cpu/m6809/m6809_table.h"

using namespace m6809_ops;
using namespace m6809_table;

namespace {

// Pointers to members, passed as template arguments, choose which register the push and pull
// helpers work on, so the S and U forms of an instruction share one body.
constexpr auto S = &M6809Context::s;
constexpr auto U = &M6809Context::u;

// Only logs, giving the address of the opcode's first byte (for a prefixed opcode, the prefix). No
// trap is taken: the cycles already charged stand and execution goes on with the byte after the
// opcode.
void illegal() { logerror("M6809: illegal opcode at %04x\n", unsigned(r.ppc & 0xffff)); }

// --- addressing: the effective address of a memory operand ---
template <M6809Mode MODE>
inline unsigned ea() {
  // r.dp already holds DP x 256, so its low byte is 0 and an OR is enough: DP 0x20 with offset
  // byte 0x34 gives 0x2034.
  if constexpr (MODE == dir) return m6809_ea = r.dp | imm8();
  else if constexpr (MODE == ext) return m6809_ea = imm16();
  else return m6809_indexed_address();
}
template <M6809Mode MODE>
inline unsigned operand8() {
  // An immediate has no effective address; it is split off here because ea() would treat any mode
  // other than dir and ext as indexed and consume a post-byte.
  if constexpr (MODE == imm) return imm8();
  else return rd(ea<MODE>());
}
template <M6809Mode MODE>
inline unsigned operand16() {
  if constexpr (MODE == imm) return imm16();
  else return rd16(ea<MODE>());
}

// --- branches ---
template <int COND>
inline bool condition() {
  const unsigned cc = r.cc;
  const bool n = cc & M6809_CC_N, z = cc & M6809_CC_Z, v = cc & M6809_CC_V, c = cc & M6809_CC_C;
  // Cases 2-5 judge a comparison as unsigned, 0xC-0xF as signed. Comparing A = 0x80 with 0x01
  // leaves C, Z and N clear and V set: case 2 holds (128 > 1), and so does case 0xD (-128 < 1).
  switch (COND) {
    case 0x0: return true;
    case 0x1: return false;
    case 0x2: return !c && !z;
    case 0x3: return c || z;
    case 0x4: return !c;
    case 0x5: return c;
    case 0x6: return !z;
    case 0x7: return z;
    case 0x8: return !v;
    case 0x9: return v;
    case 0xA: return !n;
    case 0xB: return n;
    case 0xC: return n == v;
    case 0xD: return n != v;
    case 0xE: return n == v && !z;
    default: return n != v || z;
  }
}
template <int COND>
inline void branch() {
  // The offset is fetched first, so r.pc already points past the instruction when it is added. An
  // offset byte of 0xFE becomes 0xFFFFFFFE: at 0x1000 PC is 0x1002 after the fetch, and the sum,
  // masked by set_pc, is 0x1000 again.
  const unsigned offset = sext8(imm8());
  if constexpr (COND == 0) {
    // Without this a busy-wait loop would be executed until the slice ran out. end_slice adds the
    // cost back before testing the counter, so its argument must match what the instruction was
    // charged.
    if (offset == 0xfffffffeu) end_slice(3);  // BRA to itself
  }
  if (condition<COND>()) set_pc(r.pc + offset);
}
template <int COND>
inline void long_branch() {
  // No sign extension is needed, as set_pc keeps only 16 bits: 0x1004 + 0xFFF0 = 0x10FF4, which
  // becomes 0x0FF4.
  const unsigned offset = imm16();
  if (condition<COND>()) {
    // A conditional long branch costs one cycle more when it is taken.
    if constexpr (COND != 0) take(1);
    set_pc(r.pc + offset);
  }
}

// --- read-modify-write operations (low nibble of 0x0n-0x7n) ---
template <int OP>
inline unsigned rmw(unsigned a) {
  // Returns the new byte and sets the flags. The mask given to set_cc decides which flags an
  // operation may touch: NZC leaves V as it was (right shifts, ROR), NZV leaves C (INC, DEC, TST).
  // The operand must be a clean byte, 0-0xFF, since its shifted bits are used as flags directly.
  const unsigned c = r.cc & M6809_CC_C;
  if constexpr (OP == 0x0) return sub8(0, a);
  else if constexpr (OP == 0x3) {
    set_cc(NZVC, nz8(~a) | M6809_CC_C);
    return ~a & 0xff;
  } else if constexpr (OP == 0x4) {
    // N is in the mask but never set, because a 0 is shifted into bit 7. For a = 0x01 the result
    // is 0, with C and Z set.
    set_cc(NZC, (a & 1) | (a >> 1 ? 0 : M6809_CC_Z));
    return a >> 1;
  } else if constexpr (OP == 0x6) {
    // The old carry enters at bit 7 and bit 0 leaves as the new carry: a = 0x01 with C set gives
    // 0x80, with C and N set.
    unsigned v = c << 7 | a >> 1;
    set_cc(NZC, (a & 1) | nz8(v));
    return v;
  } else if constexpr (OP == 0x7) {
    // Bit 7 is kept as the sign: 0x81 becomes 0xC0 with C set.
    unsigned v = (a & 0x80) | a >> 1;
    set_cc(NZC, (a & 1) | nz8(v));
    return v;
  } else if constexpr (OP == 0x8 || OP == 0x9) {
    unsigned v = (a << 1 | (OP == 0x9 ? c : 0)) & 0xff;
    // V is set when bits 7 and 6 differ, that is when the shift changes the sign: 0x40 becomes
    // 0x80 with V and N set and C clear.
    set_cc(NZVC, nz8(v) | (((a >> 7) ^ (a >> 6)) & 1 ? M6809_CC_V : 0) | (a >> 7));
    return v;
  } else if constexpr (OP == 0xA) {
    unsigned v = (a - 1) & 0xff;
    // The flag table is indexed by the result, not by the operand; C is left alone, so multi-byte
    // loops can count with DEC or INC without losing their carry.
    set_cc(NZV, m6809_dec_flags[v]);
    return v;
  } else if constexpr (OP == 0xC) {
    unsigned v = (a + 1) & 0xff;
    set_cc(NZV, m6809_inc_flags[v]);
    return v;
  } else if constexpr (OP == 0xD) {
    flags_logic8(a);
    return a;
  } else {
    set_cc(NZVC, M6809_CC_Z);  // CLR
    return 0;
  }
}

// 0x0n direct, 0x4n A, 0x5n B, 0x6n indexed, 0x7n extended.
template <int OPCODE>
inline void rmw_group() {
  constexpr int op = OPCODE & 0x0f;
  constexpr int hi = OPCODE >> 4;
  // The value for the accumulator rows 4 and 5 is meaningless; those rows are handled below
  // without using it.
  constexpr M6809Mode mode = hi == 0 ? dir : hi == 6 ? idx : ext;
  if constexpr (m6809_page1[OPCODE].mode == ill) {
    illegal();
  } else if constexpr (hi == 4) {
    set_a(rmw<op>(reg_a()));
  } else if constexpr (hi == 5) {
    set_b(rmw<op>(reg_b()));
  } else if constexpr (op == 0xE) {
    // JMP goes to the effective address itself; the memory there is not read as data.
    set_pc(ea<mode>());
  } else if constexpr (op == 0xF) {
    // CLR writes without reading the location first, which matters where a bus read has side
    // effects. The call to rmw is made only for its flags.
    const unsigned a = ea<mode>();
    rmw<op>(0);
    wr(a, 0);
  } else if constexpr (op == 0xD) {
    // TST reads but does not write back.
    rmw<op>(rd(ea<mode>()));
  } else {
    const unsigned a = ea<mode>();
    const unsigned v = rd(a);
    // The argument is evaluated before the call, so CC is already updated when the write reaches
    // the bus; an NMI driven by the memory handler then stacks the new flags.
    wr(a, rmw<op>(v));
  }
}

// A store-immediate: the register is written over the bytes after the
// opcode, which PC then steps over.
template <int BYTES>
inline void store_immediate(unsigned v) {
  m6809_ea = r.pc;
  if constexpr (BYTES == 1) {
    flags_logic8(v);
    wr(m6809_ea, v);
  } else {
    flags_logic16(v);
    wr16(m6809_ea, v);
  }
  r.pc = (r.pc + BYTES) & 0xffff;
}
template <M6809Mode MODE>
inline void store8(unsigned v) {
  if constexpr (MODE == imm) store_immediate<1>(v);
  else {
    const unsigned a = ea<MODE>();
    flags_logic8(v);
    wr(a, v);
  }
}
template <M6809Mode MODE>
inline void store16(unsigned v) {
  if constexpr (MODE == imm) store_immediate<2>(v);
  else {
    const unsigned a = ea<MODE>();
    flags_logic16(v);
    wr16(a, v);
  }
}
template <M6809Mode MODE>
inline void load16(uint32_t M6809Context::*reg) {
  // The operand is fetched in full before the register is assigned, so the loaded value wins over
  // an auto-increment of the same register: LDX ,X++ with X = 0x1000 and 0x2000 stored there
  // leaves X = 0x2000, not 0x1002.
  const unsigned v = operand16<MODE>();
  r.*reg = v;
  flags_logic16(v);
}

// 0x8n-0xBn (A side) and 0xCn-0xFn (B side): immediate, direct, indexed,
// extended by bits 5-4.
template <int OPCODE>
inline void register_group() {
  constexpr int op = OPCODE & 0x0f;
  constexpr bool side_b = OPCODE & 0x40;
  constexpr M6809Mode mode = m6809_page1[OPCODE].mode;
  // The lambdas pick A or B from opcode bit 6, so each operation below is written once for both
  // sides.
  const auto acc = [] { return side_b ? reg_b() : reg_a(); };
  const auto set_acc = [](unsigned v) { side_b ? set_b(v) : set_a(v); };
  if constexpr (op == 0x0) {
    unsigned b = operand8<mode>();
    set_acc(sub8(acc(), b));
  } else if constexpr (op == 0x1) {
    unsigned b = operand8<mode>();
    // Compare: the difference is dropped and only its flags are kept.
    sub8(acc(), b);
  } else if constexpr (op == 0x2) {
    unsigned b = operand8<mode>();
    set_acc(sub8(acc(), b, r.cc & M6809_CC_C));
  } else if constexpr (op == 0x3) {
    unsigned b = operand16<mode>();
    // This column is not symmetric: the A side subtracts from D, the B side adds to it, and both
    // work on all 16 bits.
    r.d = side_b ? add16(r.d, b) : sub16(r.d, b);
  } else if constexpr (op == 0x4) {
    unsigned v = acc() & operand8<mode>();
    flags_logic8(v);
    set_acc(v);
  } else if constexpr (op == 0x5) {
    flags_logic8(acc() & operand8<mode>());
  } else if constexpr (op == 0x6) {
    unsigned v = operand8<mode>();
    flags_logic8(v);
    set_acc(v);
  } else if constexpr (op == 0x7) {
    store8<mode>(acc());
  } else if constexpr (op == 0x8) {
    unsigned v = acc() ^ operand8<mode>();
    flags_logic8(v);
    set_acc(v);
  } else if constexpr (op == 0x9) {
    unsigned b = operand8<mode>();
    set_acc(add8(acc(), b, r.cc & M6809_CC_C));
  } else if constexpr (op == 0xA) {
    unsigned v = acc() | operand8<mode>();
    flags_logic8(v);
    set_acc(v);
  } else if constexpr (op == 0xB) {
    unsigned b = operand8<mode>();
    set_acc(add8(acc(), b));
  } else if constexpr (op == 0xC) {
    if constexpr (side_b) load16<mode>(&M6809Context::d);
    else {
      unsigned b = operand16<mode>();
      sub16(r.x, b);
    }
  } else if constexpr (op == 0xD) {
    if constexpr (side_b) store16<mode>(r.d);
    else if constexpr (mode == rel) {  // BSR
      // The offset byte must be consumed before the push, so that the PC stacked is the address
      // after the instruction.
      const unsigned offset = sext8(imm8());
      push16<S>(r.pc);
      set_pc(r.pc + offset);
    } else {  // JSR
      // The address comes before the push for two reasons: its operand bytes move PC to the return
      // address, and an S-indexed form must see S before the push lowers it. For an extended JSR
      // at 0x1000, PC is 0x1003 when it is stacked.
      const unsigned target = ea<mode>();
      push16<S>(r.pc);
      set_pc(target);
    }
  } else if constexpr (op == 0xE) {
    load16<mode>(side_b ? &M6809Context::u : &M6809Context::x);
  } else {
    store16<mode>(side_b ? r.u : r.x);
  }
}

// --- register transfers ---
// Codes 0-7 name 16-bit registers, 8-15 8-bit ones; 6, 7 and 12-15 none.
unsigned transfer_read(unsigned code) {
  switch (code) {
    case 0x0: return r.d;
    case 0x1: return r.x;
    case 0x2: return r.y;
    case 0x3: return r.u;
    case 0x4: return r.s;
    case 0x5: return r.pc;
    case 0x8: return reg_a();
    case 0x9: return reg_b();
    case 0xA: return r.cc;
    case 0xB: return r.dp >> 8;
    default: return 0xff;
  }
}
// Writing CC does not look at the lines, writing S does not arm the NMI.
void transfer_write(unsigned code, unsigned v) {
  const unsigned w = v & 0xffff;
  switch (code) {
    case 0x0: r.d = w; return;
    case 0x1: r.x = w; return;
    case 0x2: r.y = w; return;
    case 0x3: r.u = w; return;
    case 0x4: r.s = w; return;
    // PC goes through set_pc because the opcode base has to be selected again for the new address.
    case 0x5: set_pc(w); return;
    case 0x8: set_a(v); return;
    case 0x9: set_b(v); return;
    case 0xA: r.cc = uint8_t(v); return;
    case 0xB: r.dp = (v & 0xff) << 8; return;
    default: return;
  }
}
// A 16-bit register paired with an 8-bit one moves 0xFF both ways.
void tfr() {
  const unsigned pb = imm8(), src = pb >> 4, dst = pb & 15;
  // Bit 3 of a code tells the register's size, so the XOR finds mixed pairs. Post-byte 0x81 (A to
  // X) has codes 8 and 1, which differ in bit 3, so X becomes 0x00FF.
  transfer_write(dst, (src ^ dst) & 8 ? 0xff : transfer_read(src));
}
void exg() {
  const unsigned pb = imm8(), first = pb >> 4, second = pb & 15;
  const bool mixed = (first ^ second) & 8;
  // Both values are read before either is written; otherwise the second register would get its own
  // value back.
  const unsigned a = mixed ? 0xff : transfer_read(first), b = mixed ? 0xff : transfer_read(second);
  transfer_write(first, b);
  transfer_write(second, a);
}

// --- stack transfers: PC first on a push, CC first on a pull ---
template <uint32_t M6809Context::*SP, uint32_t M6809Context::*OTHER>
void push_list() {
  // Each byte pushed costs one cycle. The order puts the first register pushed at the highest
  // address: list 0x06 pushes B, then A, so A:B lies in memory as a high-byte-first word, for 2
  // cycles.
  const unsigned list = imm8();
  if (list & 0x80) push16<SP>(r.pc), take(2);
  if (list & 0x40) push16<SP>(r.*OTHER), take(2);
  if (list & 0x20) push16<SP>(r.y), take(2);
  if (list & 0x10) push16<SP>(r.x), take(2);
  if (list & 0x08) push8<SP>(r.dp >> 8), take(1);
  if (list & 0x04) push8<SP>(reg_b()), take(1);
  if (list & 0x02) push8<SP>(reg_a()), take(1);
  if (list & 0x01) push8<SP>(r.cc), take(1);
}
template <uint32_t M6809Context::*SP, uint32_t M6809Context::*OTHER>
void pull_list() {
  const unsigned list = imm8();
  if (list & 0x01) r.cc = uint8_t(pull8<SP>()), take(1);
  if (list & 0x02) set_a(pull8<SP>()), take(1);
  if (list & 0x04) set_b(pull8<SP>()), take(1);
  if (list & 0x08) r.dp = pull8<SP>() << 8, take(1);
  if (list & 0x10) r.x = pull16<SP>(), take(2);
  if (list & 0x20) r.y = pull16<SP>(), take(2);
  if (list & 0x40) r.*OTHER = pull16<SP>(), take(2);
  if (list & 0x80) set_pc(pull16<SP>()), take(2);
  // The interrupt check waits until the whole list is pulled. An entry taken right after CC was
  // restored would stack registers not yet reloaded and move the stack pointer in the middle of
  // the frame.
  if (list & 0x01) m6809_check_irq_lines();
}

// --- the other page-1 instructions ---
void daa() {
  // Corrects A after a BCD addition. 0x15 + 0x27 leaves 0x3C; the low digit is over 9, so 0x06 is
  // added, giving 0x42. 0x99 + 0x01 leaves 0x9A; both digits need correcting, so 0x66 is added,
  // giving 0x100: A = 0 with Z and C set.
  const unsigned a = reg_a(), lo = a & 0x0f, hi = a >> 4;
  unsigned c = 0;
  if (lo > 9 || (r.cc & M6809_CC_H)) c = 0x06;
  if (hi >= 9 && lo > 9) c |= 0x60;
  if (hi > 9 || (r.cc & M6809_CC_C)) c |= 0x60;
  const unsigned v = a + c;
  set_a(v);
  set_cc(NZV, nz8(v));
  if (v > 0xff) r.cc |= M6809_CC_C;  // set on a carry, never cleared
}

void rti() {
  // CC lies lowest in the frame and is pulled first because its E bit tells the frame's size: 12
  // bytes when set, 3 (CC and PC) when clear. The 9 cycles added below match the nine extra bytes.
  r.cc = uint8_t(pull8<S>());
  if (r.cc & M6809_CC_E) {
    set_a(pull8<S>());
    set_b(pull8<S>());
    r.dp = pull8<S>() << 8;
    r.x = pull16<S>();
    r.y = pull16<S>();
    r.u = pull16<S>();
    take(9);
  }
  set_pc(pull16<S>());
  // Has to come last: the restored CC may unmask a line that is still active, and the new entry
  // stacks the live registers, PC included.
  m6809_check_irq_lines();
}

void cwai() {
  const unsigned mask = imm8();
  // E is set before the push so that the stacked CC describes a full frame and the later RTI pulls
  // all of it, even if a FIRQ ends the wait.
  r.cc = uint8_t((r.cc & mask) | M6809_CC_E);
  push_entire();
  // The flag must be set before the lines are checked: it makes the entry skip its own stacking
  // and charge 7 cycles. If it is still set afterwards, nothing was pending and the rest of the
  // slice is given up.
  r.int_state |= M6809_WAIT_CWAI;
  m6809_check_irq_lines();
  if (r.int_state & M6809_WAIT_CWAI) end_slice(20);
}

void sync() {
  r.int_state |= M6809_WAIT_SYNC;
  // Either active line clears the flag, masked or not. A masked one simply lets execution go on
  // with the next instruction; an unmasked one is entered.
  m6809_check_irq_lines();
  if (r.int_state & M6809_WAIT_SYNC) end_slice(4);
}

void swi(unsigned vector, uint8_t mask) {
  r.cc |= M6809_CC_E;
  push_entire();
  r.cc |= mask;
  set_pc(rd16(vector));
}

template <int OPCODE>
inline void misc() {
  if constexpr (OPCODE >= 0x20 && OPCODE <= 0x2F) branch<OPCODE & 15>();
  else if constexpr (m6809_page1[OPCODE].mode == ill) illegal();
  else if constexpr (OPCODE == 0x12) {}  // NOP
  else if constexpr (OPCODE == 0x13) sync();
  else if constexpr (OPCODE == 0x16) {
    const unsigned offset = imm16();
    // The instruction is three bytes long, so an offset of -3 (0xFFFD) leads back to its own
    // start.
    if (offset == 0xfffd) end_slice(5);  // LBRA to itself
    set_pc(r.pc + offset);
  } else if constexpr (OPCODE == 0x17) {
    const unsigned offset = imm16();
    push16<S>(r.pc);
    set_pc(r.pc + offset);
  } else if constexpr (OPCODE == 0x19) daa();
  else if constexpr (OPCODE == 0x1A) {
    r.cc |= uint8_t(imm8());
    m6809_check_irq_lines();
  } else if constexpr (OPCODE == 0x1C) {
    r.cc &= uint8_t(imm8());
    m6809_check_irq_lines();
  } else if constexpr (OPCODE == 0x1D) {
    const unsigned b = reg_b();
    r.d = (b & 0x80 ? 0xff00 : 0) | b;
    set_cc(NZV, nz16(r.d));
  } else if constexpr (OPCODE == 0x1E) exg();
  else if constexpr (OPCODE == 0x1F) tfr();
  else if constexpr (OPCODE == 0x30) {
    r.x = m6809_indexed_address();
    // LEAX and LEAY change Z alone; LEAS and LEAU below change no flag.
    set_cc(M6809_CC_Z, r.x ? 0 : M6809_CC_Z);
  } else if constexpr (OPCODE == 0x31) {
    r.y = m6809_indexed_address();
    set_cc(M6809_CC_Z, r.y ? 0 : M6809_CC_Z);
  } else if constexpr (OPCODE == 0x32) {
    r.s = m6809_indexed_address();
    r.int_state |= M6809_NMI_ARMED;
  } else if constexpr (OPCODE == 0x33) r.u = m6809_indexed_address();
  else if constexpr (OPCODE == 0x34) push_list<S, U>();
  else if constexpr (OPCODE == 0x35) pull_list<S, U>();
  else if constexpr (OPCODE == 0x36) push_list<U, S>();
  else if constexpr (OPCODE == 0x37) pull_list<U, S>();
  else if constexpr (OPCODE == 0x39) set_pc(pull16<S>());
  else if constexpr (OPCODE == 0x3A) r.x = (r.x + reg_b()) & 0xffff;
  else if constexpr (OPCODE == 0x3B) rti();
  else if constexpr (OPCODE == 0x3C) cwai();
  else if constexpr (OPCODE == 0x3D) {
    r.d = reg_a() * reg_b();
    // C copies bit 7 of the low byte, so adding the carry to A rounds the product to its high
    // byte: 0x10 * 0x08 = 0x0080 sets C.
    set_cc(M6809_CC_Z | M6809_CC_C, (r.d ? 0 : M6809_CC_Z) | (r.d & 0x80 ? M6809_CC_C : 0));
  } else if constexpr (OPCODE == 0x3F) swi(0xfffa, M6809_CC_F | M6809_CC_I);
}

void page2();
void page3();

template <int OPCODE>
inline void page1() {
  constexpr int hi = OPCODE >> 4;
  // The two prefixes must be picked out first, as the last branch would otherwise hand them to
  // misc.
  if constexpr (OPCODE == 0x10) page2();
  else if constexpr (OPCODE == 0x11) page3();
  else if constexpr (hi == 0 || (hi >= 4 && hi <= 7)) rmw_group<OPCODE>();
  else if constexpr (hi >= 8) register_group<OPCODE>();
  else misc<OPCODE>();
}

// The second byte after a prefix, from the opcode image.
unsigned fetch_second() {
  const unsigned pc = r.pc;
  r.pc = (pc + 1) & 0xffff;
  return mem_opcode_base[pc];
}

template <M6809Mode MODE>
void compare16(unsigned a) {
  unsigned b = operand16<MODE>();
  sub16(a, b);
}

void page2() {
  const unsigned op = fetch_second();
  // This comes on top of the page-1 entry for the prefix, which the run loop has already charged.
  take(m6809_page2[op].cycles);
  switch (op) {
    case 0x21: long_branch<0x1>(); return;
    case 0x22: long_branch<0x2>(); return;
    case 0x23: long_branch<0x3>(); return;
    case 0x24: long_branch<0x4>(); return;
    case 0x25: long_branch<0x5>(); return;
    case 0x26: long_branch<0x6>(); return;
    case 0x27: long_branch<0x7>(); return;
    case 0x28: long_branch<0x8>(); return;
    case 0x29: long_branch<0x9>(); return;
    case 0x2A: long_branch<0xA>(); return;
    case 0x2B: long_branch<0xB>(); return;
    case 0x2C: long_branch<0xC>(); return;
    case 0x2D: long_branch<0xD>(); return;
    case 0x2E: long_branch<0xE>(); return;
    case 0x2F: long_branch<0xF>(); return;
    case 0x3F: swi(0xfff4, 0); return;
    case 0x83: compare16<imm>(r.d); return;
    case 0x93: compare16<dir>(r.d); return;
    case 0xA3: compare16<idx>(r.d); return;
    case 0xB3: compare16<ext>(r.d); return;
    case 0x8C: compare16<imm>(r.y); return;
    case 0x9C: compare16<dir>(r.y); return;
    case 0xAC: compare16<idx>(r.y); return;
    case 0xBC: compare16<ext>(r.y); return;
    case 0x8E: load16<imm>(&M6809Context::y); return;
    case 0x9E: load16<dir>(&M6809Context::y); return;
    case 0xAE: load16<idx>(&M6809Context::y); return;
    case 0xBE: load16<ext>(&M6809Context::y); return;
    case 0x8F: store16<imm>(r.y); return;
    case 0x9F: store16<dir>(r.y); return;
    case 0xAF: store16<idx>(r.y); return;
    case 0xBF: store16<ext>(r.y); return;
    // The four LDS forms break instead of returning, in order to reach the line after the switch.
    // A new case that does not load S must return.
    case 0xCE: load16<imm>(&M6809Context::s); break;
    case 0xDE: load16<dir>(&M6809Context::s); break;
    case 0xEE: load16<idx>(&M6809Context::s); break;
    case 0xFE: load16<ext>(&M6809Context::s); break;
    case 0xCF: store16<imm>(r.s); return;
    case 0xDF: store16<dir>(r.s); return;
    case 0xEF: store16<idx>(r.s); return;
    case 0xFF: store16<ext>(r.s); return;
    default: illegal(); return;
  }
  r.int_state |= M6809_NMI_ARMED;  // every LDS
}

void page3() {
  const unsigned op = fetch_second();
  take(m6809_page3[op].cycles);
  switch (op) {
    case 0x3F: swi(0xfff2, 0); return;
    case 0x83: compare16<imm>(r.u); return;
    case 0x93: compare16<dir>(r.u); return;
    case 0xA3: compare16<idx>(r.u); return;
    case 0xB3: compare16<ext>(r.u); return;
    case 0x8C: compare16<imm>(r.s); return;
    case 0x9C: compare16<dir>(r.s); return;
    case 0xAC: compare16<idx>(r.s); return;
    case 0xBC: compare16<ext>(r.s); return;
    default: illegal(); return;
  }
}

}  // namespace

int m6809_run(int cycles) {
  // Returns the cycles used, which may exceed the request. Interrupt entries taken since the last
  // slice are paid first; even if that makes the counter negative, the loop below still runs one
  // instruction.
  m6809_cycles_left = cycles - r.extra_cycles;
  r.extra_cycles = 0;
  // A waiting CPU uses up the whole slice without executing. Only an interrupt line or a write to
  // the saved state clears these flags, not the passing of time.
  if (r.int_state & (M6809_WAIT_CWAI | M6809_WAIT_SYNC)) {
    m6809_cycles_left = 0;
    return cycles;
  }
  do {
    const unsigned pc = r.pc;
    r.ppc = pc;
    const unsigned op = mem_opcode_base[pc];
    r.ireg = uint8_t(op);
    r.pc = (pc + 1) & 0xffff;
    // Charged before the instruction runs, since end_slice relies on the cost having been taken
    // already.
    take(m6809_page1[op].cycles);
    // Sixteen cases per row of the opcode map.
#define M6809_ROW(h)                         \
  case h + 0x0: page1<h + 0x0>(); break;     \
  case h + 0x1: page1<h + 0x1>(); break;     \
  case h + 0x2: page1<h + 0x2>(); break;     \
  case h + 0x3: page1<h + 0x3>(); break;     \
  case h + 0x4: page1<h + 0x4>(); break;     \
  case h + 0x5: page1<h + 0x5>(); break;     \
  case h + 0x6: page1<h + 0x6>(); break;     \
  case h + 0x7: page1<h + 0x7>(); break;     \
  case h + 0x8: page1<h + 0x8>(); break;     \
  case h + 0x9: page1<h + 0x9>(); break;     \
  case h + 0xa: page1<h + 0xa>(); break;     \
  case h + 0xb: page1<h + 0xb>(); break;     \
  case h + 0xc: page1<h + 0xc>(); break;     \
  case h + 0xd: page1<h + 0xd>(); break;     \
  case h + 0xe: page1<h + 0xe>(); break;     \
  case h + 0xf: page1<h + 0xf>(); break;
    switch (op) {
      M6809_ROW(0x00) M6809_ROW(0x10) M6809_ROW(0x20) M6809_ROW(0x30)
      M6809_ROW(0x40) M6809_ROW(0x50) M6809_ROW(0x60) M6809_ROW(0x70)
      M6809_ROW(0x80) M6809_ROW(0x90) M6809_ROW(0xa0) M6809_ROW(0xb0)
      M6809_ROW(0xc0) M6809_ROW(0xd0) M6809_ROW(0xe0) M6809_ROW(0xf0)
    }
#undef M6809_ROW
  } while (m6809_cycles_left > 0);
  // Entries taken inside the loop are charged only now, so they lengthen the slice rather than cut
  // it short. With 100 cycles asked, a counter of -3 and one 19-cycle entry, the counter becomes
  // -22 and 122 is returned.
  m6809_cycles_left -= r.extra_cycles;
  r.extra_cycles = 0;
  return cycles - m6809_cycles_left;
}
