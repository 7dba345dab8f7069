// The 6502-family core as the rest of the system sees it: reset, the run loop,
// IRQ and NMI, registers by number, the description texts, the one-byte
// disassembler and the four CpuCore rows.
//
// Interrupts: an IRQ request (the line driven active) is looked at once,
// after the next instruction, and entered then if I is clear; clearing the
// line does not withdraw it. CLI, PLP and RTI that clear I while the line is
// active make a new request that is looked at one instruction later, as on
// the chip, where the instruction after CLI always runs. The NMI is entered at
// once on each change of the line to active.
#include "cpu/m6502/m6502.h"

#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "cpu/m6502/m6502_run.h"

M6502Context m6502;
int m6502_cycles_left;

using namespace m6502_ops;

namespace {

// Outside the run loop the record is the live state: bus accesses and the
// opcode-base re-selection go to the memory system directly.
unsigned read_word(unsigned a) {
  unsigned lo = unsigned(bus16_read_byte(int(a & 0xffff)));
  return lo | unsigned(bus16_read_byte(int((a + 1) & 0xffff))) << 8;
}
void reselect_record() { bus16_reselect_opcode_base(int(pc16())); }

void reset_as(uint8_t subtype, const M6502HandlerTable& handlers) {
  r.subtype = subtype;
  r.handlers = handlers.data();
  r.pc = with_low16(r.pc, read_word(0xfffc));
  r.p = M6502_R | M6502_I | M6502_Z;
  r.sp = 0x0100 | s_reg();  // S keeps its value over a reset
  r.pending_irq = 0;
  r.after_cli = 0;
  r.irq_callback = nullptr;
  reselect_record();
}

// Stack word n: the two bytes above S, low byte first, n words up.
int stack_word_address(int n) {
  int a = 0x0100 + int(s_reg()) + 1 + 2 * n;
  return a + 1 <= 0x01ff ? a : -1;
}

// Register texts: 16 buffers taken in turn, so the last 16 texts stay valid.
char* next_text() {
  static char texts[16][48];
  static int which;
  which = (which + 1) & 15;
  return texts[which];
}

const char* layout_text(const uint8_t* list) { return reinterpret_cast<const char*>(list); }
constexpr uint8_t m6502_register_layout[] = {1, 2, 3, 4, 5, 6, 0xff, 7, 8, 9, 10, 0};
constexpr uint8_t cmos_register_layout[] = {4, 5, 6, 2, 1, 3, 0xff, 7, 8, 9, 10, 0};
constexpr uint8_t window_layout[] = {25, 0, 55, 2, 0, 0, 24, 22, 25, 3, 55, 9, 25, 13, 55, 9, 0, 23, 80, 1};

// The answers in which the 65C02, 6510 and 2A03 rows differ from the 6502 row.
const char* describe_variant(const void* context, int request, const char* name, const uint8_t* layout) {
  switch (request) {
    case CORE_INFO_NAME: return name;
    case CORE_INFO_VERSION: return "1.1";
    case CORE_INFO_REGISTER_LAYOUT: return layout_text(layout);
    case CORE_INFO_WINDOW_LAYOUT: return layout_text(window_layout);
    default: return m6502_describe(context, request);
  }
}

}  // namespace

void m6502_reset_core(const void*) { reset_as(M6502_SUBTYPE_6502, m6502_handlers); }
void m65c02_reset_core(const void*) { reset_as(M6502_SUBTYPE_65C02, m65c02_handlers); }
void m6510_reset_core(const void*) { reset_as(M6502_SUBTYPE_6510, m6510_handlers); }
void n2a03_reset_core(const void*) { reset_as(M6502_SUBTYPE_2A03, n2a03_handlers); }

// Each opcode table has its own run loop (m6502_run.h).
int m6502_run(int cycles) {
  if (r.handlers == m65c02_handlers.data()) return run_cmos(cycles);
  if (r.handlers == m6510_handlers.data()) return run_6510(cycles);
  if (r.handlers == n2a03_handlers.data()) return run_2a03(cycles);
  return run_nmos(cycles);
}

int m6502_read_context(void* buffer) {
  if (buffer) std::memcpy(buffer, &m6502, sizeof m6502);
  return int(sizeof m6502);
}

void m6502_write_context(const void* buffer) {
  if (!buffer) return;
  std::memcpy(&m6502, buffer, sizeof m6502);
  reselect_record();
}

unsigned m6502_read_pc() { return r.pc; }
void m6502_write_pc(unsigned value) {
  r.pc = with_low16(r.pc, value);
  reselect_record();
}
unsigned m6502_read_sp() { return s_reg(); }
void m6502_write_sp(unsigned value) { set_s(value); }

