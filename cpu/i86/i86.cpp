// The 8086 core's frame: reset, the run loop with the interrupt check between
// instructions, the NMI and IRQ lines, interrupt entry, the trap step, the
// opcode-base rule, registers by number, the description texts and the row.
//
// The IRQ line is a level: a request made while IF is clear stays pending as
// long as the line is held and is taken at the first instruction boundary
// with IF set. HLT halts the CPU; a halted CPU consumes whole slices until an
// NMI, or an IRQ with IF set, is taken (it then resumes after the HLT).
#include "cpu/i86/i86.h"

#include <cstdio>
#include <cstring>

#include "cpu/i86/i86_core.h"

I86Context i86;
int i86_cycles_left;
uint8_t i86_seg_override;
uint32_t i86_override_base;
uint32_t i86_ea;
uint16_t i86_eo;
std::array<uint8_t, 256> i86_parity_table;

namespace i86_detail {
uint8_t modrm_reg_word[256];
uint8_t* modrm_reg_byte[256];
uint8_t modrm_rm_word[256];
uint8_t* modrm_rm_byte[256];
}  // namespace i86_detail

using namespace i86_detail;

namespace {

// Register bytes of AL CL DL BL AH CH DH BH in the register array.
constexpr int byte_register[8] = {0, 2, 4, 6, 1, 3, 5, 7};

void build_tables() {
  for (int n = 0; n < 256; ++n) {
    i86_parity_table[size_t(n)] = (__builtin_popcount(unsigned(n)) & 1) == 0;
    modrm_reg_word[n] = uint8_t((n >> 3) & 7);
    modrm_reg_byte[n] = &r.regs.b[byte_register[(n >> 3) & 7]];
    modrm_rm_word[n] = n >= 0xc0 ? uint8_t(n & 7) : 0;
    modrm_rm_byte[n] = n >= 0xc0 ? &r.regs.b[byte_register[n & 7]] : nullptr;
  }
}

// Register texts: 32 buffers taken in turn, so the last 32 texts stay valid.
char* next_text() {
  static char texts[32][64];
  static int which;
  which = (which + 1) & 31;
  texts[which][0] = 0;
  return texts[which];
}

// Register numbers in display order (0xff: a line break), and the windows.
constexpr uint8_t register_layout[] = {1, 6, 10, 2, 3, 4, 5, 7, 8, 9, 0xff, 11, 12, 13, 14, 15, 17, 18, 0};
constexpr uint8_t window_layout[] = {0, 0, 80, 2, 0, 3, 34, 19, 35, 3, 45, 9, 35, 13, 45, 9, 0, 23, 80, 1};
const char* layout_text(const uint8_t* list) { return reinterpret_cast<const char*>(list); }

// A linear address as segment:offset of `seg`: the offset when it fits,
// otherwise a new selector with the low nibble as the offset.
template <class Offset>
void write_linear(int seg, unsigned linear, Offset set_offset) {
  const unsigned diff = linear - r.seg_base[seg];
  if (linear >= r.seg_base[seg] && diff <= 0xffff) {
    set_offset(diff);
    return;
  }
  r.seg_base[seg] = linear & 0xffff0;
  r.sregs[seg] = uint16_t(r.seg_base[seg] >> 4);
  set_offset(linear & 0xf);
}

uint16_t compose_with(const I86Context& c) {
  const bool pf = i86_parity_table[uint8_t(c.parity_val)] != 0;
  return uint16_t((c.carry_val ? 0x001 : 0) | 0x002 | (pf ? 0x004 : 0) | (c.aux_val ? 0x010 : 0) |
                  (c.zero_val == 0 ? 0x040 : 0) | (c.sign_val < 0 ? 0x080 : 0) | (c.trap_flag ? 0x100 : 0) |
                  (c.int_enable ? 0x200 : 0) | (c.dir_flag ? 0x400 : 0) | (c.overflow_val ? 0x800 : 0));
}

}  // namespace

// FLAGS bit 1 reads 1 on every x86, in PUSHF, LAHF and interrupt frames alike.
uint16_t i86_compose_flags() { return uint16_t(compose_with(r) | 0xf000); }

void i86_expand_flags(uint16_t f) {
  r.carry_val = f & 1;
  r.parity_val = (f & 4) ? 0 : 1;
  r.aux_val = f & 0x10;
  r.zero_val = (f & 0x40) ? 0 : 1;
  r.sign_val = (f & 0x80) ? -1 : 0;
  r.trap_flag = (f >> 8) & 1;
  r.int_enable = (f >> 9) & 1;
  r.dir_flag = (f >> 10) & 1;
  r.overflow_val = f & 0x800;
}

void i86_select_opcode_base() {
  const unsigned pc = (r.seg_base[I86_CS] + r.ip) & r.address_mask & 0xfffff;
  if (mem_read_lookup[pc >> 8] != mem_opcode_element) bus20_set_opcode_base(int(pc));
}

