#include "services.h"

// Until the machine lifecycle links its own frame output, a frame does nothing.
__attribute__((weak)) int machine_draw_frame() { return 0; }

const CoreServices core_services_default = {snd_system_reset, ui_draw_string, machine_draw_frame};
CoreServices core_services = {snd_system_reset, ui_draw_string, machine_draw_frame};
