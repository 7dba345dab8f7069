// The PDP-1 core: the instruction table by the 5-bit opcode, indirect
// addressing, the skip, shift and operate groups, XCT, the IOT hook, register
// access by number, the description texts and the CpuCore row.
//
// Arithmetic is ones' complement with the end-around carry. This core turns
// a result of minus zero (0o777777) into plus zero in ADD, SUB, IDX, ISP, MUS
// and DIS, where the machine would keep it in some cases; programs written
// for the real machine rarely depend on it. HALT is logged and ignored.
//
// Cycles are counted at 5 per 5-us memory cycle: 5 for an instruction with no
// operand cycle, 10 with one, 5 more per level of indirection, XCT 5 plus the
// instruction it executes, an IOT what its hook says.
#include "cpu/pdp1/pdp1.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "core/errorlog.h"
#include "core/memory.h"

Pdp1Context pdp1;
int pdp1_cycles_left;
Pdp1IotHook pdp1_iot_hook = pdp1_iot_missing;

namespace {

Pdp1Context& r = pdp1;
constexpr uint32_t MASK = PDP1_WORD_MASK, SIGN = PDP1_SIGN;

// The machine's memory handlers give and take whole words.
uint32_t read_word(uint32_t a) { return uint32_t(bus16_read_byte(int(a))); }
uint32_t read_operand(uint32_t a) { return read_word(a) & MASK; }
void write_word(uint32_t a, uint32_t v) { bus16_write_byte(int(a), int(v & MASK)); }

// Ones'-complement sum: the carry out of bit 17 comes round into bit 0.
uint32_t end_around(uint32_t s) {
  while (s > MASK) s = (s & MASK) + (s >> 18);
  return s;
}
// Minus zero becomes plus zero.
uint32_t plus_zero(uint32_t s) { return s == MASK ? 0 : s; }
uint32_t ones_sum(uint32_t s) { return plus_zero(end_around(s)); }

enum class Op : uint8_t {
  UNDEFINED, AND, IOR, XOR, XCT, CAL_JDA, LAC, LIO, DAC, DAP, DIO, DZM, ADD, SUB, IDX, ISP, SAD, SAS,
  MUS, DIS, JMP, JSP, SKIP, SHIFT, LAW, IOT, OPERATE,
};
struct Row {
  Op op;
  bool memory_reference;  // resolves indirection first
  uint8_t cycles;
};
// By word >> 13 (the PDP-1's octal opcode is twice the index). M: the word at Y.
constexpr Row instructions[32] = {
    {Op::UNDEFINED, false, 0},   // 00
    {Op::AND,       true,  10},  // 02 AND  AC &= M
    {Op::IOR,       true,  10},  // 04 IOR  AC |= M
    {Op::XOR,       true,  10},  // 06 XOR  AC ^= M
    {Op::XCT,       true,  5},   // 10 XCT  execute M (its cycles on top)
    {Op::UNDEFINED, false, 0},   // 12
    {Op::UNDEFINED, false, 0},   // 14
    {Op::CAL_JDA,   false, 10},  // 16 CAL (i clear, A = 100) / JDA (i set, A = Y): M[A] = AC, AC = OV:PC, PC = A + 1
    {Op::LAC,       true,  10},  // 20 LAC  AC = M
    {Op::LIO,       true,  10},  // 22 LIO  IO = M
    {Op::DAC,       true,  10},  // 24 DAC  M = AC
    {Op::DAP,       true,  10},  // 26 DAP  address part of M = AC's
    {Op::UNDEFINED, false, 0},   // 30
    {Op::DIO,       true,  10},  // 32 DIO  M = IO
    {Op::DZM,       true,  10},  // 34 DZM  M = 0
    {Op::UNDEFINED, false, 0},   // 36
    {Op::ADD,       true,  10},  // 40 ADD  AC += M; OV on a signed overflow
    {Op::SUB,       true,  10},  // 42 SUB  AC -= M; OV on a signed overflow
    {Op::IDX,       true,  10},  // 44 IDX  AC = M = M + 1
    {Op::ISP,       true,  10},  // 46 ISP  IDX, skip when AC is positive
    {Op::SAD,       true,  10},  // 50 SAD  skip when M != AC
    {Op::SAS,       true,  10},  // 52 SAS  skip when M == AC
    {Op::MUS,       true,  10},  // 54 MUS  multiply step
    {Op::DIS,       true,  10},  // 56 DIS  divide step
    {Op::JMP,       true,  5},   // 60 JMP  PC = Y
    {Op::JSP,       true,  5},   // 62 JSP  AC = OV:PC, PC = Y
    {Op::SKIP,      false, 5},   // 64 skip group
    {Op::SHIFT,     false, 5},   // 66 shift group
    {Op::LAW,       false, 5},   // 70 LAW  AC = Y (i: its complement)
    {Op::IOT,       false, 0},   // 72 IOT  the hook's cycles
    {Op::UNDEFINED, false, 0},   // 74
    {Op::OPERATE,   false, 5},   // 76 operate group
};
static_assert(instructions[4].op == Op::XCT && instructions[31].op == Op::OPERATE);

constexpr uint32_t Pdp1Context::*flag_fields[7] = {nullptr,         &Pdp1Context::flag1, &Pdp1Context::flag2,
                                                   &Pdp1Context::flag3, &Pdp1Context::flag4, &Pdp1Context::flag5,
                                                   &Pdp1Context::flag6};
constexpr uint32_t Pdp1Context::*sense_fields[7] = {nullptr,          &Pdp1Context::sense1, &Pdp1Context::sense2,
                                                    &Pdp1Context::sense3, &Pdp1Context::sense4, &Pdp1Context::sense5,
                                                    &Pdp1Context::sense6};

uint32_t return_word() { return ((r.ov << 17) + r.pc) & MASK; }

void undefined(uint32_t word) {
  logerror("Undefined instruction: ");
  logerror("0%06o at 0%06o\n", word, r.pc);
  r.halted = 1;
}

// Skip group: skip when any selected condition holds (i inverts), then
// SZO clears OV. Deviation from the machine, kept from this core's design:
// a flag or switch field of 7 always holds (the machine tests all six).
// Field 1 tests sense switch 1 as 2-6 test theirs (Spacewar! reads it).
void skip_group() {
  const uint32_t y = r.y;
  bool skip = false;
  if (y & 00100) skip |= r.ac == 0;            // SZA
  if (y & 00200) skip |= !(r.ac & SIGN);       // SPA
  if (y & 00400) skip |= (r.ac & SIGN) != 0;   // SMA
  if (y & 01000) skip |= r.ov == 0;            // SZO
  if (y & 02000) skip |= !(r.io & SIGN);       // SPI
  if (const uint32_t n = y & 7) skip |= n == 7 || r.*flag_fields[n] == 0;                       // SZF n
  if (const uint32_t s = (y >> 3) & 7) skip |= s == 7 || r.*sense_fields[s] == 0;               // SZS s
  if (r.ib) skip = !skip;
  if (skip) r.pc += 1;
  if (y & 01000) r.ov = 0;
}

// Shift group: the count is the number of ones in bits 8-0; bits 12-9 select
// the operation. AC:IO is one 36-bit register with AC on the left. Arithmetic
// shifts keep the sign and fill the vacated places with it (so that a left
// shift of a negative ones'-complement number doubles it).
void shift_group(uint32_t word) {
  const int count = std::popcount(word & 0777);
  const uint32_t kind = (word >> 9) & 15;
  if ((kind & 3) == 0) {
    logerror("Undefined shift: ");
    logerror("0%06o at 0%06o\n", word, r.pc);
    r.halted = 1;
    return;
  }
  uint64_t both = uint64_t(r.ac) << 18 | r.io;
  constexpr uint64_t MASK36 = (uint64_t(1) << 36) - 1, SIGN36 = uint64_t(1) << 35;
  const uint32_t ac_sign = r.ac & SIGN, io_sign = r.io & SIGN;
  for (int i = 0; i < count; ++i) {
    switch (kind) {
      case 1: r.ac = ((r.ac << 1) | (r.ac >> 17)) & MASK; break;                       // RAL
      case 2: r.io = ((r.io << 1) | (r.io >> 17)) & MASK; break;                       // RIL
      case 3: both = ((both << 1) | (both >> 35)) & MASK36; break;                     // RCL
      case 5: r.ac = ac_sign | ((r.ac << 1) & 0377777) | (ac_sign ? 1 : 0); break;     // SAL
      case 6: r.io = io_sign | ((r.io << 1) & 0377777) | (io_sign ? 1 : 0); break;     // SIL
      case 7: both = (ac_sign ? SIGN36 : 0) | ((both << 1) & (SIGN36 - 1)) | (ac_sign ? 1 : 0); break;  // SCL
      case 9: r.ac = ((r.ac >> 1) | (r.ac << 17)) & MASK; break;                       // RAR
      case 10: r.io = ((r.io >> 1) | (r.io << 17)) & MASK; break;                      // RIR
      case 11: both = ((both >> 1) | (both << 35)) & MASK36; break;                    // RCR
      case 13: r.ac = (r.ac >> 1) | ac_sign; break;                                    // SAR
      case 14: r.io = (r.io >> 1) | io_sign; break;                                    // SIR
      case 15: both = (both >> 1) | (ac_sign ? SIGN36 : 0); break;                     // SCR
    }
  }
  if ((kind & 3) == 3) {
    r.ac = uint32_t(both >> 18) & MASK;
    r.io = uint32_t(both) & MASK;
  }
}

// Operate group, in this order: CLA, CLI, CMA, HLT (ignored), then the flag
// field: n = 1-6 sets (bit 3 set) or clears flag n, 7 all six.
void operate_group() {
  const uint32_t y = r.y;
  if (y & 00200) r.ac = 0;
  if (y & 04000) r.io = 0;
  if (y & 01000) r.ac ^= MASK;
  if (y & 00400) {
    logerror("PDP1 Program executed HALT: at 0%06o\n", r.pc);
    logerror("HALT ignored...\n");
  }
  const uint32_t n = y & 7, value = (y >> 3) & 1;
  if (n == 0) return;
  for (uint32_t k = 1; k <= 6; ++k)
    if (n == 7 || n == k) r.*flag_fields[k] = value;
  r.f = 0;
  for (uint32_t k = 1; k <= 6; ++k) r.f |= r.*flag_fields[k] << (k - 1);
}

}  // namespace

