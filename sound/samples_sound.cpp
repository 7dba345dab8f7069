/*
 * Plays the loaded sample set on a group of mixer channels. Starting it stores the set in
 * Machine->samples, claims the channels and keeps the first one's number and the count. The play,
 * adjust, stop and query calls then check the caller's channel against that count and add it to
 * the first number. They do nothing while the audio rate is 0.
 */
#include "sound/samples_sound.h"

#include <cstdio>

#include "core/errorlog.h"
#include "formats/samples.h"
#include "sound/mixer.h"

namespace {

int channel_count = 0;
int first_channel = 0;

bool sound_on() { return Machine->audio_rate != 0; }

// A channel outside the claimed group logs `what` and is refused.
bool valid_channel(int channel, const char* what) {
  if (channel >= 0 && channel < channel_count) return true;
  logerror("error: %s() called with channel = %d, but only %d channels allocated\n", what, channel, channel_count);
  return false;
}

}  // namespace

int samples_chip_count(const SoundSlot* slot) { return static_cast<const SampleSetConfig*>(slot->config)->channels; }

int samples_sound_start(const SoundSlot* slot) {
  const SampleSetConfig* cfg = static_cast<const SampleSetConfig*>(slot->config);
  Machine->samples = samples_load(cfg->names, Machine->game ? Machine->game->name : "");
  channel_count = cfg->channels;
  first_channel = 0;
  for (int i = 0; i < channel_count; ++i) {
    const int ch = mix_channel_claim(cfg->level);
    // Only the first number is kept, so the later calls rely on the claimed channels being
    // consecutive.
    if (i == 0) first_channel = ch;
    char name[24];
    std::snprintf(name, sizeof name, "Sample #%d", i);
    mix_channel_set_name(ch, name);
  }
  return 0;
}

void sample_start(int channel, int number, int loop) {
  const SampleSet* set = Machine->samples;
  if (!sound_on() || !set) return;
  // A missing sample is skipped without a log line. A number out of range passes this test and is
  // logged below, after the channel check.
  if (number >= 0 && number < set->total && !set->sample[number]) return;  // its file was missing
  if (!valid_channel(channel, "sample_start")) return;
  if (number < 0 || number >= set->total) {
    logerror("error: sample_start() called with samplenum = %d, but only %d samples available\n", number,
             set->total);
    return;
  }
  const Sample& s = *set->sample[number];
  logerror("play %d bit sample %d, channel %d\n", s.resolution, number, channel);
  if (s.resolution == 16)
    mix_channel_play16(first_channel + channel, s.data16(), s.length, s.frequency, loop);
  else
    mix_channel_play8(first_channel + channel, s.data8(), s.length, s.frequency, loop);
}

void sample_adjust_freq(int channel, int frequency) {
  if (!sound_on() || !Machine->samples || !valid_channel(channel, "sample_adjust")) return;
  mix_channel_set_rate(first_channel + channel, frequency);
}

void sample_adjust_volume(int channel, int volume) {
  if (!sound_on() || !Machine->samples || !valid_channel(channel, "sample_adjust")) return;
  // Scales 0-255 to the mixer's 0-100, rounding down: 128 becomes 50 and 255 becomes 100.
  mix_channel_set_volume(first_channel + channel, volume * 100 / 255);
}

void sample_stop(int channel) {
  if (!sound_on() || !valid_channel(channel, "sample_stop")) return;
  mix_channel_halt(first_channel + channel);
}

int sample_playing(int channel) {
  if (!sound_on() || !valid_channel(channel, "sample_playing")) return 0;
  return mix_channel_stopped(first_channel + channel) == 0 ? 1 : 0;
}
