// The Z80 row of the CPU-core table: reset, context, registers, interrupt
// entry (NMI, IM 0/1/2, the daisy chain) and the debugger texts.
#include "cpu/z80/z80.h"

#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "cpu/z80/z80_core.h"

using namespace z80_ops;

Z80Context z80_live;
int z80_cycles_left = 0;
uint32_t z80_ea = 0;
int z80_after_ei = 0;

// ---- reset and context -------------------------------------------------------

void z80_reset_core(const void* daisy_list) {
  z80_live.i = z80_live.r = z80_live.r2 = z80_live.im = 0;
  z80_live.iff1 = z80_live.iff2 = 0;
  z80_live.irq_max = 0;
  z80_live.nmi_state = z80_live.irq_state = 0;
  z80_live.pc.d = 0;
  z80_live.request_irq = z80_live.service_irq = -1;
  // A reset leaves a HALT like the chip does; otherwise the next interrupt
  // would step PC past the byte at 0000h.
  z80_live.halt = 0;
  if (daisy_list) {
    for (auto* d = static_cast<const Z80DaisyDevice*>(daisy_list); d->device_arg != -1; ++d) {
      if (z80_live.irq_max >= Z80_DAISY_MAX) break;
      z80_live.daisy[z80_live.irq_max] = *d;
      if (d->reset_hook) d->reset_hook(d->device_arg);
      ++z80_live.irq_max;
    }
  }
  // The base is chosen afresh after a reset, so an opcode-base hook sees the
  // first fetch (and may move PC and SP before it).
  bus16_set_opcode_base(z80_live.pc.w);
}

void z80_shutdown() {}

int z80_read_context(void* buffer) {
  if (buffer) std::memcpy(buffer, &z80_live, sizeof z80_live);
  return int(sizeof z80_live);
}

void z80_write_context(const void* buffer) {
  if (buffer) std::memcpy(&z80_live, buffer, sizeof z80_live);
  change_pc();
}

unsigned z80_read_pc() { return z80_live.pc.w; }
void z80_write_pc(unsigned pc) { jump(pc); }
unsigned z80_read_sp() { return z80_live.sp.w; }
void z80_write_sp(unsigned sp) { z80_live.sp.w = uint16_t(sp); }

// ---- registers -----------------------------------------------------------------

namespace {

Z80Pair* register_pair(Z80Context& c, int n) {
  switch (n) {
    case Z80_REG_PC: return &c.pc;
    case Z80_REG_SP: return &c.sp;
    case Z80_REG_AF: return &c.af;
    case Z80_REG_BC: return &c.bc;
    case Z80_REG_DE: return &c.de;
    case Z80_REG_HL: return &c.hl;
    case Z80_REG_IX: return &c.ix;
    case Z80_REG_IY: return &c.iy;
    case Z80_REG_AF2: return &c.af2;
    case Z80_REG_BC2: return &c.bc2;
    case Z80_REG_DE2: return &c.de2;
    case Z80_REG_HL2: return &c.hl2;
    default: return nullptr;
  }
}

uint8_t* register_byte(Z80Context& c, int n) {
  switch (n) {
    case Z80_REG_I: return &c.i;
    case Z80_REG_IM: return &c.im;
    case Z80_REG_IFF1: return &c.iff1;
    case Z80_REG_IFF2: return &c.iff2;
    case Z80_REG_HALT: return &c.halt;
    case Z80_REG_NMI_STATE: return &c.nmi_state;
    case Z80_REG_IRQ_STATE: return &c.irq_state;
    case Z80_REG_DC0: case Z80_REG_DC1: case Z80_REG_DC2: case Z80_REG_DC3:
      return &c.int_state[n - Z80_REG_DC0];
    default: return nullptr;
  }
}

// Address of the k-th stack word for CPU_REG_STACK_BASE - k, or -1 above 0xFFFE.
int stack_word_address(int n) {
  const int a = z80_live.sp.w + 2 * (CPU_REG_STACK_BASE - n);
  return a > 0xfffe ? -1 : a;
}

unsigned combined_r(const Z80Context& c) { return (c.r & 0x7fu) | (c.r2 & 0x80u); }

}  // namespace

unsigned z80_read_register(int n) {
  if (n == CPU_REG_LAST_PC) return z80_live.prev_pc.w;
  if (n <= CPU_REG_STACK_BASE) {
    const int a = stack_word_address(n);
    return a < 0 ? 0 : rd16(unsigned(a));
  }
  if (n == Z80_REG_R) return combined_r(z80_live);
  if (Z80Pair* p = register_pair(z80_live, n)) return p->w;
  if (uint8_t* b = register_byte(z80_live, n)) return *b;
  return 0;
}

