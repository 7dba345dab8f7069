// Stand-in for the sound output's per-frame update until the sound output
// links its own (a weak symbol: any strong definition replaces it). Kept in
// a file of its own so that no caller can inline it.
#include "present.h"

__attribute__((weak)) int sound_pump_output() { return 0; }