int pdp1_execute_one(uint32_t word) {
  int cycles = 0;
  for (;;) {  // one pass per level of XCT
    if (word > MASK) {
      undefined(word);
      return cycles;
    }
    r.y = word & 07777;
    r.ib = (word >> 12) & 1;
    const Row& row = instructions[word >> 13];
    if (row.memory_reference) {
      for (int levels = 0; r.ib; ++levels) {
        if (levels == 20) {
          logerror("Massive indirection (>20), assuming emulator fault... bye at:\n");
          logerror("PC:0%06o Y=0%06o\n", r.pc - 1, r.y);
          r.halted = 1;
          return cycles;
        }
        cycles += 5;
        const uint32_t m = read_operand(r.y);
        r.ib = (m >> 12) & 1;
        r.y = m & 07777;
      }
    }
    cycles += row.cycles;
    switch (row.op) {
      case Op::UNDEFINED: undefined(word); return cycles;
      case Op::AND: r.ac &= read_operand(r.y); break;
      case Op::IOR: r.ac |= read_operand(r.y); break;
      case Op::XOR: r.ac ^= read_operand(r.y); break;
      case Op::XCT: {
        // Iterative: a chain of XCT (an XCT executing itself) stops between
        // its links when the slice is spent, with the PC back at the XCT.
        const uint32_t next = read_word(r.y);
        if ((next >> 13) == 4 && next <= MASK && pdp1_cycles_left - cycles <= 0) {
          r.pc -= 1;
          return cycles;
        }
        word = next;
        continue;
      }
      case Op::CAL_JDA: {
        const uint32_t a = r.ib ? r.y : 0100;
        write_word(a, r.ac);
        r.ac = return_word();
        r.pc = a + 1;
        break;
      }
      case Op::LAC: r.ac = read_operand(r.y); break;
      case Op::LIO: r.io = read_operand(r.y); break;
      case Op::DAC: write_word(r.y, r.ac); break;
      case Op::DAP: write_word(r.y, (r.ac & 07777) | (read_operand(r.y) & 0770000)); break;
      case Op::DIO: write_word(r.y, r.io); break;
      case Op::DZM: write_word(r.y, 0); break;
      case Op::ADD: {
        // OV: the addends share a sign that the sum (before minus zero
        // becomes plus zero) does not have.
        const uint32_t m = read_operand(r.y), sum = end_around(r.ac + m);
        if (!((r.ac ^ m) & SIGN) && ((r.ac ^ sum) & SIGN)) r.ov = 1;
        r.ac = plus_zero(sum);
        break;
      }
      case Op::SUB: {
        // OV: AC and M differ in sign and the difference has M's.
        const uint32_t m = read_operand(r.y), diff = end_around(r.ac + (m ^ MASK));
        if (((r.ac ^ m) & SIGN) && !((diff ^ m) & SIGN)) r.ov = 1;
        r.ac = plus_zero(diff);
        break;
      }
      case Op::IDX:
      case Op::ISP:
        r.ac = ones_sum(read_operand(r.y) + 1);
        write_word(r.y, r.ac);
        if (row.op == Op::ISP && !(r.ac & SIGN)) r.pc += 1;
        break;
      case Op::SAD: if (read_operand(r.y) != r.ac) r.pc += 1; break;
      case Op::SAS: if (read_operand(r.y) == r.ac) r.pc += 1; break;
      case Op::MUS:
        if (r.io & 1) r.ac = ones_sum(r.ac + read_operand(r.y));
        r.io = (r.io >> 1) | ((r.ac & 1) << 17);
        r.ac >>= 1;
        break;
      case Op::DIS: {
        const uint32_t m = read_operand(r.y), old_sign = r.ac >> 17;
        r.ac = ((r.ac << 1) | (r.io >> 17)) & MASK;
        r.io = (((r.io << 1) | old_sign) & MASK) ^ 1;
        r.ac = old_sign ? ones_sum(r.ac + m + 1) : ones_sum(r.ac + (m ^ MASK));
        break;
      }
      case Op::JMP: r.pc = r.y; break;
      case Op::JSP:
        r.ac = return_word();
        r.pc = r.y;
        break;
      case Op::SKIP: skip_group(); break;
      case Op::SHIFT: shift_group(word); break;
      case Op::LAW: r.ac = r.ib ? r.y ^ MASK : r.y; break;
      case Op::IOT: cycles += pdp1_iot_hook(&r.io, word); break;
      case Op::OPERATE: operate_group(); break;
    }
    return cycles;
  }
}

