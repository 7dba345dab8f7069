// OPN (YM2612) FM synthesis.
//
// Units. Attenuation counts in steps of 0.0234375 dB (4,096 steps = 96 dB). A
// phase counter is 32 bits with a full wave at 2^24: bits 13-23 index the
// 2,048-step sine. An envelope counter runs from 0 (start of the attack curve)
// through 0x10000000 (full level: start of the decay line) to 0x20000000
// (silence); bits 16 and up index the envelope curve, whose value is an
// attenuation. A sine times an envelope is an addition in the level domain:
// the sine table holds positions in the level table and an operator's output
// is the level-table entry at (sine position + attenuation).
//
// Registers. Part I (address lines A1 = 0) holds the chip-wide registers
// 0x22 LFO, 0x24-0x26 timer values, 0x27 timer control and channel 3 mode,
// 0x28 key on/off, 0x2A DAC data and 0x2B DAC enable, and channels 1-3 at
// 0x30-0xB6; part II holds channels 4-6 at the same numbers. Operator
// registers step by 4 in the order S1, S3, S2, S4; a low address pair of 3
// names no channel.
//
// Quirks kept: the SSG-type envelope register is stored and logged but does
// not change the sound; channel 3's special frequencies take effect at the
// channel's next frequency refresh, not at the 0x27 write.
#include "sound/fm_opn.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <iterator>
#include <new>

#include "core/errorlog.h"

namespace {

// --- constant tables ---

constexpr int LEVEL_HALF = 8192;
constexpr int SINE_STEPS = 2048;
constexpr int ATT_SILENT = 4095;
constexpr int RATE_ENTRIES = 94;

constexpr uint32_t ENV_ATTACK_END = 0x10000000;  // full level, start of the decay line
constexpr uint32_t ENV_OFF = 0x20000000;

// clang-format off
constexpr int8_t detune_table[4][32] = {
  {0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0},
  {0,0,0,0,1,1,1,1, 1,1,1,1,2,2,2,2, 2,3,3,3,4,4,4,5, 5,6,6,7,8,8,8,8},
  {1,1,1,1,2,2,2,2, 2,3,3,3,4,4,4,5, 5,6,6,7,8,8,9,10, 11,12,13,14,16,16,16,16},
  {2,2,2,2,2,3,3,3, 4,4,4,5,5,6,6,7, 8,8,9,10,11,12,13,14, 16,17,19,20,22,22,22,22},
};
constexpr int multiple_table[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};  // x2: MUL 0 is 1/2
constexpr int keycode_low_bits[16] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3};          // by F-number >> 7
constexpr int am_depth_table[4] = {0, 59, 251, 503};                                             // by AMS
constexpr int pm_depth_table[8] = {0, 4, 8, 12, 17, 25, 51, 102};                                // trunc(1.28 x cents)
constexpr double lfo_frequency[8] = {3.98, 5.56, 6.02, 6.37, 6.88, 9.63, 48.1, 72.2};            // Hz
constexpr int zero_rate_row[32] = {};

// Where each operator's output goes, per algorithm, in the order S1, S2, S3, S4:
// the modulation input of S2, S3 or S4, the channel's output, or (S1 of
// algorithm 5) all three inputs.
enum Dest : uint8_t { IN2, IN3, IN4, OUT, ALL };
constexpr Dest algorithm_table[8][4] = {
  //  S1    S2    S3    S4
  { IN2,  IN3,  IN4,  OUT },  // 0: S1 > S2 > S3 > S4
  { IN3,  IN3,  IN4,  OUT },  // 1: (S1 + S2) > S3 > S4
  { IN4,  IN3,  IN4,  OUT },  // 2: (S1 + (S2 > S3)) > S4
  { IN2,  IN4,  IN4,  OUT },  // 3: ((S1 > S2) + S3) > S4
  { IN2,  OUT,  IN4,  OUT },  // 4: (S1 > S2) + (S3 > S4)
  { ALL,  OUT,  OUT,  OUT },  // 5: S1 > each of S2, S3, S4
  { IN2,  OUT,  OUT,  OUT },  // 6: (S1 > S2) + S3 + S4
  { OUT,  OUT,  OUT,  OUT },  // 7: four carriers
};
// clang-format on

