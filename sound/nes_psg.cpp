// NES sound generator. Register groups: 2/3 channel A, 6/7 B, 10/11 C and
// 14/15 D. The low register is the low 8 bits of the period; the high one
// holds the period's top 3 bits (bits 0-2) and a length index (bits 3-7).
// The period counts in 1/65536 of an output sample and is the half wave; the
// length counter counts output samples and silences the channel when it runs
// out (channel D is computed but never rendered). Other registers are stored
// only.
//
// A register write catches the chip up to the frame position only when more
// than 9 samples have passed since its last catch-up, so that a burst of
// writes costs one render.
#include "sound/nes_psg.h"

#include <cstdlib>

#include "core/errorlog.h"
#include "sound/frame_clock.h"
#include "sound/mixer.h"

namespace {

constexpr int STEP = 65536;  // counter units per output sample
constexpr int AMPLITUDE = 10922;
constexpr int CATCH_UP_GATE = 9;

struct NesPsg {
  uint8_t regs[NESPSG_REGISTERS] = {};
  void* buffer = nullptr;
  int position = 0;  // samples rendered this frame
  int update_step = 0;
  int period[4] = {}, counter[4] = {};
  unsigned length[4] = {};
  int output[4] = {};
  int last_catch_up = 0;
};

NesPsg chips[NESPSG_MAX_CHIPS];
int chip_count = 0;
int frame_length = 0;
int effective_rate = 0;
int sample_bits = 16;
int first_channel = 0;

void free_buffers() {
  for (NesPsg& c : chips) {
    std::free(c.buffer);
    c.buffer = nullptr;
  }
}

void render(int chip, int upto) {
  NesPsg& c = chips[chip];
  if (!c.buffer) return;
  if (upto > frame_length) upto = frame_length;
  for (; c.position < upto; ++c.position) {
    int64_t sum = 0;
    for (int ch = 0; ch < 3; ++ch) {
      int v = c.output[ch] ? c.counter[ch] : 0;
      c.counter[ch] -= STEP;
      while (c.counter[ch] <= 0) {
        c.counter[ch] += c.period[ch];
        c.output[ch] ^= 1;
        if (c.output[ch]) v += c.period[ch];
      }
      if (c.output[ch]) v -= c.counter[ch];
      if (c.length[ch] > 0) {
        sum += int64_t(v) * AMPLITUDE;
        --c.length[ch];
      }
    }
    if (sample_bits == 16)
      static_cast<int16_t*>(c.buffer)[c.position] = int16_t(sum >> 16);
    else
      static_cast<int8_t*>(c.buffer)[c.position] = int8_t(sum / 16777216);
  }
}

void reset_chip(int chip) {
  NesPsg& c = chips[chip];
  c.output[0] = c.output[1] = c.output[2] = 0;
  c.position = 0;
  for (int r = 0; r < 22; ++r) nespsg_store_reg(chip, r, 0);
}

void write_caught_up(int chip, int reg, int data) {
  if (chip >= 0 && chip < chip_count && frame_length > 0) {
    const int position = snd_frame_position(frame_length);
    if (position - chips[chip].last_catch_up > CATCH_UP_GATE) {
      render(chip, position);
      chips[chip].last_catch_up = position;
    }
  }
  nespsg_store_reg(chip, reg, data);
}

int read_reg(int chip, int reg) { return nespsg_fetch_reg(chip, reg); }

}  // namespace

int nespsg_chips_start(const SoundSlot* slot) {
  const NesPsgConfig* cfg = static_cast<const NesPsgConfig*>(slot->config);
  if (cfg->count > NESPSG_MAX_CHIPS) return 1;
  free_buffers();
  chip_count = cfg->count;
  const int fps = snd_machine_frame_rate();
  frame_length = fps > 0 ? Machine->audio_rate / fps : 0;
  effective_rate = fps * frame_length;
  sample_bits = Machine->audio_bits == 16 ? 16 : 8;
  for (int i = 0; i < chip_count; ++i) {
    chips[i].buffer = std::calloc(size_t(frame_length > 0 ? frame_length : 1), size_t(sample_bits / 8));
    if (!chips[i].buffer) {
      free_buffers();
      return 1;
    }
  }
  for (int i = 0; i < chip_count; ++i) {
    void* buffer = chips[i].buffer;
    chips[i] = NesPsg{};
    chips[i].update_step = cfg->clock > 0 ? int(int64_t(effective_rate) * 8388608 / cfg->clock) : 0;
    chips[i].buffer = buffer;
    reset_chip(i);
  }
  first_channel = mix_channels_claim(chip_count, cfg->levels);
  return 0;
}

void nespsg_chips_stop() {
  frame_length = 0;
  free_buffers();
}

void nespsg_store_reg(int chip, int reg, int data) {
  if (chip < 0 || chip >= chip_count) {
    logerror("error: write to NES PSG #%d, allocated only %d\n", chip, chip_count);
    return;
  }
  if (reg < 0 || reg >= NESPSG_REGISTERS) {
    logerror("error: write to NES PSG #%d register #%d\n", chip, reg);
    return;
  }
  logerror("write %02x to NES PSG #%d register %d\n", data & 0xff, chip, reg);
  NesPsg& c = chips[chip];
  c.regs[reg] = uint8_t(data);
  if (reg < 16 && (reg & 3) >= 2) {
    const int group = reg >> 2;
    const int low = c.regs[4 * group + 2], high = c.regs[4 * group + 3];
    c.period[group] = c.update_step * (low + (high & 7) * 256 + 1);
    c.length[group] = unsigned(c.update_step * (high >> 3)) >> 2;
  }
}

int nespsg_fetch_reg(int chip, int reg) {
  if (chip < 0 || chip >= chip_count) {
    logerror("error: read from NES PSG #%d, allocated only %d\n", chip, chip_count);
    return 0;
  }
  if (reg < 0 || reg >= NESPSG_REGISTERS) {
    logerror("error: read from NES PSG #%d register #%d\n", chip, reg);
    return 0;
  }
  return chips[chip].regs[reg];
}

void nespsg_frame_update() {
  if (Machine->audio_rate == 0 || frame_length == 0) return;
  for (int i = 0; i < chip_count; ++i) {
    NesPsg& c = chips[i];
    render(i, frame_length);
    c.position = 0;
    c.last_catch_up = 0;
    if (!c.buffer) continue;
    if (sample_bits == 16)
      mix_channel_stream16(first_channel + i, static_cast<const int16_t*>(c.buffer), frame_length * 2, effective_rate);
    else
      mix_channel_stream8(first_channel + i, static_cast<const int8_t*>(c.buffer), frame_length, effective_rate);
  }
}

void nespsg_0_reg_write(int offset, int data) { write_caught_up(0, offset, data); }
void nespsg_1_reg_write(int offset, int data) { write_caught_up(1, offset, data); }
int nespsg_0_reg_read(int offset) { return read_reg(0, offset); }
int nespsg_1_reg_read(int offset) { return read_reg(1, offset); }

const void* nespsg_frame_buffer(int chip) { return chip >= 0 && chip < chip_count ? chips[chip].buffer : nullptr; }
int nespsg_frame_length() { return frame_length; }
int nespsg_buffer_position(int chip) { return chip >= 0 && chip < chip_count ? chips[chip].position : 0; }
unsigned nespsg_length_counter(int chip, int channel) {
  return chip >= 0 && chip < chip_count && channel >= 0 && channel < 4 ? chips[chip].length[channel] : 0;
}
