// AY-3-8910 programmable sound generator (up to five): three square-wave tone
// channels, one noise generator and one envelope generator shared by the
// channels, plus two 8-bit I/O ports. Each chip renders its three channels into
// one joined three-channel stream. Drivers reach it through the register latch
// and data handlers.
#pragma once

#include "core/driver.h"
#include "core/memory.h"

inline constexpr int AY8910_MAX_CHIPS = 5;

// The record a SOUND_AY8910 slot points at. `gain` (0.2 dB steps, low byte
// used) may be left out by drivers that have none: it is then 0.
struct Ay8910Config {
  int count = 0;  // 1 to 5
  int clock = 0;  // Hz, the same for all chips
  int levels[AY8910_MAX_CHIPS] = {};  // mixer level word per chip (low 16 bits)
  int gain[AY8910_MAX_CHIPS] = {};
  MemReadFn port_a_read[AY8910_MAX_CHIPS] = {};
  MemReadFn port_b_read[AY8910_MAX_CHIPS] = {};
  MemWriteFn port_a_write[AY8910_MAX_CHIPS] = {};
  MemWriteFn port_b_write[AY8910_MAX_CHIPS] = {};
};

int ay8910_chip_count(const SoundSlot* slot);
int ay8910_chip_clock(const SoundSlot* slot);
int ay8910_chips_start(const SoundSlot* slot);
int ay8910_build_chip(const SoundSlot* slot, int chip, int clock, int level_word, int sample_rate, int sample_bits,
                      MemReadFn port_a_read, MemReadFn port_b_read, MemWriteFn port_a_write,
                      MemWriteFn port_b_write);
void ay8910_reset_chip(int chip);
void ay8910_change_clock(int chip, int clock);

// The register file itself (no stream catch-up).
void ay8910_store_reg(int chip, int reg, int data);
int ay8910_fetch_reg(int chip, int reg);

// Bus access: A0 even latches the register number, odd writes the latched register.
void ay8910_bus_write(int chip, int a0, int data);
int ay8910_latched_read(int chip);
// A data write to a given register: catches the stream up first when the sound changes.
void ay8910_write_indexed(int chip, int reg, int data);

void ay8910_render8(int chip, void** buffers, int count);
void ay8910_render16(int chip, void** buffers, int count);

// Memory and port handlers per chip N (the offset is ignored).
template <int N> int ay8910_n_read(int) { return ay8910_latched_read(N); }
template <int N> void ay8910_n_latch_write(int, int data) { ay8910_bus_write(N, 0, data); }
template <int N> void ay8910_n_data_write(int, int data) { ay8910_bus_write(N, 1, data); }
inline constexpr MemReadFn ay8910_0_read = ay8910_n_read<0>;
inline constexpr MemReadFn ay8910_1_read = ay8910_n_read<1>;
inline constexpr MemReadFn ay8910_2_read = ay8910_n_read<2>;
inline constexpr MemReadFn ay8910_3_read = ay8910_n_read<3>;
inline constexpr MemReadFn ay8910_4_read = ay8910_n_read<4>;
inline constexpr MemWriteFn ay8910_0_latch_write = ay8910_n_latch_write<0>;
inline constexpr MemWriteFn ay8910_1_latch_write = ay8910_n_latch_write<1>;
inline constexpr MemWriteFn ay8910_2_latch_write = ay8910_n_latch_write<2>;
inline constexpr MemWriteFn ay8910_3_latch_write = ay8910_n_latch_write<3>;
inline constexpr MemWriteFn ay8910_4_latch_write = ay8910_n_latch_write<4>;
inline constexpr MemWriteFn ay8910_0_data_write = ay8910_n_data_write<0>;
inline constexpr MemWriteFn ay8910_1_data_write = ay8910_n_data_write<1>;
inline constexpr MemWriteFn ay8910_2_data_write = ay8910_n_data_write<2>;
inline constexpr MemWriteFn ay8910_3_data_write = ay8910_n_data_write<3>;
inline constexpr MemWriteFn ay8910_4_data_write = ay8910_n_data_write<4>;

// The chip's 32-step volume table (for the listings and tests); null for a bad chip.
const int* ay8910_volume_table(int chip);