static_assert(sizeof(detune_table) == 4 * 32 && std::size(multiple_table) == 16);

// Stored slot order is S1, S3, S2, S4 (register offsets +0, +4, +8, +12); the
// operators compute in the order S1, S2, S3, S4.
constexpr int S1 = 0, S3 = 1, S2 = 2, S4 = 3;
constexpr int calc_order[4] = {S1, S2, S3, S4};

enum EnvState : uint8_t { ENV_STATE_OFF, ENV_RELEASE, ENV_SUSTAIN, ENV_DECAY, ENV_ATTACK };

// --- shared tables ---

int* level_table = nullptr;  // 16,384: two halves, the second negative
int sine_table[SINE_STEPS];  // positions in the level table
int envelope_curve[8193];

void fm_log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void fm_log(int level, const char* format, ...) {
  if (level <= 0 || !errorlog) return;
  va_list args;
  va_start(args, format);
  vlogerror(format, args);
  va_end(args);
}

void fm_init_tables() {
  for (int i = 0; i < LEVEL_HALF; ++i) {
    int v = i < ATT_SILENT ? static_cast<int>(67108863.0 / std::pow(10.0, i * 0.001171875)) : 0;
    level_table[i] = v;
    level_table[LEVEL_HALF + i] = -v;
  }
  for (int i = 1; i <= 512; ++i) {
    double s = std::sin(i * 2 * M_PI / SINE_STEPS);
    int j = static_cast<int>(20 * std::log10(1 / s) * 42.666666666666664);
    sine_table[i] = sine_table[1024 - i] = j;
    sine_table[1024 + i] = sine_table[2048 - i] = LEVEL_HALF + j;
  }
  sine_table[0] = sine_table[1024] = ATT_SILENT;
  for (int i = 0; i < 4096; ++i) {
    envelope_curve[i] = static_cast<int>(4096 * std::pow((4095 - i) / 4096.0, 8));
    envelope_curve[4096 + i] = i;
  }
  envelope_curve[8192] = ATT_SILENT;
}

// --- chip records ---

struct FmSlot {
  const int* detune = nullptr;  // row of the chip's detune table
  int ks_shift = 3;             // 3 - KS
  int tl = 0;                   // 0-4095
  int total = 0;                // total level used by the envelope
  const int* ar = zero_rate_row;
  const int* dr = zero_rate_row;
  const int* sr = zero_rate_row;
  const int* rr = zero_rate_row;
  uint32_t sl = ENV_ATTACK_END;
  int mul = 1;
  int ssg = 0;
  int ksr = 0;  // current key-scale value
  uint32_t phase = 0;
  int step = 0;
  EnvState state = ENV_STATE_OFF;
  uint32_t env = ENV_OFF, env_end = ENV_OFF + 1;
  int env_step = 0;
  int step_attack = 0, step_decay = 0, step_sustain = 0, step_release = 0;
  int am_on = 0;
  int am_depth = 0;
};

struct FmChannel {
  FmSlot slot[4];  // S1, S3, S2, S4
  int pan = 3;     // bit 1 left, bit 0 right
  int algorithm = 0;
  int fb_shift = 0;  // 0 none, else 9 - FB
  const Dest* dest = algorithm_table[0];
  int op1_out[2] = {};  // S1's newest and previous output
  int pm_depth = 0, am_depth = 0;
  int fc = 0;
  int latch = 0;  // block and F-number high bits, taken at the next low write
  int kcode = 0;
  bool refresh = false;
};

