// The dummy CPU core: operations that do nothing, for CPU types whose core is
// not built yet and for the slots of a machine that has no CPU there. A row
// built with cpu_dummy_row carries the type's own bus constants, so that its
// systems can still be listed and their memory maps checked.
#pragma once
#include "core/cpuintrf.h"
#include "core/memory.h"

namespace cpu_dummy {
extern int cycles_left;
void reset(const void*);
void shutdown();
int run(int cycles);
int read_context(void*);
void write_context(const void*);
unsigned read_u();
void write_u(unsigned);
unsigned read_register(int);
void write_register(int, unsigned);
void nmi(int);
void irq(int, int);
void ack(IrqAckCallback);
void internal(int);
const char* describe(const void* context, int request);
unsigned disassemble(char* buffer, unsigned);
}  // namespace cpu_dummy

// A row with the dummy operations and the given constants.
constexpr CpuCore cpu_dummy_row(int type, int irq_lines, int default_vector, int none, int irq, int nmi,
                                const CpuBusSpec& bus, int bits, int big_endian, int align, int max_bytes) {
  return cpu_row_on(bus, {
      .type_id = type,
      .reset = cpu_dummy::reset,
      .shutdown = cpu_dummy::shutdown,
      .run = cpu_dummy::run,
      .read_context = cpu_dummy::read_context,
      .write_context = cpu_dummy::write_context,
      .read_pc = cpu_dummy::read_u,
      .write_pc = cpu_dummy::write_u,
      .read_sp = cpu_dummy::read_u,
      .write_sp = cpu_dummy::write_u,
      .read_register = cpu_dummy::read_register,
      .write_register = cpu_dummy::write_register,
      .drive_nmi = cpu_dummy::nmi,
      .drive_irq = cpu_dummy::irq,
      .install_irq_ack = cpu_dummy::ack,
      .internal_interrupt = cpu_dummy::internal,
      .save_state = nullptr,
      .load_state = nullptr,
      .describe = cpu_dummy::describe,
      .disassemble = cpu_dummy::disassemble,
      .irq_lines = irq_lines,
      .default_irq_vector = default_vector,
      .cycles_left = &cpu_dummy::cycles_left,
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

// The dummy core's own row (type CPU_DUMMY).
extern const CpuCore cpu_dummy_core;
