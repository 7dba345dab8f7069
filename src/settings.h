// Settings files: the user's changes to the controls, kept per system in the
// configuration directory.
#pragma once

// Reads the defaults file and the system's settings file into the input-port
// copy; nonzero when settings were loaded.
int inports_load_config();
// Writes the system's settings file after the main loop.
void inports_save_config();
