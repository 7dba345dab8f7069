#include "src/driver.h"
#include "systems/coleco.h"
#include "systems/sms.h"

// Every system that can be chosen, in listing order; null-ended.
const SystemDriver* const drivers[] = {
    &driver_coleco,
    &driver_sms,
    &driver_gamegear,
    nullptr,
};
