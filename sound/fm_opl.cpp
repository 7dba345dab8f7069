// OPL (YM3526 / YM3812 / Y8950) FM synthesis.
//
// Units as in the OPN core: attenuation in 0.0234375 dB steps, envelope
// counters from 0 (attack start) through 0x10000000 (full level) to 0x20000000
// (silence), phase counters with a full wave at 2^24 (bits 13-23 index a
// 2,048-step waveform), and a waveform entry is a position in the level table,
// so that a waveform times an envelope is an addition.
//
// Registers: 0x01 wave-select enable (YM3812), 0x02/0x03 timer values, 0x04
// timer control, IRQ reset and flag masks; per operator (through the operator
// map of the low five address bits) 0x20 AM/vibrato/sustain/KSR/multiple,
// 0x40 key-scale level and total level, 0x60 attack/decay, 0x80
// sustain/release, 0xE0 waveform; per channel 0xA0 F-number low, 0xB0 key-on,
// block and F-number high, 0xC0 feedback and algorithm; 0xBD AM and vibrato
// depth, rhythm mode and the five drum keys.
//
// The drums take their noise from a seedable sequence (core/random.h).
#include "sound/fm_opl.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <new>

#include "core/errorlog.h"
#include "core/random.h"

namespace {
// Register writes are turned at once into per-operator steps, targets and table pointers, so that
// rendering needs just additions and table lookups per sample. opl_port_write latches an address,
// and a data write calls the update handler before write_reg changes the chip. opl_update then
// advances each sounding channel's envelopes and phases and sums the outputs. Timers run outside:
// the timer handler gets a period, and opl_timer_over reports the expiry and asks for the next
// one. The lookup tables, the renderer's working state and this noise sequence are shared by all
// chips; the tables exist from the first opl_create to the last opl_destroy.
RandomSequence drum_noise;
}  // namespace

// render_drums draws one number per sample whichever chip it renders, so a repeat needs the same
// seed and the same order of renders.
void opl_seed_noise(uint32_t seed) { drum_noise.seed(seed); }