struct Opn2Chip {
  int index = 0;
  int clock = 0, rate = 0;
  double freq_base = 0;
  double timer_base = 0;
  int address = 0, address2 = 0;  // parts I and II
  int irq = 0, irq_mask = 3;
  int status = 0;
  int mode = 0;
  int ta = 0, ta_count = 0;
  int tb = 0, tb_count = 0;
  int detune[8][32] = {};
  int attack[RATE_ENTRIES] = {}, decay[RATE_ENTRIES] = {};
  // Channel 3's special frequencies (registers 0xA8-0xAE).
  int sp_fc[3] = {}, sp_latch[3] = {}, sp_kcode[3] = {};
  int fn_table[2048] = {};
  uint32_t lfo_counter = 0;
  int lfo_inc = 0;
  int lfo_rate[8] = {};
  int lfo_wave[512] = {};
  FmChannel ch[6];
  int dac_on = 0, dac_value = 0;
};

Opn2Chip* chips = nullptr;
int chip_total = 0;
Opn2TimerCallback timer_cb = nullptr;
Opn2IrqCallback irq_cb = nullptr;
Opn2UpdateCallback update_cb = nullptr;

Opn2Chip* chip_at(int n) { return chips && n >= 0 && n < chip_total ? &chips[n] : nullptr; }

void request_update(const Opn2Chip& c) {
  if (update_cb) update_cb(c.index);
}

void irq_raise_check(Opn2Chip& c) {
  if (!c.irq && (c.status & c.irq_mask)) {
    c.irq = 1;
    if (irq_cb) irq_cb(c.index, 1);
  }
}

void irq_drop_check(Opn2Chip& c) {
  if (c.irq && !(c.status & c.irq_mask)) {
    c.irq = 0;
    if (irq_cb) irq_cb(c.index, 0);
  }
}

void set_timer(const Opn2Chip& c, int timer, int count) {
  if (timer_cb) timer_cb(c.index, timer, count, c.timer_base);
}

// Frequency base and the tables that follow from it (the YM2612 divides its
// clock by 144 for both the operators and the timers).
void set_prescaler(Opn2Chip& c) {
  c.freq_base = c.rate ? double(c.clock) / c.rate / 144 : 0;
  // Seconds per timer step also without sound output, so that no started
  // timer can expire at zero delay again and again.
  c.timer_base = c.clock ? 144.0 / c.clock : 0;
  for (int d = 0; d < 4; ++d)
    for (int k = 0; k < 32; ++k) {
      c.detune[d][k] = static_cast<int>(detune_table[d][k] * c.freq_base * 8);
      c.detune[d + 4][k] = -c.detune[d][k];
    }
  for (int i = 4; i < 64; ++i) {
    double r = i <= 59 ? c.freq_base * (1 + (i & 3) * 0.25) : c.freq_base;
    r *= std::pow(2.0, (i >> 2) - 1) * 268435456;
    // Bounded to one attack's length, so that a tiny output rate cannot
    // overflow the counters.
    c.attack[i] = static_cast<int>(std::min(r / 399128, double(0x0FFFFFFF)));
    c.decay[i] = static_cast<int>(std::min(r / 5514396, double(0x0FFFFFFF)));
  }
  c.attack[62] = c.attack[63] = 0x0FFFFFFF;
  for (int i = 64; i < RATE_ENTRIES; ++i) {
    c.attack[i] = c.attack[63];
    c.decay[i] = c.decay[63];
  }
  for (int i = 0; i < 2048; ++i) c.fn_table[i] = static_cast<int>(c.freq_base * i * 512);
  for (int i = 0; i < 512; ++i) c.lfo_wave[i] = (i <= 255 ? i : 512 - i) * 256;
  for (int k = 0; k < 8; ++k) {
    double d = c.rate * c.freq_base * (c.rate / lfo_frequency[k]) * 0.000018;
    c.lfo_rate[k] = c.rate && d > 0 ? static_cast<int>(std::min(4294967296.0 / d, 2147483647.0)) : 0;
  }
}

// --- keys ---

void key_on(FmChannel& ch, int s) {
  FmSlot& slot = ch.slot[s];
  if (slot.state > ENV_RELEASE) return;
  slot.state = ENV_ATTACK;
  slot.phase = 0;
  slot.env = 0;
  slot.env_end = ENV_ATTACK_END;
  slot.env_step = slot.step_attack;
  if (s == S1) ch.op1_out[0] = ch.op1_out[1] = 0;
}

