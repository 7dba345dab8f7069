// The TI-99/4A's TMS9901 programmable systems interface, as the console wires
// it: CRU bits 0-31 (ports 0-3 read eight bits at a time, bits written one
// by one).
//
//   bit 0        mode: 1 clock, 0 interrupt
//   bits 1-14    interrupt mode: mask bits 0-13 (bit 2, the video interrupt,
//                is mask bit 1; bit 3, the timer, mask bit 2); clock mode:
//                bits 0-13 of the clock register
//   bit 15       interrupt mode: mask bit 14
//   read, interrupt mode: bit 1 external interrupt, bit 2 video interrupt
//                (0 while pending), bits 3-10 the selected keyboard column
//                (0 while a key is down), bit 7 also alpha lock
//   read, clock mode: bits 1-14 the decrementer as latched when clock mode
//                was entered, bit 15 1 while the interrupt output is off
//   bits 18-20   keyboard column select, bit 21 alpha-lock select (0 selects)
//   bits 24, 25  the two DAC outputs (cassette output on bit 25)
//
// The clock register counts at 3 MHz / 64 = 46,875 Hz: a nonzero register
// gives a timer interrupt every register / 46,875 s. Writing the timer's
// mask bit clears a timer interrupt. Leaving clock mode (bit 0 written 0,
// any write to bits 18-25, reads of bits 16-31) restarts the timer when the
// clock register was written since clock mode was entered. The interrupt
// output drives the TMS9900's line at level 1 with ASSERT and CLEAR.
#pragma once
#include <cstdint>

#include "chips/chip_timer.h"

inline constexpr double TI99_TMS9901_COUNT_RATE = 46875.0;  // counts per second
inline constexpr uint16_t TI99_PENDING_VIDEO = 0x0002;      // pending bit 1
inline constexpr uint16_t TI99_PENDING_TIMER = 0x0004;      // bit 2 of the output's pending set
inline constexpr int TI99_ALPHA_LOCK_PORT = 8;
inline constexpr int TI99_ALPHA_LOCK_BIT = 0x10;

struct Ti99Tms9901 {
  int clock_mode = 0;
  int clock_register = 0;  // 14 bits
  int clock_written = 0;   // written since clock mode was entered
  ChipTimer timer;         // periodic, or none
  int latch = 0;           // the decrementer as last latched
  uint16_t mask = 0;
  uint16_t pending = 0;    // bit 0 external (no source here), bit 1 video
  int timer_interrupt = 0;
  int output = 0;          // the interrupt output
  int column = 0;          // keyboard column select, 0-7
  int alpha_select = 0;    // 0: the alpha-lock key is read on bit 7
};
extern Ti99Tms9901 ti99_9901;

// Pending bits, flag and mask 0, interrupt mode, clock register 0, no timer.
void ti99_tms9901_reset();
// The TMS9928A's interrupt output: pending bit 1.
void ti99_vdp_interrupt(int level);
// A timer expiry: sets the timer interrupt.
void ti99_tms9901_timer(int param);

int ti99_cru_0_r(int offset);
int ti99_cru_1_r(int offset);
int ti99_cru_2_r(int offset);
int ti99_cru_3_r(int offset);
void ti99_cru_0_w(int offset, int data);
void ti99_cru_mask_w(int offset, int data);  // bits 1-14: offset 0-13
void ti99_cru_15_w(int offset, int data);
void ti99_cru_bit_w(int offset, int data);  // column select bits 0-2
void ti99_cru_alpha_w(int offset, int data);
void ti99_cru_motor_w(int offset, int data);  // the cassette motors: nothing
void ti99_cru_dac1_w(int offset, int data);
void ti99_cru_dac0_w(int offset, int data);