// PC written here does not re-select the opcode base (z80_write_pc does).
void z80_write_register(int n, unsigned value) {
  if (n <= CPU_REG_STACK_BASE) {
    const int a = stack_word_address(n);
    if (a >= 0) wr16(unsigned(a), value);
    return;
  }
  switch (n) {
    case Z80_REG_R: z80_live.r = uint8_t(value), z80_live.r2 = uint8_t(value & 0x80); return;
    case Z80_REG_NMI_STATE: z80_drive_nmi(int(value)); return;
    case Z80_REG_IRQ_STATE: z80_drive_irq(0, int(value)); return;
    default: break;
  }
  if (Z80Pair* p = register_pair(z80_live, n)) p->w = uint16_t(value);
  else if (uint8_t* b = register_byte(z80_live, n)) *b = uint8_t(value);
}

// ---- interrupts ------------------------------------------------------------------

namespace {

// An interrupt entry leaves a HALT: the return address is the instruction after it.
void leave_halt() {
  if (z80_live.halt) {
    z80_live.halt = 0;
    ++z80_live.pc.w;
  }
}

// Daisy-chain election: the serviced device is the highest-numbered one in
// service; the requester the highest-numbered pending device not below it.
void elect_daisy_device() {
  z80_live.request_irq = z80_live.service_irq = -1;
  for (int d = 0; d < z80_live.irq_max; ++d) {
    if (z80_live.int_state[d] & Z80_DAISY_IN_SERVICE) z80_live.service_irq = int8_t(d), z80_live.request_irq = -1;
    if (z80_live.int_state[d] & Z80_DAISY_PENDING) z80_live.request_irq = int8_t(d);
  }
}

}  // namespace

void z80_install_irq_ack(IrqAckCallback callback) { z80_live.irq_callback = callback; }

void z80_drive_nmi(int state) {
  if (state == z80_live.nmi_state) return;
  z80_live.nmi_state = uint8_t(state);
  if (state == LINE_STATE_CLEAR) return;  // only a change to active is an edge
  z80_live.prev_pc.d = 0xffffffffu;
  leave_halt();
  z80_live.iff1 = 0;  // IFF2 keeps the old enable for RETN
  push(z80_live.pc.w);
  z80_live.pc.w = 0x0066;
  z80_live.extra_cycles += 11;
  change_pc();
}

void z80_drive_irq(int line, int state) {
  z80_live.irq_state = uint8_t(state);
  if (state == LINE_STATE_CLEAR) return;
  if (z80_live.irq_max == 0) {
    z80_accept_interrupt();
    return;
  }
  // With a chain the callback reports (device << 8) | new device state.
  if (!z80_live.irq_callback) return;
  const int v = z80_live.irq_callback(line);
  const int device = v >> 8;
  if (device < 0 || device >= z80_live.irq_max) {
    logerror("Z80#%d daisy chain: device %d out of range (%d devices), ignored\n", cpu_current(), device,
             z80_live.irq_max);
    return;
  }
  if (z80_live.int_state[device] == (v & 0xff)) return;
  z80_live.int_state[device] = uint8_t(v & 0xff);
  elect_daisy_device();
  if (z80_live.request_irq >= 0) z80_accept_interrupt();
}

void z80_accept_interrupt() {
  if (!z80_live.iff1) return;
  // With a chain and no requesting device nothing is taken (and a HALT stays).
  if (z80_live.irq_max && z80_live.request_irq < 0) return;
  z80_live.prev_pc.d = 0xffffffffu;
  leave_halt();
  z80_live.iff1 = z80_live.iff2 = 0;
  int vector;
  if (z80_live.irq_max) {
    const Z80DaisyDevice& d = z80_live.daisy[z80_live.request_irq];
    vector = d.ack_hook ? d.ack_hook(d.device_arg) : 0xff;
    z80_live.request_irq = -1;
  } else {
    vector = z80_live.irq_callback ? z80_live.irq_callback(0) : 0xff;
  }
  if (z80_live.im == 2) {
    push(z80_live.pc.w);
    z80_live.pc.w = uint16_t(rd16((unsigned(z80_live.i) << 8) | (vector & 0xff)));
    z80_live.extra_cycles += 19;
  } else if (z80_live.im == 1) {
    push(z80_live.pc.w);
    z80_live.pc.w = 0x0038;
    z80_live.extra_cycles += 13;
  } else if ((vector & 0xff0000) == 0xc30000) {  // IM 0 with JP nn on the bus
    z80_live.pc.w = uint16_t(vector);
    z80_live.extra_cycles += 12;
  } else if ((vector & 0xff0000) == 0xcd0000) {  // IM 0 with CALL nn
    push(z80_live.pc.w);
    z80_live.pc.w = uint16_t(vector);
    z80_live.extra_cycles += 17;
  } else {  // IM 0: the byte is taken as an RST instruction
    push(z80_live.pc.w);
    z80_live.pc.w = uint16_t(vector & 0x38);
    z80_live.extra_cycles += 13;
  }
  change_pc();
}