namespace {

constexpr int LEVEL_HALF = 8192;
// The renderer skips attenuations of 4095 and up, so the highest index from here is 4096 + 4094 =
// 8190, still inside the positive half of the level table.
constexpr int ZERO_ENTRY = 4096;  // a level-table entry that is 0 whatever the attenuation
constexpr int ATT_SILENT = 4095;
// A rate row starts at 4 x rate and is indexed by a key-scale value of 0-15, so the last entry
// used is 4 x 15 + 15 = 75.
constexpr int RATE_ENTRIES = 76;
constexpr uint32_t ENV_ATTACK_END = 0x10000000;
constexpr uint32_t ENV_OFF = 0x20000000;

// clang-format off
// Register offset (low five bits) -> operator 0-17 (channel = n / 2, operator n & 1); 255 none.
constexpr uint8_t operator_map[32] = {
   0,  2,  4,  1,  3,  5, 255, 255,   6,  8, 10,  7,  9, 11, 255, 255,
  12, 14, 16, 13, 15, 17, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
};
// The doubling makes up for fn_table, which holds half the phase step; that keeps the multiple of
// 1/2 (entry 0) an integer.
constexpr int multiple_table[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};  // x2
constexpr int key_scale_row7[16] = {0, 144, 192, 222, 240, 258, 270, 282, 288, 300, 306, 312, 318, 324, 330, 336};
// Key-scale values are at most 336, so a shift by 31 leaves 0 and turns the scaling off.
constexpr int ksl_shift_table[4] = {31, 2, 1, 0};  // by key-scale level 0-3
// clang-format on
constexpr int zero_rate_row[RATE_ENTRIES] = {};

// There is no sustain phase: a held note stays in PHASE_DECAY with env_end at ENV_OFF and a step
// of 0. in_decay depends on this.
enum EnvPhase : uint8_t { PHASE_RELEASE = 0, PHASE_DECAY = 1, PHASE_ATTACK = 2 };

// --- shared tables ---

struct SharedTables {
  int level[2 * LEVEL_HALF];
  int wave[4][2048];
  // Indexed by env >> 16: 4,096 attack entries, 4,096 decay entries and one more for a counter
  // standing exactly at ENV_OFF.
  int envelope[8193];
  // Two sets of 512 entries, shallow depth first and deep depth second; write_rhythm picks the
  // set.
  int am[2 * 512];
  int vibrato[2 * 512];
  int key_scale[128];
};

// Allocated when chip_count is 0 and freed when it returns to 0. Register writes and rendering
// both read it without a null test.
SharedTables* tables = nullptr;
int chip_count = 0;
const OplChip* cached_chip = nullptr;  // the chip whose working state the renderer holds

void opl_log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void opl_log(int level, const char* format, ...) {
  if (level <= 0 || !errorlog) return;
  va_list args;
  va_start(args, format);
  vlogerror(format, args);
  va_end(args);
}

void opl_init_tables(SharedTables& t) {
  for (int j = 0; j < LEVEL_HALF; ++j) {
    // Position j is j x 0.0234375 dB below full level: j = 256 is 6 dB and gives about half of
    // 67108863.
    int v = j < ATT_SILENT ? static_cast<int>(67108863.0 / std::pow(10.0, j * 0.0011718750000000002)) : 0;
    t.level[j] = v;
    t.level[LEVEL_HALF + j] = -v;
  }
  int* sine = t.wave[0];
  // One quarter wave is computed and mirrored into the other three; the second half wave points
  // into the negative half of the level table. For k = 256 the sine is 0.707, or 3.01 dB, which
  // gives position 128.
  for (int k = 1; k <= 512; ++k) {
    int n = static_cast<int>(20 * std::log10(1 / std::sin(k * M_PI / 1024)) * 42.666666666666664);
    sine[k] = sine[1024 - k] = n;
    sine[1024 + k] = sine[2048 - k] = LEVEL_HALF + n;
  }
  // The zero crossings would need the logarithm of 1/0, so they are set to a silent position by
  // hand.
  sine[0] = sine[1024] = ATT_SILENT;
  for (int l = 0; l < 2048; ++l) {
    t.wave[1][l] = l < 1024 ? sine[l] : ZERO_ENTRY;                 // half sine
    t.wave[2][l] = sine[l % 1024];                                  // absolute sine
    t.wave[3][l] = (l & 0x200) ? ZERO_ENTRY : sine[l % 1024];       // pulse sine
  }
  for (int m = 0; m < 4096; ++m) {
    // The attack curve falls steeply: attenuation 4088 at m = 0, only 15 halfway at m = 2048, and
    // 0 at the end. The decay half is a straight line in dB.
    t.envelope[m] = static_cast<int>(4096 * std::pow((4095 - m) / 4096.0, 8));
    t.envelope[4096 + m] = m;
  }
  t.envelope[8192] = ATT_SILENT;
  for (int i = 0; i < 512; ++i) {
    double s = std::sin(2 * M_PI * i / 512);
    double d = (s + 1) * 0.5;
    t.am[i] = static_cast<int>(d * 42.666666666666664);        // 1 dB
    t.am[512 + i] = static_cast<int>(d * 204.79999999999998);  // 4.8 dB
    // A factor in 1/256 units for phase_step, 256 being no change. Truncation gives 254 to 257
    // here and 253 to 258 in the deep set.
    t.vibrato[i] = static_cast<int>(256 + 0.07 * s * 15.36);
    t.vibrato[512 + i] = static_cast<int>(256 + 0.14 * s * 15.36);
  }
  // Each block below 7 takes 48 off, with a floor of 0. Block 5 with top F-number bits 8 gives 288
  // - 96 = 192.
  for (int b = 0; b < 8; ++b)
    for (int f = 0; f < 16; ++f) t.key_scale[(b << 4) | f] = std::max(0, key_scale_row7[f] - 48 * (7 - b));
}

}  // namespace

// --- chip records ---

struct OplOperator {
  // One register step is 32 units, or 0.75 dB.
  int total = 0;     // register value x 32
  // This is the value the envelope uses, so it must be recomputed whenever total, ksl_shift or the
  // channel's ks_base changes.
  int total_ks = 0;  // with key scaling
  int ksr_shift = 2;
  // The rate rows point into the owning chip's attack and decay arrays, or at zero_rate_row. A
  // copied OplChip would therefore still read the rates of its source.
  const int* ar = zero_rate_row;
  const int* dr = zero_rate_row;
  const int* rr = zero_rate_row;
  uint32_t sl = ENV_ATTACK_END;
  int ksl_shift = 31;
  int ksr = 0;  // key code >> ksr_shift
  int mul = 1;
  // Wraps freely: 2^32 is a whole number of 2^24 waves, so an overflow causes no jump in the
  // waveform.
  uint32_t phase = 0;
  int step = 0;
  int sustained = 0;
  EnvPhase env_phase = PHASE_RELEASE;
  // With the end one past ENV_OFF and a step of 0, a silent operator never reaches its end and
  // advance_envelope returns early.
  uint32_t env = ENV_OFF, env_end = ENV_OFF + 1;
  int env_step = 0;
  // Entries of the three rate rows at the current ksr, kept ready for the next phase change.
  int step_attack = 0, step_decay = 0, step_release = 0;
  int am = 0, vib = 0;
  int waveform = 0;
};

