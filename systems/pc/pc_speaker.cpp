// The PC speaker's stream and its mode operation.
#include "systems/pc/pc_speaker.h"

#include "core/driver.h"
#include "core/errorlog.h"
#include "sound/streams.h"
#include "systems/pc/pc_board.h"

// Plays the speaker as an eight-step waveform whose pitch follows timer channel 2's reload value.
// pc_speaker_mode picks the waveform, and the stream callback steps through it, keeping step and
// countdown between buffers so the wave continues unbroken. The stream must be open before its
// callback can run, but the mode may be set without one.
PcSpeaker pc_speaker;

const CustomSoundConfig pc_speaker_sound = {.start = pc_sh_start, .stop = pc_sh_stop, .update = pc_sh_update};

const int8_t pc_speaker_patterns[3][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f},
    {0x40, 0x5a, 0x7f, 0x5a, 0x40, 0x26, 0x00, 0x26},
};

namespace {
constexpr double PIT_CLOCK = 1193180.0;
}

int pc_sh_start(const SoundSlot*) {
  if (errorlog) std::fprintf(errorlog, "pc_sh_start\n");
  PcSpeaker& s = pc_speaker;
  s.step = 0, s.countdown = 0;
  const int rate = Machine->audio_rate > 0 ? Machine->audio_rate : 44100;
  s.channel = snd_stream_open("PC speaker", 50, rate, 8, 0, pc_speaker_stream_update);
  return 0;
}

void pc_sh_stop() {
  if (errorlog) std::fprintf(errorlog, "pc_sh_stop\n");
  pc_speaker.channel = -1;
}

void pc_sh_update() {}

void pc_speaker_stream_update(int, void* buffer, int length) {
  PcSpeaker& s = pc_speaker;
  s.reload = pc_board.pit.reload[2] ? pc_board.pit.reload[2] : 0x10000;
  auto* out = static_cast<int8_t*>(buffer);
  const int rate = snd_stream_rate(s.channel) > 0 ? snd_stream_rate(s.channel) : 44100;
  // Countdown is in eighths of a timer clock, so each step lasts reload / 8 clocks; a reload of
  // 1193 gives about 1000 Hz.
  const double per_sample = 8 * PIT_CLOCK / rate;
  const int8_t* pattern = pc_speaker_patterns[s.mode];
  for (int i = 0; i < length; ++i) {
    out[i] = pattern[s.step];
    s.countdown -= per_sample;
    while (s.countdown <= 0) {
      s.step = (s.step + 1) & 7;
      s.countdown += s.reload;
    }
  }
}

void pc_speaker_mode(int mode) {
  pc_board.speaker_mode = mode;
  PcSpeaker& s = pc_speaker;
  if (mode == s.mode) return;
  // Samples up to now must be made with the old pattern before the mode changes.
  if (s.channel >= 0) snd_stream_catch_up(s.channel);
  s.mode = mode;
}
