// The TED 7360 sound: the two voices, their tables and the stream.
#include "systems/commodore/ted7360_sound.h"

#include <cmath>
#include <memory>
#include <new>
#include <numbers>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/random.h"
#include "sound/streams.h"

namespace {

constexpr int kLevel = 50;  // mixer level of the stream

// Counts output samples through one cycle of a table. The counter stays below the period, and the
// period is at least 1, since play divides by it.
struct Voice {
  int counter = 0;
  int period = 1;
};

struct SoundState {
  bool pal = true;
  int rate = 0;
  int channel = -1;
  uint8_t reg[5] = {};  // registers 14-18 (18: bits 0-1 only)
  Voice voice[2];
  std::unique_ptr<int16_t[]> sine, noise;
  int length = 0;
};
SoundState s;
RandomSequence noise_random;

uint8_t& reg(int n) { return s.reg[n - 14]; }

int setting(int voice) { return voice == 0 ? (reg(18) & 3) << 8 | reg(14) : (reg(16) & 3) << 8 | reg(15); }

void recompute(int voice) {
  s.voice[voice].period = s.rate > 0 ? ted7360_period_of(setting(voice), s.rate, s.pal) : 1;
}

// One voice's sample from `table`, counting through its period.
int play(int voice, const int16_t* table) {
  Voice& v = s.voice[voice];
  // Stretches the whole table over the period: with 408 entries and a period of 100, count 25
  // reads entry 102. As the counter is below the period, the index stays below the length.
  const int out = table[int64_t(v.counter) * s.length / v.period];
  if (++v.counter >= v.period) {
    v.counter = 0;
    recompute(voice);
  }
  return out;
}

int start(bool pal) {
  s = SoundState{};
  s.pal = pal;
  s.rate = Machine->audio_rate;
  logerror("rate:%d bits:%d\n", s.rate, Machine->audio_bits);
  if (s.rate <= 0) return 0;  // sound off
  // At 44100 Hz on PAL this gives 408 entries.
  const int n = s.rate / (pal ? 108 : 109);
  logerror("ted7360 rate:%d bits:%d size:%d\n", s.rate, Machine->audio_bits, n);
  if (n < 1) return 0;  // too low a rate for the tables: no sound
  // Opened before the tables exist; ted7360_stream_update writes silence until both are there.
  s.channel = snd_stream_open("ted7360", kLevel, s.rate, 8, 0, ted7360_stream_update);
  if (s.channel < 0) return 1;
  s.sine.reset(new (std::nothrow) int16_t[size_t(n)]);
  if (!s.sine) return 1;
  s.noise.reset(new (std::nothrow) int16_t[size_t(n)]);
  if (!s.noise) {
    s.sine.reset();
    return 1;
  }
  s.length = n;
  for (int i = 0; i < n; ++i) s.sine[size_t(i)] = int16_t(std::sin(2 * std::numbers::pi * i / n) * 2048);
  // A value r of the sequence (0 to 0x7FFF) gives (r x 2 / 0x8000 - 1) x 2048.
  for (int i = 0; i < n; ++i) s.noise[size_t(i)] = int16_t((noise_random.next() * 2.0 / 0x8000 - 1) * 2048);
  return 0;
}

}  // namespace

const CustomSoundConfig ted7360_pal_sound = {ted7360_sh_start_pal, ted7360_sh_stop, ted7360_sh_update};
const CustomSoundConfig ted7360_ntsc_sound = {ted7360_sh_start_ntsc, ted7360_sh_stop, ted7360_sh_update};

int ted7360_sh_start_pal(const SoundSlot*) { return start(true); }
int ted7360_sh_start_ntsc(const SoundSlot*) { return start(false); }

void ted7360_sh_stop() {
  s.sine.reset();
  s.noise.reset();
  s.length = 0;
  s.channel = -1;
}

void ted7360_sh_update() {}

// The noise table is drawn once, at start, so a seed set later does not alter a table already
// built.
void ted7360_seed_noise(uint32_t seed) { noise_random.seed(seed); }

int ted7360_period_of(int f, int rate, bool pal) {
  const int base = pal ? TED7360_PAL_BASE : TED7360_NTSC_BASE;
  const int p = rate / (base / (1024 - (f & 0x3ff)));
  // A frequency above the sample rate would give a period of 0, so it is held at 1.
  return p > 0 ? p : 1;
}

int ted7360_voice_period(int voice) { return s.voice[voice & 1].period; }
int ted7360_table_length() { return s.length; }

void ted7360_sound_register_w(int r, int data) {
  if (r < 14 || r > 18) return;
  // Samples up to this moment are produced with the old settings before the register changes.
  if (s.channel >= 0) snd_stream_catch_up(s.channel);
  switch (r) {
    case 14: reg(14) = uint8_t(data); s.voice[0].counter = 0; recompute(0); break;
    case 15: case 16: reg(r) = uint8_t(data); s.voice[1].counter = 0; recompute(1); break;
    case 17: reg(17) = uint8_t(data); break;
    case 18:
      // Voice 1's high bits, without restarting its count: a period shortened
      // below the count ends the cycle, the next starts at the table's start.
      reg(18) = uint8_t(data & 3);
      recompute(0);
      if (s.voice[0].counter >= s.voice[0].period) s.voice[0].counter = 0;
      break;
  }
}

void ted7360_stream_update(int, void* buffer, int length) {
  int8_t* out = static_cast<int8_t*>(buffer);
  if (!s.sine || !s.noise) {
    for (int i = 0; i < length; ++i) out[i] = 0;
    return;
  }
  for (int i = 0; i < length; ++i) {
    // A voice that is switched off does not advance its count, so it resumes where it stopped.
    const int out1 = reg(17) & 0x10 ? play(0, s.sine.get()) : 0;
    // With bits 5 and 6 both set, the sine table wins over the noise.
    const int out2 = reg(17) & 0x60 ? play(1, reg(17) & 0x20 ? s.sine.get() : s.noise.get()) : 0;
    // One voice at full volume peaks at 2048 x 15 >> 8 = 120, which fits; two together can reach
    // 240 and are clipped to 127.
    const int sample = ((out1 + out2) * (reg(17) & 0x0f)) >> 8;
    out[i] = int8_t(sample > 127 ? 127 : sample < -127 ? -127 : sample);
  }
}
