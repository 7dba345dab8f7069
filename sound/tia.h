// The two audio channels of the TIA (Atari 7800): each has a control
// (distortion), a 5-bit frequency divider and a 4-bit volume. The TIA renders
// a whole frame at the frame's end into its own 8-bit buffer and hands it to
// the mixer: register writes count from the start of the frame they land in.
#pragma once
#include <cstdint>

#include "core/driver.h"

// The record a SOUND_TIA slot points at.
struct TiaConfig {
  int clock = 0;  // Hz
  int level = 0;  // mixer level word
  int gain = 0;   // not used
};

// Audio registers.
inline constexpr int TIA_AUDC0 = 0x15, TIA_AUDC1 = 0x16, TIA_AUDF0 = 0x17;
inline constexpr int TIA_AUDF1 = 0x18, TIA_AUDV0 = 0x19, TIA_AUDV1 = 0x1a;

int tia_chip_clock(const SoundSlot* slot);
int tia_chips_start(const SoundSlot* slot);
void tia_chips_stop();
void tia_frame_update();

// Registers 0x15-0x1a; any other register is ignored.
void tia_audio_reg_write(int reg, int data);

// Sets up the generator for a clock (Hz) and an output rate; the 9-bit
// polynomial is drawn afresh from the TIA's random sequence.
void tia_sound_init(int clock, int rate);
// Renders count samples.
void tia_fill_buffer(int8_t* buffer, int count);
// Seeds the random sequence the next initialisation draws from (tests).
void tia_seed_random(uint32_t seed);