struct OplChannel {
  OplOperator op[2];
  int algorithm = 0;  // 0: operator 1 modulates operator 2; 1: both heard
  int fb_shift = 0;
  int op1_out[2] = {};  // newest and previous
  int block_fnum = 0;   // F-number bits 0-9, block bits 10-12
  // Block x 2 plus the top F-number bit, 0 to 15.
  int kcode = 0;
  int fc = 0;
  int ks_base = 0;
  int key_on = 0;
};

struct OplChip {
  int variant = 0;
  int clock = 0, rate = 0;
  // freq_base is the chip's own sample rate (clock / 72) over the output rate; timer_base is
  // seconds per 72 clocks. A 3.6 MHz clock at 50,000 Hz output gives 1.0 and 20 microseconds.
  double freq_base = 0, timer_base = 0;
  int address = 0;
  // Bit 7 is the interrupt line, 0x40 the flag of timer 1 and 0x20 that of timer 2. The mask holds
  // a 1 for each flag that may raise the line.
  int status = 0, status_mask = 0;
  int mode = 0;
  int timer_count[2] = {};
  int timer_running[2] = {};
  int channels = 9;
  // The whole last value of 0xBD, kept to detect which drum keys change; bit 5 is the rhythm mode.
  int rhythm = 0;
  int attack[RATE_ENTRIES] = {}, decay[RATE_ENTRIES] = {};
  int fn_table[1024] = {};
  const int* am_table = nullptr;
  const int* vib_table = nullptr;
  // The full 32-bit range is one period of the modulation and the top nine bits index the table.
  uint32_t am_counter = 0, am_inc = 0;
  uint32_t vib_counter = 0, vib_inc = 0;
  int wave_select = 0;
  OplTimerHandler timer_handler = nullptr;
  int timer_param = 0;
  OplIrqHandler irq_handler = nullptr;
  int irq_param = 0;
  OplUpdateHandler update_handler = nullptr;
  int update_param = 0;
  OplChannel ch[9];
};

