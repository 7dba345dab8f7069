// POKEY (up to four): four audio channels with divide-by-N counters,
// polynomial-counter distortion and high-pass filters, three interval-timer
// interrupts, a serial port, keyboard scan results, eight paddle inputs and a
// random-number register. Each chip renders one 8-bit stream; its registers
// are memory-map handlers.
#pragma once
#include <cstdint>

#include "core/driver.h"
#include "core/memory.h"

inline constexpr int POKEY_MAX_CHIPS = 4;

// The record a SOUND_POKEY slot points at. Every handler may be null.
struct PokeyConfig {
  int count = 0;                     // 1 to 4
  int clock = 0;                     // Hz, shared by the chips
  int levels[POKEY_MAX_CHIPS] = {};  // mixer level words
  int gain = 0;                      // volume units per AUDC volume step
  int clip = 0;                      // nonzero: limit the output to -128..127
  MemReadFn pot_read[8][POKEY_MAX_CHIPS] = {};  // POT0-7, per chip
  MemReadFn allpot_read[POKEY_MAX_CHIPS] = {};
  MemReadFn serial_in_read[POKEY_MAX_CHIPS] = {};
  MemWriteFn serial_out_write[POKEY_MAX_CHIPS] = {};
  void (*interrupt[POKEY_MAX_CHIPS])(int mask) = {};
};

// Write registers.
enum PokeyWriteReg : int {
  POKEY_AUDF1 = 0, POKEY_AUDC1 = 1, POKEY_AUDF2 = 2, POKEY_AUDC2 = 3,
  POKEY_AUDF3 = 4, POKEY_AUDC3 = 5, POKEY_AUDF4 = 6, POKEY_AUDC4 = 7,
  POKEY_AUDCTL = 8, POKEY_STIMER = 9, POKEY_SKREST = 10, POKEY_POTGO = 11,
  POKEY_SEROUT = 13, POKEY_IRQEN = 14, POKEY_SKCTL = 15,
};
// Read registers.
enum PokeyReadReg : int {
  POKEY_ALLPOT = 8, POKEY_KBCODE = 9, POKEY_RANDOM = 10, POKEY_SERIN = 13, POKEY_IRQST = 14, POKEY_SKSTAT = 15,
};
// Interrupt bits of IRQEN and IRQST.
inline constexpr int POKEY_IRQ_TIMER1 = 0x01, POKEY_IRQ_TIMER2 = 0x02, POKEY_IRQ_TIMER4 = 0x04;
inline constexpr int POKEY_IRQ_SEROUT_DONE = 0x08, POKEY_IRQ_SEROUT_NEEDED = 0x10;
inline constexpr int POKEY_IRQ_SERIN_READY = 0x20, POKEY_IRQ_KEYBOARD = 0x40, POKEY_IRQ_BREAK = 0x80;

int pokey_chip_count(const SoundSlot* slot);
int pokey_chip_clock(const SoundSlot* slot);
int pokey_chips_start(const SoundSlot* slot);
void pokey_chips_stop();

// The register file itself (no stream catch-up); gain scales AUDC volumes.
void pokey_store_reg(int offset, int data, int chip, int gain);
int pokey_fetch_reg(int offset, int chip);

// Memory handlers of chip N; a write first catches up every POKEY's stream.
int pokey_read(int chip, int offset);
void pokey_write(int chip, int offset, int data);
template <int N> int pokey_n_read(int offset) { return pokey_read(N, offset); }
template <int N> void pokey_n_write(int offset, int data) { pokey_write(N, offset, data); }
inline constexpr MemReadFn pokey_0_read = pokey_n_read<0>;
inline constexpr MemReadFn pokey_1_read = pokey_n_read<1>;
inline constexpr MemReadFn pokey_2_read = pokey_n_read<2>;
inline constexpr MemReadFn pokey_3_read = pokey_n_read<3>;
inline constexpr MemWriteFn pokey_0_write = pokey_n_write<0>;
inline constexpr MemWriteFn pokey_1_write = pokey_n_write<1>;
inline constexpr MemWriteFn pokey_2_write = pokey_n_write<2>;
inline constexpr MemWriteFn pokey_3_write = pokey_n_write<3>;
// One map range for all chips: chip = offset >> 3 with bit 2 cleared, register
// = (offset & 7) | ((offset & 0x20) >> 2). Chips above 3 read 0 and ignore writes.
int pokey_multi_read(int offset);
void pokey_multi_write(int offset, int data);

// Inputs from the driver. The serial input byte is ready `ticks` clock ticks
// from now; the break key with the shift state; a keyboard code pressed or
// released.
void pokey_serial_in_ready(int chip, int ticks);
void pokey_break_key_chip(int chip, int shift);
void pokey_key_code_chip(int chip, int code, int pressed);
template <int N> void pokey_n_serial_in_ready(int ticks) { pokey_serial_in_ready(N, ticks); }
template <int N> void pokey_n_break_key(int shift) { pokey_break_key_chip(N, shift); }
template <int N> void pokey_n_key_code(int code, int pressed) { pokey_key_code_chip(N, code, pressed); }
inline constexpr void (*pokey_0_serial_in_ready)(int) = pokey_n_serial_in_ready<0>;
inline constexpr void (*pokey_1_serial_in_ready)(int) = pokey_n_serial_in_ready<1>;
inline constexpr void (*pokey_2_serial_in_ready)(int) = pokey_n_serial_in_ready<2>;
inline constexpr void (*pokey_3_serial_in_ready)(int) = pokey_n_serial_in_ready<3>;
inline constexpr void (*pokey_0_break_key)(int) = pokey_n_break_key<0>;
inline constexpr void (*pokey_1_break_key)(int) = pokey_n_break_key<1>;
inline constexpr void (*pokey_2_break_key)(int) = pokey_n_break_key<2>;
inline constexpr void (*pokey_3_break_key)(int) = pokey_n_break_key<3>;
inline constexpr void (*pokey_0_key_code)(int, int) = pokey_n_key_code<0>;
inline constexpr void (*pokey_1_key_code)(int, int) = pokey_n_key_code<1>;
inline constexpr void (*pokey_2_key_code)(int, int) = pokey_n_key_code<2>;
inline constexpr void (*pokey_3_key_code)(int, int) = pokey_n_key_code<3>;

// The stream callback: renders count samples of a chip.
void Pokey_process(int chip, void* buffer, int count);

// For tests: a channel's divisor in clock ticks (0-3), and the polynomial
// tables' lengths and entries (4, 5, 9, 17 bits; 0 for the random table).
uint32_t pokey_channel_divisor(int chip, int channel);
int pokey_poly_length(int bits);
int pokey_poly_entry(int bits, int index);
