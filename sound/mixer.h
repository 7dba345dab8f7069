// The mixer: the 16 output channels that the platform plays as voices. Every
// sound source claims channels here and hands over one frame of stream data per
// channel per frame, or plays one-shot samples. Each channel has a name for the
// user interface, a pan, the driver's default level, the user's level (kept in
// the per-system settings file) and a run-time volume of its source; the voice
// gets user level x volume / 100.
#pragma once
#include <cstdint>

struct OsdFile;

inline constexpr int MIXER_MAX_CHANNELS = 16;
inline constexpr int MIXER_NAME_MAX = 39;       // characters of a channel name
inline constexpr int MIXER_LEVELS_RECORD = 32;  // bytes of the stored-levels record

// Level word: bits 0-7 the level (0-100 per cent; above 100 read as 0-255 and
// scaled by 25/255), bits 8-15 the pan (0 centre, 1 left, 2 right; above 2 read as centre).
constexpr int mix_level_word(int level, int pan) { return (level & 0xff) | ((pan & 0xff) << 8); }

int mix_reset_all();
void mix_shutdown();

// Claim the next channel (or n consecutive ones). More than 16 channels end the
// program with exit code 1.
int mix_channel_claim(int level_word);
int mix_channels_claim(int n, const int* level_words);

void mix_channel_set_name(int channel, const char* name);
const char* mix_channel_get_name(int channel);  // null for an unused channel

void mix_channel_set_volume(int channel, int volume);
void mix_channel_set_level(int channel, int level);
int mix_channel_get_level(int channel);
int mix_channel_get_default_level(int channel);
int mix_channel_get_pan(int channel);

void mix_channel_play8(int channel, const int8_t* data, int length, int frequency, int loop);
void mix_channel_play16(int channel, const int16_t* data, int length, int frequency, int loop);
void mix_channel_stream8(int channel, const int8_t* buffer, int length, int frequency);
void mix_channel_stream16(int channel, const int16_t* buffer, int length, int frequency);
// A playing sample's voice: a new rate, halted, and whether it has stopped
// (nonzero once stopped, 0 while it plays, -1 when sound is off).
void mix_channel_set_rate(int channel, int frequency);
void mix_channel_halt(int channel);
int mix_channel_stopped(int channel);

// The 32-byte stored-levels record of the settings file, at the file's current
// position: 16 default levels, then 16 user levels (255 for unused channels).
// Load runs before the sound system claims its channels; a short record leaves
// the missing levels at 255.
void mix_levels_load(OsdFile* file);
void mix_levels_save(OsdFile* file);
// The same record in memory (the settings file's hooks): taken before the
// channels are claimed (user levels over 100 applied as 100), filled from
// the claimed channels before a save.
void mix_levels_from_record(const uint8_t* record);
void mix_levels_to_record(uint8_t* record);

// The platform's voices that the channels play on (the osd_voice_* calls of
// platform/sound_output.h). They start as the voices themselves; tests put a
// capture here.
struct MixerVoices {
  void (*play8)(int voice, const int8_t* data, int length, int rate, int volume, int loop);
  void (*play16)(int voice, const int16_t* data, int length, int rate, int volume, int loop);
  void (*queue8)(int voice, const int8_t* data, int length, int rate, int volume, int pan);
  void (*queue16)(int voice, const int16_t* data, int length, int rate, int volume, int pan);
  void (*set_volume)(int voice, int volume);
  void (*set_rate)(int voice, int rate);
  void (*halt)(int voice);
  int (*stopped)(int voice);
};
extern MixerVoices mixer_voices;
// Back to the platform's own voices.
void mixer_voices_reset();
