#include "sound/mixer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/sound.h"

namespace {

struct MixerChannel {
  char name[MIXER_NAME_MAX + 1] = "";
  uint8_t default_level = 255;  // 255: unused
  uint8_t user_level = 255;
  int pan = 0;
  int volume = 100;
  bool streamed = false;  // its levels reach the voice with each frame
};

MixerChannel channels[MIXER_MAX_CHANNELS];
int claimed = 0;

// Levels read from the settings file; 0 until a file was read.
uint8_t stored_default[MIXER_MAX_CHANNELS] = {};
uint8_t stored_user[MIXER_MAX_CHANNELS] = {};
bool stored_mismatch = false;  // some channel's default changed since they were saved

bool valid(int channel) { return channel >= 0 && channel < MIXER_MAX_CHANNELS; }

int voice_volume(const MixerChannel& c) { return c.user_level * c.volume / 100; }

// Checked before any channel is touched, so the table is never overrun. The
// message also goes to standard error, where the user sees it without a log.
[[noreturn]] void too_many_channels(int requested) {
  logerror("Too many mixer channels (requested %d, available %d)\n", requested, MIXER_MAX_CHANNELS);
  std::fprintf(stderr, "Too many mixer channels (requested %d, available %d)\n", requested, MIXER_MAX_CHANNELS);
  std::exit(1);
}

int claim_one(int level_word) {
  if (claimed < 0 || claimed >= MIXER_MAX_CHANNELS) too_many_channels(claimed + 1);
  int ch = claimed;
  MixerChannel& c = channels[ch];
  c.volume = 100;
  c.default_level = static_cast<uint8_t>(sound_volume_percent(level_word & 0xff));
  int user;
  if (stored_mismatch) {
    user = c.default_level;
  } else if (stored_default[ch] == c.default_level) {
    // A record cut short stores no user level (255): the default stands in.
    user = stored_user[ch] == 255 ? c.default_level : stored_user[ch];
  } else {
    // The user's levels come back only while every channel claimed so far has
    // the default it had when they were saved.
    stored_mismatch = true;
    for (int i = 0; i < ch; ++i) mix_channel_set_level(i, channels[i].default_level);
    user = c.default_level;
  }
  mix_channel_set_level(ch, user);
  c.pan = (level_word >> 8) & 0xff;
  if (c.pan > 2) c.pan = 0;  // no such pan (0xFF of an all-ones word): centre
  mix_channel_set_name(ch, nullptr);
  ++claimed;
  return ch;
}

constexpr MixerVoices platform_voices = {osd_voice_play8,      osd_voice_play16,   osd_voice_queue8,
                                         osd_voice_queue16,    osd_voice_set_volume, osd_voice_set_rate,
                                         osd_voice_halt,       osd_voice_stopped};

}  // namespace

MixerVoices mixer_voices = platform_voices;
void mixer_voices_reset() { mixer_voices = platform_voices; }

int mix_reset_all() {
  claimed = 0;
  for (MixerChannel& c : channels) c = MixerChannel{};
  return 0;
}

void mix_shutdown() {}

int mix_channel_claim(int level_word) { return claim_one(level_word); }

int mix_channels_claim(int n, const int* level_words) {
  if (n < 0 || claimed + n > MIXER_MAX_CHANNELS) too_many_channels(claimed + n);
  int first = claimed;
  for (int i = 0; i < n; ++i) claim_one(level_words[i]);
  return first;
}

void mix_channel_set_name(int channel, const char* name) {
  if (!valid(channel)) return;
  MixerChannel& c = channels[channel];
  char text[128];
  if (name)
    std::snprintf(text, sizeof text, "%s", name);
  else
    std::snprintf(text, sizeof text, "<channel #%d>", channel);
  const char* suffix = c.pan == 1 ? " (Lt)" : c.pan == 2 ? " (Rt)" : "";
  // A name too long for the field keeps its pan suffix and loses its end.
  size_t room = MIXER_NAME_MAX - std::strlen(suffix);
  if (std::strlen(text) > room) text[room] = '\0';
  std::snprintf(c.name, sizeof c.name, "%s%s", text, suffix);
}

