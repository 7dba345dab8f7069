// The VIC's sound: three tone voices an octave apart (registers
// 10-12) and a noise voice (register 13), each on while bit 7 of its register
// is set, with bits 0-6 the frequency setting s, mixed at the 4-bit volume of
// register 14 into one signed 8-bit stream.
//
// A voice's period in output samples is P = rate / (base / d), with
// d = 128 - ((s + 1) & 0x7F) (s = 127 gives 128, s = 126 gives 1), on
// integers, and 1 where that gives 0. The voices play one period of a sine
// table (rate / 33 entries on PAL, rate / 31 on NTSC) or, for the noise, of a
// table of random values a quarter as long. A new setting takes effect at the
// end of the period being played.
#pragma once
#include <cstdint>

#include "sound/sndintrf.h"

// Voice base frequencies by video standard.
inline constexpr int VIC6560_NTSC_BASE[4] = {3995, 7990, 15980, 31960};
inline constexpr int VIC6560_PAL_BASE[4] = {4329, 8659, 17318, 34637};

// The custom-sound records of the NTSC and PAL machines.
extern const CustomSoundConfig vic6560_ntsc_sound;
extern const CustomSoundConfig vic6560_pal_sound;

int vic6560_sh_start_ntsc(const SoundSlot* slot);
int vic6560_sh_start_pal(const SoundSlot* slot);
void vic6560_sh_stop();
void vic6560_sh_update();

// Registers 10-14 (other numbers are ignored).
void vic6560_sound_register_w(int reg, int data);
void vic6560_stream_update(int param, void* buffer, int length);

// The noise table's random sequence (seeded for repeatable runs).
void vic6560_seed_noise(uint32_t seed);

// For tests: the voices' periods in samples and the tables' lengths.
int vic6560_voice_period(int voice);       // 0-3
int vic6560_period_of(int voice, int setting, int rate, bool pal);
int vic6560_sine_length();
int vic6560_noise_length();
