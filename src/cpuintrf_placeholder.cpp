// Placeholder CPU queries so that every layer links while the main loop is written.
#include "cpuintrf.h"

int cpu_count() { return 0; }
int cpu_current() { return 0; }
const CpuCore* cpu_core_of(int) { return cpu_cores[0]; }
unsigned cpu_read_pc() { return 0; }
void cpu_write_pc(unsigned) {}
unsigned cpu_read_register(int) { return 0; }
void cpu_write_register(int, unsigned) {}
