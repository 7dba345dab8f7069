// The CPU-core table: one row per CPU type, indexed by the type number. Cores
// that are not built yet answer with the dummy core's operations and their own
// bus constants, so that their systems can still be listed.
#include "src/cpuintrf.h"

#include "src/cpu/m6502/m6502.h"
#include "src/cpu/z80/z80.h"

namespace {

int dummy_cycles_left = 0;

void dummy_reset(const void*) {}
void dummy_void() {}
int dummy_run(int cycles) { return cycles; }
int dummy_read_context(void*) { return 0; }
void dummy_write_context(const void*) {}
unsigned dummy_read_u() { return 0; }
void dummy_write_u(unsigned) {}
unsigned dummy_read_register(int) { return 0; }
void dummy_write_register(int, unsigned) {}
void dummy_nmi(int) {}
void dummy_irq(int, int) {}
void dummy_ack(IrqAckCallback) {}
void dummy_internal(int) {}

const char* dummy_describe(const void* context, int request) {
  if (!context) return "";
  switch (request) {
    case CORE_INFO_NAME: return "Dummy";
    case CORE_INFO_FAMILY: return "no CPU";
    case CORE_INFO_VERSION: return "0.0";
    case CORE_INFO_SOURCE: return "src/cpuintrf";
    case CORE_INFO_CREDITS: return "The ORVO team";
    default: return "";
  }
}

unsigned dummy_disassemble(char* buffer, unsigned) {
  buffer[0] = '?', buffer[1] = '?', buffer[2] = '?', buffer[3] = 0;
  return 1;
}

// A row with the dummy operations and the given constants.
constexpr CpuCore dummy_row(int type, int irq_lines, int default_vector, int none, int irq, int nmi,
                            const CpuBusSpec& bus, int bits, int big_endian, int align, int max_bytes) {
  return cpu_row_on(bus, {
      .type_id = type,
      .reset = dummy_reset,
      .shutdown = dummy_void,
      .run = dummy_run,
      .read_context = dummy_read_context,
      .write_context = dummy_write_context,
      .read_pc = dummy_read_u,
      .write_pc = dummy_write_u,
      .read_sp = dummy_read_u,
      .write_sp = dummy_write_u,
      .read_register = dummy_read_register,
      .write_register = dummy_write_register,
      .drive_nmi = dummy_nmi,
      .drive_irq = dummy_irq,
      .install_irq_ack = dummy_ack,
      .internal_interrupt = dummy_internal,
      .save_state = nullptr,
      .load_state = nullptr,
      .describe = dummy_describe,
      .disassemble = dummy_disassemble,
      .irq_lines = irq_lines,
      .default_irq_vector = default_vector,
      .cycles_left = &dummy_cycles_left,
      .none_code = none,
      .irq_code = irq,
      .nmi_code = nmi,
      .address_shift = 0,
      .address_bits = bits,
      .big_endian = big_endian,
      .align_unit = align,
      .max_instruction_bytes = max_bytes,
  });
}

//                                    type         irqs vector none  irq    nmi  bus            bits be al max
constexpr CpuCore dummy_core   = dummy_row(CPU_DUMMY,   1,    0,   0,    -1,   -1, bus16_spec,   16, 0, 1, 1);
constexpr CpuCore h6280_row    = dummy_row(CPU_H6280,   3,    0,   0,    -1,    1, bus21_spec,   21, 0, 1, 3);
constexpr CpuCore i86_row      = dummy_row(CPU_I86,     1,    0,   0, -1000,    2, bus20_spec,   20, 0, 1, 5);
constexpr CpuCore m6809_row    = dummy_row(CPU_M6809,   2,    0,   0,     1,    4, bus16_spec,   16, 1, 1, 4);
constexpr CpuCore m68000_row   = dummy_row(CPU_68000,   8,   -1,   0,    -1,   -1, bus24_spec,   24, 1, 2, 10);
constexpr CpuCore tms9900_row  = dummy_row(CPU_TMS9900, 1,    0,  -1,    -1,   -1, bus16be_spec, 16, 1, 2, 6);
constexpr CpuCore pdp1_row     = dummy_row(CPU_PDP1,    0,    0,   0,    -1,   -1, bus16_spec,   18, 0, 1, 3);

}  // namespace

const CpuCore* const cpu_cores[CPU_TYPE_COUNT] = {
    &dummy_core, &z80_core,  &m6502_core, &m65c02_core, &m6510_core, &h6280_row,
    &i86_row,    &m6809_row, &m68000_row, &tms9900_row, &pdp1_row,
};

// Every row must carry its own type number (the cores check their own rows).
static_assert([] {
  const CpuCore* rows[] = {&dummy_core, &h6280_row,   &i86_row, &m6809_row,
                           &m68000_row, &tms9900_row, &pdp1_row};
  const int types[] = {CPU_DUMMY, CPU_H6280, CPU_I86, CPU_M6809, CPU_68000, CPU_TMS9900, CPU_PDP1};
  for (int i = 0; i < 7; ++i)
    if (rows[i]->type_id != types[i]) return false;
  return true;
}());
