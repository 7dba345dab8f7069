// The TED 7360's sound: voice 1 a tone, voice 2 a tone or noise, each at a
// 10-bit frequency setting f, mixed at the 4-bit volume into one signed
// 8-bit stream.
//
//   reg 14 voice 1 f bits 0-7    reg 18 bits 0-1 voice 1 f bits 8-9
//   reg 15 voice 2 f bits 0-7    reg 16 bits 0-1 voice 2 f bits 8-9
//   reg 17 bits 0-3 volume, bit 4 voice 1 on, bit 5 voice 2 tone, bit 6 voice 2 noise
//
// A voice's period in output samples is P = rate / (base / (1024 - f)), on
// integers, 1 where that gives 0. The voices play one period of a sine table
// or (voice 2) a table of random values, both rate / 108 (PAL) or rate / 109
// (NTSC) entries long; a new period takes effect at a register write or at
// the end of the period being played.
#pragma once
#include <cstdint>

#include "sound/sndintrf.h"

inline constexpr int TED7360_PAL_BASE = 110840, TED7360_NTSC_BASE = 111860;

// The custom-sound records of the PAL (c16) and NTSC (plus4) machines.
extern const CustomSoundConfig ted7360_pal_sound;
extern const CustomSoundConfig ted7360_ntsc_sound;

int ted7360_sh_start_pal(const SoundSlot* slot);
int ted7360_sh_start_ntsc(const SoundSlot* slot);
void ted7360_sh_stop();
void ted7360_sh_update();

// Registers 14-18 (others are ignored).
void ted7360_sound_register_w(int reg, int data);
void ted7360_stream_update(int param, void* buffer, int length);

// The noise table's random sequence (seeded for repeatable runs).
void ted7360_seed_noise(uint32_t seed);

// For tests: a voice's period (voice 0 or 1), the period of a setting, the tables' length.
int ted7360_voice_period(int voice);
int ted7360_period_of(int setting, int rate, bool pal);
int ted7360_table_length();
