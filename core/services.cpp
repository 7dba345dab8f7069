#include "core/services.h"

constexpr CoreServices core_services_default = {snd_system_reset, ui_draw_string, machine_draw_frame};
constinit CoreServices core_services = core_services_default;
