// Operations of neighbouring subsystems that the core calls: the sound
// system's reset, the user interface's text line and the machine lifecycle's
// frame output (the input ports are inptport.h). The core calls them through
// `core_services`, which starts as the real operations; tests put doubles there.
#pragma once

#include "machine/machine.h"         // machine_draw_frame
#include "sound/sndintrf.h"  // snd_system_reset
#include "ui/ui_services.h"     // ui_draw_string

struct CoreServices {
  void (*sound_reset)();
  void (*draw_string)(const char* text, int x, int y);
  int (*draw_frame)();
};
extern CoreServices core_services;
// The real operations (what core_services starts as).
extern const CoreServices core_services_default;
