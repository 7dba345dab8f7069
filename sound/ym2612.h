// The YM2612 interface: up to two YM2612 FM chips (the OPN core, fm_opn) as the
// sound type SOUND_YM2612. Each chip renders one two-channel stream (left and
// right), runs its timers A and B on the core's timers and reports its
// interrupt line to the driver. A CPU reaches each chip through four
// addresses, given here as seven handlers per chip (A1 A0 fixed per handler).
#pragma once

#include "core/driver.h"
#include "core/memory.h"
#include "sound/fm_opn.h"

inline constexpr int YM2612_MAX_CHIPS = 2;

// The record a SOUND_YM2612 slot points at.
struct Ym2612Config {
  int count = 0;                       // 1 or 2
  int clock = 0;                       // Hz, the same for every chip
  int levels[YM2612_MAX_CHIPS] = {};   // mixer level word per chip, for both its channels
  void (*irq_handler[YM2612_MAX_CHIPS])(int state) = {};  // 1 raised, 0 cleared; may be null
};

int ym2612_chips_start(const SoundSlot* slot);  // 0 on success
void ym2612_chips_stop();
void ym2612_chips_reset();

// Catches chip n's stream up to now once more than 100 microseconds are due.
void ym2612_request_update(int chip);

// Handlers by address line pair A1 A0 (the offset is ignored).
template <int N, int A> int ym2612_n_read(int) { return opn2_read(N, A) & 0xff; }
template <int N, int A> void ym2612_n_write(int, int data) { opn2_write(N, A, data); }

inline constexpr MemReadFn ym2612_0_read_a0 = ym2612_n_read<0, 0>;    // status
inline constexpr MemReadFn ym2612_0_read_a1 = ym2612_n_read<0, 1>;
inline constexpr MemReadFn ym2612_0_read_a2 = ym2612_n_read<0, 2>;
inline constexpr MemWriteFn ym2612_0_write_a0 = ym2612_n_write<0, 0>;  // part I address
inline constexpr MemWriteFn ym2612_0_write_a1 = ym2612_n_write<0, 1>;  // part I data
inline constexpr MemWriteFn ym2612_0_write_a2 = ym2612_n_write<0, 2>;  // part II address
inline constexpr MemWriteFn ym2612_0_write_a3 = ym2612_n_write<0, 3>;  // part II data
inline constexpr MemReadFn ym2612_1_read_a0 = ym2612_n_read<1, 0>;
inline constexpr MemReadFn ym2612_1_read_a1 = ym2612_n_read<1, 1>;
inline constexpr MemReadFn ym2612_1_read_a2 = ym2612_n_read<1, 2>;
inline constexpr MemWriteFn ym2612_1_write_a0 = ym2612_n_write<1, 0>;
inline constexpr MemWriteFn ym2612_1_write_a1 = ym2612_n_write<1, 1>;
inline constexpr MemWriteFn ym2612_1_write_a2 = ym2612_n_write<1, 2>;
inline constexpr MemWriteFn ym2612_1_write_a3 = ym2612_n_write<1, 3>;

// Chip n's stream (its first channel), -1 when not started.
int ym2612_stream(int chip);
