// The TMS9900 core's frame: reset, the run loop with IDLE and the interrupt
// step, the interrupt and LOAD lines, the context switch, the CRU reader,
// register access by number, the description texts and the CpuCore row. The
// instruction groups are in tms9900_ops.cpp.
//
// After each instruction a pending request is taken, except right after BLWP
// and XOP (so that their new workspace is set up by the next instruction
// first): LOAD through vector 0xFFFC, else level L through vector 4 x L with
// the mask set to L - 1. A level-0 request keeps its pending flag, so a line
// held at level 0 is taken again after every instruction.
#include "cpu/tms9900/tms9900.h"

#include <cstdio>
#include <cstring>

#include "core/errorlog.h"
#include "cpu/tms9900/tms9900_ops.h"

Tms9900Context tms9900;
int tms9900_cycles_left;
uint8_t tms9900_parity_byte;

using namespace tms9900_ops;

namespace tms9900_ops {
// Set by X: the word it executes, which the run loop dispatches next (no
// recursion in the host, however long a chain of X is).
bool x_pending;
uint16_t x_target;
}  // namespace tms9900_ops

uint16_t tms9900_status() {
  return uint16_t((r.st & ~TMS9900_ST_OP) | (odd_parity(tms9900_parity_byte) ? TMS9900_ST_OP : 0));
}

// Loading a status sets the parity byte so that its OP reads back.
static void load_status(unsigned st) {
  r.st = uint16_t(st);
  tms9900_parity_byte = (st & TMS9900_ST_OP) ? 1 : 0;
}

void tms9900_check_interrupt() {
  r.interrupt_pending = (r.irq_level <= (r.st & TMS9900_ST_MASK)) || r.load_state ? 1 : 0;
}

void tms9900_switch_context(unsigned vector) {
  const unsigned old_wp = r.wp, old_pc = r.pc;
  r.st = tms9900_status();
  r.wp = uint16_t(rd(vector) & 0xfffe);
  r.pc = uint16_t(rd(vector + 2) & 0xfffe);
  wr(reg(13), old_wp);
  wr(reg(14), old_pc);
  wr(reg(15), r.st);
}

void tms9900_reset_core(const void*) {
  r.st = 0;
  r.st = tms9900_status();
  r.wp = uint16_t(rd(0x0000));
  r.pc = uint16_t(rd(0x0002));
  r.idle = 0;
  // A clear line has no level: the record of a machine's first start is all
  // zeros, and level 0 would be taken as a request at once.
  if (r.irq_state == LINE_STATE_CLEAR) r.irq_level = TMS9900_NO_LEVEL;
  tms9900_check_interrupt();
  charge(26);
}

void tms9900_shutdown() {}

static void take_interrupt() {
  if (r.load_state) {
    tms9900_switch_context(0xfffc);
  } else {
    const int level = r.irq_level;
    if (level > (r.st & TMS9900_ST_MASK)) {
      logerror("tms9900 : the interrupt_pending flag was set incorrectly\n");
      r.interrupt_pending = 0;
      return;
    }
    tms9900_switch_context(unsigned(4 * level));
    if (level > 0) {
      r.interrupt_pending = 0;
      r.st = uint16_t((r.st & ~TMS9900_ST_MASK) | (level - 1));
    } else {
      r.st &= uint16_t(~TMS9900_ST_MASK);  // the request stays pending
    }
  }
  r.idle = 0;
  charge(22);
}

int tms9900_run(int cycles) {
  tms9900_cycles_left = cycles;
  while (tms9900_cycles_left > 0) {
    if (r.idle) {
      io_port_write(TMS9900_IDLE_CODE, 0);
      charge(2);
    } else {
      const uint16_t at = r.pc;
      r.ir = uint16_t(fetch());
      tms9900_group_handlers[r.ir >> 9](r.ir);
      while (x_pending) {
        x_pending = false;
        // A chain of X (an X that executes an X) stops between its links when
        // the slice is spent, and starts again from its first X.
        if ((x_target & 0xffc0) == 0x0480 && tms9900_cycles_left <= 0) {
          r.pc = at;
          break;
        }
        r.ir = x_target;
        tms9900_group_handlers[r.ir >> 9](r.ir);
      }
    }
    if (r.interrupt_pending && (r.ir & 0xfc00) != 0x2c00 && (r.ir & 0xffc0) != 0x0400) take_interrupt();
  }
  return cycles - tms9900_cycles_left;
}

int tms9900_read_context(void* buffer) {
  r.st = tms9900_status();
  if (buffer) std::memcpy(buffer, &tms9900, sizeof tms9900);
  return int(sizeof tms9900);
}

void tms9900_write_context(const void* buffer) {
  if (buffer) std::memcpy(&tms9900, buffer, sizeof tms9900);
  tms9900_parity_byte = (r.st & TMS9900_ST_OP) ? 1 : 0;
  if (r.irq_state == 0) r.irq_level = TMS9900_NO_LEVEL;
}

unsigned tms9900_read_pc() { return r.pc; }
void tms9900_write_pc(unsigned value) { r.pc = uint16_t(value); }
unsigned tms9900_read_sp() { return r.wp; }
void tms9900_write_sp(unsigned value) { r.wp = uint16_t(value); }

unsigned tms9900_read_register(int n) {
  switch (n) {
    case TMS9900_REG_PC: return r.pc;
    case TMS9900_REG_WP: return r.wp;
    case TMS9900_REG_ST: return tms9900_status();
    case TMS9900_REG_IR: return r.ir;
  }
  return 0;
}