namespace {

// Callers test bit 7 first, here and for clear_irq, so the handler hears of changes of the line
// and not of repeats.
void raise_irq(OplChip& c) {
  c.status |= 0x80;
  if (c.irq_handler) c.irq_handler(c.irq_param, 1);
}

void clear_irq(OplChip& c) {
  c.status &= 0x7f;
  if (c.irq_handler) c.irq_handler(c.irq_param, 0);
}

// Every four entries double the speed, with steps of a quarter between. At freq_base 1 entry 4
// adds 1900 per sample, so that an attack takes about 141,280 samples. Entries 0-3 stay 0.
void build_rate_tables(OplChip& c) {
  const double fb = c.freq_base;
  for (int i = 4; i < 60; ++i) {
    double r = fb * (1 + (i & 3) / 4.0) * std::pow(2.0, (i >> 2) - 1) * 268435456;
    // Bounded to one attack's length so that a tiny output rate cannot
    // overflow the counters.
    c.attack[i] = static_cast<int>(std::min(r / 141280, double(0x0FFFFFFF)));
    c.decay[i] = static_cast<int>(std::min(r / 1956000, double(0x0FFFFFFF)));
  }
  const int fastest_decay = static_cast<int>(std::min(fb * 16384 * 268435456 / 1956000, double(0x0FFFFFFF)));
  for (int i = 60; i < RATE_ENTRIES; ++i) {
    // One sample takes the counter from 0 to 0x0FFFFFFF, where the curve is already at attenuation
    // 0; the next sample ends the attack.
    c.attack[i] = 0x0FFFFFFF;  // instant
    c.decay[i] = fastest_decay;
  }
  for (int i = 0; i < 1024; ++i) c.fn_table[i] = static_cast<int>(1024 * fb * i);
  if (c.rate) {
    c.am_inc = static_cast<uint32_t>(4294967296.0 / c.rate * c.clock * 1.0277777777777777e-06);
    c.vib_inc = static_cast<uint32_t>(4294967296.0 / c.rate * c.clock * 1.7777777777777777e-06);
  }
}

// Restarts the operator from any state, so callers call it only when a key bit changes. Operator 1
// also drops its feedback history, so that the new note does not begin with the old one's output.
void key_on(OplChannel& ch, int n) {
  OplOperator& op = ch.op[n];
  op.phase = 0;
  op.env_phase = PHASE_ATTACK;
  op.env = 0;
  op.env_end = ENV_ATTACK_END;
  op.env_step = op.step_attack;
  if (n == 0) ch.op1_out[0] = ch.op1_out[1] = 0;
}

void key_off(OplChannel& ch, int n) {
  OplOperator& op = ch.op[n];
  // A release already running, or finished, is left as it is.
  if (op.env_phase == PHASE_RELEASE) return;
  op.env_phase = PHASE_RELEASE;
  // Counters below ENV_ATTACK_END lie on the attack curve, so a release during the attack starts
  // at the top of the decay line.
  if (op.env < ENV_ATTACK_END) op.env = ENV_ATTACK_END;
  op.env_end = ENV_OFF;
  op.env_step = op.step_release;
}

// The second test leaves out a note held at its sustain level; a rate write would otherwise set it
// moving again.
bool in_decay(const OplOperator& op) { return op.env_phase == PHASE_DECAY && op.env_end < ENV_OFF; }
bool in_release(const OplOperator& op) { return op.env_phase == PHASE_RELEASE && op.env < ENV_OFF; }

// Changes the stored steps only. A running phase keeps its env_step until the next phase change or
// key event.
void reload_rates(OplOperator& op, int kcode) {
  int ksr = kcode >> op.ksr_shift;
  if (ksr == op.ksr) return;
  op.ksr = ksr;
  op.step_attack = op.ar[ksr];
  op.step_decay = op.dr[ksr];
  op.step_release = op.rr[ksr];
}

// Derives everything that depends on pitch. At freq_base 1, F-number 512 in block 4 gives fc =
// 524288 >> 3 = 65536 and kcode 9; with a table multiple of 2 the step is 131072, or 128 samples
// per wave.
void frequency_change(OplChannel& ch, const OplChip& c) {
  const int fnum = ch.block_fnum & 0x3ff, block = ch.block_fnum >> 10;
  ch.ks_base = tables->key_scale[ch.block_fnum >> 6];
  ch.fc = c.fn_table[fnum] >> (7 - block);
  ch.kcode = ch.block_fnum >> 9;
  for (OplOperator& op : ch.op) {
    op.step = ch.fc * op.mul;
    reload_rates(op, ch.kcode);
    op.total_ks = op.total + (ch.ks_base >> op.ksl_shift);
  }
}

void write_timer_control(OplChip& c, int v) {
  // Bit 7 clears all flags and the line, and the other bits of the write are ignored: masks and
  // timers stay as they were.
  if (v & 0x80) {
    c.status &= 0x80;
    if (c.status & 0x80) clear_irq(c);
    return;
  }
  // A set mask bit also clears its flag. 0x41 masks timer 1, drops flag 0x40 and starts timer 1.
  c.status &= ~(v & 0x78);
  if ((c.status & 0x80) && !(c.status & c.status_mask & 0x7f)) clear_irq(c);
  c.status_mask = (~v & 0x78) | 1;
  // A flag that was set while masked can raise the line now that its mask bit is clear.
  if (!(c.status & 0x80) && (c.status & c.status_mask & 0x7f)) raise_irq(c);
  if ((c.status & 0x80) && !(c.status & c.status_mask & 0x7f)) clear_irq(c);
  for (int t = 1; t >= 0; --t) {  // timer 2 first
    int on = (v >> t) & 1;
    // Writing an unchanged start bit does not restart a running period.
    if (on == c.timer_running[t]) continue;
    c.timer_running[t] = on;
    if (c.timer_handler) c.timer_handler(c.timer_param + t, on ? c.timer_base * c.timer_count[t] : 0);
  }
}

void write_rhythm(OplChip& c, int v) {
  // The depth bits count even when rhythm mode is off, so they are handled before the test of bit
  // 5.
  c.am_table = tables->am + ((v & 0x80) ? 512 : 0);
  c.vib_table = tables->vibrato + ((v & 0x40) ? 512 : 0);
  const int old = c.rhythm;
  c.rhythm = v;
  if (!(v & 0x20)) return;
  struct Drum {
    int bit, channel, op;
  };
  // clang-format off
  constexpr Drum drums[] = {
    {0x10, 6, 0}, {0x10, 6, 1},  // bass drum: both operators of channel 6
    {0x08, 7, 1},                // snare: operator 2 of channel 7
    {0x04, 8, 0},                // tom-tom: operator 1 of channel 8
    {0x02, 8, 1},                // cymbal: operator 2 of channel 8
    {0x01, 7, 0},                // hi-hat: operator 1 of channel 7
  };
  // clang-format on
  for (const Drum& d : drums) {
    // Only a changed bit keys a drum: 0x28 after 0x20 starts the snare, and a second 0x28 does
    // nothing.
    if (!((v ^ old) & d.bit)) continue;
    if (v & d.bit) key_on(c.ch[d.channel], d.op);
    else key_off(c.ch[d.channel], d.op);
  }
}

void write_reg(OplChip& c, int r, int v) {
  if (r < 0x20) {
    switch (r) {
      case 0x01:
        if (!(c.variant & 1)) break;
        c.wave_select = v & 0x20;
        // Later 0xE0 writes are ignored while the bit is clear, so every operator goes back to the
        // sine here.
        if (!c.wave_select)
          for (OplChannel& ch : c.ch)
            for (OplOperator& op : ch.op) op.waveform = 0;
        break;
      // Counts in units of timer_base. Value 0 gives 1,024 units, 20.48 ms at a 3.6 MHz clock. A
      // timer already running takes the new count at its next expiry.
      case 0x02: c.timer_count[0] = (256 - v) * 4; break;
      case 0x03: c.timer_count[1] = (256 - v) * 16; break;
      case 0x04: write_timer_control(c, v); break;
      default: break;
    }
    return;
  }
  if (r < 0xa0 || r >= 0xe0) {
    // Register 0x2B has low bits 0x0B, which map to 7: channel 3, operator 2.
    int n = operator_map[r & 0x1f];
    if (n == 255) return;
    OplChannel& ch = c.ch[n / 2];
    OplOperator& op = ch.op[n & 1];
    switch (r & 0xe0) {
      case 0x20:
        op.mul = multiple_table[v & 15];
        op.ksr_shift = (v & 0x10) ? 0 : 2;
        op.sustained = (v >> 5) & 1;
        op.vib = (v >> 6) & 1;
        op.am = (v >> 7) & 1;
        op.step = ch.fc * op.mul;
        reload_rates(op, ch.kcode);
        op.total_ks = op.total + (ch.ks_base >> op.ksl_shift);
        break;
      case 0x40:
        op.ksl_shift = ksl_shift_table[v >> 6];
        op.total = (v & 0x3f) * 32;
        op.total_ks = op.total + (ch.ks_base >> op.ksl_shift);
        break;
      case 0x60:
        // Rate 0 gets a row of zeros, so that key scaling cannot set the envelope moving.
        op.ar = (v >> 4) ? &c.attack[4 * (v >> 4)] : zero_rate_row;
        op.dr = (v & 15) ? &c.decay[4 * (v & 15)] : zero_rate_row;
        op.step_attack = op.ar[op.ksr];
        op.step_decay = op.dr[op.ksr];
        // A new rate acts at once on the phase it belongs to; the other phases pick it up when
        // they begin.
        if (op.env_phase == PHASE_ATTACK) op.env_step = op.step_attack;
        if (in_decay(op)) op.env_step = op.step_decay;
        break;
      case 0x80: {
        int sl = v >> 4;
        // Each step is 0x800000, or 128 envelope entries: 3 dB. The top value 15 stands for 31
        // steps, 93 dB.
        op.sl = sl == 15 ? 0x1F800000 : 0x10000000 + sl * 0x800000;
        if (in_decay(op)) op.env_end = op.sl;
        op.rr = &c.decay[4 * (v & 15)];
        op.step_release = op.rr[op.ksr];
        if (in_release(op)) op.env_step = op.step_release;
        break;
      }
      case 0xe0:
        if (c.wave_select) op.waveform = v & 3;
        break;
    }
    return;
  }
  // Must come before the channel decoding, which would drop 0xBD as channel 13.
  if (r == 0xbd) {
    write_rhythm(c, v);
    return;
  }
  const int n = r & 0x0f;
  if (n > 8) return;
  OplChannel& ch = c.ch[n];
  switch (r & 0xf0) {
    case 0xa0:
    case 0xb0: {
      // Each register replaces its own part of the 13-bit value and keeps the rest, so a pitch set
      // by two writes passes through an intermediate one.
      int bf = (r & 0xf0) == 0xa0 ? (ch.block_fnum & 0x1f00) | v
                                  : (ch.block_fnum & 0xff) | ((v & 3) << 8) | (((v >> 2) & 7) << 10);
      if ((r & 0xf0) == 0xb0) {
        int key = (v >> 5) & 1;
        // Rewriting 0xB0 with the key still down changes the pitch without restarting the note.
        // The key is handled before the pitch, so the attack step is taken from the key code in
        // force before this write.
        if (key != ch.key_on) {
          ch.key_on = key;
          for (int k = 0; k < 2; ++k) {
            if (key) key_on(ch, k);
            else key_off(ch, k);
          }
        }
      }
      if (bf != ch.block_fnum) {
        ch.block_fnum = bf;
        frequency_change(ch, c);
      }
      break;
    }
    case 0xc0: {
      int fb = (v >> 1) & 7;
      // Feedback 7 shifts by 2 and feedback 1 by 8; a shift of 0 means no feedback.
      ch.fb_shift = fb ? 9 - fb : 0;
      ch.algorithm = v & 1;
      break;
    }
    default: break;
  }
}

void reset_chip(OplChip& c) {
  c.mode = 0;
  c.status &= 0x80;
  if (c.status & 0x80) clear_irq(c);
  for (int r : {1, 2, 3, 4}) write_reg(c, r, 0);
  // Zeroing the registers releases the keys and sets the rows and derived values through the
  // normal write path.
  for (int r = 255; r >= 32; --r) write_reg(c, r, 0);
  for (OplChannel& ch : c.ch)
    for (OplOperator& op : ch.op) {
      // The register writes may leave a release in progress, so the envelopes are forced to
      // silence afterwards.
      op.waveform = 0;
      op.env = ENV_OFF;
      op.env_end = ENV_OFF + 1;
      op.env_step = 0;
    }
}

// --- rendering ---

// The renderer's working state: the values of the chip rendered last.
struct Renderer {
  const int* level = nullptr;
  const int* envelope = nullptr;
  const int (*wave)[2048] = nullptr;
  uint32_t am_inc = 0, vib_inc = 0;
  int channels = 9;
};
// One copy for all chips, so two chips must not be rendered at the same time. The values copied
// from a chip are set in opl_create and do not change later.
Renderer work;

void load_renderer(const OplChip& c) {
  cached_chip = &c;
  work.level = tables->level;
  work.envelope = tables->envelope;
  work.wave = tables->wave;
  work.am_inc = c.am_inc;
  work.vib_inc = c.vib_inc;
  work.channels = c.channels;
}

// Moves one sample on. On reaching the end of a phase the counter is set to the exact boundary and
// the overshoot is dropped.
inline void advance_envelope(OplOperator& op) {
  op.env += op.env_step;
  if (op.env < op.env_end) return;
  switch (op.env_phase) {
    case PHASE_ATTACK:
      op.env_phase = PHASE_DECAY;
      op.env = ENV_ATTACK_END;
      op.env_step = op.step_decay;
      op.env_end = op.sl;
      break;
    case PHASE_DECAY:
      op.env = op.sl;
      op.env_end = ENV_OFF;
      if (op.sustained) {
        op.env_step = 0;  // held at the sustain level until the key goes off
      } else {
        // Without the sustain bit the note goes on to fall at the release rate while the key is
        // still down.
        op.env_phase = PHASE_RELEASE;
        op.env_step = op.step_release;
      }
      break;
    default:
      op.env = ENV_OFF;
      op.env_end = ENV_OFF + 1;
      op.env_step = 0;
      break;
  }
}

// Advances the envelope as a side effect, so it must run exactly once per operator and sample. The
// result can exceed the table's range; callers compare it with ATT_SILENT before using it.
inline int attenuation(OplOperator& op, int am) {
  advance_envelope(op);
  return work.envelope[op.env >> 16] + op.total_ks + (op.am ? am : 0);
}

inline uint32_t phase_step(const OplOperator& op, int step, int vib) {
  // The product needs 64 bits: a step near 31 million times 257 is about 8 x 10^9.
  return op.vib ? uint32_t((int64_t(step) * vib) >> 8) : uint32_t(step);
}

// Needs att below ATT_SILENT, unless the sum is known to fit. Sine positions reach 4095, so the
// sum is at most 8189 in the positive half.
inline int wave_value(const OplOperator& op, uint32_t phase, int att) {
  return work.level[work.wave[op.waveform][(phase >> 13) & 0x7ff] + att];
}

// One melodic channel's sample; a bass drum (rhythm channel 6) always feeds
// operator 2 and counts operator 2 twice.
inline int render_channel(OplChannel& ch, int am, int vib, bool bass_drum) {
  // mod stays 0 when operator 1 is silent, and operator 2 then plays unmodulated.
  int out = 0, mod = 0;
  OplOperator& m = ch.op[0];
  int e = attenuation(m, am);
  if (e < ATT_SILENT) {
    m.phase += phase_step(m, m.step, vib);
    int v;
    if (ch.fb_shift) {
      // Outputs are added to the phase directly: a full-level value near 2^26 is about four waves.
      // The unsigned sum lets negative values subtract by wrapping.
      v = wave_value(m, m.phase + uint32_t((ch.op1_out[0] + ch.op1_out[1]) >> ch.fb_shift), e);
      ch.op1_out[1] = ch.op1_out[0];
      ch.op1_out[0] = v;
    } else {
      v = wave_value(m, m.phase, e);
    }
    if (ch.algorithm && !bass_drum) out += v;
    else mod = v;
  } else {
    // Silence is pushed into the history too, so two silent samples empty the feedback.
    ch.op1_out[1] = ch.op1_out[0];
    ch.op1_out[0] = 0;
  }
  OplOperator& k = ch.op[1];
  e = attenuation(k, am);
  if (e < ATT_SILENT) {
    k.phase += phase_step(k, k.step, vib);
    int v = wave_value(k, k.phase + uint32_t(mod), e);
    out += bass_drum ? 2 * v : v;
  }
  return out;
}

int64_t render_drums(OplChip& c, int am, int vib) {
  // One random bit per sample, worth 256 units or 6 dB, is shared by the snare, the hi-hat and the
  // cymbal's tone.
  const int noise = (drum_noise.next() & 1) ? 256 : 0;
  int64_t out = render_channel(c.ch[6], am, vib, true);
  OplOperator& hh = c.ch[7].op[0];
  OplOperator& sd = c.ch[7].op[1];
  OplOperator& tom = c.ch[8].op[0];
  OplOperator& cym = c.ch[8].op[1];
  // All four envelopes advance before any drum is tested for silence, so a silent drum still keeps
  // its timing.
  const int e_sd = attenuation(sd, am);
  const int e_tom = attenuation(tom, am);
  const int e_cym = attenuation(cym, am);
  const int e_hh = attenuation(hh, am);
  hh.phase += phase_step(hh, 2 * hh.step, vib);
  // The snare and cymbal operators run at fixed multiples of their channel's fc; their own
  // multiple is not used.
  sd.phase += phase_step(sd, 8 * c.ch[7].fc, vib);
  tom.phase += phase_step(tom, tom.step, vib);
  cym.phase += phase_step(cym, 48 * c.ch[8].fc, vib);
  // The cymbal operator is not heard itself: its wave, with noise, shifts the phase of the snare
  // operator for the cymbal and hi-hat sounds below.
  const uint32_t tone = uint32_t(wave_value(cym, cym.phase, noise));
  // The snare takes its wave and phase from the hi-hat operator but its loudness from its own
  // envelope.
  if (e_sd + noise < ATT_SILENT) out += 8 * int64_t(wave_value(hh, hh.phase, e_sd + noise));
  if (e_tom < ATT_SILENT) out += 2 * wave_value(tom, tom.phase, e_tom);
  if (e_cym < ATT_SILENT) out += 2 * wave_value(sd, tone + sd.phase, e_cym);
  if (e_hh + noise < ATT_SILENT) out += 2 * wave_value(sd, tone + sd.phase, e_hh + noise);
  return out;
}

}  // namespace

