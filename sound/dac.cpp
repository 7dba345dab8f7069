#include "sound/dac.h"

#include <cstdint>
#include <cstdio>

#include "sound/sndintrf.h"
#include "sound/streams.h"

namespace {

struct Dac {
  int channel = -1;  // -1 until started
  int output = 0;    // signed 16-bit sample
};

Dac chips[DAC_MAX_CHIPS];
int unsigned_table[256];  // k x 257 / 2: 0 to 32767
int bipolar_table[256];   // k x 257 - 32768: -32768 to 32767

// A new level lands on the sample where it was written: the stream is caught
// up to now with the old one first. The same level again renders nothing.
void set_output(int chip, int value) {
  if (chip < 0 || chip >= DAC_MAX_CHIPS || chips[chip].channel < 0) return;
  Dac& d = chips[chip];
  if (value == d.output) return;
  snd_stream_catch_up(d.channel, 0);
  d.output = value;
}

}  // namespace

int dac_chip_count(const SoundSlot* slot) { return static_cast<const DacConfig*>(slot->config)->count; }

int dac_chips_start(const SoundSlot* slot) {
  const DacConfig* cfg = static_cast<const DacConfig*>(slot->config);
  if (!snd_chip_count_fits(slot, DAC_MAX_CHIPS)) return 1;
  for (int k = 0; k < 256; ++k) {
    unsigned_table[k] = k * 257 / 2;
    bipolar_table[k] = k * 257 - 32768;
  }
  for (int j = 0; j < cfg->count; ++j) {
    char name[16];
    std::snprintf(name, sizeof name, "DAC #%d", j);
    // Always 16-bit, whatever the machine's sample bits.
    chips[j].channel = snd_stream_open(name, cfg->levels[j], Machine->audio_rate, 16, j, dac_fill_stream);
    if (chips[j].channel < 0) return 1;
    chips[j].output = 0;
  }
  return 0;
}

void dac_level_write(int chip, int level) { set_output(chip, unsigned_table[level & 0xff]); }
void dac_signed_level_write(int chip, int level) { set_output(chip, bipolar_table[level & 0xff]); }
void dac_level16_write(int chip, int value) { set_output(chip, (value & 0xffff) >> 1); }
void dac_signed_level16_write(int chip, int value) { set_output(chip, (value & 0xffff) - 32768); }

void dac_fill_stream(int chip, void* buffer, int count) {
  if (chip < 0 || chip >= DAC_MAX_CHIPS) return;
  int16_t* out = static_cast<int16_t*>(buffer);
  const int16_t v = static_cast<int16_t>(chips[chip].output);
  for (int i = 0; i < count; ++i) out[i] = v;
}
