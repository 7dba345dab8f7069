// Silent stand-ins for the platform's sound voices, so that the program links
// before (or without) a sound output. The platform layer's own definitions
// replace these weak ones wherever they are linked in.
#include "platform/sound_output.h"

__attribute__((weak)) void osd_voice_play8(int, const int8_t*, int, int, int, int) {}
__attribute__((weak)) void osd_voice_play16(int, const int16_t*, int, int, int, int) {}
__attribute__((weak)) void osd_voice_queue8(int, const int8_t*, int, int, int, int) {}
__attribute__((weak)) void osd_voice_queue16(int, const int16_t*, int, int, int, int) {}
__attribute__((weak)) void osd_voice_set_rate(int, int) {}
__attribute__((weak)) void osd_voice_set_volume(int, int) {}
__attribute__((weak)) void osd_voice_halt(int) {}
__attribute__((weak)) void osd_voice_resume(int) {}
__attribute__((weak)) int osd_voice_stopped(int) { return -1; }  // sound off
