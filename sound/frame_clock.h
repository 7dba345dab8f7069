// The sound frame clock: how far into the emulated frame "now" lies, which
// tells each stream and chip how many of a frame's samples are due. The sound
// system starts it with the machine's sound, restarts it at each frame's end
// and stops it with the sound.
#pragma once

void snd_frame_clock_start();
void snd_frame_clock_stop();
void snd_frame_clock_restart();

// How many of a frame buffer's n samples the current frame has reached now,
// never more than n.
int snd_frame_position(int samples_per_frame);

// Test seam: a source of the seconds elapsed since the frame began, used in
// place of the frame timer; null restores the timer.
void snd_frame_clock_override(double (*elapsed_seconds)());

// The running machine's frames per second (0 without a machine setup).
int snd_machine_frame_rate();
