// AY-3-8910. Registers: 0-5 tone periods of A, B, C (12 bits: low byte, high
// nibble); 6 noise period (5 bits); 7 enable (bits 0-2 tone off, 3-5 noise off,
// 6-7 ports A/B are outputs); 8-10 amplitudes (4-bit level, bit 4 envelope
// mode); 11-12 envelope period; 13 envelope shape (hold, alternate, attack,
// continue); 14-15 the I/O ports.
//
// Counters and periods count in 1/32768 of an output sample. A tone period p
// lasts 8p chip clocks per half wave, so one period unit is the update step
// rate x 262144 / clock. Rendering advances by events (a noise step or the end
// of the sample) and integrates each channel's high time within the sample, so
// tones above the output rate average out instead of aliasing.
#include "sound/ay8910.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/cpuintrf.h"
#include "core/errorlog.h"
#include "sound/counters.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"

namespace {

constexpr int STEP = 32768;  // counter units per output sample
constexpr int REG_ENABLE = 7;
constexpr int REG_AMPLITUDE_A = 8;
constexpr int REG_ENV_FINE = 11;
constexpr int REG_ENV_COARSE = 12;
constexpr int REG_ENV_SHAPE = 13;
constexpr int REG_PORT_A = 14;
constexpr int REG_PORT_B = 15;
constexpr uint8_t register_masks[16] = {0xff, 0x0f, 0xff, 0x0f, 0xff, 0x0f, 0x1f, 0xff,
                                        0x1f, 0x1f, 0x1f, 0xff, 0xff, 0x0f, 0xff, 0xff};

struct Ay8910 {
  int channel = -1;  // first channel of the joined stream; -1 until built
  int sample_rate = 0;
  MemReadFn port_read[2] = {};
  MemWriteFn port_write[2] = {};
  int latch = 0;
  uint8_t regs[16] = {};
  int update_step = 1;
  int period[3] = {}, count[3] = {};
  int period_noise = 0, count_noise = 0;
  int period_env = 0, count_env = 0;
  int volume[3] = {};
  int volume_env = 0;
  bool env_mode[3] = {};
  uint8_t output[3] = {};
  uint8_t output_noise = 0;  // 0x00 or 0xff
  // 31 down to 0 between samples. An int, not a byte: with a clock far above
  // the output rate one sample may take it hundreds of steps below 0, and the
  // wrap and the alternate flip below must see the true count.
  int env_step = 0;
  bool hold = false, holding = false;
  int alternate = 0, attack = 0;  // attack 0 or 31
  int rng = 1;                    // noise shift register
  int table[32] = {};
};

Ay8910 chips[AY8910_MAX_CHIPS];

Ay8910* chip_at(int chip) {
  return chip >= 0 && chip < AY8910_MAX_CHIPS && chips[chip].channel >= 0 ? &chips[chip] : nullptr;
}

// A period change keeps the running counter's phase: it moves by the
// difference and never stops at 0 or below.
void set_period(int& period, int& counter, int new_period) {
  counter += new_period - period;
  if (counter <= 0) counter = 1;
  period = new_period;
}

void set_env_volume(Ay8910& c, int volume) {
  c.volume_env = volume;
  for (int ch = 0; ch < 3; ++ch)
    if (c.env_mode[ch]) c.volume[ch] = volume;
}

void build_volume_table(Ay8910& c, int gain) {
  double x = 32767;
  for (int g = 0; g < (gain & 0xff); ++g) x *= 1.023292992;
  for (int j = 31; j > 0; --j) {
    c.table[j] = x > 32767 ? 32767 : static_cast<int>(x);
    x *= 0.8413951419545804;  // 1.5 dB down
  }
  c.table[0] = 0;
}

void envelope_step(Ay8910& c) {
  if (c.holding) return;
  c.count_env -= STEP;
  if (c.count_env > 0) return;
  do {
    --c.env_step;
    c.count_env += c.period_env;
  } while (c.count_env <= 0);
  if (c.env_step < 0) {
    if (c.hold) {
      if (c.alternate) c.attack ^= 31;
      c.holding = true;
      c.env_step = 0;
    } else {
      if (c.alternate && (c.env_step & 0x20)) c.attack ^= 31;
      c.env_step &= 31;
    }
  }
  set_env_volume(c, c.table[c.env_step ^ c.attack]);
}

template <typename T, int SHIFT>
void render(int chip, void** buffers, int count) {
  Ay8910* p = chip_at(chip);
  if (!p || count <= 0) return;
  Ay8910& c = *p;
  T* out[3] = {static_cast<T*>(buffers[0]), static_cast<T*>(buffers[1]), static_cast<T*>(buffers[2])};

  // A channel with its tone off is held high for the whole call; a silent one
  // skips its counting.
  const int64_t span = int64_t(count) * STEP;
  for (int ch = 0; ch < 3; ++ch) {
    if (c.regs[REG_ENABLE] & (1 << ch)) {
      skip_span(c.count[ch], span);
      c.output[ch] = 1;
    } else if (c.regs[REG_AMPLITUDE_A + ch] == 0) {
      skip_span(c.count[ch], span);
    }
  }
  if ((c.regs[REG_ENABLE] & 0x38) == 0x38) skip_span(c.count_noise, span);

  int mask = c.regs[REG_ENABLE] | c.output_noise;  // bits 3-5: channel not held low by noise
  for (int i = 0; i < count; ++i) {
    int acc[3] = {};
    int left = STEP;
    do {
      int step = std::min(c.count_noise, left);
      for (int ch = 0; ch < 3; ++ch) {
        if (mask & (0x08 << ch))
          tone_advance<true>(c.count[ch], c.period[ch], c.output[ch], acc[ch], step);
        else
          tone_advance<false>(c.count[ch], c.period[ch], c.output[ch], acc[ch], step);
      }
      c.count_noise -= step;
      if (c.count_noise <= 0) {
        // 17-bit shift register with taps 0 and 3; the output flips when its
        // two low bits differ.
        if ((c.rng + 1) & 2) {
          c.output_noise = static_cast<uint8_t>(~c.output_noise);
          mask = c.regs[REG_ENABLE] | c.output_noise;
        }
        if (c.rng & 1) c.rng ^= 0x28000;
        c.rng >>= 1;
        c.count_noise += c.period_noise;
      }
      left -= step;
    } while (left > 0);

    envelope_step(c);
    for (int ch = 0; ch < 3; ++ch) out[ch][i] = static_cast<T>((int64_t(acc[ch]) * c.volume[ch]) >> SHIFT);
  }
}

}  // namespace

