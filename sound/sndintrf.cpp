/*
 * Turns the sound rows of the machine setup into calls on the chip types: a row's kind picks an
 * entry of function pointers, and start, stop, frame end and reset go through that entry. A
 * successful start of a row raises started_rows, and the later loops walk just that many rows.
 * Streams and mixer come up before the chips and go down after them. The sound latches keep
 * separate state, normally filled from timer callbacks.
 */
#include "sound/sndintrf.h"

#include "core/errorlog.h"
#include "core/profiler.h"
#include "core/timer.h"
#include "formats/samples.h"
#include "sound/astrocade.h"
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "sound/frame_clock.h"
#include "sound/mixer.h"
#include "sound/nes_psg.h"
#include "sound/pokey.h"
#include "sound/samples_sound.h"
#include "sound/sn76496.h"
#include "sound/streams.h"
#include "sound/tia.h"
#include "sound/tms5220.h"
#include "sound/ym2612.h"
#include "sound/ym3812.h"

namespace {

// Word n (from 1) of a configuration record: every sound record begins with
// int words (as a rule the chip count and the clock).
template <int N>
int config_word(const SoundSlot* slot) {
  // A missing slot or record reads as 0. The cast holds only while the record's first members are
  // ints.
  return slot && slot->config ? static_cast<const int*>(slot->config)[N - 1] : 0;
}

}  // namespace

// clang-format off
constexpr SoundChipOps sound_chip_ops[SOUND_TYPE_COUNT] = {
  //  type            name          count                clock                start                   stop                   frame update             reset
  { SOUND_NONE,       "",           nullptr,             nullptr,             nullptr,                nullptr,               nullptr,                 nullptr },
  { SOUND_CUSTOM,     "Custom",     nullptr,             nullptr,             custom_chips_start,     custom_chips_stop,     custom_chips_update,     nullptr },
  { SOUND_SAMPLES,    "Samples",    nullptr,             nullptr,             samples_sound_start,    nullptr,               nullptr,                 nullptr },
  { SOUND_DAC,        "DAC",        dac_chip_count,      nullptr,             dac_chips_start,        nullptr,               nullptr,                 nullptr },
  { SOUND_AY8910,     "AY-8910",    ay8910_chip_count,   ay8910_chip_clock,   ay8910_chips_start,     nullptr,               nullptr,                 nullptr },
  { SOUND_YM2612,     "YM-2612",    config_word<1>,      config_word<2>,      ym2612_chips_start,     ym2612_chips_stop,     nullptr,                 ym2612_chips_reset },
  { SOUND_YM3812,     "YM-3812",    config_word<1>,      config_word<2>,      ym3812_chips_start,     ym3812_chips_stop,     nullptr,                 nullptr },
  { SOUND_SN76496,    "SN76496",    sn76496_chip_count,  sn76496_chip_clock,  sn76496_chips_start,    nullptr,               nullptr,                 nullptr },
  { SOUND_POKEY,      "Pokey",      pokey_chip_count,    pokey_chip_clock,    pokey_chips_start,      pokey_chips_stop,      nullptr,                 nullptr },
  { SOUND_TIA,        "TIA",        nullptr,             tia_chip_clock,      tia_chips_start,        tia_chips_stop,        tia_frame_update,        nullptr },
  { SOUND_NES,        "NES",        config_word<1>,      config_word<2>,      nespsg_chips_start,     nespsg_chips_stop,     nespsg_frame_update,     nullptr },
  { SOUND_ASTROCADE,  "Astrocade",  config_word<1>,      config_word<2>,      astrocade_chips_start,  astrocade_chips_stop,  astrocade_frame_update,  nullptr },
  { SOUND_TMS5520,    "TMS5520",    nullptr,             tms5220_chip_clock,  tms5220_chips_start,    tms5220_chips_stop,    tms5220_frame_update,    nullptr },
};
// clang-format on

namespace {

// Checked at compile time because ops_of indexes the table by kind: a row out of place would run
// another chip type's functions.
consteval bool rows_match_types(const SoundChipOps (&table)[SOUND_TYPE_COUNT]) {
  for (int i = 0; i < SOUND_TYPE_COUNT; ++i)
    if (table[i].type != i) return false;
  return true;
}
static_assert(rows_match_types(sound_chip_ops), "a sound-chip row's type differs from its index");

int started_rows = 0;  // sound rows of the machine setup started so far

// Null for a null slot or a kind outside the table. SOUND_NONE does have a row, with null hooks
// and an empty name.
const SoundChipOps* ops_of(const SoundSlot* slot) {
  if (!slot || slot->kind < 0 || slot->kind >= SOUND_TYPE_COUNT) return nullptr;
  return &sound_chip_ops[slot->kind];
}

// Only for i below started_rows: those rows passed the setup and kind checks in snd_system_start,
// so ops_of finds an entry for them.
const SoundSlot* started_slot(int i) { return &Machine->setup->sounds[i]; }

}  // namespace

int snd_check_chip_table(const SoundChipOps* table, int rows) {
  for (int i = 0; i < rows; ++i) {
    if (table[i].type != i) {
      logerror("Sound #%d wrong ID %d: check the sound-chip table!\n", i, table[i].type);
      return 1;
    }
  }
  return 0;
}

// A type with no count function counts as 0 chips and so passes any limit of 0 or more.
bool snd_chip_count_fits(const SoundSlot* slot, int max_chips) {
  int count = snd_slot_chip_count(slot);
  if (count <= max_chips) return true;
  logerror("%s: %d chips declared, at most %d\n", snd_slot_chip_name(slot), count, max_chips);
  return false;
}

