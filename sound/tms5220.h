// TMS5220 linear-predictive speech synthesizer (one chip), fed by the CPU
// through its 16-byte FIFO. The interface layer owns the sound type's start,
// stop and frame update, a one-frame buffer and a mixer channel, and brings
// the synthesis up to now before every CPU access; the synthesis layer is the
// chip: FIFO and status, the speak-external command, the frame parser,
// interpolation, chirp or noise excitation and the ten-stage lattice filter.
#pragma once
#include <cstdint>

#include "core/driver.h"

// The record a SOUND_TMS5520 slot points at.
struct Tms5220Config {
  int clock = 0;  // Hz (640,000 gives 8,000 samples a second)
  int level = 0;  // mixer level word
  void (*interrupt)() = nullptr;
};

// Status bits.
inline constexpr int TMS5220_TALK_STATUS = 0x80, TMS5220_BUFFER_LOW = 0x40, TMS5220_BUFFER_EMPTY = 0x20;

// --- interface layer ---
int tms5220_chip_clock(const SoundSlot* slot);
int tms5220_chips_start(const SoundSlot* slot);
void tms5220_chips_stop();
void tms5220_frame_update();
// Renders up to now; unless `immediate`, only when 100 samples or more are due.
void tms5220_catch_up(int immediate);
// CPU access.
void tms5220_byte_write(int byte);
void tms5220_byte_write(int offset, int data);  // memory-map handler shape
int tms5220_status_fetch();
int tms5220_ready_fetch();
int tms5220_irq_fetch();
// Samples per frame and the effective rate of the running chip.
int tms5220_frame_length();
int tms5220_rate();

// --- synthesis layer ---
void tms5220_reset_chip();
void tms5220_set_irq_callback(void (*callback)());
void tms5220_data_write(int byte);
// The status byte; clears the pending interrupt.
int tms5220_status_bits();
// 1 while the FIFO holds fewer than 15 bytes.
int tms5220_fifo_ready();
int tms5220_irq_pending();
void tms5220_render(int8_t* buffer, int count);
// Seeds the noise of unvoiced frames (tests).
void tms5220_seed_random(uint32_t seed);
