// The CPU-core table: one row per CPU type, indexed by the type number. Cores
// that are not built yet answer with the dummy core's operations and their own
// bus constants, so that their systems can still be listed.
#include "cpu/cpu_table.h"

#include "core/cpu_dummy.h"

#include "cpu/h6280/h6280.h"
#include "cpu/i86/i86.h"
#include "cpu/m6502/m6502.h"
#include "cpu/m68000/m68000.h"
#include "cpu/m6809/m6809.h"
#include "cpu/pdp1/pdp1.h"
#include "cpu/tms9900/tms9900.h"
#include "cpu/z80/z80.h"

const CpuCore* const cpu_cores[CPU_TYPE_COUNT] = {
    &cpu_dummy_core, &z80_core, &m6502_core, &m65c02_core, &m6510_core, &h6280_core,
    &i86_core, &m6809_core, &m68000_core, &tms9900_core, &pdp1_core, &n2a03_core,
};