void tms9900_write_register(int n, unsigned value) {
  switch (n) {
    case TMS9900_REG_PC: r.pc = uint16_t(value); break;
    case TMS9900_REG_WP: r.wp = uint16_t(value); break;
    case TMS9900_REG_ST:
      load_status(value & 0xffff);
      tms9900_check_interrupt();
      break;
    case TMS9900_REG_IR: r.ir = uint16_t(value); break;
  }
}

void tms9900_drive_nmi(int state) {
  r.load_state = state;
  tms9900_check_interrupt();
}

// The acknowledge callback answers the level; a HOLD is released inside it,
// which re-enters here with the line cleared.
void tms9900_drive_irq(int, int state) {
  if (state == r.irq_state) return;
  r.irq_state = state;
  if (state == LINE_STATE_CLEAR) {
    r.irq_level = TMS9900_NO_LEVEL;
  } else {
    r.irq_level = r.irq_callback ? r.irq_callback(0) : 0;
  }
  tms9900_check_interrupt();
}

void tms9900_install_irq_ack(IrqAckCallback callback) { r.irq_callback = callback; }

int tms9900_cru_read(int address, int count) {
  if (errorlog) logerror("Read CRU %x for %x\n", unsigned(address), unsigned(count));
  const int port = (address >> 3) & 0x1ff;
  unsigned value = unsigned(io_port_read(port)) & 0xff;
  value |= (unsigned(io_port_read(port + 1)) & 0xff) << 8;
  if (count > 8) value |= (unsigned(io_port_read(port + 2)) & 0xff) << 16;
  value >>= address & 7;
  return int(value & ((1u << count) - 1));
}

namespace {

// Register texts: 8 buffers taken in turn, so the last 8 texts stay valid.
char* next_text() {
  static char texts[8][32];
  static int which;
  which = (which + 1) & 7;
  texts[which][0] = 0;
  return texts[which];
}

// Register numbers of the debugger's display; 0xFF breaks the line.
constexpr uint8_t register_layout[] = {TMS9900_REG_PC, TMS9900_REG_WP, TMS9900_REG_ST, TMS9900_REG_IR, 0};
// Five windows as column, row, width, height.
constexpr uint8_t window_layout[] = {25, 0, 55, 2, 0, 0, 24, 22, 25, 3, 55, 9, 25, 13, 55, 9, 0, 23, 80, 1};
const char* layout_text(const uint8_t* list) { return reinterpret_cast<const char*>(list); }

}  // namespace

const char* tms9900_describe(const void* context, int request) {
  Tms9900Context c = context ? *static_cast<const Tms9900Context*>(context) : tms9900;
  if (!context) c.st = tms9900_status();
  char* t = next_text();
  switch (request) {
    case TMS9900_REG_PC: std::snprintf(t, 32, "PC :%04X", c.pc); break;
    case TMS9900_REG_WP: std::snprintf(t, 32, "WP :%04X", c.wp); break;
    case TMS9900_REG_ST: std::snprintf(t, 32, "ST :%04X", c.st); break;
    case TMS9900_REG_IR: std::snprintf(t, 32, "IR :%04X", c.ir); break;
    case CORE_INFO_FLAGS:
      for (int i = 0; i < 16; ++i) t[i] = (c.st & (0x8000 >> i)) ? "LAECVPX?????IIII"[i] : '.';
      t[16] = 0;
      break;
    case CORE_INFO_NAME: return "TMS9900";
    case CORE_INFO_FAMILY: return "Texas Instruments 9900";
    case CORE_INFO_VERSION: return "2.0";
    case CORE_INFO_SOURCE: return "src/cpu/tms9900/tms9900";
    case CORE_INFO_CREDITS: return "TMS9900 core of ORVO, written from TI's published instruction set";
    case CORE_INFO_REGISTER_LAYOUT: return layout_text(register_layout);
    case CORE_INFO_WINDOW_LAYOUT: return layout_text(window_layout);
  }
  return t;
}

// The word at the address, from the opcode image (host 16-bit order).
unsigned tms9900_disassemble(char* buffer, unsigned pc) {
  if (mem_opcode_base) {
    const unsigned a = pc & 0xfffe;
    std::snprintf(buffer, 6, "$%04X", mem_opcode_base[a] | mem_opcode_base[a + 1] << 8);
  } else {
    std::snprintf(buffer, 6, "$????");
  }
  return 2;
}

constinit const CpuCore tms9900_core = cpu_row_on(bus16be_spec, {
    .type_id = CPU_TMS9900,
    .reset = tms9900_reset_core,
    .shutdown = tms9900_shutdown,
    .run = tms9900_run,
    .read_context = tms9900_read_context,
    .write_context = tms9900_write_context,
    .read_pc = tms9900_read_pc,
    .write_pc = tms9900_write_pc,
    .read_sp = tms9900_read_sp,
    .write_sp = tms9900_write_sp,
    .read_register = tms9900_read_register,
    .write_register = tms9900_write_register,
    .drive_nmi = tms9900_drive_nmi,
    .drive_irq = tms9900_drive_irq,
    .install_irq_ack = tms9900_install_irq_ack,
    .internal_interrupt = nullptr,
    .save_state = nullptr,
    .load_state = nullptr,
    .describe = tms9900_describe,
    .disassemble = tms9900_disassemble,
    .irq_lines = 1,
    .default_irq_vector = 0,
    .cycles_left = &tms9900_cycles_left,
    .none_code = -1,
    .irq_code = -1,
    .nmi_code = -1,
    .address_shift = 0,
    .address_bits = 16,
    .big_endian = 1,
    .align_unit = 2,
    .max_instruction_bytes = 6,
});
