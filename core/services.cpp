/*
 * Gives each slot of the table a callable function, so the core needs no null tests; constant
 * initialization fills it before the program's dynamic initializers run.
 */
#include "core/services.h"

#include "core/errorlog.h"

namespace {
void no_sound_reset() {}
void no_draw_string(const char*, int, int) {}
int no_draw_frame() { return 0; }
void no_inputs() {}
void log_message(const char* text) { logerror("%s\n", text); }
int every_frame_shown() { return 0; }
}  // namespace

constexpr CoreServices core_services_default = {no_sound_reset, no_draw_string, no_draw_frame,
                                                no_inputs,      no_inputs,      log_message,
                                                every_frame_shown};
constinit CoreServices core_services = core_services_default;
