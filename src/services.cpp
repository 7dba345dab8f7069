/*
 * Fills the replaceable service table and a constant copy to restore from.
 */
#include "services.h"

const CoreServices core_services_default = {snd_system_reset, ui_draw_string, machine_draw_frame};
CoreServices core_services = {snd_system_reset, ui_draw_string, machine_draw_frame};
