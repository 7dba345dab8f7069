/*
 * Gives the machine record static storage; other code reaches it through Machine.
 */
#include "core/driver.h"

static MachineInstance machine_record;
MachineInstance* Machine = &machine_record;
