// The 6809 core as the rest of the system sees it: reset, the interrupt lines
// and their entry sequences, register access by number, the description
// texts, the one-byte disassembler, save states and the CpuCore row.
//
// Interrupt entries: an NMI or IRQ stacks the entire state (12 bytes, E set,
// 19 cycles), a FIRQ only PC and CC (E clear, 10 cycles); after CWAI the
// registers are already stacked and any entry costs 7. Entries add their
// cycles to extra_cycles, which the run loop charges at its end (or at the
// start of the next run when taken between slices).
#include "cpu/m6809/m6809.h"

#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "cpu/m6809/m6809_ops.h"

M6809Context m6809;
int m6809_cycles_left;
unsigned m6809_ea;

using namespace m6809_ops;

void m6809_reset_core(const void*) {
  r.int_state = 0;  // disarms the NMI
  r.nmi_state = 0;
  r.irq_state[M6809_IRQ_LINE] = 0;
  r.dp = 0;
  r.cc |= M6809_CC_F | M6809_CC_I;
  set_pc(rd16(0xfffe));
}

void m6809_shutdown() {}

void m6809_check_irq_lines() {
  if (r.irq_state[M6809_IRQ_LINE] || r.irq_state[M6809_FIRQ_LINE]) r.int_state &= uint8_t(~M6809_WAIT_SYNC);
  if (r.irq_state[M6809_FIRQ_LINE] && !(r.cc & M6809_CC_F)) {
    if (r.int_state & M6809_WAIT_CWAI) {
      r.int_state &= uint8_t(~M6809_WAIT_CWAI);
      r.extra_cycles += 7;
    } else {
      r.cc &= uint8_t(~M6809_CC_E);
      push16<&M6809Context::s>(r.pc);
      push8<&M6809Context::s>(r.cc);
      r.extra_cycles += 10;
    }
    r.cc |= M6809_CC_F | M6809_CC_I;
    set_pc(rd16(0xfff6));
    if (r.irq_callback) r.irq_callback(M6809_FIRQ_LINE);
  } else if (r.irq_state[M6809_IRQ_LINE] && !(r.cc & M6809_CC_I)) {
    if (r.int_state & M6809_WAIT_CWAI) {
      r.int_state &= uint8_t(~M6809_WAIT_CWAI);
      r.extra_cycles += 7;
    } else {
      r.cc |= M6809_CC_E;
      push_entire();
      r.extra_cycles += 19;
    }
    r.cc |= M6809_CC_I;
    set_pc(rd16(0xfff8));
    if (r.irq_callback) r.irq_callback(M6809_IRQ_LINE);
  }
}

void m6809_drive_irq(int line, int state) {
  r.irq_state[line & 1] = uint8_t(state);
  if (state) m6809_check_irq_lines();
}

// Taken on the edge to active, and only once S has been loaded. A memory
// handler may call this mid-instruction: the registers are stacked as they
// stand, the instruction completes and the next one comes from the handler.
void m6809_drive_nmi(int state) {
  if (uint8_t(state) == r.nmi_state) return;
  r.nmi_state = uint8_t(state);
  if (!state || !(r.int_state & M6809_NMI_ARMED)) return;
  r.int_state &= uint8_t(~M6809_WAIT_SYNC);
  if (r.int_state & M6809_WAIT_CWAI) {
    r.int_state &= uint8_t(~(M6809_WAIT_CWAI | M6809_WAIT_SYNC));
    r.extra_cycles += 7;
  } else {
    r.cc |= M6809_CC_E;
    push_entire();
    r.extra_cycles += 19;
  }
  r.cc |= M6809_CC_F | M6809_CC_I;
  set_pc(rd16(0xfffc));
}

void m6809_install_irq_ack(IrqAckCallback callback) { r.irq_callback = callback; }

int m6809_read_context(void* buffer) {
  if (buffer) std::memcpy(buffer, &m6809, sizeof m6809);
  return int(sizeof m6809);
}

void m6809_write_context(const void* buffer) {
  if (buffer) std::memcpy(&m6809, buffer, sizeof m6809);
  reselect();
  m6809_check_irq_lines();
}

unsigned m6809_read_pc() { return r.pc; }
void m6809_write_pc(unsigned value) { set_pc(value); }
unsigned m6809_read_sp() { return r.s; }
void m6809_write_sp(unsigned value) { r.s = value & 0xffff; }

namespace {

// Stack word n: S + 2n, high byte first; -1 past the top of memory.
long stack_word_address(int n) {
  long a = long(r.s) + 2L * n;
  return a <= 0xfffe ? a : -1;
}

}  // namespace

