// Astrocade sound generator (up to two): three square-wave tones divided from
// a master oscillator, a vibrato that bends the master frequency and a noise
// generator that can modulate the master or add to the output. Each chip
// renders one frame into its own buffer and hands it to the mixer itself.
#pragma once
#include <cstdint>

#include "core/driver.h"

inline constexpr int ASTROCADE_MAX_CHIPS = 2;

// The record a SOUND_ASTROCADE slot points at.
struct AstrocadeConfig {
  int count = 0;                            // 1 or 2
  int clock = 0;                            // Hz
  int levels[ASTROCADE_MAX_CHIPS] = {};     // mixer level word per chip
};

int astrocade_chips_start(const SoundSlot* slot);  // 0, or 1 on failure
void astrocade_chips_stop();
void astrocade_frame_update();

void astrocade_sound_reg_write(int chip, int reg, int data);
// Port handlers (offset = register 0-8).
void astrocade_sound_0_reg_write(int offset, int data);
void astrocade_sound_1_reg_write(int offset, int data);
void astrocade_render(int chip, int upto);

// Register 8 writes the register whose number + 1 is in bits 8-11 of the
// Z80's BC (the high address byte of an OUT (C),r): the register 0-7 it
// names, or -1 for none.
constexpr int astrocade_reg8_target(unsigned bc) {
  const int n = int((bc >> 8) & 0x0f) - 1;
  return n >= 0 && n <= 7 ? n : -1;
}

// For tests: the chip's frame buffer, its position, the frame length and the
// dividers of tones A-C (0-2), the vibrato (3) and the noise (4).
const void* astrocade_frame_buffer(int chip);
int astrocade_buffer_position(int chip);
int astrocade_frame_length();
int astrocade_divider(int chip, int which);