int pdp1_run(int cycles) {
  pdp1_cycles_left = cycles;
  if (r.halted) {  // a faulted program stays stopped until a reset
    pdp1_cycles_left = 0;
    return cycles;
  }
  do {
    const uint32_t word = read_word(r.pc);
    r.pc += 1;
    pdp1_cycles_left -= pdp1_execute_one(word);
    if (r.halted) pdp1_cycles_left = 0;
  } while (pdp1_cycles_left > 0);
  return cycles - pdp1_cycles_left;
}

int pdp1_iot_missing(uint32_t* io, uint32_t) {
  logerror("No external IOT function given (IO=0%06o)\n", *io);
  r.halted = 1;
  return 0;
}

void pdp1_reset_core(const void*) {
  std::memset(&pdp1, 0, sizeof pdp1);
  r.pc = 4;
  r.sense5 = 1;
}

void pdp1_shutdown() {}

int pdp1_read_context(void* buffer) {
  if (buffer) std::memcpy(buffer, &pdp1, sizeof pdp1);
  return int(sizeof pdp1);
}
void pdp1_write_context(const void* buffer) {
  if (buffer) std::memcpy(&pdp1, buffer, sizeof pdp1);
}

unsigned pdp1_read_pc() { return r.pc; }
void pdp1_write_pc(unsigned value) { r.pc = value; }
unsigned pdp1_read_sp() { return 0; }
void pdp1_write_sp(unsigned) {}