void key_off(FmChannel& ch, int s) {
  FmSlot& slot = ch.slot[s];
  if (slot.state <= ENV_RELEASE) return;
  slot.state = ENV_RELEASE;
  // Released during the attack: the same loudness on the decay line.
  if (slot.env < ENV_ATTACK_END) slot.env = (uint32_t(envelope_curve[slot.env >> 16]) << 16) + ENV_ATTACK_END;
  slot.env_end = ENV_OFF;
  slot.env_step = slot.step_release;
}

bool csm_mode(const Opn2Chip& c) { return c.mode & 0x80; }
bool special_mode(const Opn2Chip& c) { return c.mode & 0xc0; }

// --- registers ---

void write_mode(Opn2Chip& c, int r, int v) {
  switch (r) {
    case 0x22: c.lfo_inc = (v & 8) ? c.lfo_rate[v & 7] : 0; break;
    case 0x24: c.ta = (c.ta & 3) | (v << 2); break;
    case 0x25: c.ta = (c.ta & 0x3fc) | (v & 3); break;
    case 0x26: c.tb = v; break;
    case 0x27:
      c.mode = v;
      if (v & 0x20) {
        c.status &= ~2;
        irq_drop_check(c);
      }
      if (v & 0x10) {
        c.status &= ~1;
        irq_drop_check(c);
      }
      if (v & 2) {
        if (c.tb_count == 0) set_timer(c, 1, c.tb_count = (256 - c.tb) * 16);
      } else if (c.tb_count != 0) {
        set_timer(c, 1, c.tb_count = 0);
      }
      if (v & 1) {
        if (c.ta_count == 0) set_timer(c, 0, c.ta_count = 1024 - c.ta);
      } else if (c.ta_count != 0) {
        set_timer(c, 0, c.ta_count = 0);
      }
      break;
    case 0x28: {
      int n = v & 3;
      if (n == 3) break;
      if (v & 4) n += 3;
      if (n == 2 && csm_mode(c)) break;  // CSM keys channel 3 itself
      FmChannel& ch = c.ch[n];
      constexpr int key_slots[4] = {S1, S2, S3, S4};  // bits 4-7
      for (int k = 0; k < 4; ++k) {
        if (v & (0x10 << k)) key_on(ch, key_slots[k]);
        else key_off(ch, key_slots[k]);
      }
      break;
    }
    default: break;
  }
}

void set_rate_step(FmSlot& s, const int* row, int& step, EnvState in_state) {
  step = row[s.ksr];
  if (s.state == in_state) s.env_step = step;
}

void set_frequency(const Opn2Chip& c, int latch, int value, int& fc, int& kcode) {
  int fn = ((latch & 7) << 8) + value;
  int block = latch >> 3;
  kcode = (block << 2) + keycode_low_bits[fn >> 7];
  fc = c.fn_table[fn] >> (7 - block);
}

