// The PC's loudspeaker: counter 2 of the 8253 and bits 0-1 of the 8255's
// port B (gate and data) choose one of three eight-step patterns, played on
// the 8-bit stream "PC speaker": silence (both off), a constant level (one
// of them on) or a wave at the counter's pitch (both on).
//
// The pitch is 1,193,180 / reload Hz: a pattern step lasts reload / 8 ticks
// of the timer's clock. The stream runs at the output rate; a stream at the
// counter's own 2,711 Hz could not carry the tones it makes.
#pragma once
#include <cstdint>

#include "sound/sndintrf.h"

extern const CustomSoundConfig pc_speaker_sound;

struct PcSpeaker {
  int channel = -1;
  uint32_t reload = 2711;  // counter 2's reload, re-read at every stream update
  int mode = 0;
  int step = 0;
  double countdown = 0;  // in eighths of a timer tick
};
extern PcSpeaker pc_speaker;

extern const int8_t pc_speaker_patterns[3][8];

int pc_sh_start(const SoundSlot* slot);
void pc_sh_stop();
void pc_sh_update();
void pc_speaker_stream_update(int param, void* buffer, int length);