namespace {
// Registers by number 1-19, in the order of their numbers.
constexpr uint32_t Pdp1Context::*register_fields[20] = {
    nullptr,             &Pdp1Context::pc,     &Pdp1Context::ac,     &Pdp1Context::io,     &Pdp1Context::y,
    &Pdp1Context::ib,    &Pdp1Context::ov,     &Pdp1Context::f,      &Pdp1Context::flag1,  &Pdp1Context::flag2,
    &Pdp1Context::flag3, &Pdp1Context::flag4,  &Pdp1Context::flag5,  &Pdp1Context::flag6,  &Pdp1Context::sense1,
    &Pdp1Context::sense2, &Pdp1Context::sense3, &Pdp1Context::sense4, &Pdp1Context::sense5, &Pdp1Context::sense6,
};
constexpr const char* register_names[20] = {"",   "PC", "AC", "IO", "Y",  "IB", "OV", "F",  "F1", "F2",
                                            "F3", "F4", "F5", "F6", "S1", "S2", "S3", "S4", "S5", "S6"};
static_assert(PDP1_REG_S6 == 19);

char* next_text() {
  static char texts[8][32];
  static int which;
  which = (which + 1) & 7;
  texts[which][0] = 0;
  return texts[which];
}

// Register numbers of the debugger's display; 0xFF breaks the line.
constexpr uint8_t register_layout[] = {PDP1_REG_PC, PDP1_REG_AC, PDP1_REG_IO, PDP1_REG_OV, 0xff, PDP1_REG_Y,
                                       PDP1_REG_IB, PDP1_REG_F,  0};
// Five windows as column, row, width, height.
constexpr uint8_t window_layout[] = {25, 0, 55, 3, 0, 0, 24, 22, 25, 4, 55, 8, 25, 13, 55, 9, 0, 23, 80, 1};
const char* layout_text(const uint8_t* list) { return reinterpret_cast<const char*>(list); }
}  // namespace