OplChip* opl_create(int variant, int clock, int rate) {
  if (chip_count == 0) {
    cached_chip = nullptr;
    tables = new (std::nothrow) SharedTables;
    if (!tables) return nullptr;
    opl_init_tables(*tables);
  }
  // Counted before the allocation, so that opl_destroy(nullptr) can undo it on failure and free
  // the tables if this was the first chip.
  ++chip_count;
  OplChip* c = new (std::nothrow) OplChip;
  if (!c) {
    opl_destroy(nullptr);
    return nullptr;
  }
  c->variant = variant & 0xff;
  c->clock = clock;
  c->rate = rate;
  c->channels = 9;
  // An output rate of 0 gives a chip without sound whose registers and timers still work.
  c->freq_base = rate ? double(clock) / rate / 72 : 0;
  // Seconds per timer step also without sound output, so that no timer can
  // run out at zero delay again and again.
  c->timer_base = clock ? 72.0 / clock : 0;
  c->am_table = tables->am;
  c->vib_table = tables->vibrato;
  build_rate_tables(*c);
  reset_chip(*c);
  return c;
}

// Each call counts one chip down, even for null, so it must be called once per created chip.
void opl_destroy(OplChip* chip) {
  if (chip_count <= 0) return;
  // A new chip could be allocated at the same address and would otherwise render with the old
  // chip's values.
  if (chip == cached_chip) cached_chip = nullptr;
  delete chip;
  if (--chip_count == 0) {
    delete tables;
    tables = nullptr;
    cached_chip = nullptr;
  }
}

