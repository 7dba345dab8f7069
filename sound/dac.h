// DAC (up to four): a driver writes an output level and the stream holds it
// until the next write. Speakers and 1-bit or 8-bit sound of many machines.
#pragma once

#include "core/driver.h"

inline constexpr int DAC_MAX_CHIPS = 4;

// The record a SOUND_DAC slot points at.
struct DacConfig {
  int count = 0;                    // 1 to 4
  int levels[DAC_MAX_CHIPS] = {};   // mixer level word per chip
};

int dac_chip_count(const SoundSlot* slot);
int dac_chips_start(const SoundSlot* slot);

void dac_level_write(int chip, int level);          // unsigned 8-bit: 0 to 32767
void dac_signed_level_write(int chip, int level);   // 8-bit with 0x80 as centre
void dac_level16_write(int chip, int value);        // unsigned 16-bit
void dac_signed_level16_write(int chip, int value); // 16-bit with 0x8000 as centre

void dac_fill_stream(int chip, void* buffer, int count);
