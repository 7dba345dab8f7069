// The table of every CPU core, indexed by CPU type; each row carries its own
// type number. The machine lifecycle and the front end install it into the
// core (cpu_set_core_table) before a machine is built or listed.
#pragma once
#include "core/cpuintrf.h"

extern const CpuCore* const cpu_cores[CPU_TYPE_COUNT];