void i86_enter_interrupt(int number) {
  push(i86_compose_flags());
  clk(14);
  r.trap_flag = 0;
  r.int_enable = 0;
  if (number == -1) number = r.irq_ack ? r.irq_ack(0) : 0;
  const uint32_t vector = uint32_t(number) * 4;
  const unsigned ip = rd16(vector);
  const unsigned cs = rd8(vector + 2) | rd8(vector + 3) << 8;
  clk(20);
  push(r.sregs[I86_CS]);
  push(uint16_t(r.ip));
  clk(22);
  load_sreg(I86_CS, cs);
  r.ip = ip;
  jumped();
}

void i86_trap_step() {
  i86_seg_override = 0;
  i86_handlers[fetch8()]();
  i86_enter_interrupt(1);
}

void i86_reset_core(const void* arg) {
  std::memset(&i86, 0, sizeof i86);
  r.address_mask = arg ? *static_cast<const uint32_t*>(arg) : 0xffff;
  load_sreg(I86_CS, 0xffff);
  r.zero_val = r.parity_val = 1;
  build_tables();
  i86_seg_override = 0;
  i86_select_opcode_base();
}

void i86_shutdown() {}

int i86_run(int cycles) {
  i86_cycles_left = cycles;
  if (cycles <= 0) return 0;
  while (i86_cycles_left > 0) {
    if (r.pending) [[unlikely]] {
      if (r.pending & I86_PENDING_NMI) {
        r.pending &= uint8_t(~I86_PENDING_NMI);
        r.halted = 0;
        i86_enter_interrupt(2);
      } else if (r.int_enable) {
        r.halted = 0;
        i86_enter_interrupt(-1);
      }
    }
    if (r.halted) [[unlikely]] {
      i86_cycles_left = 0;
      break;
    }
    i86_seg_override = 0;
    i86_handlers[fetch8()]();
  }
  return cycles - i86_cycles_left;
}

int i86_read_context(void* buffer) {
  if (buffer) std::memcpy(buffer, &i86, sizeof i86);
  return int(sizeof i86);
}

void i86_write_context(const void* buffer) {
  if (buffer) std::memcpy(&i86, buffer, sizeof i86);
  for (int s = 0; s < 4; ++s) r.seg_base[s] = uint32_t(r.sregs[s]) << 4;
  i86_select_opcode_base();
}

unsigned i86_read_pc() { return ((r.ip & 0xffff) + r.seg_base[I86_CS]) & r.address_mask; }
void i86_write_pc(unsigned linear) {
  write_linear(I86_CS, linear, [](unsigned offset) { r.ip = offset; });
}
unsigned i86_read_sp() { return r.seg_base[I86_SS] + reg16(I86_SP); }
void i86_write_sp(unsigned linear) {
  write_linear(I86_SS, linear, [](unsigned offset) { reg16(I86_SP) = uint16_t(offset); });
}

unsigned i86_read_register(int n) {
  if (n <= CPU_REG_STACK_BASE) {
    const unsigned a = ((r.seg_base[I86_SS] + reg16(I86_SP)) & r.address_mask) + 2u * unsigned(-2 - n);
    return a < r.address_mask ? rd8(a) | rd8(a + 1) << 8 : 0;
  }
  switch (n) {
    case I86_REG_IP: return r.ip;
    case I86_REG_FLAGS: return r.flags;
    case I86_REG_VECTOR: return r.int_vector;
    case I86_REG_PENDING: return r.pending;
    case I86_REG_NMI_STATE: return unsigned(int(r.nmi_state));
    case I86_REG_IRQ_STATE: return unsigned(int(r.irq_state));
    default:
      if (n >= I86_REG_AX && n <= I86_REG_DI) return reg16(n - I86_REG_AX);
      if (n >= I86_REG_ES && n <= I86_REG_DS) return r.sregs[n - I86_REG_ES];
      return 0;
  }
}

void i86_write_register(int n, unsigned value) {
  if (n <= CPU_REG_STACK_BASE) {
    const unsigned a = ((r.seg_base[I86_SS] + reg16(I86_SP)) & r.address_mask) + 2u * unsigned(-2 - n);
    if (a < r.address_mask - 1) wr16(a, value);
    return;
  }
  switch (n) {
    case I86_REG_IP: r.ip = value; return;
    case I86_REG_FLAGS:
      r.flags = uint16_t(value);
      i86_expand_flags(uint16_t(value));
      return;
    case I86_REG_VECTOR: r.int_vector = uint8_t(value); return;
    case I86_REG_PENDING: r.pending = uint8_t(value); return;
    case I86_REG_NMI_STATE: i86_drive_nmi(int(value)); return;
    case I86_REG_IRQ_STATE: i86_drive_irq(0, int(value)); return;
    default:
      if (n >= I86_REG_AX && n <= I86_REG_DI) reg16(n - I86_REG_AX) = uint16_t(value);
      // The base follows at the next context write.
      if (n >= I86_REG_ES && n <= I86_REG_DS) r.sregs[n - I86_REG_ES] = uint16_t(value);
      return;
  }
}

