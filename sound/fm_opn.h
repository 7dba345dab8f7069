// The OPN FM synthesis core of the YM2612: six channels of four operators, eight
// algorithms, feedback on the first operator, an LFO for amplitude and pitch
// modulation, left/right enables per channel, channel 3's special frequency
// mode and CSM keying, timers A and B with status flags and an interrupt line,
// and the 8-bit DAC that replaces channel 6. The chip interface (ym2612) owns
// the streams and the emulation timers; the core keeps the chip state, renders
// samples on request and calls back to start or stop a timer, to report the
// interrupt line and to have its stream caught up before a change of sound.
#pragma once

#include <cstdint>

inline constexpr int OPN2_MAX_CHIPS = 2;

// (chip, timer 0 = A / 1 = B, count, seconds per step): run the timer for
// count steps; a count of 0 stops it.
using Opn2TimerCallback = void (*)(int chip, int timer, int count, double step_time);
using Opn2IrqCallback = void (*)(int chip, int state);  // state 1 raised, 0 cleared
using Opn2UpdateCallback = void (*)(int chip);          // before each change of sound

// 0, or -1 when the core is already started or memory is short (nothing then
// stays allocated). The update callback may be null.
int opn2_init(int chips, int clock, int rate, Opn2TimerCallback timer, Opn2IrqCallback irq,
              Opn2UpdateCallback update = nullptr);
void opn2_shutdown();  // does nothing when not started
void opn2_reset_chip(int chip);

// A (0-3) is the address line pair: 0 part I address, 1 part I data, 2 part II
// address, 3 part II data. Returns the interrupt line.
int opn2_write(int chip, int a, int value);
int opn2_read(int chip, int a);  // the status, for every A
// The stream callback: count 16-bit samples into buffers[0] (left) and [1] (right).
void opn2_update(int chip, int16_t** buffers, int count);
// Timer 0 (A) or 1 (B) of the chip ran out. Returns the interrupt line.
int opn2_timer_over(int chip, int timer);

// The shared tables, for the tests: the level table (16,384 entries), the sine
// table (2,048 level-table positions) and the envelope curve (8,193 entries);
// null when not started.
const int* opn2_level_table();
const int* opn2_sine_table();
const int* opn2_envelope_curve();