// ---- save states -------------------------------------------------------------------

namespace {

// One section "z80" per CPU; the keys in the file's order. prev_pc, the daisy
// hooks, the acknowledge callback and extra_cycles are not stored.
template <bool SAVE> void state_fields(StateFile* file) {
  const int n = cpu_current();
  auto field = [&](const char* name, auto* v, int count = 1) {
    if constexpr (SAVE) state_save(file, "z80", n, name, v, count);
    else state_load(file, "z80", n, name, v, count);
  };
  Z80Context& z = z80_live;
  field("AF", &z.af.w), field("BC", &z.bc.w), field("DE", &z.de.w), field("HL", &z.hl.w);
  field("IX", &z.ix.w), field("IY", &z.iy.w), field("PC", &z.pc.w), field("SP", &z.sp.w);
  field("AF2", &z.af2.w), field("BC2", &z.bc2.w), field("DE2", &z.de2.w), field("HL2", &z.hl2.w);
  field("R", &z.r), field("R2", &z.r2), field("IFF1", &z.iff1), field("IFF2", &z.iff2);
  field("HALT", &z.halt), field("IM", &z.im), field("I", &z.i), field("irq_max", &z.irq_max);
  field("request_irq", &z.request_irq), field("service_irq", &z.service_irq);
  field("int_state", z.int_state, Z80_DAISY_MAX);
  field("nmi_state", &z.nmi_state), field("irq_state", &z.irq_state);
}

}  // namespace

void z80_save_state(StateFile* file) { state_fields<true>(file); }
// Loading stores the values only: no opcode-base re-selection, no device call.
// The daisy-chain numbers index the device arrays, so a file's values beyond
// them are cut back (at most four devices; no device elected).
void z80_load_state(StateFile* file) {
  state_fields<false>(file);
  Z80Context& z = z80_live;
  if (z.irq_max > Z80_DAISY_MAX) z.irq_max = Z80_DAISY_MAX;
  if (z.request_irq >= z.irq_max) z.request_irq = -1;
  if (z.service_irq >= z.irq_max) z.service_irq = -1;
  if (z.request_irq < -1) z.request_irq = -1;
  if (z.service_irq < -1) z.service_irq = -1;
}

// ---- debugger texts --------------------------------------------------------------

namespace {

// Register numbers row by row for the register dump; -1 ends a row, 0 the table.
constexpr signed char register_layout[] = {1,  2,  3,  4,  5,  6,  -1, 7,  8,  9,  10, 11, 12, -1,
                                           13, 14, 15, 16, 17, -1, 19, 20, 21, 22, 23, 24, 0};
// Debugger windows {x, y, width, height} in text cells.
constexpr unsigned char window_layout[] = {27, 0, 53, 4, 0, 0, 26, 22, 27, 5, 53, 8,
                                           27, 14, 53, 8, 0, 23, 80, 1};

struct RegisterText {
  int n;
  const char* format;
};
constexpr RegisterText register_texts[] = {
    {Z80_REG_PC, "PC:%04X"},  {Z80_REG_SP, "SP:%04X"},   {Z80_REG_AF, "AF:%04X"},    {Z80_REG_BC, "BC:%04X"},
    {Z80_REG_DE, "DE:%04X"},  {Z80_REG_HL, "HL:%04X"},   {Z80_REG_IX, "IX:%04X"},    {Z80_REG_IY, "IY:%04X"},
    {Z80_REG_AF2, "AF'%04X"}, {Z80_REG_BC2, "BC'%04X"},  {Z80_REG_DE2, "DE'%04X"},   {Z80_REG_HL2, "HL'%04X"},
    {Z80_REG_R, "R:%02X"},    {Z80_REG_I, "I:%02X"},     {Z80_REG_IM, "IM:%X"},      {Z80_REG_IFF1, "IFF1:%X"},
    {Z80_REG_IFF2, "IFF2:%X"}, {Z80_REG_HALT, "HALT:%X"}, {Z80_REG_NMI_STATE, "NMI:%X"},
    {Z80_REG_IRQ_STATE, "IRQ:%X"}, {Z80_REG_DC0, "DC0:%X"}, {Z80_REG_DC1, "DC1:%X"}, {Z80_REG_DC2, "DC2:%X"},
    {Z80_REG_DC3, "DC3:%X"},
};
static_assert([] {
  for (int i = 0; i < 24; ++i)
    if (register_texts[i].n != i + 1) return false;
  return true;
}());

unsigned context_register(Z80Context& c, int n) {
  if (n == Z80_REG_R) return combined_r(c);
  if (Z80Pair* p = register_pair(c, n)) return p->w;
  if (uint8_t* b = register_byte(c, n)) return *b;
  return 0;
}

}  // namespace