void i86_drive_nmi(int state) {
  if (state == r.nmi_state) return;
  r.nmi_state = int8_t(state);
  if (state) r.pending |= I86_PENDING_NMI;  // edge-triggered
}

// A held request stays pending whatever IF says; releasing the line withdraws
// it only while IF is clear (with IF set it has been, or is about to be, taken).
void i86_drive_irq(int, int state) {
  r.irq_state = int8_t(state);
  if (state)
    r.pending |= I86_PENDING_IRQ;
  else if (!r.int_enable)
    r.pending &= uint8_t(~I86_PENDING_IRQ);
}

void i86_install_irq_ack(IrqAckCallback callback) { r.irq_ack = callback; }

namespace {

const char* describe_as(const void* context, int request, const char* name, const char* family) {
  I86Context& c = context ? *static_cast<I86Context*>(const_cast<void*>(context)) : i86;
  char* t = next_text();
  static constexpr const char* reg_names[8] = {"AX", "CX", "DX", "BX", "SP", "BP", "SI", "DI"};
  static constexpr const char* seg_names[4] = {"ES", "CS", "SS", "DS"};
  if (request >= 2 && request <= 9) {
    std::snprintf(t, 64, "%s:%04X", reg_names[request - 2], c.regs.w[request - 2]);
    return t;
  }
  if (request >= 11 && request <= 14) {
    std::snprintf(t, 64, "%s:%04X", seg_names[request - 11], c.sregs[request - 11]);
    return t;
  }
  switch (request) {
    case 1: std::snprintf(t, 64, "IP:%04X", c.ip & 0xffff); return t;
    case 10: std::snprintf(t, 64, "F:%04X", c.flags); return t;
    case 15: std::snprintf(t, 64, "V:%02X", c.int_vector); return t;
    case 16: std::snprintf(t, 64, "P:%X", c.pending); return t;
    case 17: std::snprintf(t, 64, "NMI:%X", unsigned(c.nmi_state) & 0xff); return t;
    case 18: std::snprintf(t, 64, "IRQ:%X", unsigned(c.irq_state) & 0xff); return t;
    case CORE_INFO_FLAGS: {
      c.flags = compose_with(c);
      static constexpr char set[] = "????ODITSZ?A?PNC";
      for (int i = 0; i < 16; ++i) t[i] = (c.flags & (0x8000 >> i)) ? set[i] : '.';
      t[16] = 0;
      return t;
    }
    case CORE_INFO_NAME: return name;
    case CORE_INFO_FAMILY: return family;
    case CORE_INFO_VERSION: return "1.4";
    case CORE_INFO_SOURCE: return "src/cpu/i86/i86";
    case CORE_INFO_CREDITS: return "8086/80186 core of ORVO, written from Intel's published behaviour";
    case CORE_INFO_REGISTER_LAYOUT: return layout_text(register_layout);
    case CORE_INFO_WINDOW_LAYOUT: return layout_text(window_layout);
    default: return t;
  }
}

}  // namespace

const char* i86_describe(const void* context, int request) {
  return describe_as(context, request, "I86", "Intel 80x86");
}
const char* i86_describe_v30(const void* context, int request) {
  return describe_as(context, request, "V30", "NEC V30");
}

// The opcode byte at the linear address of the opcode base.
unsigned i86_disassemble(char* buffer, unsigned linear) {
  if (mem_opcode_base)
    std::snprintf(buffer, 4, "$%02X", mem_opcode_base[linear & 0xfffff]);
  else
    std::snprintf(buffer, 4, "$??");
  return 1;
}

namespace {

constexpr CpuCore i86_row() {
  return cpu_row_on(bus20_spec, {
      .type_id = CPU_I86,
      .reset = i86_reset_core,
      .shutdown = i86_shutdown,
      .run = i86_run,
      .read_context = i86_read_context,
      .write_context = i86_write_context,
      .read_pc = i86_read_pc,
      .write_pc = i86_write_pc,
      .read_sp = i86_read_sp,
      .write_sp = i86_write_sp,
      .read_register = i86_read_register,
      .write_register = i86_write_register,
      .drive_nmi = i86_drive_nmi,
      .drive_irq = i86_drive_irq,
      .install_irq_ack = i86_install_irq_ack,
      .internal_interrupt = nullptr,
      .save_state = nullptr,
      .load_state = nullptr,
      .describe = i86_describe,
      .disassemble = i86_disassemble,
      .irq_lines = 1,
      .default_irq_vector = 0,
      .cycles_left = &i86_cycles_left,
      .none_code = 0,
      .irq_code = INT_CODE_USE_VECTOR,
      .nmi_code = 2,
      .address_shift = 0,
      .address_bits = 20,
      .big_endian = 0,
      .align_unit = 1,
      .max_instruction_bytes = 5,
  });
}

}  // namespace

constinit const CpuCore i86_core = i86_row();
static_assert(i86_row().type_id == CPU_I86 && i86_row().lookup_high_bits == 12 && i86_row().lookup_low_bits == 8 &&
              i86_row().lookup_skip_bits == 0);