unsigned m6502_read_register(int n) {
  switch (n) {
    case CPU_REG_LAST_PC: return r.ppc & 0xffff;
    case M6502_REG_PC: return pc16();
    case M6502_REG_S: return s_reg();
    case M6502_REG_P: return r.p;
    case M6502_REG_A: return r.a;
    case M6502_REG_X: return r.x;
    case M6502_REG_Y: return r.y;
    case M6502_REG_EA: return r.ea & 0xffff;
    case M6502_REG_ZP: return r.zp & 0xffff;
    case M6502_REG_NMI_STATE: return r.nmi_state;
    case M6502_REG_IRQ_STATE: return r.irq_state;
    case M6502_REG_SUBTYPE: return r.subtype;
  }
  if (n <= CPU_REG_STACK_BASE) {
    int a = stack_word_address(CPU_REG_STACK_BASE - n);
    if (a < 0) return 0;
    return read_word(unsigned(a));
  }
  return 0;
}

void m6502_write_register(int n, unsigned value) {
  switch (n) {
    case M6502_REG_PC: r.pc = with_low16(r.pc, value); return;  // no opcode-base re-selection
    case M6502_REG_S: set_s(value); return;
    case M6502_REG_P: r.p = uint8_t(value); return;
    case M6502_REG_A: r.a = uint8_t(value); return;
    case M6502_REG_X: r.x = uint8_t(value); return;
    case M6502_REG_Y: r.y = uint8_t(value); return;
    case M6502_REG_EA: r.ea = (r.ea & 0xffff0000u) | (value & 0xffff); return;
    case M6502_REG_ZP: r.zp = with_low16(r.zp, value); return;
    case M6502_REG_NMI_STATE: m6502_drive_nmi(int(value)); return;
    case M6502_REG_IRQ_STATE: m6502_drive_irq(0, int(value)); return;
  }
  if (n <= CPU_REG_STACK_BASE) {
    int a = stack_word_address(CPU_REG_STACK_BASE - n);
    if (a < 0) return;
    bus16_write_byte(a, int(value & 0xff));
    bus16_write_byte(a + 1, int(value >> 8 & 0xff));
  }
}

void m6502_drive_nmi(int state) {
  if (uint8_t(state) == r.nmi_state) return;
  r.nmi_state = uint8_t(state);
  if (!state) return;
  Cpu c;
  load(c);
  enter_interrupt(c, 0xfffa);
  reselect(c);
  save(c);
}

void m6502_drive_irq(int, int state) {
  r.irq_state = uint8_t(state);
  if (state) r.pending_irq = 1;
}

void m6502_install_irq_ack(IrqAckCallback callback) { r.irq_callback = callback; }

const char* m6502_describe(const void* context, int request) {
  const M6502Context& c = context ? *static_cast<const M6502Context*>(context) : m6502;
  char* t = next_text();
  switch (request) {
    case 1: std::snprintf(t, 48, "PC:%04X", c.pc & 0xffff); return t;
    case 2: std::snprintf(t, 48, "S:%02X", c.sp & 0xff); return t;
    case 3: std::snprintf(t, 48, "P:%02X", c.p); return t;
    case 4: std::snprintf(t, 48, "A:%02X", c.a); return t;
    case 5: std::snprintf(t, 48, "X:%02X", c.x); return t;
    case 6: std::snprintf(t, 48, "Y:%02X", c.y); return t;
    case 7: std::snprintf(t, 48, "EA:%04X", c.ea & 0xffff); return t;
    case 8: std::snprintf(t, 48, "ZP:%03X", c.zp & 0xffff); return t;
    case 9: std::snprintf(t, 48, "NMI:%X", c.nmi_state); return t;
    case 10: std::snprintf(t, 48, "IRQ:%X", c.irq_state); return t;
    case CORE_INFO_FLAGS:
      for (int i = 0; i < 8; ++i) t[i] = (c.p & (0x80 >> i)) ? "NVRBDIZC"[i] : '.';
      t[8] = 0;
      return t;
    case CORE_INFO_NAME: return "M6502";
    case CORE_INFO_FAMILY: return "Motorola 6502";
    case CORE_INFO_VERSION: return "1.1";
    case CORE_INFO_SOURCE: return "src/cpu/m6502/m6502";
    case CORE_INFO_CREDITS: return "6502 family core of ORVO, written from the chip's published behaviour";
    case CORE_INFO_REGISTER_LAYOUT: return layout_text(m6502_register_layout);
    case CORE_INFO_WINDOW_LAYOUT: return layout_text(window_layout);
    default: return "";
  }
}

const char* m65c02_describe(const void* context, int request) {
  return describe_variant(context, request, "M65C02", cmos_register_layout);
}
const char* m6510_describe(const void* context, int request) {
  return describe_variant(context, request, "M6510", cmos_register_layout);
}
const char* n2a03_describe(const void* context, int request) {
  return describe_variant(context, request, "N2A03", m6502_register_layout);
}

unsigned m6502_disassemble(char* buffer, unsigned pc) {
  if (mem_opcode_base)
    std::snprintf(buffer, 4, "$%02X", mem_opcode_base[pc & 0xffff]);
  else
    std::snprintf(buffer, 4, "$??");
  return 1;
}

