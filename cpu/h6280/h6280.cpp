// The HuC6280 core as the rest of the system sees it: reset, the run loop,
// interrupt entry and priority, registers by number, the description texts,
// the one-byte disassembler, the timer and mask port handlers and the row.
//
// Interrupts: the run loop checks none. A pending maskable source is entered
// where the pending-interrupt check runs: when a line becomes active, when CLI,
// PLP or RTI leave I clear, and when the mask is written through register 7.
// The priority is IRQ1, IRQ2, timer. The NMI is entered on each change of its
// line to active, whatever I says.
//
// Timer: the counter, reload value and enable bit are kept and reachable, but
// the core never counts them down; the timer line is active only when driven
// from outside.
#include "cpu/h6280/h6280.h"

#include <cstdio>
#include <cstring>

#include "cpu/h6280/h6280_ops.h"

H6280Context h6280;
int h6280_cycles_left;

using namespace h6280_ops;

namespace {

// Stack word n: the two bytes above S, low byte first, n words up; -1 when
// the word would not fit below offset 0x200.
int stack_word_offset(int n) {
  const int a = 0x100 + int(s_reg()) + 1 + 2 * n;
  return a + 1 <= 0x1ff ? a : -1;
}
unsigned stack_phys(int offset) { return unsigned(r.mpr[1]) << 13 | unsigned(offset); }

// Register texts: 32 buffers taken in turn, so the last 32 texts stay valid.
char* next_text() {
  static char texts[32][48];
  static int which;
  which = (which + 1) & 31;
  texts[which][0] = 0;
  return texts[which];
}

constexpr uint8_t register_layout[] = {1, 2, 3, 4, 5, 6, 0xff, 7, 8, 9, 10, 11, 12, 0};
constexpr uint8_t window_layout[] = {25, 0, 55, 4, 0, 0, 24, 22, 25, 5, 55, 8, 25, 14, 55, 8, 0, 23, 80, 1};
const char* layout_text(const uint8_t* list) { return reinterpret_cast<const char*>(list); }

}  // namespace

void h6280_reset_core(const void*) {
  std::memset(&h6280, 0, sizeof h6280);
  r.p = H6280_I | H6280_Z;
  r.sp = 0x1ff;
  const unsigned vector = unsigned(r.mpr[7]) << 13 | H6280_VECTOR_RESET;
  const unsigned lo = unsigned(bus_rd(vector));
  r.pc = with_low16(r.pc, lo | unsigned(bus_rd(vector + 1)) << 8);
}

void h6280_shutdown() {}

int h6280_run(int cycles) {
  h6280_cycles_left = cycles - r.extra_cycles;
  r.extra_cycles = 0;
  do {
    const uint32_t pc = r.pc;
    r.ppc = pc;
    r.pc = with_low16(pc, pc + 1);
    h6280_handlers[mem_rom_base[phys(pc)]]();
    // A jump to itself waits for an interrupt that only a later slice can
    // bring: the rest of this slice is dropped.
    if (r.pc == r.ppc) [[unlikely]] {
      if (h6280_cycles_left > 0) h6280_cycles_left = 0;
      break;
    }
  } while (h6280_cycles_left > 0);
  h6280_cycles_left -= r.extra_cycles;
  r.extra_cycles = 0;
  return cycles - h6280_cycles_left;
}

void h6280_enter_interrupt(unsigned vector, int line) {
  r.extra_cycles += 7;
  push_pc();
  r.p &= uint8_t(~H6280_B);
  push(r.p);
  r.p = uint8_t((r.p | H6280_I) & ~H6280_D);
  const unsigned at = unsigned(r.mpr[7]) << 13 | vector;
  const unsigned lo = unsigned(bus_rd(at));
  r.pc = with_low16(r.pc, lo | unsigned(bus_rd(at + 1)) << 8);
  if (line >= 0 && r.irq_callback) r.irq_callback(line);
}

void h6280_check_pending() {
  if (r.p & H6280_I) return;
  if (r.irq_state[H6280_IRQ1_LINE] && !(r.irq_mask & H6280_MASK_IRQ1))
    h6280_enter_interrupt(H6280_VECTOR_IRQ1, H6280_IRQ1_LINE);
  else if (r.irq_state[H6280_IRQ2_LINE] && !(r.irq_mask & H6280_MASK_IRQ2))
    h6280_enter_interrupt(H6280_VECTOR_IRQ2, H6280_IRQ2_LINE);
  else if (r.irq_state[H6280_TIMER_LINE] && !(r.irq_mask & H6280_MASK_TIMER))
    h6280_enter_interrupt(H6280_VECTOR_TIMER, H6280_TIMER_LINE);
}

