// What the sound system and the user interface ask of the host's sound
// output: 16 voices, one per mixer channel, playing one-shot or looping
// samples or one emulated frame of stream data at a time, and the master
// volume. A machine sample rate of 0 (`Machine->audio_rate`) means no sound:
// every call below is then a no-op. The platform layer implements it.
#pragma once
#include <cstdint>

inline constexpr int SOUND_VOICE_COUNT = 16;

// Stream pan codes of the queue calls.
inline constexpr int VOICE_PAN_CENTRE = 0;
inline constexpr int VOICE_PAN_LEFT = 1;
inline constexpr int VOICE_PAN_RIGHT = 2;

// Volumes are percentages; a value above 100 is read on a 0-255 scale and
// becomes value x 25 / 255 (so 255 is 25). The mixer's level words follow the
// same rule, so both sides use this one conversion.
constexpr int sound_volume_percent(int volume) { return volume > 100 ? volume * 25 / 255 : volume; }

// One-shot or looping signed samples; length in bytes, rate in Hz.
void osd_voice_play8(int voice, const int8_t* data, int length, int rate, int volume, int loop);
void osd_voice_play16(int voice, const int16_t* data, int length, int rate, int volume, int loop);
// One frame of stream data for the voice, played by the next output pump; a
// later call in the same frame replaces it. The data may be reused after the call.
void osd_voice_queue8(int voice, const int8_t* data, int length, int rate, int volume, int pan);
void osd_voice_queue16(int voice, const int16_t* data, int length, int rate, int volume, int pan);
void osd_voice_set_rate(int voice, int rate);
void osd_voice_set_volume(int voice, int volume);
void osd_voice_halt(int voice);
void osd_voice_resume(int voice);
// Nonzero once the voice has stopped, 0 while it plays, -1 when sound is off.
int osd_voice_stopped(int voice);

// Attenuation in dB, limited to -32..0.
void sound_set_master_attenuation(int db);
int sound_master_attenuation();
// Mutes (0) or restores (1) the master volume.
void osd_set_audible(int on);