// Save states: section "m6502", instance = the CPU's number.
void m6502_save_state(StateFile* file) {
  const int cpu = cpu_current();
  uint16_t pc[2] = {uint16_t(r.pc), uint16_t(r.pc >> 16)};
  uint16_t sp[2] = {uint16_t(r.sp), uint16_t(r.sp >> 16)};
  state_save(file, "m6502", cpu, "TYPE", &r.subtype);
  state_save(file, "m6502", cpu, "PC", pc, 2);
  state_save(file, "m6502", cpu, "SP", sp, 2);
  state_save(file, "m6502", cpu, "P", &r.p);
  state_save(file, "m6502", cpu, "A", &r.a);
  state_save(file, "m6502", cpu, "X", &r.x);
  state_save(file, "m6502", cpu, "Y", &r.y);
  state_save(file, "m6502", cpu, "PENDING", &r.pending_irq);
  state_save(file, "m6502", cpu, "AFTER_CLI", &r.after_cli);
  state_save(file, "m6502", cpu, "NMI_STATE", &r.nmi_state);
  state_save(file, "m6502", cpu, "IRQ_STATE", &r.irq_state);
}

namespace {

// A key that the file lacks leaves its field as it was (the loader logs it).
template <class T>
void load_kept(StateFile* file, int cpu, const char* key, T* field, int count = 1) {
  T values[2];
  std::memcpy(values, field, sizeof(T) * size_t(count));
  state_load(file, "m6502", cpu, key, values, count);
  if (state_has_variable(file, key)) std::memcpy(field, values, sizeof(T) * size_t(count));
}

}  // namespace

// Loading selects the handler table from TYPE; no line change is acted on
// and the opcode base is left as it is.
void m6502_load_state(StateFile* file) {
  if (!file) return;
  const int cpu = cpu_current();
  load_kept(file, cpu, "TYPE", &r.subtype);
  r.handlers = r.subtype == M6502_SUBTYPE_65C02 ? m65c02_handlers.data()
               : r.subtype == M6502_SUBTYPE_6510 ? m6510_handlers.data()
               : r.subtype == M6502_SUBTYPE_2A03 ? n2a03_handlers.data()
                                                 : m6502_handlers.data();
  uint16_t pc[2] = {uint16_t(r.pc), uint16_t(r.pc >> 16)};
  uint16_t sp[2] = {uint16_t(r.sp), uint16_t(r.sp >> 16)};
  load_kept(file, cpu, "PC", pc, 2);
  load_kept(file, cpu, "SP", sp, 2);
  r.pc = pc[0] | uint32_t(pc[1]) << 16;
  r.sp = sp[0] | uint32_t(sp[1]) << 16;
  load_kept(file, cpu, "P", &r.p);
  load_kept(file, cpu, "A", &r.a);
  load_kept(file, cpu, "X", &r.x);
  load_kept(file, cpu, "Y", &r.y);
  load_kept(file, cpu, "PENDING", &r.pending_irq);
  load_kept(file, cpu, "AFTER_CLI", &r.after_cli);
  load_kept(file, cpu, "NMI_STATE", &r.nmi_state);
  load_kept(file, cpu, "IRQ_STATE", &r.irq_state);
}

namespace {

void m6502_shutdown() {}

constexpr CpuCore family_row(int type, void (*reset)(const void*), const char* (*describe)(const void*, int)) {
  return cpu_row_on(bus16_spec, {
      .type_id = type,
      .reset = reset,
      .shutdown = m6502_shutdown,
      .run = m6502_run,
      .read_context = m6502_read_context,
      .write_context = m6502_write_context,
      .read_pc = m6502_read_pc,
      .write_pc = m6502_write_pc,
      .read_sp = m6502_read_sp,
      .write_sp = m6502_write_sp,
      .read_register = m6502_read_register,
      .write_register = m6502_write_register,
      .drive_nmi = m6502_drive_nmi,
      .drive_irq = m6502_drive_irq,
      .install_irq_ack = m6502_install_irq_ack,
      .internal_interrupt = nullptr,
      .save_state = m6502_save_state,
      .load_state = m6502_load_state,
      .describe = describe,
      .disassemble = m6502_disassemble,
      .irq_lines = 1,
      .default_irq_vector = 0,
      .cycles_left = &m6502_cycles_left,
      .none_code = M6502_INT_NONE,
      .irq_code = M6502_INT_IRQ,
      .nmi_code = M6502_INT_NMI,
      .address_shift = 0,
      .address_bits = 16,
      .big_endian = 0,
      .align_unit = 1,
      .max_instruction_bytes = 3,
  });
}

}  // namespace

constinit const CpuCore m6502_core = family_row(CPU_M6502, m6502_reset_core, m6502_describe);
constinit const CpuCore m65c02_core = family_row(CPU_M65C02, m65c02_reset_core, m65c02_describe);
constinit const CpuCore m6510_core = family_row(CPU_M6510, m6510_reset_core, m6510_describe);
constinit const CpuCore n2a03_core = family_row(CPU_N2A03, n2a03_reset_core, n2a03_describe);
static_assert(family_row(CPU_M6510, m6510_reset_core, m6510_describe).type_id == CPU_M6510);
