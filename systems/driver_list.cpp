#include "src/driver.h"
#include "systems/coleco.h"

// Every system that can be chosen, in listing order; null-ended.
const SystemDriver* const drivers[] = {
    &driver_coleco,
    nullptr,
};
