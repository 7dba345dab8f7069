#include "core/driver.h"
#include "systems/amiga/amiga.h"
#include "systems/amstrad/amstrad.h"
#include "systems/apple/apple2.h"
#include "systems/atari/a7800.h"
#include "systems/atari/atari.h"
#include "systems/bally/astrocde.h"
#include "systems/cgenie/cgenie.h"
#include "systems/coleco/coleco.h"
#include "systems/commodore/c16.h"
#include "systems/commodore/vic20.h"
#include "systems/dragon/dragon.h"
#include "systems/enterp/enterp.h"
#include "systems/kaypro/kaypro.h"
#include "systems/kim1/kim1.h"
#include "systems/nintendo/nes.h"
#include "systems/oric/oric.h"
#include "systems/pc/pc.h"
#include "systems/pce/pce.h"
#include "systems/pdp1/pdp1.h"
#include "systems/sega/genesis.h"
#include "systems/sega/sms.h"
#include "systems/sinclair/spectrum.h"
#include "systems/ti99/ti99_4x.h"
#include "systems/trs80/trs80.h"
#include "systems/vectrex/vectrex.h"
#include "systems/vtech/vz.h"

// Every system that can be chosen, in listing order; null-ended.
const SystemDriver* const drivers[] = {
    &driver_coleco,
    &driver_sms,
    &driver_gamegear,
    &driver_genesis,
    &driver_spectrum,
    &driver_vz200,
    &driver_vz300,
    &driver_a7800,
    &driver_a800,
    &driver_a800xl,
    &driver_a5200,
    &driver_vectrex,
    &driver_raaspec,
    &driver_pce,
    &driver_c16,
    &driver_plus4,
    &driver_vic20,
    &driver_vc20,
    &driver_ti99,
    &driver_ti994a,
    &driver_pdp1,
    &driver_dragon32,
    &driver_coco,
    &driver_coco3,
    &driver_nes,
    &driver_apple2e,
    &driver_apple2ee,
    &driver_apple2ep,
    &driver_apple2c,
    &driver_apple2c0,
    &driver_apple2cp,
    &driver_cpc6128,
    &driver_kccomp,
    &driver_trs80,
    &driver_cgenie,
    &driver_ep128,
    &driver_amiga,
    &driver_pcmda,
    &driver_pccga,
    &driver_tandy1t,
    &driver_astrocde,
    &driver_kim1,
    &driver_oric1,
    &driver_orica,
    &driver_kaypro,
    nullptr,
};