int h6280_read_context(void* buffer) {
  if (buffer) std::memcpy(buffer, &h6280, sizeof h6280);
  return int(sizeof h6280);
}

void h6280_write_context(const void* buffer) {
  if (buffer) std::memcpy(&h6280, buffer, sizeof h6280);
}

unsigned h6280_read_pc() { return r.pc; }
void h6280_write_pc(unsigned value) { r.pc = with_low16(r.pc, value); }
unsigned h6280_read_sp() { return s_reg(); }
void h6280_write_sp(unsigned value) { set_s(value); }

unsigned h6280_read_register(int n) {
  switch (n) {
    case CPU_REG_LAST_PC: return r.ppc;
    case H6280_REG_PC: return r.pc;
    case H6280_REG_S: return s_reg();
    case H6280_REG_P: return r.p;
    case H6280_REG_A: return r.a;
    case H6280_REG_X: return r.x;
    case H6280_REG_Y: return r.y;
    case H6280_REG_IM: return r.irq_mask;
    case H6280_REG_TMR: return r.timer_status;
    case H6280_REG_NMI_STATE: return r.nmi_state;
    case H6280_REG_IRQ1_STATE: return r.irq_state[0];
    case H6280_REG_IRQ2_STATE: return r.irq_state[1];
    case H6280_REG_IRQT_STATE: return r.irq_state[2];
  }
  if (n <= CPU_REG_STACK_BASE) {
    const int a = stack_word_offset(CPU_REG_STACK_BASE - n);
    if (a < 0) return 0;
    return unsigned(bus_rd(stack_phys(a))) | unsigned(bus_rd(stack_phys(a + 1))) << 8;
  }
  return 0;
}

void h6280_write_register(int n, unsigned value) {
  switch (n) {
    case H6280_REG_PC: r.pc = with_low16(r.pc, value); return;
    case H6280_REG_S: set_s(value); return;
    case H6280_REG_P: r.p = uint8_t(value); return;
    case H6280_REG_A: r.a = uint8_t(value); return;
    case H6280_REG_X: r.x = uint8_t(value); return;
    case H6280_REG_Y: r.y = uint8_t(value); return;
    case H6280_REG_IM:
      r.irq_mask = uint8_t(value);
      h6280_check_pending();
      return;
    case H6280_REG_TMR: r.timer_status = uint8_t(value); return;
    case H6280_REG_NMI_STATE: h6280_drive_nmi(int(value)); return;
    case H6280_REG_IRQ1_STATE: h6280_drive_irq(H6280_IRQ1_LINE, int(value)); return;
    case H6280_REG_IRQ2_STATE: h6280_drive_irq(H6280_IRQ2_LINE, int(value)); return;
    case H6280_REG_IRQT_STATE: h6280_drive_irq(H6280_TIMER_LINE, int(value)); return;
  }
  if (n <= CPU_REG_STACK_BASE) {
    const int a = stack_word_offset(CPU_REG_STACK_BASE - n);
    if (a < 0) return;
    bus_wr(stack_phys(a), int(value & 0xff));
    bus_wr(stack_phys(a + 1), int(value >> 8 & 0xff));
  }
}

void h6280_drive_nmi(int state) {
  if (uint32_t(state) == r.nmi_state) return;
  r.nmi_state = uint32_t(state);
  if (state) h6280_enter_interrupt(H6280_VECTOR_NMI, -1);
}

void h6280_drive_irq(int line, int state) {
  if (line < 0 || line > 2) return;
  r.irq_state[line] = uint32_t(state);
  if (state != LINE_STATE_CLEAR) h6280_check_pending();
}

void h6280_install_irq_ack(IrqAckCallback callback) { r.irq_callback = callback; }

