#include "core/driver.h"
#include "systems/atari/a7800.h"
#include "systems/coleco/coleco.h"
#include "systems/pdp1/pdp1.h"
#include "systems/sega/sms.h"
#include "systems/sinclair/spectrum.h"
#include "systems/vtech/vz.h"

// Every system that can be chosen, in listing order; null-ended.
const SystemDriver* const drivers[] = {
    &driver_coleco,
    &driver_sms,
    &driver_gamegear,
    &driver_spectrum,
    &driver_vz200,
    &driver_vz300,
    &driver_a7800,
    &driver_pdp1,
    nullptr,
};