const char* z80_describe(const void* context, int request) {
  // A ring of buffers, so that up to 32 results stay valid at once.
  static char ring[32][48];
  static int next = 0;
  char* out = ring[next];
  next = (next + 1) % 32;
  out[0] = 0;
  Z80Context c = context ? *static_cast<const Z80Context*>(context) : z80_live;
  if (request >= Z80_REG_PC && request <= Z80_REG_DC3) {
    if (request >= Z80_REG_DC0 && c.irq_max <= request - Z80_REG_DC0) return out;
    std::snprintf(out, 48, register_texts[request - 1].format, context_register(c, request));
    return out;
  }
  switch (request) {
    case CORE_INFO_FLAGS: {
      const uint8_t f = c.af.l;
      std::snprintf(out, 48, "%c%c%c%c%c%c%c%c", f & 0x80 ? 'S' : '.', f & 0x40 ? 'Z' : '.', f & 0x20 ? '5' : '.',
                    f & 0x10 ? 'H' : '.', f & 0x08 ? '3' : '.', f & 0x04 ? 'P' : '.', f & 0x02 ? 'N' : '.',
                    f & 0x01 ? 'C' : '.');
      return out;
    }
    case CORE_INFO_NAME: return "Z80";
    case CORE_INFO_FAMILY: return "Zilog Z80";
    case CORE_INFO_VERSION: return "1.6";
    case CORE_INFO_SOURCE: return "src/cpu/z80/z80";
    case CORE_INFO_CREDITS: return "Z80 core of the ORVO team";
    case CORE_INFO_REGISTER_LAYOUT: return reinterpret_cast<const char*>(register_layout);
    case CORE_INFO_WINDOW_LAYOUT: return reinterpret_cast<const char*>(window_layout);
    default: return out;
  }
}

// No mnemonics: the opcode byte only.
unsigned z80_disassemble(char* buffer, unsigned pc) {
  std::snprintf(buffer, 8, "$%02X", mem_opcode_base ? mem_opcode_base[pc & 0xffff] : 0);
  return 1;
}

// ---- the CpuCore row -------------------------------------------------------------

constexpr CpuCore z80_core = cpu_row_on(bus16_spec, {
    .type_id = CPU_Z80,
    .reset = z80_reset_core,
    .shutdown = z80_shutdown,
    .run = z80_run,
    .read_context = z80_read_context,
    .write_context = z80_write_context,
    .read_pc = z80_read_pc,
    .write_pc = z80_write_pc,
    .read_sp = z80_read_sp,
    .write_sp = z80_write_sp,
    .read_register = z80_read_register,
    .write_register = z80_write_register,
    .drive_nmi = z80_drive_nmi,
    .drive_irq = z80_drive_irq,
    .install_irq_ack = z80_install_irq_ack,
    .internal_interrupt = nullptr,
    .save_state = z80_save_state,
    .load_state = z80_load_state,
    .describe = z80_describe,
    .disassemble = z80_disassemble,
    .irq_lines = 1,
    .default_irq_vector = 0xff,  // RST 38h
    .cycles_left = &z80_cycles_left,
    .none_code = -1,
    .irq_code = INT_CODE_USE_VECTOR,
    .nmi_code = -2,
    .address_shift = 0,
    .address_bits = 16,
    .big_endian = 0,
    .align_unit = 1,
    .max_instruction_bytes = 4,
});
static_assert(z80_core.type_id == CPU_Z80);
