// The NES sound generator (up to two): 24 register bytes per chip and three
// square-wave channels rendered at one fixed amplitude from the period and
// length registers of the first three register groups. Each chip renders one
// frame into its own buffer and hands it to the mixer itself.
#pragma once
#include <cstdint>

#include "core/driver.h"

inline constexpr int NESPSG_MAX_CHIPS = 2;
inline constexpr int NESPSG_REGISTERS = 24;

// The record a SOUND_NES slot points at.
struct NesPsgConfig {
  int count = 0;                        // 1 or 2
  int clock = 0;                        // Hz
  int levels[NESPSG_MAX_CHIPS] = {};    // mixer level word per chip
};

int nespsg_chips_start(const SoundSlot* slot);
void nespsg_chips_stop();
void nespsg_frame_update();

void nespsg_store_reg(int chip, int reg, int data);
int nespsg_fetch_reg(int chip, int reg);

// Memory-map handlers per chip (offset = register); writes catch up first.
void nespsg_0_reg_write(int offset, int data);
void nespsg_1_reg_write(int offset, int data);
int nespsg_0_reg_read(int offset);
int nespsg_1_reg_read(int offset);

// For tests: the samples of the chip's current frame rendered so far, the
// frame length, and the chip's length counter of channel 0-3.
const void* nespsg_frame_buffer(int chip);
int nespsg_frame_length();
int nespsg_buffer_position(int chip);
unsigned nespsg_length_counter(int chip, int channel);