int h6280_read_irq_mask_port(int offset) { return offset == 0 ? r.irq_mask : 0; }
int h6280_read_timer_port(int offset) {
  switch (offset) {
    case 0: return r.timer_value;
    case 1: return r.timer_status;
    default: return 0;
  }
}
void h6280_write_timer_port(int offset, int data) {
  switch (offset) {
    case 0:
      r.timer_value = data & 0xff;
      r.timer_load = uint32_t(data & 0xff);
      return;
    case 1: r.timer_status = uint8_t(data & 1); return;
  }
}

const char* h6280_describe(const void* context, int request) {
  const H6280Context& c = context ? *static_cast<const H6280Context*>(context) : h6280;
  char* t = next_text();
  switch (request) {
    case 1: std::snprintf(t, 48, "PC:%04X", c.pc & 0xffff); return t;
    case 2: std::snprintf(t, 48, "S:%02X", c.sp & 0xff); return t;
    case 3: std::snprintf(t, 48, "P:%02X", c.p); return t;
    case 4: std::snprintf(t, 48, "A:%02X", c.a); return t;
    case 5: std::snprintf(t, 48, "X:%02X", c.x); return t;
    case 6: std::snprintf(t, 48, "Y:%02X", c.y); return t;
    case 7: std::snprintf(t, 48, "IM:%02X", c.irq_mask); return t;
    case 8: std::snprintf(t, 48, "TMR:%02X", c.timer_status); return t;
    case 9: std::snprintf(t, 48, "NMI:%X", c.nmi_state); return t;
    case 10: std::snprintf(t, 48, "IRQ1:%X", c.irq_state[0]); return t;
    case 11: std::snprintf(t, 48, "IRQ2:%X", c.irq_state[1]); return t;
    case 12: std::snprintf(t, 48, "IRQT:%X", c.irq_state[2]); return t;
    case CORE_INFO_FLAGS:
      for (int i = 0; i < 8; ++i) t[i] = (c.p & (0x80 >> i)) ? "NVRBDIZC"[i] : '.';
      t[8] = 0;
      return t;
    case CORE_INFO_NAME: return "H6280";
    case CORE_INFO_FAMILY: return "Hudsonsoft 6280";
    case CORE_INFO_VERSION: return "1.04";
    case CORE_INFO_SOURCE: return "src/cpu/h6280/h6280";
    case CORE_INFO_CREDITS: return "HuC6280 core of ORVO, written from the chip's published behaviour";
    case CORE_INFO_REGISTER_LAYOUT: return layout_text(register_layout);
    case CORE_INFO_WINDOW_LAYOUT: return layout_text(window_layout);
    default: return t;
  }
}

// The byte of the opcode image at the logical address, untranslated.
unsigned h6280_disassemble(char* buffer, unsigned pc) {
  if (mem_opcode_base)
    std::snprintf(buffer, 4, "$%02X", mem_opcode_base[pc & 0xffff]);
  else
    std::snprintf(buffer, 4, "$??");
  return 1;
}

namespace {

constexpr CpuCore h6280_row() {
  return cpu_row_on(bus21_spec, {
      .type_id = CPU_H6280,
      .reset = h6280_reset_core,
      .shutdown = h6280_shutdown,
      .run = h6280_run,
      .read_context = h6280_read_context,
      .write_context = h6280_write_context,
      .read_pc = h6280_read_pc,
      .write_pc = h6280_write_pc,
      .read_sp = h6280_read_sp,
      .write_sp = h6280_write_sp,
      .read_register = h6280_read_register,
      .write_register = h6280_write_register,
      .drive_nmi = h6280_drive_nmi,
      .drive_irq = h6280_drive_irq,
      .install_irq_ack = h6280_install_irq_ack,
      .internal_interrupt = nullptr,
      .save_state = nullptr,
      .load_state = nullptr,
      .describe = h6280_describe,
      .disassemble = h6280_disassemble,
      .irq_lines = 3,
      .default_irq_vector = 0,
      .cycles_left = &h6280_cycles_left,
      .none_code = H6280_INT_NONE,
      .irq_code = -1,
      .nmi_code = H6280_INT_NMI,
      .address_shift = 0,
      .address_bits = 21,
      .big_endian = 0,
      .align_unit = 1,
      .max_instruction_bytes = 3,
  });
}

}  // namespace

constinit const CpuCore h6280_core = h6280_row();
static_assert(h6280_row().type_id == CPU_H6280 && h6280_row().lookup_high_bits == 13 &&
              h6280_row().lookup_low_bits == 8 && h6280_row().lookup_skip_bits == 0);
