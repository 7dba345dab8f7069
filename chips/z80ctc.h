// Zilog Z80 CTC counter/timer circuit, up to two chips of four channels,
// as devices of the Z80 interrupt daisy chain.
//
// A channel counts prescaled system-clock periods (timer mode, one periodic
// core timer) or edges on its trigger input (counter mode); at zero it may
// request an interrupt, pulses its zero-count output and reloads. A write is a
// time constant when the last control word asked for one, else a control word
// (bit 0 set) or, through channel 0, the interrupt vector (bits 7-3).
//   control word: 0x80 interrupt enable, 0x40 counter mode, 0x20 prescaler 256
//   (else 16), 0x10 rising trigger edge, 0x08 timer started by the trigger,
//   0x04 time constant follows, 0x02 channel reset, 0x01 control word.
// The acknowledged vector is the chip's vector + 2 x channel.
#pragma once
#include "chips/chip_timer.h"
#include "core/memory.h"

inline constexpr int Z80CTC_MAX_CHIPS = 2;

struct Z80CtcConfig {
  int chip_count = 0;  // at most 2
  int clock[Z80CTC_MAX_CHIPS] = {};
  int timer_disable[Z80CTC_MAX_CHIPS] = {};  // bit n: channel n never runs a timer
  void (*interrupt[Z80CTC_MAX_CHIPS])(int state) = {};  // the chip's combined daisy state
  MemWriteFn zc0[Z80CTC_MAX_CHIPS] = {};  // zero-count outputs: (0, 1) then (0, 0)
  MemWriteFn zc1[Z80CTC_MAX_CHIPS] = {};
  MemWriteFn zc2[Z80CTC_MAX_CHIPS] = {};
};

struct Z80CtcChannel {
  int mode = 0;              // control word, plus 0x100 while the timer waits for its trigger
  int time_constant = 256;   // 1-256
  int down = 0;
  int trigger_level = 0;
  ChipTimer timer;
  int state = 0;  // Z80_DAISY_PENDING | Z80_DAISY_IN_SERVICE
};

struct Z80CtcState {
  int vector = 0;
  int clock = 0;
  double prescale16 = 0, prescale256 = 0;  // seconds
  void (*interrupt)(int state) = nullptr;
  MemWriteFn zc[4] = {};
  int timer_disable = 0;
  Z80CtcChannel ch[4];
};

void zctc_configure(const Z80CtcConfig* config);
void zctc_reset_chip(int chip);  // Z80DaisyDevice.reset_hook
void zctc_write_reg(int chip, int channel, int data);
int zctc_read_counter(int chip, int channel);
void zctc_trigger_input(int chip, int channel, int level);
double zctc_period(int chip, int channel);
int zctc_ack_hook(int chip);    // Z80DaisyDevice.ack_hook
void zctc_reti_hook(int chip);  // Z80DaisyDevice.reti_hook
const Z80CtcState& zctc_state(int chip);

// Port handlers (offset = channel) and trigger inputs of chips 0 and 1.
void zctc_0_reset_chip(int);
void zctc_1_reset_chip(int);
void zctc_0_write_reg(int channel, int data);
void zctc_1_write_reg(int channel, int data);
int zctc_0_read_counter(int channel);
int zctc_1_read_counter(int channel);
template <int Chip, int Channel>
void zctc_trigger(int level) { zctc_trigger_input(Chip, Channel, level); }
inline constexpr void (*zctc_triggers[Z80CTC_MAX_CHIPS][4])(int) = {
    {zctc_trigger<0, 0>, zctc_trigger<0, 1>, zctc_trigger<0, 2>, zctc_trigger<0, 3>},
    {zctc_trigger<1, 0>, zctc_trigger<1, 1>, zctc_trigger<1, 2>, zctc_trigger<1, 3>}};