void write_reg(Opn2Chip& c, int r, int v) {
  int n = r & 3;
  if (n == 3) return;
  bool part2 = r >= 0x100;
  if (part2) n += 3;
  int reg = r & 0xff;
  FmChannel& ch = c.ch[n];
  FmSlot& s = ch.slot[(reg >> 2) & 3];
  switch (reg & 0xf0) {
    case 0x30:
      s.mul = multiple_table[v & 15];
      s.detune = c.detune[(v >> 4) & 7];
      ch.refresh = true;
      break;
    case 0x40:
      s.tl = ((v & 0x7f) * 129) >> 2;
      if (!(n == 2 && csm_mode(c))) s.total = s.tl;
      break;
    case 0x50:
      s.ks_shift = 3 - (v >> 6);
      s.ar = (v & 0x1f) ? &c.attack[2 * (v & 0x1f)] : zero_rate_row;
      set_rate_step(s, s.ar, s.step_attack, ENV_ATTACK);
      ch.refresh = true;
      break;
    case 0x60:
      s.dr = (v & 0x1f) ? &c.decay[2 * (v & 0x1f)] : zero_rate_row;
      set_rate_step(s, s.dr, s.step_decay, ENV_DECAY);
      s.am_on = (v >> 7) & 1;
      s.am_depth = s.am_on * ch.am_depth;
      break;
    case 0x70:
      s.sr = (v & 0x1f) ? &c.decay[2 * (v & 0x1f)] : zero_rate_row;
      set_rate_step(s, s.sr, s.step_sustain, ENV_SUSTAIN);
      break;
    case 0x80: {
      int sl = v >> 4;
      s.sl = sl == 15 ? 0x1F800000 : 0x10000000 + sl * 0x800000;
      s.rr = &c.decay[4 * (v & 15) + 2];
      set_rate_step(s, s.rr, s.step_release, ENV_RELEASE);
      break;
    }
    case 0x90:
      s.ssg = v & 0x0f;
      if (v & 8)
        fm_log(3, "OPN %d,%d,%d :SSG-TYPE envelope selected (not supported )\n", c.index, n, (reg >> 2) & 3);
      break;
    case 0xa0:
      switch (reg & 0x0c) {
        case 0x00:
          set_frequency(c, ch.latch, v, ch.fc, ch.kcode);
          ch.refresh = true;
          break;
        case 0x04: ch.latch = v & 0x3f; break;
        case 0x08:
          if (part2) break;
          set_frequency(c, c.sp_latch[n], v, c.sp_fc[n], c.sp_kcode[n]);
          c.ch[2].refresh = true;
          break;
        case 0x0c:
          if (!part2) c.sp_latch[n] = v & 0x3f;
          break;
      }
      break;
    case 0xb0:
      if (reg & 0x0c) {
        if ((reg & 0x0c) != 4) break;
        ch.pm_depth = pm_depth_table[v & 7];
        ch.am_depth = am_depth_table[(v >> 4) & 3];
        for (FmSlot& o : ch.slot) o.am_depth = o.am_on * ch.am_depth;
        ch.pan = v >> 6;
      } else {
        ch.algorithm = v & 7;
        int fb = (v >> 3) & 7;
        ch.fb_shift = fb ? 9 - fb : 0;
        ch.dest = algorithm_table[ch.algorithm];
      }
      break;
    default: break;
  }
}

// Phase steps, key scaling and rates of a channel after a change of its
// frequency, multiple, detune or key scale.
void refresh_channel(Opn2Chip& c, int n) {
  FmChannel& ch = c.ch[n];
  ch.refresh = false;
  // Channel 3's special mode: S1 plays frequency 1 (0xA9), S2 frequency 2
  // (0xAA), S3 frequency 0 (0xA8) and S4 the channel's own.
  constexpr int special_of[4] = {1, 0, 2, -1};  // by stored slot S1, S3, S2, S4
  bool special = n == 2 && special_mode(c);
  for (int i = 0; i < 4; ++i) {
    FmSlot& s = ch.slot[i];
    int k = special ? special_of[i] : -1;
    int fc = k >= 0 ? c.sp_fc[k] : ch.fc;
    int kc = k >= 0 ? c.sp_kcode[k] : ch.kcode;
    s.step = fc * s.mul + (s.detune ? s.detune[kc] : 0);
    int ksr = kc >> s.ks_shift;
    if (ksr != s.ksr) {
      s.ksr = ksr;
      s.step_attack = s.ar[ksr];
      s.step_decay = s.dr[ksr];
      s.step_sustain = s.sr[ksr];
      s.step_release = s.rr[ksr];
    }
    s.total = s.tl;
  }
}

void reset_chip(Opn2Chip& c) {
  set_prescaler(c);
  c.irq_mask = 3;
  irq_raise_check(c);
  irq_drop_check(c);
  write_mode(c, 0x27, 0x30);
  c.mode = c.status = c.ta = c.tb = c.ta_count = c.tb_count = 0;
  irq_drop_check(c);
  for (FmChannel& ch : c.ch) {
    ch.pan = 3;
    ch.fc = 0;
    for (FmSlot& s : ch.slot) {
      s.ssg = 0;
      s.state = ENV_STATE_OFF;
      s.env = ENV_OFF;
      s.env_end = ENV_OFF + 1;
      s.env_step = 0;
    }
  }
  for (int r = 0xb6; r >= 0xb4; --r) {
    write_reg(c, r, 0xc0);
    write_reg(c, r | 0x100, 0xc0);
  }
  for (int r = 0xb2; r >= 0x30; --r) {
    write_reg(c, r, 0);
    write_reg(c, r | 0x100, 0);
  }
  c.dac_on = 0;
}

