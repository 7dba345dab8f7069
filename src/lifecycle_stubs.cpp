// Weak stand-ins for the services the lifecycle and the front end call whose
// modules are not linked yet: the CPU loop, the sound system and output, the
// input devices and settings, the display and presentation, the user
// interface, the cheat engine and the profiler. Each does nothing, or answers
// as a headless run without that module would: sound starts silently, no
// settings exist, every start screen is confirmed, the user never quits. The
// modules' own definitions replace these wherever they are linked in.
#include "cheat.h"
#include "cpuintrf.h"
#include "platform/display.h"
#include "platform/input_devices.h"
#include "platform/sound_output.h"
#include "profiler.h"
#include "settings.h"
#include "sound/sndintrf.h"
#include "ui.h"

#define ORVO_WEAK __attribute__((weak))

ORVO_WEAK void cpu_setup_all() {}
ORVO_WEAK void cpu_main_loop() {}
ORVO_WEAK const char* coreinfo_name(int) { return ""; }
ORVO_WEAK const char* cpu_register_text_of(int) { return ""; }
ORVO_WEAK void cpu_log_all_registers() {}

ORVO_WEAK int snd_system_start() { return 0; }
ORVO_WEAK void snd_system_stop() {}
ORVO_WEAK void snd_system_update() {}
ORVO_WEAK const char* snd_slot_chip_name(const SoundSlot*) { return ""; }
ORVO_WEAK int snd_slot_chip_count(const SoundSlot*) { return 0; }
ORVO_WEAK int snd_slot_chip_clock(const SoundSlot*) { return 0; }

ORVO_WEAK int sound_register_drivers() { return 0; }
ORVO_WEAK int sound_open_output() { return 0; }
ORVO_WEAK void sound_close_output() {}

ORVO_WEAK void input_open_devices() {}
ORVO_WEAK void input_close_devices() {}
ORVO_WEAK void osd_keyboard_led(int, int) {}
ORVO_WEAK int inports_load_config() { return 0; }
ORVO_WEAK void inports_save_config() {}

ORVO_WEAK PixelBitmap* osd_open_display(int, int, int, int) { return nullptr; }
ORVO_WEAK void osd_release_display() {}
ORVO_WEAK void osd_present_frame() {}
ORVO_WEAK int osd_frame_is_skipped() { return 0; }

ORVO_WEAK TileSet* ui_font_build() { return nullptr; }
ORVO_WEAK int ui_show_disclaimer() { return 0; }
ORVO_WEAK int ui_show_warnings() { return 0; }
ORVO_WEAK void ui_init() {}
ORVO_WEAK int ui_frame_update() { return 0; }

ORVO_WEAK void cheat_engine_open() {}
ORVO_WEAK void cheat_engine_close() {}

ORVO_WEAK void prof_mark(int) {}

#undef ORVO_WEAK