unsigned m6809_read_register(int n) {
  switch (n) {
    case CPU_REG_LAST_PC: return r.ppc;
    case M6809_REG_PC: return r.pc;
    case M6809_REG_S: return r.s;
    case M6809_REG_CC: return r.cc;
    case M6809_REG_A: return reg_a();
    case M6809_REG_B: return reg_b();
    case M6809_REG_U: return r.u;
    case M6809_REG_X: return r.x;
    case M6809_REG_Y: return r.y;
    case M6809_REG_DP: return r.dp >> 8;
    case M6809_REG_NMI_STATE: return r.nmi_state;
    case M6809_REG_IRQ_STATE: return r.irq_state[M6809_IRQ_LINE];
    case M6809_REG_FIRQ_STATE: return r.irq_state[M6809_FIRQ_LINE];
  }
  if (n <= CPU_REG_STACK_BASE) {
    long a = stack_word_address(CPU_REG_STACK_BASE - n);
    return a < 0 ? 0 : rd16(unsigned(a));
  }
  return 0;
}

void m6809_write_register(int n, unsigned value) {
  const unsigned w = value & 0xffff, b = value & 0xff;
  switch (n) {
    case M6809_REG_PC: set_pc(w); return;
    case M6809_REG_S: r.s = w; return;
    case M6809_REG_CC:
      r.cc = uint8_t(b);
      m6809_check_irq_lines();
      return;
    case M6809_REG_A: set_a(b); return;
    case M6809_REG_B: set_b(b); return;
    case M6809_REG_U: r.u = w; return;
    case M6809_REG_X: r.x = w; return;
    case M6809_REG_Y: r.y = w; return;
    case M6809_REG_DP: r.dp = b << 8; return;
    case M6809_REG_NMI_STATE: r.nmi_state = uint8_t(b); return;
    case M6809_REG_IRQ_STATE: r.irq_state[M6809_IRQ_LINE] = uint8_t(b); return;
    case M6809_REG_FIRQ_STATE: r.irq_state[M6809_FIRQ_LINE] = uint8_t(b); return;
  }
  if (n <= CPU_REG_STACK_BASE) {
    long a = stack_word_address(CPU_REG_STACK_BASE - n);
    if (a >= 0) wr16(unsigned(a), w);
  }
}

namespace {

// Register texts: 16 buffers taken in turn, so the last 16 texts stay valid.
char* next_text() {
  static char texts[16][48];
  static int which;
  which = (which + 1) & 15;
  texts[which][0] = 0;
  return texts[which];
}

// Register numbers of the debugger's display; 0xFF breaks the line.
constexpr uint8_t register_layout[] = {1, 2, 3, 4, 5, 7, 0xff, 8, 6, 9, 10, 11, 12, 0};
// Five windows as column, row, width, height.
constexpr uint8_t window_layout[] = {27, 0, 53, 4, 0, 0, 26, 22, 27, 5, 53, 8, 27, 14, 53, 8, 0, 23, 80, 1};
const char* layout_text(const uint8_t* list) { return reinterpret_cast<const char*>(list); }

}  // namespace

const char* m6809_describe(const void* context, int request) {
  const M6809Context& c = context ? *static_cast<const M6809Context*>(context) : m6809;
  char* t = next_text();
  switch (request) {
    case M6809_REG_PC: std::snprintf(t, 48, "PC:%04X", c.pc & 0xffff); break;
    case M6809_REG_S: std::snprintf(t, 48, "S:%04X", c.s & 0xffff); break;
    case M6809_REG_CC: std::snprintf(t, 48, "CC:%02X", c.cc); break;
    case M6809_REG_A: std::snprintf(t, 48, "A:%02X", c.d >> 8 & 0xff); break;
    case M6809_REG_B: std::snprintf(t, 48, "B:%02X", c.d & 0xff); break;
    case M6809_REG_U: std::snprintf(t, 48, "U:%04X", c.u & 0xffff); break;
    case M6809_REG_X: std::snprintf(t, 48, "X:%04X", c.x & 0xffff); break;
    case M6809_REG_Y: std::snprintf(t, 48, "Y:%04X", c.y & 0xffff); break;
    case M6809_REG_DP: std::snprintf(t, 48, "DP:%02X", c.dp >> 8 & 0xff); break;
    case M6809_REG_NMI_STATE: std::snprintf(t, 48, "NMI:%X", c.nmi_state); break;
    case M6809_REG_IRQ_STATE: std::snprintf(t, 48, "IRQ:%X", c.irq_state[M6809_IRQ_LINE]); break;
    case M6809_REG_FIRQ_STATE: std::snprintf(t, 48, "FIRQ:%X", c.irq_state[M6809_FIRQ_LINE]); break;
    case CORE_INFO_FLAGS:
      for (int i = 0; i < 8; ++i) t[i] = (c.cc & (0x80 >> i)) ? "EFHINZVC"[i] : '.';
      t[8] = 0;
      break;
    case CORE_INFO_NAME: return "M6809";
    case CORE_INFO_FAMILY: return "Motorola 6809";
    case CORE_INFO_VERSION: return "1.1";
    case CORE_INFO_SOURCE: return "src/cpu/m6809/m6809";
    case CORE_INFO_CREDITS: return "6809 core of ORVO, written from the chip's published behaviour";
    case CORE_INFO_REGISTER_LAYOUT: return layout_text(register_layout);
    case CORE_INFO_WINDOW_LAYOUT: return layout_text(window_layout);
  }
  return t;
}