void opl_reset_chip(OplChip* chip) {
  if (chip) reset_chip(*chip);
}

// The handler receives param for timer 1 and param + 1 for timer 2, so chips sharing a handler
// need parameters at least 2 apart.
void opl_set_timer_handler(OplChip* chip, OplTimerHandler handler, int param) {
  chip->timer_handler = handler;
  chip->timer_param = param;
}
void opl_set_irq_handler(OplChip* chip, OplIrqHandler handler, int param) {
  chip->irq_handler = handler;
  chip->irq_param = param;
}
void opl_set_update_handler(OplChip* chip, OplUpdateHandler handler, int param) {
  chip->update_handler = handler;
  chip->update_param = param;
}

int opl_port_write(OplChip* chip, int port, int value) {
  OplChip& c = *chip;
  value &= 0xff;
  if (!(port & 1)) {
    c.address = value;
  } else {
    // Lets the samples up to this moment be rendered with the old register values.
    if (c.update_handler) c.update_handler(c.update_param, 0);
    write_reg(c, c.address, value);
  }
  return c.status & 0x80;
}

int opl_port_read(OplChip* chip, int port) {
  OplChip& c = *chip;
  // Masked flags are hidden from the reader but stay set in status.
  if (!(port & 1)) return c.status & (c.status_mask | 0x80);
  if (c.address == 5 && (c.variant & 4)) {
    opl_log(2, "OPL:read unmapped KEYBOARD port\n");
  } else if (c.address == 0x19 && (c.variant & 8)) {
    opl_log(2, "OPL:read unmapped I/O port\n");
  }
  return 0;
}

