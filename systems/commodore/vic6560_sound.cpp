// The VIC 6560/6561 sound: the voices, their tables and the stream.
#include "systems/commodore/vic6560_sound.h"

#include <cmath>
#include <memory>
#include <new>
#include <numbers>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/random.h"
#include "sound/streams.h"

namespace {

// Turns writes to registers 10-14 into signed 8-bit samples by stepping through a sine table and a
// noise table at the speed each voice's setting asks for. Starting a machine clears the shared
// state s, opens the stream and builds the tables. Register writes then change s, and the stream
// callback reads it for every sample. Without both tables the callback fills its buffer with
// zeros.
constexpr int kLevel = 50;  // mixer level of the stream
constexpr int kVoices = 4;  // 0-2 tones, 3 noise

struct Voice {
  // Runs from 0 to period - 1, so the table index computed from it stays below the table's size.
  int counter = 0;
  int period = 1;
};

struct SoundState {
  bool pal = false;
  int rate = 0;
  int channel = -1;
  uint8_t reg[kVoices] = {};  // registers 10-13
  int volume = 0;             // register 14 bits 0-3
  Voice voice[kVoices];
  std::unique_ptr<int16_t[]> sine, noise;
  int sine_length = 0, noise_length = 0;
};
SoundState s;
RandomSequence noise_random;

int period(int voice) { return vic6560_period_of(voice, s.reg[voice] & 0x7f, s.rate, s.pal); }

int start(bool pal) {
  s.pal = pal;
  s.channel = -1;
  s.sine.reset();
  s.noise.reset();
  s.sine_length = s.noise_length = 0;
  for (uint8_t& r : s.reg) r = 0;
  s.volume = 0;
  for (Voice& voice : s.voice) voice = Voice{};
  s.rate = Machine->audio_rate;
  logerror("rate:%d bits:%d\n", s.rate, Machine->audio_bits);
  if (s.rate <= 0) return 0;  // sound off
  // The divisor is voice 0's lowest integer frequency, 3995 / 128 = 31 or 4329 / 128 = 33, so at
  // that setting the voice moves one table entry per sample.
  const int n = s.rate / (pal ? 33 : 31);
  logerror("vic6560 rate:%d bits:%d size:%d\n", s.rate, Machine->audio_bits, n);
  if (n < 4) return 0;  // too low a rate for the tables: no sound
  s.channel = snd_stream_open(pal ? "VIC 6561" : "VIC 6560", kLevel, s.rate, 8, 0, vic6560_stream_update);
  if (s.channel < 0) return 1;
  s.sine.reset(new (std::nothrow) int16_t[size_t(n)]);
  if (!s.sine) return 1;
  s.noise.reset(new (std::nothrow) int16_t[size_t(n / 4)]);
  if (!s.noise) {
    s.sine.reset();
    return 1;
  }
  s.sine_length = n;
  s.noise_length = n / 4;
  for (int i = 0; i < n; ++i) s.sine[size_t(i)] = int16_t(std::sin(2 * std::numbers::pi * i / n) * 2048);
  // A value of the sequence r (0 to 0x7FFF) gives (r x 2 / 0x8000 - 1) x 2048.
  for (int i = 0; i < n / 4; ++i)
    s.noise[size_t(i)] = int16_t((noise_random.next() * 2.0 / 0x8000 - 1) * 2048);
  return 0;
}

}  // namespace

const CustomSoundConfig vic6560_ntsc_sound = {vic6560_sh_start_ntsc, vic6560_sh_stop, vic6560_sh_update};
const CustomSoundConfig vic6560_pal_sound = {vic6560_sh_start_pal, vic6560_sh_stop, vic6560_sh_update};

int vic6560_sh_start_ntsc(const SoundSlot*) { return start(false); }
int vic6560_sh_start_pal(const SoundSlot*) { return start(true); }

void vic6560_sh_stop() {
  s.sine.reset();
  s.noise.reset();
  s.sine_length = s.noise_length = 0;
  s.channel = -1;
}

void vic6560_sh_update() {}

void vic6560_seed_noise(uint32_t seed) { noise_random.seed(seed); }

int vic6560_period_of(int voice, int setting, int rate, bool pal) {
  const int base = (pal ? VIC6560_PAL_BASE : VIC6560_NTSC_BASE)[voice & 3];
  // d runs from 1 to 128, so neither division can be by zero. At 44100 samples a second, NTSC
  // voice 0 with setting 126 has d = 1 and a period of 44100 / 3995 = 11.
  const int d = 128 - ((setting + 1) & 0x7f);
  const int p = rate / (base / d);
  return p > 0 ? p : 1;
}

int vic6560_voice_period(int voice) { return s.voice[voice & 3].period; }
int vic6560_sine_length() { return s.sine_length; }
int vic6560_noise_length() { return s.noise_length; }

void vic6560_sound_register_w(int reg, int data) {
  if (reg < 10 || reg > 14) return;
  // The stream is brought up to date first, because the callback reads s directly and earlier
  // samples belong to the old register values.
  if (s.channel >= 0) snd_stream_catch_up(s.channel);
  if (reg == 14) {
    s.volume = data & 0x0f;
    return;
  }
  const int n = reg - 10;
  const bool was_on = s.reg[n] & 0x80;
  s.reg[n] = uint8_t(data);
  // Only a switch from off to on restarts the wave; a voice already on keeps its place.
  if (!was_on && (data & 0x80)) {
    s.voice[n].counter = 0;
    s.voice[n].period = s.rate > 0 ? period(n) : 1;
  }
}

void vic6560_stream_update(int, void* buffer, int length) {
  int8_t* out = static_cast<int8_t*>(buffer);
  if (!s.sine || !s.noise) {
    for (int i = 0; i < length; ++i) out[i] = 0;
    return;
  }
  for (int i = 0; i < length; ++i) {
    int sum = 0;
    for (int n = 0; n < kVoices; ++n) {
      if (!(s.reg[n] & 0x80)) continue;
      Voice& voice = s.voice[n];
      const int16_t* table = n < 3 ? s.sine.get() : s.noise.get();
      const int size = n < 3 ? s.sine_length : s.noise_length;
      sum += table[int64_t(voice.counter) * size / voice.period];
      if (++voice.counter >= voice.period) {
        voice.counter = 0;
        voice.period = period(n);
      }
    }
    // One voice at full volume peaks at 2048 x 15 >> 8 = 120, but four together can reach 480,
    // hence the clamp.
    const int sample = (sum * s.volume) >> 8;
    out[i] = int8_t(sample > 127 ? 127 : sample < -127 ? -127 : sample);
  }
}