// --- rendering ---

// The envelope's next step: advances the counter and moves on a phase when
// it reaches the end; returns the attenuation.
inline int envelope(FmSlot& s, int am) {
  s.env += s.env_step;
  if (s.env >= s.env_end) {
    switch (s.state) {
      case ENV_ATTACK:
        s.state = ENV_DECAY;
        s.env = ENV_ATTACK_END;
        s.env_end = s.sl;
        s.env_step = s.step_decay;
        break;
      case ENV_DECAY:
        s.state = ENV_SUSTAIN;
        s.env = s.sl;
        s.env_end = ENV_OFF;
        s.env_step = s.step_sustain;
        break;
      case ENV_SUSTAIN:  // decayed to silence while held: the state stays
        s.env = ENV_OFF;
        s.env_end = ENV_OFF + 1;
        s.env_step = 0;
        break;
      default:
        s.state = ENV_STATE_OFF;
        s.env = ENV_OFF;
        s.env_end = ENV_OFF + 1;
        s.env_step = 0;
        break;
    }
  }
  int a = envelope_curve[s.env >> 16] + s.total;
  if (s.am_depth) a += int((unsigned(s.am_depth) * unsigned(am)) >> 16);
  return a;
}

inline int op_value(uint32_t phase, int att) { return level_table[sine_table[(phase >> 13) & 2047] + att]; }

// One sample of one channel into its destinations; out[] is indexed by pan.
inline void render_channel(FmChannel& ch, int am, int pm, int* out) {
  if (pm && ch.pm_depth) {
    int p = (pm * ch.pm_depth) / 65536;
    for (FmSlot& s : ch.slot) s.phase += uint32_t(s.step + int(int64_t(p) * s.step / 1024));
  } else {
    for (FmSlot& s : ch.slot) s.phase += uint32_t(s.step);
  }
  int in[3] = {};  // modulation inputs of S2, S3, S4
  int* dests[4] = {&in[0], &in[1], &in[2], &out[ch.pan]};

  FmSlot& s1 = ch.slot[S1];
  int a = envelope(s1, am);
  if (a < ATT_SILENT) {
    int v;
    if (ch.fb_shift) {
      uint32_t mod = uint32_t((ch.op1_out[0] + ch.op1_out[1]) >> ch.fb_shift);
      v = op_value(s1.phase + mod, a);
      ch.op1_out[1] = ch.op1_out[0];
      ch.op1_out[0] = v;
    } else {
      v = op_value(s1.phase, a);
    }
    if (ch.dest[0] == ALL) in[0] = in[1] = in[2] = v;
    else *dests[ch.dest[0]] += v;
  }
  for (int k = 1; k < 4; ++k) {
    FmSlot& s = ch.slot[calc_order[k]];
    a = envelope(s, am);
    if (a < ATT_SILENT) *dests[ch.dest[k]] += op_value(s.phase + uint32_t(in[k - 1]), a);
  }
}

inline int16_t to_sample(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, -134217728, 134217727) >> 12);
}

}  // namespace

int opn2_init(int n, int clock, int rate, Opn2TimerCallback timer, Opn2IrqCallback irq, Opn2UpdateCallback update) {
  if (chips || n < 1 || n > OPN2_MAX_CHIPS) return -1;
  chips = new (std::nothrow) Opn2Chip[n];
  level_table = new (std::nothrow) int[2 * LEVEL_HALF];
  if (!chips || !level_table) {
    delete[] chips;
    delete[] level_table;
    chips = nullptr;
    level_table = nullptr;
    return -1;
  }
  chip_total = n;
  timer_cb = timer;
  irq_cb = irq;
  update_cb = update;
  fm_init_tables();
  for (int i = 0; i < n; ++i) {
    chips[i].index = i;
    chips[i].clock = clock;
    chips[i].rate = rate;
    reset_chip(chips[i]);
  }
  return 0;
}

