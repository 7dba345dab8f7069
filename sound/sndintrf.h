// The sound interface: joins the sound chips a MachineSetup declares to the core.
#pragma once

#include "src/driver.h"

// Sound types: the row of the sound-chip table.
enum SoundType : int {
  SOUND_NONE = 0,
  SOUND_CUSTOM = 1,
  SOUND_SAMPLES = 2,
};

int snd_system_start();  // 0 on success, 1 on failure
void snd_system_stop();
void snd_system_update();  // once per emulated frame, before the video update

const char* snd_slot_chip_name(const SoundSlot* slot);
int snd_slot_chip_count(const SoundSlot* slot);
int snd_slot_chip_clock(const SoundSlot* slot);
