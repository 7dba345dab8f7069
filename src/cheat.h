// The cheat engine, started for a run with the `cheat` option.
#pragma once

void cheat_engine_open();
void cheat_engine_close();