int ay8910_chip_count(const SoundSlot* slot) { return static_cast<const Ay8910Config*>(slot->config)->count; }
int ay8910_chip_clock(const SoundSlot* slot) { return static_cast<const Ay8910Config*>(slot->config)->clock; }

int ay8910_chips_start(const SoundSlot* slot) {
  const Ay8910Config* cfg = static_cast<const Ay8910Config*>(slot->config);
  if (!snd_chip_count_fits(slot, AY8910_MAX_CHIPS)) return 1;
  for (int i = 0; i < cfg->count; ++i) {
    if (ay8910_build_chip(slot, i, cfg->clock, cfg->levels[i] & 0xffff, Machine->audio_rate, Machine->audio_bits,
                          cfg->port_a_read[i], cfg->port_b_read[i], cfg->port_a_write[i], cfg->port_b_write[i]))
      return 1;
    build_volume_table(chips[i], cfg->gain[i]);
  }
  return 0;
}

int ay8910_build_chip(const SoundSlot* slot, int chip, int clock, int level_word, int sample_rate, int sample_bits,
                      MemReadFn port_a_read, MemReadFn port_b_read, MemWriteFn port_a_write,
                      MemWriteFn port_b_write) {
  if (chip < 0 || chip >= AY8910_MAX_CHIPS) return 1;
  Ay8910& c = chips[chip];
  c = Ay8910{};
  c.port_read[0] = port_a_read;
  c.port_read[1] = port_b_read;
  c.port_write[0] = port_a_write;
  c.port_write[1] = port_b_write;
  c.sample_rate = sample_rate;

  const char* type_name = slot ? snd_slot_chip_name(slot) : "AY-8910";
  char names[3][48];
  const char* name_list[3];
  int levels[3];
  for (int ch = 0; ch < 3; ++ch) {
    std::snprintf(names[ch], sizeof names[ch], "%s #%d Ch %c", type_name, chip, 'A' + ch);
    name_list[ch] = names[ch];
    levels[ch] = level_word;
  }
  c.channel = snd_stream_open_multi(3, name_list, levels, sample_rate, sample_bits, chip,
                                    sample_bits == 16 ? ay8910_render16 : ay8910_render8);
  if (c.channel < 0) return 1;
  ay8910_change_clock(chip, clock);
  ay8910_reset_chip(chip);
  return 0;
}

void ay8910_reset_chip(int chip) {
  Ay8910* c = chip_at(chip);
  if (!c) return;
  c->latch = 0;
  c->rng = 1;
  c->output[0] = c->output[1] = c->output[2] = 0;
  c->output_noise = 0xff;
  for (int r = 0; r <= REG_ENV_SHAPE; ++r) ay8910_store_reg(chip, r, 0);
}

void ay8910_change_clock(int chip, int clock) {
  Ay8910* c = chip_at(chip);
  // The largest period is the 16-bit envelope period.
  if (c) c->update_step = chip_update_step(c->sample_rate, clock, 262144.0, 65535);
}

