// Weak stand-ins for the services the lifecycle and the front end call whose
// modules are not linked yet: the sound output and the cheat engine. Each
// does nothing, or answers as a headless run without that module would: the
// sound output opens silently. The modules' own definitions replace these
// wherever they are linked in.
#include "cheat.h"
#include "platform/sound_output.h"

#define ORVO_WEAK __attribute__((weak))

ORVO_WEAK int sound_register_drivers() { return 0; }
ORVO_WEAK int sound_open_output() { return 0; }
ORVO_WEAK void sound_close_output() {}

ORVO_WEAK void cheat_engine_open() {}
ORVO_WEAK void cheat_engine_close() {}

#undef ORVO_WEAK
