// SN76496 sound generator (up to four): three square-wave tone channels and one
// noise channel, each with a 4-bit attenuation, written one byte at a time.
// Each chip renders one mono stream.
#pragma once

#include "core/driver.h"
#include "core/memory.h"

inline constexpr int SN76496_MAX_CHIPS = 4;

// The record a SOUND_SN76496 slot points at.
struct Sn76496Config {
  int count = 0;                         // 1 to 4
  int clock[SN76496_MAX_CHIPS] = {};     // Hz per chip
  int levels[SN76496_MAX_CHIPS] = {};    // bits 0-7 mixer level (centred), bits 8-15 gain in 0.2 dB steps
};

int sn76496_chip_count(const SoundSlot* slot);
int sn76496_chip_clock(const SoundSlot* slot);
int sn76496_chips_start(const SoundSlot* slot);
int sn76496_build_chip(const SoundSlot* slot, int chip, int clock, int level_byte, int sample_rate, int sample_bits);
void sn76496_take_byte(int chip, int data);

void sn76496_render8(int chip, void* buffer, int count);
void sn76496_render16(int chip, void* buffer, int count);

// Port and memory write handlers per chip N (the offset is ignored; no read).
template <int N> void sn76496_n_port_write(int, int data) { sn76496_take_byte(N, data); }
inline constexpr MemWriteFn sn76496_0_port_write = sn76496_n_port_write<0>;
inline constexpr MemWriteFn sn76496_1_port_write = sn76496_n_port_write<1>;
inline constexpr MemWriteFn sn76496_2_port_write = sn76496_n_port_write<2>;
inline constexpr MemWriteFn sn76496_3_port_write = sn76496_n_port_write<3>;

// The chip's 16-entry attenuation table; null for a chip not built.
const int* sn76496_volume_table(int chip);
