/*
 * Stands in for a CPU core: registers read as 0, writes and interrupt calls are dropped, and run
 * reports the whole slice as used without touching cycles_left.
 */
#include "core/cpu_dummy.h"

namespace cpu_dummy {

int cycles_left = 0;

void reset(const void*) {}
void shutdown() {}
int run(int cycles) { return cycles; }
// A context size of 0 makes allocate_contexts raise SIGABRT, so a slot in use cannot go through
// cpu_main_loop on this row.
int read_context(void*) { return 0; }
void write_context(const void*) {}
unsigned read_u() { return 0; }
void write_u(unsigned) {}
unsigned read_register(int) { return 0; }
void write_register(int, unsigned) {}
void nmi(int) {}
void irq(int, int) {}
void ack(IrqAckCallback) {}
void internal(int) {}

const char* describe(const void* context, int request) {
  if (!context) return "";
  switch (request) {
    case CORE_INFO_NAME: return "Dummy";
    case CORE_INFO_FAMILY: return "no CPU";
    case CORE_INFO_VERSION: return "0.0";
    case CORE_INFO_SOURCE: return "core/cpuintrf";
    case CORE_INFO_CREDITS: return "The ORVO team";
    default: return "";
  }
}

unsigned disassemble(char* buffer, unsigned) {
  buffer[0] = '?', buffer[1] = '?', buffer[2] = '?', buffer[3] = 0;
  return 1;
}

}  // namespace cpu_dummy

const CpuCore cpu_dummy_core = cpu_dummy_row(CPU_DUMMY, 1, 0, 0, -1, -1, bus16_spec, 16, 0, 1, 1);
