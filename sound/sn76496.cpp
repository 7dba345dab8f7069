// SN76496. Eight registers: 0, 2, 4 the 10-bit tone periods of channels 0-2;
// 1, 3, 5 their attenuations; 6 the noise control (bits 0-1 shift rate, bit 2
// white noise); 7 the noise attenuation. A byte with bit 7 set latches a
// register and writes its low four bits; a byte with bit 7 clear after a tone
// latch writes that period's high six bits.
//
// Counters and periods count in 1/65536 of an output sample; one period unit
// lasts 16 chip clocks (update step = rate x 1048576 / clock). Tones are
// integrated over each output sample, so their fractional high time is kept.
#include "sound/sn76496.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "sound/counters.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"

namespace {

constexpr int STEP = 65536;  // counter units per output sample
constexpr int NOISE_SEED = 0x0f35;
constexpr int REG_NOISE = 6;

struct Sn76496 {
  int channel = -1;  // -1 until built
  int sample_rate = 0;
  int update_step = 1;
  int last_reg = 0;
  int regs[8] = {};
  int volume[4] = {};
  int period[4] = {}, count[4] = {};
  int output[4] = {};
  int rng = NOISE_SEED;
  int feedback = 0;  // stays 0 until the noise control is written
  int table[16] = {};
};

Sn76496 chips[SN76496_MAX_CHIPS];

Sn76496* chip_at(int chip) {
  return chip >= 0 && chip < SN76496_MAX_CHIPS && chips[chip].channel >= 0 ? &chips[chip] : nullptr;
}

void build_volume_table(Sn76496& c, int gain) {
  double x = 10922;
  for (int g = 0; g < (gain & 0xff); ++g) x *= 1.023292992;
  for (int a = 0; a < 15; ++a) {
    c.table[a] = x > 10922 ? 10922 : static_cast<int>(x);
    x *= 0.7943282345944098;  // 2 dB down
  }
  c.table[15] = 0;
}

// Noise rate 3 runs at half the rate of tone channel 2, following its changes.
void update_noise_rate3(Sn76496& c) {
  if ((c.regs[REG_NOISE] & 3) == 3) c.period[3] = 2 * c.period[2];
}

void set_tone_period(Sn76496& c, int r) {
  int p = c.update_step * c.regs[r];
  c.period[r / 2] = p ? p : c.update_step;  // period 0 plays as 1
  if (r == 4) update_noise_rate3(c);
}

// The noise channel as a render steps it, held in locals.
struct Noise {
  int count, period, output, rng, feedback;
};

// The noise channel's high time within one sample.
[[gnu::always_inline]] inline int noise_sample(Noise& n) {
  int high = 0, left = STEP;
  do {
    int step = std::min(n.count, left);
    if (n.output) high += n.count;
    n.count -= step;
    if (n.count <= 0) {
      if (n.rng & 1) n.rng ^= n.feedback;
      n.rng >>= 1;
      n.output = n.rng & 1;
      n.count += n.period;
      if (n.output) high += n.period;
    }
    if (n.output) high -= n.count;
    left -= step;
  } while (left > 0);
  return high;
}

// `count` samples of the N tone channels `tone` and, when `noise` is set, the
// noise channel, their counters held in locals for the span.
template <typename T, int SHIFT, int N>
void render_samples(Sn76496& c, T* out, int count, const int* tone, bool noise) {
  constexpr int M = N ? N : 1;
  int counter[M] = {}, period[M] = {}, output[M] = {}, volume[M] = {};
  for (int k = 0; k < N; ++k) {
    counter[k] = c.count[tone[k]];
    period[k] = c.period[tone[k]];
    output[k] = c.output[tone[k]];
    volume[k] = c.volume[tone[k]];
  }
  Noise n{c.count[3], c.period[3], c.output[3], c.rng, c.feedback};
  const uint64_t noise_volume = uint64_t(c.volume[3]);
  for (int i = 0; i < count; ++i) {
    uint64_t sum = noise ? uint64_t(noise_sample(n)) * noise_volume : 0;
    // Each tone in turn, unrolled: the time within the sample it was high.
    [&]<int... K>(std::integer_sequence<int, K...>) {
      ((void)[&] {
        int high = 0;
        tone_advance<true>(counter[K], period[K], output[K], high, STEP);
        sum += uint64_t(high) * uint64_t(volume[K]);
      }(), ...);
    }(std::make_integer_sequence<int, N>{});
    out[i] = static_cast<T>(std::min<uint64_t>(sum, 0x7fff0000) >> SHIFT);
  }
  for (int k = 0; k < N; ++k) {
    c.count[tone[k]] = counter[k];
    c.output[tone[k]] = output[k];
  }
  c.count[3] = n.count;
  c.output[3] = n.output;
  c.rng = n.rng;
}

template <typename T, int SHIFT>
void render(int chip, void* buffer, int count) {
  Sn76496* p = chip_at(chip);
  if (!p || count <= 0) return;
  Sn76496& c = *p;
  T* out = static_cast<T*>(buffer);

  // A silent channel adds nothing to the sum: its counter moves past the span
  // at once, where stepping it sample by sample would leave it, and the
  // samples step only the channels that sound.
  const int64_t span = int64_t(count) * STEP;
  int sounding[3], tones = 0;
  bool noise = true;
  for (int ch = 0; ch < 4; ++ch) {
    const bool silent = c.volume[ch] == 0;
    if (silent) skip_span(c.count[ch], span);
    if (silent && span < INT_MAX) {
      c.count[ch] -= int(span);
      if (ch == 3) noise = false;
    } else if (ch < 3) {
      sounding[tones++] = ch;
    }
  }
  switch (tones) {
    case 0: render_samples<T, SHIFT, 0>(c, out, count, sounding, noise); break;
    case 1: render_samples<T, SHIFT, 1>(c, out, count, sounding, noise); break;
    case 2: render_samples<T, SHIFT, 2>(c, out, count, sounding, noise); break;
    default: render_samples<T, SHIFT, 3>(c, out, count, sounding, noise); break;
  }
}

}  // namespace

