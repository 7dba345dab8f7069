// The cheat engine is not built yet: opening and closing it, its frame update
// and its menu do nothing.
#include "ui/cheat.h"

void cheat_engine_open() {}
void cheat_engine_close() {}
void cheat_frame_update() {}
void cheat_main_menu() {}
