// The host's devices of a run: the machine opens them once it is built and
// closes them when it ends. The platform layer implements it.
#pragma once

// Opens sound output and then the input devices; 1 when sound output cannot
// be opened (no input device is opened then), else 0.
int osd_open_devices();
// Closes sound output, then the keyboard.
void osd_close_devices();
