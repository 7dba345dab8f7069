// Stand-ins for the services of other parts that the user interface calls,
// until those parts link their own (weak definitions: any strong one
// replaces them). They keep the values they are given, so the adjusters and
// the information screens work against them.
#include <algorithm>

#include "romload.h"
#include "ui.h"


namespace {
int attenuation = 0;
}  // namespace

// Sound.
__attribute__((weak)) void osd_set_audible(int) {}
__attribute__((weak)) int sound_master_attenuation() { return attenuation; }
__attribute__((weak)) void sound_set_master_attenuation(int db) { attenuation = std::clamp(db, -32, 0); }

// Cheat engine.
__attribute__((weak)) void cheat_frame_update() {}
__attribute__((weak)) void cheat_main_menu() {}
