// Astrocade sound. Registers: 0 master frequency, 1-3 tone frequencies A-C
// (each value + 1), 4 vibrato depth (bits 0-5) and speed (bits 6-7: 1, 2, 4
// or 8), 5 volume C (bits 0-3), noise modulation (bit 4) and noise output
// (bit 5), 6 volumes A (low nibble) and B (high nibble), 7 noise mask and
// noise volume (high nibble). A tone's half wave lasts master x frequency
// clocks; counters run in output samples, so every divider is divided by the
// clock divisor factor (clock / output rate).
//
// Port 0x18 (register 8) takes its register number from the high address
// byte of the OUT: the BIOS writes a whole register block with OUTIR.
#include "sound/astrocade.h"

#include <cstdlib>

#include "core/cpuintrf.h"
#include "core/random.h"
#include "sound/frame_clock.h"
#include "sound/mixer.h"

namespace {

constexpr int CPU_REG_BC = 4;  // the Z80 core's register number of BC

struct Astrocade {
  void* buffer = nullptr;
  int position = 0;
  int counter[5] = {};  // A, B, C, vibrato, noise
  int output[4] = {1, 1, 1, 1};
  int divider[5] = {};
  int master = 1, frequency[3] = {1, 1, 1};
  int volume[3] = {};
  int depth = 0, speed = 1;
  bool modulate = false, noise_out = false;
  int mask = 0, noise_volume = 0;
};

Astrocade chips[ASTROCADE_MAX_CHIPS];
int chip_count = 0;
int frame_length = 0;
int effective_rate = 0;
int factor = 1;
int sample_bits = 16;
int first_channel = 0;
int random_byte = 0;
RandomSequence noise;

void free_buffers() {
  for (Astrocade& c : chips) {
    std::free(c.buffer);
    c.buffer = nullptr;
  }
}

bool chip_ok(int chip) { return chip >= 0 && chip < chip_count && chips[chip].buffer && frame_length > 0; }

}  // namespace

void astrocade_render(int chip, int upto) {
  if (!chip_ok(chip)) return;
  Astrocade& c = chips[chip];
  if (upto > frame_length) upto = frame_length;
  for (; c.position < upto; ++c.position) {
    if (c.counter[4] == 0) random_byte = noise.next() & 0xff;
    c.divider[3] = (c.speed << 15) / factor;
    int m;
    if (c.modulate) {
      m = (c.master - (c.mask & random_byte)) & 0xff;
      c.divider[4] = 2 * m / factor;
    } else {
      m = c.output[3] < 0 ? (c.master - c.depth) & 0xff : c.master;
    }
    for (int t = 0; t < 3; ++t) c.divider[t] = m * c.frequency[t] / factor;

    int sample = c.output[0] * c.volume[0] + c.output[1] * c.volume[1] + c.output[2] * c.volume[2];
    if (c.noise_out) sample += (noise.next() & 1) * c.noise_volume;
    if (sample_bits == 16)
      static_cast<int16_t*>(c.buffer)[c.position] = int16_t(sample * 256);
    else
      static_cast<int8_t*>(c.buffer)[c.position] = int8_t(sample);

    for (int t = 0; t < 4; ++t) {
      if (c.counter[t] >= c.divider[t]) {
        c.counter[t] = 0;
        c.output[t] = -c.output[t];
      } else {
        ++c.counter[t];
      }
    }
    c.counter[4] = c.counter[4] >= c.divider[4] ? 0 : c.counter[4] + 1;
  }
}

int astrocade_chips_start(const SoundSlot* slot) {
  astrocade_chips_stop();  // nothing of an earlier machine stays
  if (Machine->audio_rate == 0) return 0;
  const AstrocadeConfig* cfg = static_cast<const AstrocadeConfig*>(slot->config);
  if (!cfg || cfg->count < 1 || cfg->count > ASTROCADE_MAX_CHIPS) return 1;
  const int fps = snd_machine_frame_rate();
  frame_length = fps > 0 ? Machine->audio_rate / fps : 0;
  effective_rate = fps * frame_length;
  // A rate above the clock would give factor 0: it stays at least 1.
  factor = effective_rate > 0 && cfg->clock / effective_rate > 0 ? cfg->clock / effective_rate : 1;
  sample_bits = Machine->audio_bits == 16 ? 16 : 8;
  first_channel = mix_channels_claim(cfg->count, cfg->levels);
  for (int i = 0; i < cfg->count; ++i) {
    chips[i] = Astrocade{};
    chips[i].buffer = std::calloc(size_t(frame_length > 0 ? frame_length : 1), size_t(sample_bits / 8));
    if (!chips[i].buffer) {
      free_buffers();
      return 1;
    }
  }
  chip_count = cfg->count;
  return 0;
}

void astrocade_chips_stop() {
  free_buffers();
  chip_count = 0;
  frame_length = 0;
}

void astrocade_sound_reg_write(int chip, int reg, int data) {
  if (!chip_ok(chip)) return;
  astrocade_render(chip, snd_frame_position(frame_length));
  Astrocade& c = chips[chip];
  data &= 0xff;
  switch (reg) {
    case 0: c.master = data + 1; break;
    case 1: case 2: case 3: c.frequency[reg - 1] = data + 1; break;
    case 4:
      c.depth = data & 0x3f;
      c.speed = 1 << ((data >> 6) & 3);
      break;
    case 5:
      c.volume[2] = data & 15;
      c.modulate = data & 0x10;
      c.noise_out = data & 0x20;
      break;
    case 6:
      c.volume[0] = data & 15;
      c.volume[1] = data >> 4 & 15;
      break;
    case 7:
      c.mask = data;
      c.noise_volume = data >> 4 & 15;
      break;
    case 8: {
      const int target = astrocade_reg8_target(cpu_read_register(CPU_REG_BC));
      if (target >= 0) astrocade_sound_reg_write(chip, target, data);
      break;
    }
    default: break;
  }
}

void astrocade_frame_update() {
  if (Machine->audio_rate == 0 || frame_length == 0) return;
  for (int i = 0; i < chip_count; ++i) {
    Astrocade& c = chips[i];
    astrocade_render(i, frame_length);
    c.position = 0;
    if (sample_bits == 16)
      mix_channel_stream16(first_channel + i, static_cast<const int16_t*>(c.buffer), frame_length * 2, effective_rate);
    else
      mix_channel_stream8(first_channel + i, static_cast<const int8_t*>(c.buffer), frame_length, effective_rate);
  }
}

void astrocade_sound_0_reg_write(int offset, int data) { astrocade_sound_reg_write(0, offset, data); }
void astrocade_sound_1_reg_write(int offset, int data) { astrocade_sound_reg_write(1, offset, data); }

const void* astrocade_frame_buffer(int chip) { return chip_ok(chip) ? chips[chip].buffer : nullptr; }
int astrocade_buffer_position(int chip) { return chip_ok(chip) ? chips[chip].position : 0; }
int astrocade_frame_length() { return frame_length; }
int astrocade_divider(int chip, int which) {
  return chip_ok(chip) && which >= 0 && which < 5 ? chips[chip].divider[which] : 0;
}