int snd_system_start() {
  if (snd_check_chip_table(sound_chip_ops, SOUND_TYPE_COUNT) != 0) return 1;
  Machine->samples = nullptr;
  // Chip starts claim mixer channels and open streams, so both must be reset before the first row
  // starts.
  if (mix_reset_all() != 0 || snd_streams_start() != 0) return 1;
  started_rows = 0;
  const MachineSetup* setup = Machine->setup;
  // The first SOUND_NONE ends the list: with kinds AY8910, NONE, DAC only row 0 starts. A null
  // setup starts nothing and still succeeds.
  for (int i = 0; setup && i < MAX_SOUND && setup->sounds[i].kind != SOUND_NONE; ++i) {
    const SoundSlot* slot = &setup->sounds[i];
    const SoundChipOps* ops = ops_of(slot);
    if (!ops) {
      logerror("Sound #%d: unknown sound type %d\n", i, slot->kind);
      return 1;
    }
    if (ops->start_chips && ops->start_chips(slot) != 0) return 1;
    started_rows = i + 1;
  }
  snd_frame_clock_start();
  return 0;
}

// Chips stop first, before the streams and the mixer go. The hooks take no slot, so a type
// declared in two rows has its stop hook called twice.
void snd_system_stop() {
  for (int i = 0; i < started_rows; ++i) {
    const SoundChipOps* ops = ops_of(started_slot(i));
    if (ops->stop_chips) ops->stop_chips();
  }
  started_rows = 0;
  snd_streams_stop();
  mix_shutdown();
  snd_frame_clock_stop();
  samples_free(Machine->samples);
  Machine->samples = nullptr;
}

void snd_system_update() {
  prof_mark(PROFILER_SOUND);
  for (int i = 0; i < started_rows; ++i) {
    const SoundChipOps* ops = ops_of(started_slot(i));
    if (ops->frame_update) ops->frame_update();
  }
  // Comes after the chips' own frame work, so what they render there still belongs to this frame.
  // With sound on it sets the stream positions back to 0, and the frame clock restarts next so
  // that both count from the same point.
  snd_streams_end_frame();
  snd_frame_clock_restart();  // positions count from now
  prof_mark(PROFILER_END);
}

void snd_system_reset() {
  for (int i = 0; i < started_rows; ++i) {
    const SoundChipOps* ops = ops_of(started_slot(i));
    if (ops->reset_chips) ops->reset_chips();
  }
}

const char* snd_slot_chip_name(const SoundSlot* slot) {
  const SoundChipOps* ops = ops_of(slot);
  return ops ? ops->name : "";
}

// 0 means either an unknown slot or a type without a count function, such as the TIA.
int snd_slot_chip_count(const SoundSlot* slot) {
  const SoundChipOps* ops = ops_of(slot);
  return ops && ops->count_chips ? ops->count_chips(slot) : 0;
}

int snd_slot_chip_clock(const SoundSlot* slot) {
  const SoundChipOps* ops = ops_of(slot);
  return ops && ops->chip_clock ? ops->chip_clock(slot) : 0;
}


// --- sound latches ---

namespace {

struct SoundLatch {
  int value = 0;
  int read = 0;  // read since the last store
};

SoundLatch latches[4];
int latch_clear_value = 0;

constexpr const char* latch_warnings[4] = {
    "Warning: sound latch written before being read. Previous: %02x, new: %02x\n",
    "Warning: sound latch 2 written before being read. Previous: %02x, new: %02x\n",
    "Warning: sound latch 3 written before being read. Previous: %02x, new: %02x\n",
    "Warning: sound latch 4 written before being read. Previous: %02x, new: %02x\n",
};

bool valid_latch(int n) { return n >= 1 && n <= 4; }

// The timer callback carries a single int, taken up by the data, so the latch number is built into
// the function as N.
template <int N>
void latch_store(int data) {
  SoundLatch& l = latches[N - 1];
  // Logs only a lost value: one not read yet and different from the new one. A latch begins as 0
  // and unread, so a first store of 5 is logged with previous 00.
  if (errorlog && !l.read && data != l.value) logerror(latch_warnings[N - 1], l.value, data);
  l.value = data;
  l.read = 0;
}

constexpr TimerCallback latch_stores[4] = {latch_store<1>, latch_store<2>, latch_store<3>, latch_store<4>};

}  // namespace

// Until the timer fires, a read still returns the old value. Numbers outside 1 to 4 are ignored.
void snd_latch_write(int n, int data) {
  if (!valid_latch(n)) return;
  // Delivered through a zero-delay timer so that the value lands between CPU
  // slices; with no timer free it is stored at once rather than lost.
  if (!timer_add_oneshot(0, data, latch_stores[n - 1])) latch_stores[n - 1](data);
}

int snd_latch_read(int n) {
  if (!valid_latch(n)) return 0;
  latches[n - 1].read = 1;
  return latches[n - 1].value;
}

// Acts at once, not through the timer, so a write still waiting lands afterwards and replaces the
// clear value. The read mark stays as it was.
void snd_latch_clear(int n) {
  if (valid_latch(n)) latches[n - 1].value = latch_clear_value;
}

void snd_latch_set_clear_value(int value) { latch_clear_value = value; }

// --- the Custom type ---

namespace {
// The stop and update hooks get no slot, so they find the record here. It is the driver's own
// object, not a copy, and must outlive the run of the sound system.
const CustomSoundConfig* custom_config = nullptr;  // of the Custom slot started last
}

// The slot must not be null; a null record or start hook counts as success.
int custom_chips_start(const SoundSlot* slot) {
  custom_config = static_cast<const CustomSoundConfig*>(slot->config);
  return custom_config && custom_config->start ? custom_config->start(slot) : 0;
}

void custom_chips_stop() {
  if (custom_config && custom_config->stop) custom_config->stop();
}

void custom_chips_update() {
  if (custom_config && custom_config->update) custom_config->update();
}