unsigned m6809_disassemble(char* buffer, unsigned pc) {
  if (mem_opcode_base)
    std::snprintf(buffer, 4, "$%02X", mem_opcode_base[pc & 0xffff]);
  else
    std::snprintf(buffer, 4, "$??");
  return 1;
}

// Save states: section "m6809", instance = the CPU's number. A and B are kept
// as well, so that a loaded state has its D back.
void m6809_save_state(StateFile* file) {
  const int cpu = cpu_current();
  const auto u16 = [&](const char* key, unsigned v) {
    const uint16_t w = uint16_t(v);
    state_save(file, "m6809", cpu, key, &w);
  };
  const auto u8 = [&](const char* key, unsigned v) {
    const uint8_t b = uint8_t(v);
    state_save(file, "m6809", cpu, key, &b);
  };
  u16("PC", r.pc);
  u16("U", r.u);
  u16("S", r.s);
  u16("X", r.x);
  u16("Y", r.y);
  u8("DP", r.dp >> 8);
  u8("CC", r.cc);
  u8("INT", r.int_state);
  u8("NMI", r.nmi_state);
  u8("IRQ", r.irq_state[M6809_IRQ_LINE]);
  u8("FIRQ", r.irq_state[M6809_FIRQ_LINE]);
  u8("A", reg_a());
  u8("B", reg_b());
}

namespace {

// A key the file lacks (a state written without A and B) leaves its register.
template <class T>
unsigned load_kept(StateFile* file, int cpu, const char* key, unsigned current) {
  T v = T(current);
  state_load(file, "m6809", cpu, key, &v);
  return state_has_variable(file, key) ? unsigned(v) : current;
}

}  // namespace

// Loading only stores the values: no opcode-base re-selection, no interrupt check.
void m6809_load_state(StateFile* file) {
  if (!file) return;
  const int cpu = cpu_current();
  r.pc = load_kept<uint16_t>(file, cpu, "PC", r.pc);
  r.u = load_kept<uint16_t>(file, cpu, "U", r.u);
  r.s = load_kept<uint16_t>(file, cpu, "S", r.s);
  r.x = load_kept<uint16_t>(file, cpu, "X", r.x);
  r.y = load_kept<uint16_t>(file, cpu, "Y", r.y);
  r.dp = load_kept<uint8_t>(file, cpu, "DP", r.dp >> 8) << 8;
  r.cc = uint8_t(load_kept<uint8_t>(file, cpu, "CC", r.cc));
  r.int_state = uint8_t(load_kept<uint8_t>(file, cpu, "INT", r.int_state));
  r.nmi_state = uint8_t(load_kept<uint8_t>(file, cpu, "NMI", r.nmi_state));
  r.irq_state[M6809_IRQ_LINE] = uint8_t(load_kept<uint8_t>(file, cpu, "IRQ", r.irq_state[M6809_IRQ_LINE]));
  r.irq_state[M6809_FIRQ_LINE] = uint8_t(load_kept<uint8_t>(file, cpu, "FIRQ", r.irq_state[M6809_FIRQ_LINE]));
  set_a(load_kept<uint8_t>(file, cpu, "A", reg_a()));
  set_b(load_kept<uint8_t>(file, cpu, "B", reg_b()));
}

constinit const CpuCore m6809_core = cpu_row_on(bus16_spec, {
    .type_id = CPU_M6809,
    .reset = m6809_reset_core,
    .shutdown = m6809_shutdown,
    .run = m6809_run,
    .read_context = m6809_read_context,
    .write_context = m6809_write_context,
    .read_pc = m6809_read_pc,
    .write_pc = m6809_write_pc,
    .read_sp = m6809_read_sp,
    .write_sp = m6809_write_sp,
    .read_register = m6809_read_register,
    .write_register = m6809_write_register,
    .drive_nmi = m6809_drive_nmi,
    .drive_irq = m6809_drive_irq,
    .install_irq_ack = m6809_install_irq_ack,
    .internal_interrupt = nullptr,
    .save_state = m6809_save_state,
    .load_state = m6809_load_state,
    .describe = m6809_describe,
    .disassemble = m6809_disassemble,
    .irq_lines = 2,
    .default_irq_vector = 0,
    .cycles_left = &m6809_cycles_left,
    .none_code = M6809_INT_NONE,
    .irq_code = M6809_INT_IRQ,
    .nmi_code = M6809_INT_NMI,
    .address_shift = 0,
    .address_bits = 16,
    .big_endian = 1,
    .align_unit = 1,
    .max_instruction_bytes = 4,
});
