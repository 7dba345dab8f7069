// The OPL FM synthesis core of the YM3526, YM3812 and Y8950: nine channels of
// two operators (operator 1 the modulator, operator 2 the carrier), four
// waveforms, ADSR envelopes, amplitude and pitch modulation, a rhythm mode that
// turns channels 6-8 into five drums, two timers and a status register with an
// interrupt line. Each chip renders one 16-bit mono stream. The chip interface
// (ym3812) creates the chips, runs their timers on the core's timers and
// catches their streams up before each data write.
#pragma once

#include <cstdint>

// Variant codes: bit 0 wave select, bit 2 keyboard port, bit 3 I/O port.
inline constexpr int OPL_TYPE_YM3526 = 0;
inline constexpr int OPL_TYPE_YM3812 = 1;
inline constexpr int OPL_TYPE_Y8950 = 14;

struct OplChip;

// (parameter + timer, period in seconds; 0 stops the timer).
using OplTimerHandler = void (*)(int param, double period);
using OplIrqHandler = void (*)(int param, int state);       // 1 raised, 0 cleared
using OplUpdateHandler = void (*)(int param, int interval);  // before each data write, with 0

// Null when the record or the shared tables cannot be allocated.
OplChip* opl_create(int variant, int clock, int rate);
void opl_destroy(OplChip* chip);
void opl_reset_chip(OplChip* chip);

void opl_set_timer_handler(OplChip* chip, OplTimerHandler handler, int param);
void opl_set_irq_handler(OplChip* chip, OplIrqHandler handler, int param);
void opl_set_update_handler(OplChip* chip, OplUpdateHandler handler, int param);

// Even port: address write; odd port: data write. Returns the IRQ bit (0x80 or 0).
int opl_port_write(OplChip* chip, int port, int value);
int opl_port_read(OplChip* chip, int port);
// Timer 0 (timer 1 of the chip) or 1 (timer 2) ran out. Returns the IRQ bit.
int opl_timer_over(OplChip* chip, int timer);
// n signed 16-bit samples; no allocation, no floating point.
void opl_update(OplChip* chip, int16_t* buffer, int n);

// The shared tables, for the tests (null while no chip exists): the level
// table (16,384 entries) and waveform w (2,048 level-table positions).
const int* opl_level_table();
const int* opl_waveform(int w);

// Seeds the drums' noise (tests repeat a render exactly).
void opl_seed_noise(uint32_t seed);