int opl_timer_over(OplChip* chip, int timer) {
  OplChip& c = *chip;
  timer &= 1;
  // The flag is set even when masked; the mask only decides whether the line is raised.
  c.status |= timer ? 0x20 : 0x40;
  if (!(c.status & 0x80) && (c.status & c.status_mask & 0x7f)) raise_irq(c);
  // Starts the next period with the count now in the register, so a timer repeats until it is
  // stopped through 0x04.
  if (c.timer_handler) c.timer_handler(c.timer_param + timer, c.timer_base * c.timer_count[timer]);
  return c.status & 0x80;
}

void opl_update(OplChip* chip, int16_t* buffer, int n) {
  if (!chip || n <= 0) return;
  OplChip& c = *chip;
  if (cached_chip != chip) load_renderer(c);
  const bool rhythm = c.rhythm & 0x20;
  // In rhythm mode channels 6-8 belong to render_drums.
  const int melodic = rhythm ? 6 : work.channels;
  uint32_t am_counter = c.am_counter, vib_counter = c.vib_counter;
  for (int i = 0; i < n; ++i) {
    am_counter += work.am_inc;
    vib_counter += work.vib_inc;
    const int am = c.am_table[am_counter >> 23];
    const int vib = c.vib_table[vib_counter >> 23];
    int64_t out = 0;
    for (int k = 0; k < melodic; ++k) out += render_channel(c.ch[k], am, vib, false);
    if (rhythm) out += render_drums(c, am, vib);
    // The limits are 32767 and -32768 shifted up by 13. One full-level operator gives 67108863 >>
    // 13 = 8191, a quarter of the range, so loud chords clip here instead of wrapping.
    buffer[i] = static_cast<int16_t>(std::clamp<int64_t>(out, -0x10000000, 0x0FFFE000) >> 13);
  }
  c.am_counter = am_counter;
  c.vib_counter = vib_counter;
}

const int* opl_level_table() { return tables ? tables->level : nullptr; }
const int* opl_waveform(int w) { return tables && w >= 0 && w < 4 ? tables->wave[w] : nullptr; }