unsigned pdp1_read_register(int n) { return n >= 1 && n <= 19 ? r.*register_fields[n] : 0; }
void pdp1_write_register(int n, unsigned value) {
  if (n >= 1 && n <= 19) r.*register_fields[n] = value;
}

void pdp1_drive_nmi(int) {}
void pdp1_drive_irq(int, int) {}
void pdp1_install_irq_ack(IrqAckCallback) {}

const char* pdp1_describe(const void* context, int request) {
  const Pdp1Context& c = context ? *static_cast<const Pdp1Context*>(context) : pdp1;
  if (request >= 1 && request <= 19) {
    char* t = next_text();
    std::snprintf(t, 32, "%s:0%06o", register_names[request], c.*register_fields[request]);
    return t;
  }
  switch (request) {
    case CORE_INFO_NAME: return "PDP1";
    case CORE_INFO_FAMILY: return "DEC PDP-1";
    case CORE_INFO_VERSION: return "1.1";
    case CORE_INFO_SOURCE: return "src/cpu/pdp1/pdp1";
    case CORE_INFO_CREDITS: return "PDP-1 core of ORVO, written from DEC's published instruction set";
    case CORE_INFO_REGISTER_LAYOUT: return layout_text(register_layout);
    case CORE_INFO_WINDOW_LAYOUT: return layout_text(window_layout);
  }
  return "";
}

unsigned pdp1_disassemble(char* buffer, unsigned pc) {
  std::snprintf(buffer, 16, "0%06o", unsigned(bus16_read_byte(int(pc))) & MASK);
  return 1;
}

constinit const CpuCore pdp1_core = cpu_row_on(bus16_spec, {
    .type_id = CPU_PDP1,
    .reset = pdp1_reset_core,
    .shutdown = pdp1_shutdown,
    .run = pdp1_run,
    .read_context = pdp1_read_context,
    .write_context = pdp1_write_context,
    .read_pc = pdp1_read_pc,
    .write_pc = pdp1_write_pc,
    .read_sp = pdp1_read_sp,
    .write_sp = pdp1_write_sp,
    .read_register = pdp1_read_register,
    .write_register = pdp1_write_register,
    .drive_nmi = pdp1_drive_nmi,
    .drive_irq = pdp1_drive_irq,
    .install_irq_ack = pdp1_install_irq_ack,
    .internal_interrupt = nullptr,
    .save_state = nullptr,
    .load_state = nullptr,
    .describe = pdp1_describe,
    .disassemble = pdp1_disassemble,
    .irq_lines = 0,
    .default_irq_vector = 0,
    .cycles_left = &pdp1_cycles_left,
    .none_code = 0,
    .irq_code = -1,
    .nmi_code = -1,
    .address_shift = 0,
    .address_bits = 18,
    .big_endian = 0,
    .align_unit = 1,
    .max_instruction_bytes = 3,
});