int sn76496_chip_count(const SoundSlot* slot) { return static_cast<const Sn76496Config*>(slot->config)->count; }
int sn76496_chip_clock(const SoundSlot* slot) { return static_cast<const Sn76496Config*>(slot->config)->clock[0]; }

int sn76496_chips_start(const SoundSlot* slot) {
  const Sn76496Config* cfg = static_cast<const Sn76496Config*>(slot->config);
  if (!snd_chip_count_fits(slot, SN76496_MAX_CHIPS)) return 1;
  for (int i = 0; i < cfg->count; ++i) {
    if (sn76496_build_chip(slot, i, cfg->clock[i], cfg->levels[i] & 0xff, Machine->audio_rate, Machine->audio_bits))
      return 1;
    build_volume_table(chips[i], (cfg->levels[i] >> 8) & 0xff);
  }
  return 0;
}

int sn76496_build_chip(const SoundSlot*, int chip, int clock, int level_byte, int sample_rate, int sample_bits) {
  if (chip < 0 || chip >= SN76496_MAX_CHIPS) return 1;
  Sn76496& c = chips[chip];
  c = Sn76496{};
  char name[32];
  std::snprintf(name, sizeof name, "SN76496 #%d", chip);
  c.channel = snd_stream_open(name, level_byte & 0xff, sample_rate, sample_bits, chip,
                              sample_bits == 16 ? sn76496_render16 : sn76496_render8);
  if (c.channel < 0) return 1;
  c.sample_rate = sample_rate;
  // The largest period is noise rate 3: twice a 10-bit tone period.
  c.update_step = chip_update_step(sample_rate, clock, 1048576.0, 2046);
  for (int r = 0; r < 8; r += 2) {
    c.regs[r] = 0;
    c.regs[r + 1] = 15;  // silent
  }
  for (int ch = 0; ch < 4; ++ch) c.period[ch] = c.count[ch] = c.update_step;
  c.output[3] = 1;
  build_volume_table(c, 0);
  return 0;
}

void sn76496_take_byte(int chip, int data) {
  Sn76496* p = chip_at(chip);
  if (!p) return;
  Sn76496& c = *p;
  snd_stream_catch_up(c.channel, 0);
  if (data & 0x80) {
    int r = (data >> 4) & 7;
    c.last_reg = r;
    c.regs[r] = (c.regs[r] & 0x3f0) | (data & 0x0f);
    switch (r) {
      case 0: case 2: case 4:
        set_tone_period(c, r);
        break;
      case 1: case 3: case 5: case 7:
        c.volume[r / 2] = c.table[data & 15];
        break;
      case REG_NOISE: {
        c.feedback = (c.regs[REG_NOISE] & 4) ? 0x12000 : 0x08000;  // white : periodic
        int rate = c.regs[REG_NOISE] & 3;
        c.period[3] = c.update_step << (5 + rate);  // x32, x64, x128
        update_noise_rate3(c);
        // Every write restarts the shift register, also with the same value.
        c.rng = NOISE_SEED;
        c.output[3] = 1;
        break;
      }
    }
  } else if (c.last_reg == 0 || c.last_reg == 2 || c.last_reg == 4) {
    int r = c.last_reg;
    c.regs[r] = ((data & 0x3f) << 4) | (c.regs[r] & 0x0f);
    set_tone_period(c, r);
  }
}

void sn76496_render8(int chip, void* buffer, int count) { render<int8_t, 24>(chip, buffer, count); }
void sn76496_render16(int chip, void* buffer, int count) { render<int16_t, 16>(chip, buffer, count); }

const int* sn76496_volume_table(int chip) {
  Sn76496* c = chip_at(chip);
  return c ? c->table : nullptr;
}