void ay8910_store_reg(int chip, int r, int v) {
  Ay8910* state = chip_at(chip);
  if (!state || r < 0 || r > 15) return;
  Ay8910& c = *state;
  c.regs[r] = static_cast<uint8_t>(v & register_masks[r]);
  const int step = c.update_step;
  switch (r) {
    case 0: case 1: case 2: case 3: case 4: case 5: {
      int ch = r / 2;
      int p = ((c.regs[ch * 2 + 1] & 15) * 256 + c.regs[ch * 2]) * step;
      set_period(c.period[ch], c.count[ch], p ? p : step);  // period 0 plays as 1
      break;
    }
    case 6: {
      int p = (c.regs[6] & 31) * step;
      set_period(c.period_noise, c.count_noise, p ? p : step);
      break;
    }
    case 8: case 9: case 10: {
      int ch = r - REG_AMPLITUDE_A;
      int level = c.regs[r] & 15;
      c.env_mode[ch] = c.regs[r] & 0x10;
      c.volume[ch] = c.env_mode[ch] ? c.volume_env : level ? c.table[2 * level + 1] : 0;
      break;
    }
    case REG_ENV_FINE: case REG_ENV_COARSE: {
      int p = (c.regs[REG_ENV_COARSE] * 256 + c.regs[REG_ENV_FINE]) * step;
      // Envelope period 0 steps twice as fast as period 1.
      set_period(c.period_env, c.count_env, p ? p : std::max(1, step / 2));
      break;
    }
    case REG_ENV_SHAPE:
      c.attack = (c.regs[r] & 0x04) ? 31 : 0;
      if (c.regs[r] & 0x08) {
        c.hold = c.regs[r] & 0x01;
        c.alternate = c.regs[r] & 0x02;
      } else {
        // Without "continue" every shape ends at 0 after one ramp.
        c.hold = true;
        c.alternate = c.attack;
      }
      c.count_env = c.period_env;
      c.env_step = 31;
      c.holding = false;
      set_env_volume(c, c.table[31 ^ c.attack]);
      break;
    case REG_PORT_A: case REG_PORT_B: {
      int port = r - REG_PORT_A;
      char name = static_cast<char>('A' + port);
      if (!(c.regs[REG_ENABLE] & (0x40 << port)))
        logerror("warning: write to 8910 #%d Port %c set as input\n", chip, name);
      if (c.port_write[port])
        c.port_write[port](0, c.regs[r]);
      else
        logerror("PC %04x: warning - write %02x to 8910 #%d Port %c\n", cpu_read_pc(), c.regs[r], chip, name);
      break;
    }
    default:  // 7: the enable bits take effect at the next rendering
      break;
  }
}

int ay8910_fetch_reg(int chip, int r) {
  Ay8910* p = chip_at(chip);
  if (!p || r < 0 || r > 15) return 0;
  Ay8910& c = *p;
  if (r >= REG_PORT_A) {
    int port = r - REG_PORT_A;
    char name = static_cast<char>('A' + port);
    if (c.regs[REG_ENABLE] & (0x40 << port))
      logerror("warning: read from 8910 #%d Port %c set as output\n", chip, name);
    if (c.port_read[port])
      c.regs[r] = static_cast<uint8_t>(c.port_read[port](0));
    else
      logerror("PC %04x: warning - read 8910 #%d Port %c\n", cpu_read_pc(), chip, name);
  }
  return c.regs[r];
}

void ay8910_bus_write(int chip, int a0, int data) {
  Ay8910* c = chip_at(chip);
  if (!c) return;
  if (a0 & 1)
    ay8910_write_indexed(chip, c->latch, data);
  else
    c->latch = data & 15;
}

int ay8910_latched_read(int chip) {
  Ay8910* c = chip_at(chip);
  return c ? ay8910_fetch_reg(chip, c->latch) : 0;
}

void ay8910_write_indexed(int chip, int r, int data) {
  Ay8910* c = chip_at(chip);
  if (!c || r < 0 || r > 15) return;
  // A rewrite of the envelope shape restarts the envelope, so it always
  // counts as a change. The ports do not touch the sound.
  if (r < REG_PORT_A && (r == REG_ENV_SHAPE || c->regs[r] != data)) snd_stream_catch_up(c->channel, 0);
  ay8910_store_reg(chip, r, data);
}

void ay8910_render8(int chip, void** buffers, int count) { render<int8_t, 23>(chip, buffers, count); }
void ay8910_render16(int chip, void** buffers, int count) { render<int16_t, 15>(chip, buffers, count); }

const int* ay8910_volume_table(int chip) {
  Ay8910* c = chip_at(chip);
  return c ? c->table : nullptr;
}