void opn2_shutdown() {
  delete[] chips;
  delete[] level_table;
  chips = nullptr;
  level_table = nullptr;
  chip_total = 0;
}

void opn2_reset_chip(int n) {
  if (Opn2Chip* c = chip_at(n)) reset_chip(*c);
}

int opn2_write(int n, int a, int value) {
  Opn2Chip* p = chip_at(n);
  if (!p) return 0;
  Opn2Chip& c = *p;
  value &= 0xff;
  switch (a & 3) {
    case 0: c.address = value; break;
    case 2: c.address2 = value; break;
    case 1:
      if (c.address == 0x2a) {
        request_update(c);
        c.dac_value = value << 18;
      } else if (c.address == 0x2b) {
        c.dac_on = value & 0x80;  // no update: the enable is latched for the next render
      } else if (c.address >= 0x20 && c.address <= 0x2f) {
        request_update(c);
        write_mode(c, c.address, value);
      } else {
        request_update(c);
        if (c.address >= 0x30) write_reg(c, c.address, value);
      }
      break;
    case 3:
      request_update(c);
      if (c.address2 >= 0x30) write_reg(c, c.address2 | 0x100, value);
      break;
  }
  return c.irq;
}

int opn2_read(int n, int a) {
  Opn2Chip* c = chip_at(n);
  if (!c) return 0;
  if (a & 3) fm_log(2, "YM2612 #%d:A=%d read unmapped area\n", n, a & 3);
  return c->status;
}

int opn2_timer_over(int n, int timer) {
  Opn2Chip* p = chip_at(n);
  if (!p) return 0;
  Opn2Chip& c = *p;
  if (timer == 0) {
    request_update(c);
    if (c.mode & 4) {
      c.status |= 1;
      irq_raise_check(c);
    }
    c.ta_count = 1024 - c.ta;
    set_timer(c, 0, c.ta_count);
    if (csm_mode(c)) {
      // CSM: each expiry restarts channel 3's four envelopes at the attack.
      FmChannel& ch = c.ch[2];
      for (int s = 0; s < 4; ++s) key_off(ch, s);
      for (FmSlot& s : ch.slot) s.total = s.tl;
      for (int s = 0; s < 4; ++s) key_on(ch, s);
    }
  } else {
    if (c.mode & 8) {
      c.status |= 2;
      irq_raise_check(c);
    }
    c.tb_count = (256 - c.tb) * 16;
    set_timer(c, 1, c.tb_count);
  }
  return c.irq;
}

void opn2_update(int n, int16_t** buffers, int count) {
  Opn2Chip* p = chip_at(n);
  if (!p || count <= 0) return;
  Opn2Chip& c = *p;
  for (int i = 0; i < 6; ++i)
    if (c.ch[i].refresh) refresh_channel(c, i);
  const int fm_channels = c.dac_on ? 5 : 6;
  const int lfo_inc = c.lfo_inc;
  uint32_t lfo = c.lfo_counter;
  int am = 0, pm = 0;
  int16_t* left = buffers[0];
  int16_t* right = buffers[1];
  for (int i = 0; i < count; ++i) {
    if (lfo_inc) {
      lfo += uint32_t(lfo_inc);
      am = c.lfo_wave[lfo >> 23];
      pm = am - 32768;
    }
    int out[4] = {};  // by pan: discarded, right, left, both
    for (int k = 0; k < fm_channels; ++k) render_channel(c.ch[k], am, pm, out);
    if (c.dac_on) out[c.ch[5].pan] += c.dac_value;
    left[i] = to_sample(int64_t(out[2]) + out[3]);
    right[i] = to_sample(int64_t(out[1]) + out[3]);
  }
  c.lfo_counter = lfo;
}

const int* opn2_level_table() { return level_table; }
const int* opn2_sine_table() { return chips ? sine_table : nullptr; }
const int* opn2_envelope_curve() { return chips ? envelope_curve : nullptr; }
