// The sound output's 16 voices as the sound system drives them: one voice per
// mixer channel, playing one-shot or looping samples or one emulated frame of
// stream data at a time. The platform layer implements these; until it does,
// sound/sound_output_default.cpp links do-nothing stand-ins.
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

// The output device itself (the platform's sound output).
// Starts the audio kit once at program start; 0, or 1 when it cannot start.
int sound_register_drivers();
// Opens the sound output for the run: 0 (also with no sound), 1 on failure.
int sound_open_output();
void sound_close_output();
