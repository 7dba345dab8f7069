// The sound interface: joins the sound chips a MachineSetup declares in its
// `sounds` rows to the core. At machine start it checks the sound-chip table,
// resets the mixer and the streams and starts each declared chip type; once a
// frame every type finishes its frame and the streams hand their buffers to the
// mixer. It keeps the frame clock that tells each chip how far into the frame
// "now" lies, answers the listings' questions about a slot, and offers four
// sound latches and the Custom type for drivers with sound code of their own.
#pragma once

#include "core/driver.h"
#include "sound/frame_clock.h"  // snd_frame_position, for the chips

// One row per sound type, indexed by type; `type` repeats the row's index.
struct SoundChipOps {
  int type;
  const char* name;
  int (*count_chips)(const SoundSlot* slot);  // may be null
  int (*chip_clock)(const SoundSlot* slot);   // may be null
  int (*start_chips)(const SoundSlot* slot);  // 0 on success
  void (*stop_chips)();                       // may be null
  void (*frame_update)();                     // may be null
  void (*reset_chips)();                      // may be null
};

extern const SoundChipOps sound_chip_ops[SOUND_TYPE_COUNT];

// 0 when every row's type equals its index; else logs the first bad row and
// returns 1 (the start of the sound system runs this on the table above).
int snd_check_chip_table(const SoundChipOps* table, int rows);

// For a chip type's start: false (with a line in the error log) when the slot
// declares more chips than the type has room for.
bool snd_chip_count_fits(const SoundSlot* slot, int max_chips);

int snd_system_start();  // 0 on success, 1 on failure
void snd_system_stop();
void snd_system_update();  // once per emulated frame, before the video update
void snd_system_reset();   // at every machine reset

const char* snd_slot_chip_name(const SoundSlot* slot);
int snd_slot_chip_count(const SoundSlot* slot);
int snd_slot_chip_clock(const SoundSlot* slot);


// Sound latches 1-4 (by number) and their memory-map handlers (the offset and a
// clear's data are ignored). A write lands at the next timer point, between CPU
// slices.
void snd_latch_write(int latch, int data);
int snd_latch_read(int latch);
void snd_latch_clear(int latch);
void snd_latch_set_clear_value(int value);

template <int N> void snd_latch_n_write(int, int data) { snd_latch_write(N, data); }
template <int N> int snd_latch_n_read(int) { return snd_latch_read(N); }
template <int N> void snd_latch_n_clear(int, int) { snd_latch_clear(N); }
inline constexpr void (*snd_latch1_write)(int, int) = snd_latch_n_write<1>;
inline constexpr void (*snd_latch2_write)(int, int) = snd_latch_n_write<2>;
inline constexpr void (*snd_latch3_write)(int, int) = snd_latch_n_write<3>;
inline constexpr void (*snd_latch4_write)(int, int) = snd_latch_n_write<4>;
inline constexpr int (*snd_latch1_read)(int) = snd_latch_n_read<1>;
inline constexpr int (*snd_latch2_read)(int) = snd_latch_n_read<2>;
inline constexpr int (*snd_latch3_read)(int) = snd_latch_n_read<3>;
inline constexpr int (*snd_latch4_read)(int) = snd_latch_n_read<4>;
inline constexpr void (*snd_latch1_clear)(int, int) = snd_latch_n_clear<1>;
inline constexpr void (*snd_latch2_clear)(int, int) = snd_latch_n_clear<2>;
inline constexpr void (*snd_latch3_clear)(int, int) = snd_latch_n_clear<3>;
inline constexpr void (*snd_latch4_clear)(int, int) = snd_latch_n_clear<4>;

// The record a driver points a SOUND_CUSTOM slot at; each hook may be null.
struct CustomSoundConfig {
  int (*start)(const SoundSlot* slot) = nullptr;  // 0 on success
  void (*stop)() = nullptr;
  void (*update)() = nullptr;
};

int custom_chips_start(const SoundSlot* slot);
void custom_chips_stop();
void custom_chips_update();
