// The Samples sound type: recorded sounds (the WAV sample set loaded for the
// system) played on a group of mixer channels. A driver starts, retunes,
// changes the volume of and stops one-shot or looping samples by channel.
#pragma once

#include "core/driver.h"

// The record a SOUND_SAMPLES slot points at.
struct SampleSetConfig {
  int channels = 0;                      // mixer channels to claim
  int level = 0;                         // mixer level word, for every channel
  const char* const* names = nullptr;    // the sample list (null-ended)
};

int samples_chip_count(const SoundSlot* slot);
int samples_sound_start(const SoundSlot* slot);

void sample_start(int channel, int sample, int loop);
void sample_adjust_freq(int channel, int frequency);
void sample_adjust_volume(int channel, int volume);  // 0-255
void sample_stop(int channel);
// 1 while the channel's voice plays, else 0.
int sample_playing(int channel);
