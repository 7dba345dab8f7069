// The sound output of the platform layer.
#pragma once

// Starts the audio kit once at program start; 0, or 1 when it cannot start.
int sound_register_drivers();
// Opens the sound output for the run: 0 (also with no sound), 1 on failure.
int sound_open_output();
void sound_close_output();
