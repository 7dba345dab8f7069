// Weak stand-ins for the services of services.h. The sound, user interface
// and lifecycle modules replace them with their own definitions.
#include "services.h"

__attribute__((weak)) void snd_system_reset() {}
__attribute__((weak)) void ui_draw_string(const char*, int, int) {}
__attribute__((weak)) int machine_draw_frame() { return 0; }
