// TIA sound. Each clock tick steps both channels' divide-by-n counters; a
// counter that expires reloads and steps the channel's polynomials, and the
// control picks the wave: pure divided tone, the 4-, 5- or 9-bit polynomial,
// or the 5-bit gate over them. Output samples are taken every
// clock / rate ticks (8.8 fixed point).
#include "sound/tia.h"

#include <memory>
#include <new>

#include "core/random.h"
#include "sound/frame_clock.h"
#include "sound/mixer.h"

namespace {

constexpr uint8_t BIT4[15] = {1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
constexpr uint8_t BIT5[31] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0,
                              1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1};
constexpr uint8_t DIV31[31] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

struct TiaChannel {
  uint8_t audc = 0, audf = 0, audv = 0;  // audv: volume x 4
  uint8_t output = 0;
  uint8_t count = 0, max = 0;  // divide-by-n counter and its reload
  int p4 = 0, p5 = 0, p9 = 0;
};

struct Tia {
  TiaChannel ch[2];
  uint8_t bit9[511] = {};
  int sample_count = 0, sample_reload = 0;  // 8.8 fixed point
  std::unique_ptr<int8_t[]> buffer;
  int frame_length = 0, rate = 0, position = 0, channel = -1;
};

Tia tia;
RandomSequence random_bits;

void tick(TiaChannel& c) {
  if (c.count == 0) return;
  if (c.count > 1) {
    --c.count;
    return;
  }
  c.count = c.max;
  c.p5 = c.p5 == 30 ? 0 : c.p5 + 1;
  if ((c.audc & 2) && !((c.audc & 1) ? BIT5[c.p5] : DIV31[c.p5])) return;
  if (c.audc & 4) {
    c.output = c.output ? 0 : c.audv;
  } else if (!(c.audc & 8)) {
    c.p4 = c.p4 == 14 ? 0 : c.p4 + 1;
    c.output = BIT4[c.p4] ? c.audv : 0;
  } else if (c.audc == 8) {
    c.p9 = c.p9 == 510 ? 0 : c.p9 + 1;
    c.output = tia.bit9[c.p9] ? c.audv : 0;
  } else {
    c.output = BIT5[c.p5] ? c.audv : 0;
  }
}

}  // namespace

int tia_chip_clock(const SoundSlot* slot) { return static_cast<const TiaConfig*>(slot->config)->clock; }

int tia_chips_start(const SoundSlot* slot) {
  const TiaConfig* cfg = static_cast<const TiaConfig*>(slot->config);
  tia.buffer.reset();
  tia.channel = -1;
  const int fps = snd_machine_frame_rate();
  tia.frame_length = fps > 0 ? Machine->audio_rate / fps : 0;
  if (tia.frame_length == 0) return 0;  // sound off
  tia.rate = fps * tia.frame_length;
  tia.position = 0;
  tia.channel = mix_channel_claim(cfg->level);
  tia.buffer.reset(new (std::nothrow) int8_t[size_t(tia.frame_length)]());
  if (!tia.buffer) return 1;
  tia_sound_init(cfg->clock, tia.rate);
  return 0;
}

void tia_chips_stop() {}

void tia_sound_init(int clock, int rate) {
  for (uint8_t& b : tia.bit9) b = uint8_t(random_bits.next() & 1);
  tia.sample_count = 256;  // the first tick gives the first sample
  tia.sample_reload = rate > 0 ? int((int64_t(clock & 0xffffff) * 256) / rate) : 256;
  for (TiaChannel& c : tia.ch) c = TiaChannel{};
}

void tia_seed_random(uint32_t seed) { random_bits.seed(seed); }

void tia_audio_reg_write(int reg, int data) {
  TiaChannel* c;
  switch (reg) {
    case TIA_AUDC0: case TIA_AUDC1: c = &tia.ch[reg - TIA_AUDC0], c->audc = uint8_t(data & 15); break;
    case TIA_AUDF0: case TIA_AUDF1: c = &tia.ch[reg - TIA_AUDF0], c->audf = uint8_t(data & 31); break;
    case TIA_AUDV0: case TIA_AUDV1: c = &tia.ch[reg - TIA_AUDV0], c->audv = uint8_t((data & 15) * 4); break;
    default: return;
  }
  int value;
  if (c->audc == 0) {
    value = 0;
    c->output = c->audv;
  } else {
    value = c->audf + 1;
    if ((c->audc & 12) == 12) value *= 3;
  }
  if (value != c->max) {
    c->max = uint8_t(value);
    // A running count completes first.
    if (c->count == 0 || value == 0) c->count = uint8_t(value);
  }
}

void tia_fill_buffer(int8_t* buffer, int count) {
  // At least one tick per sample keeps the renderer moving when the output
  // rate exceeds the TIA's clock: a sample may then repeat a tick's level.
  while (count > 0) {
    tick(tia.ch[0]);
    tick(tia.ch[1]);
    tia.sample_count -= 256;
    while (tia.sample_count < 256 && count > 0) {
      tia.sample_count += tia.sample_reload > 0 ? tia.sample_reload : 256;
      *buffer++ = int8_t(tia.ch[0].output + tia.ch[1].output);
      --count;
    }
  }
}

void tia_frame_update() {
  if (!tia.buffer || tia.channel < 0 || Machine->audio_rate == 0) return;
  tia_fill_buffer(tia.buffer.get() + tia.position, tia.frame_length - tia.position);
  tia.position = 0;
  mix_channel_stream8(tia.channel, tia.buffer.get(), tia.frame_length, tia.rate);
}
