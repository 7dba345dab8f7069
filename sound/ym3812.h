// The YM3812 interface: up to two OPL FM chips as the sound type SOUND_YM3812,
// reached by a CPU through three I/O addresses (status read, register-address
// write, register-data write). The sound comes from one of two back ends,
// chosen at each start by the run option `use_emulated_ym3812`:
// - emulated: each chip is an OPL core (fm_opl) rendering its own mono
//   stream, with its timers on the core's timers;
// - real chip: the register writes go out through an OplPort (the OPL2 chip of
//   a sound card), the channel frequencies converted to the card's clock; the
//   timers, status and interrupt line are modelled here, because the program
//   must see them at emulated time.
// The starts of the YM3526 and the Y8950 are the same with their variant codes.
#pragma once

#include "core/driver.h"
#include "core/memory.h"

struct OplChip;

inline constexpr int YM3812_MAX_CHIPS = 2;

// The record a SOUND_YM3812 slot points at.
struct Ym3812Config {
  int count = 0;                      // 1 or 2
  int clock = 0;                      // Hz, the same for every chip
  int levels[YM3812_MAX_CHIPS] = {};  // mixer level word per chip
  void (*irq_handler[YM3812_MAX_CHIPS])(int state) = {};  // 1 raised, 0 cleared; may be null
};

// The card's two port operations for the real-chip back end. This host has
// no OPL ports: by default the writes are dropped; tests capture them, and a
// port may feed an OPL core of our own (ym3812_port_feed).
struct OplPort {
  void (*select_register)(int chip, int reg);
  void (*write_data)(int chip, int value);
};
extern OplPort ym3812_opl_port;
// Makes ym3812_opl_port play the card's writes (chip 0's) on `chip`; null
// drops them again.
void ym3812_port_feed(OplChip* chip);

int ym3812_chips_start(const SoundSlot* slot);  // 0 on success
int ym3526_chips_start(const SoundSlot* slot);
int y8950_chips_start(const SoundSlot* slot);
void ym3812_chips_stop();

int ym3812_status_read(int chip);
void ym3812_control_write(int chip, int value);
void ym3812_data_write(int chip, int value);
int ym3812_data_read(int chip);

// The OPL core record of an emulated chip (null otherwise), for the tests.
OplChip* ym3812_emulated_chip(int chip);

// Port handlers per chip N (the offset is ignored).
template <int N> int ym3812_n_status_read(int) { return ym3812_status_read(N); }
template <int N> void ym3812_n_control_write(int, int data) { ym3812_control_write(N, data); }
template <int N> void ym3812_n_data_write(int, int data) { ym3812_data_write(N, data); }
template <int N> int ym3812_n_data_read(int) { return ym3812_data_read(N); }
inline constexpr PortReadFn ym3812_0_status_read = ym3812_n_status_read<0>;
inline constexpr PortWriteFn ym3812_0_control_write = ym3812_n_control_write<0>;
inline constexpr PortWriteFn ym3812_0_data_write = ym3812_n_data_write<0>;
inline constexpr PortReadFn ym3812_0_data_read = ym3812_n_data_read<0>;
inline constexpr PortReadFn ym3812_1_status_read = ym3812_n_status_read<1>;
inline constexpr PortWriteFn ym3812_1_control_write = ym3812_n_control_write<1>;
inline constexpr PortWriteFn ym3812_1_data_write = ym3812_n_data_write<1>;
inline constexpr PortReadFn ym3812_1_data_read = ym3812_n_data_read<1>;
