// The cheat engine, started for a run with the `cheat` option: the lifecycle
// opens and closes it, the user interface updates it once a frame and opens
// its menu from the setup menu.
#pragma once

void cheat_engine_open();
void cheat_engine_close();
void cheat_frame_update();
void cheat_main_menu();
// A frame in emulated-keyboard mode: the active cheats are applied, the
// cheat hot keys are not read.
void cheat_frame_apply_only();