const char* mix_channel_get_name(int channel) {
  if (!valid(channel) || channels[channel].name[0] == '\0') return nullptr;
  return channels[channel].name;
}

void mix_channel_set_volume(int channel, int volume) {
  if (!valid(channel)) return;
  MixerChannel& c = channels[channel];
  c.volume = volume;
  if (!c.streamed) mixer_voices.set_volume(channel, voice_volume(c));
}

void mix_channel_set_level(int channel, int level) {
  if (!valid(channel)) return;
  MixerChannel& c = channels[channel];
  c.user_level = static_cast<uint8_t>(level);
  if (!c.streamed) mixer_voices.set_volume(channel, voice_volume(c));
}

int mix_channel_get_level(int channel) { return valid(channel) ? channels[channel].user_level : 255; }
int mix_channel_get_default_level(int channel) { return valid(channel) ? channels[channel].default_level : 255; }
int mix_channel_get_pan(int channel) { return valid(channel) ? channels[channel].pan : 0; }

void mix_channel_play8(int channel, const int8_t* data, int length, int frequency, int loop) {
  if (!valid(channel)) return;
  mixer_voices.play8(channel, data, length, frequency, voice_volume(channels[channel]), loop);
}

void mix_channel_set_rate(int channel, int frequency) {
  if (valid(channel)) mixer_voices.set_rate(channel, frequency);
}

void mix_channel_halt(int channel) {
  if (valid(channel)) mixer_voices.halt(channel);
}

int mix_channel_stopped(int channel) { return valid(channel) ? mixer_voices.stopped(channel) : 1; }

void mix_channel_play16(int channel, const int16_t* data, int length, int frequency, int loop) {
  if (!valid(channel)) return;
  mixer_voices.play16(channel, data, length, frequency, voice_volume(channels[channel]), loop);
}

void mix_channel_stream8(int channel, const int8_t* buffer, int length, int frequency) {
  if (!valid(channel)) return;
  MixerChannel& c = channels[channel];
  mixer_voices.queue8(channel, buffer, length, frequency, voice_volume(c), c.pan);
  c.streamed = true;
}

void mix_channel_stream16(int channel, const int16_t* buffer, int length, int frequency) {
  if (!valid(channel)) return;
  MixerChannel& c = channels[channel];
  mixer_voices.queue16(channel, buffer, length, frequency, voice_volume(c), c.pan);
  c.streamed = true;
}

void mix_levels_from_record(const uint8_t* record) {
  stored_mismatch = false;
  std::memcpy(stored_default, record, MIXER_MAX_CHANNELS);
  std::memcpy(stored_user, record + MIXER_MAX_CHANNELS, MIXER_MAX_CHANNELS);
  // A user level past 100 per cent comes from a damaged file: it is applied
  // as 100 (255 stays "none stored").
  for (uint8_t& level : stored_user)
    if (level > 100 && level != 255) level = 100;
}

void mix_levels_to_record(uint8_t* record) {
  for (int i = 0; i < MIXER_MAX_CHANNELS; ++i) {
    record[i] = channels[i].default_level;
    record[MIXER_MAX_CHANNELS + i] = channels[i].user_level;
  }
}

void mix_levels_load(OsdFile* file) {
  uint8_t record[MIXER_LEVELS_RECORD];
  // A short file leaves the rest at 255, which no claimed channel matches.
  std::memset(record, 255, sizeof record);
  osd_fgetbytes(file, record, MIXER_MAX_CHANNELS);
  osd_fgetbytes(file, record + MIXER_MAX_CHANNELS, MIXER_MAX_CHANNELS);
  mix_levels_from_record(record);
}

void mix_levels_save(OsdFile* file) {
  uint8_t record[MIXER_LEVELS_RECORD];
  mix_levels_to_record(record);
  osd_fputbytes(file, record, MIXER_MAX_CHANNELS);
  osd_fputbytes(file, record + MIXER_MAX_CHANNELS, MIXER_MAX_CHANNELS);
}
