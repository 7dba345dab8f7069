// TMS5220. A frame holds energy (4 bits; 0 silent, 15 stop), a repeat flag,
// pitch (6 bits; 0 unvoiced) and the reflection coefficients k1-k10 (5, 5,
// 4 x 5, 3 x 3 bits; unvoiced frames carry k1-k4 only), packed least
// significant bit first with each field's first bit as its most significant.
// A frame lasts 200 samples; every 25 samples the current parameters move
// towards the frame's targets by 1/8 ... 1/1 of the distance.
#include "sound/tms5220.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/random.h"
#include "sound/frame_clock.h"
#include "sound/mixer.h"

namespace {

// clang-format off
constexpr int ENERGY[16] = {0, 3, 5, 7, 10, 14, 20, 29, 40, 57, 81, 114, 161, 227, 321, 511};
// Periods in samples between chirp pulses: field 1 gives 16 samples, which is 500 Hz at 8,000
// samples a second. Entry 0 doubles as the unvoiced mark that the parser and the excitation test
// for.
constexpr int PITCH[64] = {
    0,   16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,
    31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  45,  47,  49,
    51,  53,  54,  57,  59,  61,  63,  66,  69,  71,  73,  77,  79,  81,  85,  87,
    92,  95,  99,  102, 106, 110, 115, 119, 123, 128, 133, 138, 143, 149, 154, 160};
// All the k tables hold fractions of 32768, the divisor used in lattice: -32064 stands for about
// -0.98.
constexpr int K1[32] = {
    -32064, -31872, -31808, -31680, -31552, -31424, -31232, -30848, -30592, -30336, -30016,
    -29696, -29376, -28928, -28480, -27968, -26368, -24256, -21632, -18368, -14528, -10048,
    -5184,  0,      5184,   10048,  14528,  18368,  21632,  24256,  26368,  27968};
constexpr int K2[32] = {
    -20992, -19328, -17536, -15552, -13440, -11200, -8768, -6272, -3712, -1088, 1536,
    4160,   6720,   9216,   11584,  13824,  15936,  17856, 19648, 21248, 22656, 24000,
    25152,  26176,  27072,  27840,  28544,  29120,  29632, 30080, 30464, 32384};
constexpr int K3[16] = {-28160, -24832, -21248, -17920, -14336, -11008, -7424, -4096,
                        -512,   2816,   6400,   9728,   13312,  16640,  20224, 23552};
constexpr int K4[16] = {-20992, -17408, -13824, -10240, -6656, -3072, 256,   3840,
                        7424,   11008,  14592,  18176,  21760, 25344, 28928, 32256};
constexpr int K5[16] = {-20992, -17920, -15104, -12032, -8960, -6144, -3072, -256,
                        2816,   5888,   8704,   11776,  14592, 17664, 20736, 23552};
constexpr int K6[16] = {-16384, -13568, -10752, -7936, -5120, -2304, 768,   3584,
                        6400,   9216,   12032,  14848, 17664, 20480, 23296, 26112};
constexpr int K7[16] = {-19712, -16640, -13568, -10496, -7424, -4352, -1280, 1792,
                        4864,   7936,   11008,  14080,  17152, 20224, 23040, 26112};
constexpr int K8[8] = {-16384, -10240, -4096, 1792, 7936, 14080, 20224, 26112};
constexpr int K9[8] = {-16384, -11264, -6144, -1024, 4096, 9472, 14592, 19712};
constexpr int K10[8] = {-13056, -8448, -3840, 1024, 5632, 8192, 15104, 19712};
constexpr int CHIRP[41] = {0,   42,  -44, 50,  -78, 18,  37,  20,  2,  -31, -59, 2,  95, 90,
                           5,   15,  38,  -4,  -91, -91, -42, -35, -36, -4, 37,  43, 34, 33,
                           15,  -1,  -8,  -18, -19, -17, -9,  -10, -6,  0,  3,   2,  1};
// Divisors for the eight 25-sample periods of a frame. The final 1 lands exactly on the target,
// whatever the integer divisions before it dropped. Entry 0 is not reached, since sample 0 starts
// a new frame instead of interpolating.
constexpr int INTERPOLATION[8] = {8, 8, 8, 4, 4, 2, 2, 1};
// clang-format on

// The k fields: their widths and tables, k1 first.
struct KField {
  int bits;
  const int* table;
};
constexpr KField K_FIELDS[10] = {{5, K1}, {5, K2}, {4, K3}, {4, K4}, {4, K5},
                                 {4, K6}, {4, K7}, {3, K8}, {3, K9}, {3, K10}};

// Equals the last ENERGY entry and no other, so a decoded frame can still be recognised as a stop
// frame without its raw field.
constexpr int ENERGY_STOP = 511;
constexpr int FRAME_SAMPLES = 200, PERIOD_SAMPLES = 25;

// Decoded table values, not raw fields. The zero defaults matter: a silent frame, or k5-k10 of an
// unvoiced one, leaves them in place.
struct Params {
  int energy = 0, pitch = 0;
  int k[10] = {};
};

// The FIFO is a ring: bytes enter at tail and leave at head. count includes a partly read head
// byte, of which bits_taken bits are gone. old_frame is the frame being played, new_frame the one
// after it; current slides towards target between the two. sample (0-199) and period (0-24)
// advance together, so period is 0 at each multiple of 25.
struct Synth {
  uint8_t fifo[16] = {};
  int head = 0, tail = 0, count = 0, bits_taken = 0;
  bool speak_external = false, talk_status = false, buffer_low = true, buffer_empty = false;
  bool irq_pending = false;
  void (*irq_callback)() = nullptr;
  Params old_frame, new_frame, current, target;
  int sample = 0, period = 0, pitch_count = 0;
  int u[11] = {}, x[10] = {};
};

Synth chip;
// Lives outside Synth so that a chip reset does not restart or reseed the noise.
RandomSequence noise;

// position counts the samples of this frame already in the buffer; a null buffer means the
// interface is not running.
struct Interface {
  std::unique_ptr<int8_t[]> buffer;
  int frame_length = 0, rate = 0, position = 0, channel = -1;
};
Interface io;

void raise_interrupt() {
  chip.irq_pending = true;
  if (chip.irq_callback) chip.irq_callback();
}

// Interrupts on the change from 8 or more bytes to 7 or fewer, not while the FIFO stays low. A
// reset chip starts with buffer_low set, so filling it for the first time raises nothing.
void check_buffer_low() {
  if (chip.count > 7) {
    chip.buffer_low = false;
  } else {
    const bool was_low = chip.buffer_low;
    chip.buffer_low = true;
    if (!was_low) raise_interrupt();
  }
}

void empty_fifo() { chip.count = chip.head = chip.tail = chip.bits_taken = 0; }

int bits_available() { return 8 * chip.count - chip.bits_taken; }

// Builds the value from its top bit down while walking each byte from bit 0 up: four bits from a
// byte 0x08 come out as 0, 0, 0, 1 and give 1. It does not check for underflow, so callers compare
// bits_available first.
int read_bits(int n) {
  int value = 0;
  for (int i = 0; i < n; ++i) {
    value = value << 1 | ((chip.fifo[chip.head] >> chip.bits_taken) & 1);
    if (++chip.bits_taken == 8) {
      chip.bits_taken = 0;
      chip.head = (chip.head + 1) & 15;
      --chip.count;
    }
  }
  return value;
}

// Takes one command byte off the FIFO. Bytes other than speak external (0x60 under mask 0x70) are
// dropped without effect.
void read_command() {
  if (chip.bits_taken) {  // a partly read byte goes first
    chip.bits_taken = 0;
    chip.head = (chip.head + 1) & 15;
    --chip.count;
  }
  if (chip.count > 0) {
    const int byte = chip.fifo[chip.head];  // a whole byte, as written
    chip.head = (chip.head + 1) & 15;
    --chip.count;
    if ((byte & 0x70) == 0x60) {
      chip.speak_external = true;
      // buffer_empty stays set until talking begins, so a second command before then raises no
      // further interrupt.
      if (!chip.buffer_empty) {
        chip.buffer_empty = true;
        raise_interrupt();
      }
    }
  }
  check_buffer_low();
}

// Out of data in the middle of a frame: speech ends.
int run_dry() {
  chip.buffer_empty = true;
  chip.speak_external = chip.talk_status = false;
  empty_fifo();
  raise_interrupt();
  return 0;
}

// Shifts new_frame to old_frame and decodes the next one; returns 0 when data ran out. With
// consume false the FIFO position is put back, so the next call decodes the same bits again and
// the first frame becomes both old and new.
int parse_frame(bool consume) {
  chip.old_frame = chip.new_frame;
  chip.new_frame = Params{};
  // Nothing is read after a stop frame: the bytes now in the FIFO are commands. new_frame is
  // already zeroed, so the stop mark is gone by the following parse.
  if (chip.old_frame.energy == ENERGY_STOP) return 1;
  const int head = chip.head, count = chip.count, bits_taken = chip.bits_taken;
  const int available = bits_available();
  Params& f = chip.new_frame;
  // available is the amount before any read, so the limits are running totals: 4 for energy, 5
  // with the repeat flag, 11 with pitch, 29 with k1-k4 (11 + 18) and 50 with all ten (29 + 21).
  if (available < 4) return run_dry();
  const int energy = read_bits(4);
  f.energy = ENERGY[energy];
  if (energy == 15) {
    empty_fifo();
    check_buffer_low();
    return 1;
  }
  if (energy != 0) {
    if (available < 5) return run_dry();
    const bool repeat = read_bits(1) != 0;
    if (available < 11) return run_dry();
    f.pitch = PITCH[read_bits(6)];
    if (repeat) {
      std::memcpy(f.k, chip.old_frame.k, sizeof f.k);
    } else {
      const int fields = f.pitch ? 10 : 4;
      if (available < (f.pitch ? 50 : 29)) return run_dry();
      for (int i = 0; i < fields; ++i) f.k[i] = K_FIELDS[i].table[read_bits(K_FIELDS[i].bits)];
    }
  }
  if (!consume) chip.head = head, chip.count = count, chip.bits_taken = bits_taken;
  check_buffer_low();
  return 1;
}

void fill_silence(int8_t* buffer, int from, int count) {
  if (from < count) std::memset(buffer + from, 0, size_t(count - from));
}

// Moves current towards target by 1/d of the distance.
void interpolate() {
  const int d = INTERPOLATION[chip.sample / PERIOD_SAMPLES];
  Params& c = chip.current;
  const Params& t = chip.target;
  c.energy += (t.energy - c.energy) / d;
  if (chip.old_frame.pitch != 0) c.pitch += (t.pitch - c.pitch) / d;
  for (int i = 0; i < 10; ++i) c.k[i] += (t.k[i] - c.k[i]) / d;
}

// A new frame's targets; false when speech ended at a stop frame.
bool start_frame() {
  Params& c = chip.current;
  Params& t = chip.target;
  c = chip.old_frame;
  // A silent frame keeps its own values as targets for all 200 samples; the next frame's energy
  // starts to count once that frame is the old one.
  if (c.energy == 0) {
    t = c;
    t.energy = 0;
  } else if (c.energy == ENERGY_STOP) {
    chip.talk_status = chip.speak_external = false;
    c.energy = t.energy = 0;
    chip.sample = chip.period = chip.pitch_count = 0;
    raise_interrupt();
    // The caller must not render this frame: the counters are back at 0 and speech is off.
    return false;
  } else if (chip.new_frame.energy == ENERGY_STOP) {
    t = c;
    t.energy = 0;
  } else {
    t.energy = chip.new_frame.energy;
    t.pitch = chip.new_frame.pitch;
    for (int i = 0; i < 4; ++i) t.k[i] = chip.new_frame.k[i];
    for (int i = 4; i < 10; ++i) {
      // An unvoiced frame has no k5-k10, so they are held at 0 instead of sliding towards those of
      // a voiced successor.
      if (c.pitch != 0) {
        t.k[i] = chip.new_frame.k[i];
      } else {
        c.k[i] = t.k[i] = 0;
      }
    }
  }
  return true;
}

// The frame being played picks the source, while the interpolated energy sets its strength. Chirp
// entry 12 (95) at energy 114 gives 95 x 114 / 256 = 42; noise at that energy is plus or minus 28.
// Past entry 40 a voiced period is silent until pitch_count wraps.
int excitation() {
  if (chip.old_frame.energy == 0) return 0;
  if (chip.old_frame.pitch != 0)
    return chip.pitch_count <= 40 ? CHIRP[chip.pitch_count] * chip.current.energy / 256 : 0;
  return chip.current.energy * ((noise.next() & 1) ? 1 : -1) / 4;
}

int lattice(int input) {
  const int* k = chip.current.k;
  int* u = chip.u;
  int* x = chip.x;
  u[10] = input;
  for (int i = 9; i >= 0; --i) u[i] = u[i + 1] - k[i] * x[i] / 32768;
  // Runs downwards because each x[i] needs the previous sample's x[i - 1]; going upwards would
  // read values already replaced.
  for (int i = 9; i >= 1; --i) x[i] = x[i - 1] + k[i - 1] * u[i - 1] / 32768;
  x[0] = u[0];
  // Clips to the range that two bits of shift bring into a signed byte: 300 gives 75, while 600 is
  // held at 127.
  if (u[0] >= 512) return 127;
  if (u[0] < -512) return -128;
  return u[0] >> 2;
}

}  // namespace

// --- synthesis layer ---

void tms5220_reset_chip() {
  // The callback belongs to the driver, not to the chip's state, so it has to survive the reset.
  void (*callback)() = chip.irq_callback;
  chip = Synth{};
  chip.irq_callback = callback;
}

void tms5220_set_irq_callback(void (*callback)()) { chip.irq_callback = callback; }

void tms5220_data_write(int byte) {
  // A byte written to a full FIFO is dropped.
  if (chip.count < 16) {
    chip.fifo[chip.tail] = uint8_t(byte);
    chip.tail = (chip.tail + 1) & 15;
    ++chip.count;
  }
  check_buffer_low();
}

int tms5220_status_bits() {
  // Only the pending flag is dropped; the callback is not called for it.
  chip.irq_pending = false;
  return (chip.talk_status ? TMS5220_TALK_STATUS : 0) | (chip.buffer_low ? TMS5220_BUFFER_LOW : 0) |
         (chip.buffer_empty ? TMS5220_BUFFER_EMPTY : 0);
}

int tms5220_fifo_ready() { return chip.count < 15 ? 1 : 0; }
int tms5220_irq_pending() { return chip.irq_pending ? 1 : 0; }
void tms5220_seed_random(uint32_t seed) { noise.seed(seed); }

// The outer loop handles commands and the start of speech, the inner one the samples. Whatever
// cannot be rendered is filled with silence, so the buffer is complete on return.
void tms5220_render(int8_t* buffer, int count) {
  int done = 0;
  while (done < count) {
    while (!chip.speak_external && chip.count > 0) read_command();
    if (!chip.speak_external) break;
    if (!chip.talk_status) {
      // 9 bytes are 72 bits, more than the 50 of the longest frame, so the look-ahead below cannot
      // run dry.
      if (chip.count < 9) break;
      parse_frame(false);
      chip.buffer_empty = false;
      chip.talk_status = true;
    }
    bool stopped = false;
    while (done < count && chip.speak_external) {
      if (chip.period == 0) {
        if (chip.sample != 0) {
          interpolate();
        } else {
          if (!parse_frame(true)) break;
          if (!start_frame()) {
            stopped = true;  // back to the commands for the rest
            break;
          }
        }
      }
      buffer[done++] = int8_t(lattice(excitation()));
      // These counters move after the sample is made, so a frame's parameters are set up before
      // its sample 0. The test for pitch 0 avoids a remainder by zero.
      chip.sample = (chip.sample + 1) % FRAME_SAMPLES;
      chip.pitch_count = chip.current.pitch ? (chip.pitch_count + 1) % chip.current.pitch : 0;
      chip.period = (chip.period + 1) % PERIOD_SAMPLES;
    }
    if (!stopped) break;
  }
  fill_silence(buffer, done, count);
}

// --- interface layer ---

int tms5220_chip_clock(const SoundSlot* slot) { return static_cast<const Tms5220Config*>(slot->config)->clock; }

int tms5220_chips_start(const SoundSlot* slot) {
  const Tms5220Config* cfg = static_cast<const Tms5220Config*>(slot->config);
  const int fps = snd_machine_frame_rate();
  const int sample_rate = cfg->clock / 80;
  // Whole samples per frame, with the rate recomputed to match: 8,000 at 60 frames a second gives
  // 133 samples and a rate of 7,980.
  io.frame_length = fps > 0 ? sample_rate / fps : 0;
  io.rate = io.frame_length * fps;
  io.position = 0;
  io.buffer.reset(new (std::nothrow) int8_t[size_t(io.frame_length > 0 ? io.frame_length : 1)]);
  if (!io.buffer) return 1;
  std::memset(io.buffer.get(), 0x80, size_t(io.frame_length));
  tms5220_reset_chip();
  tms5220_set_irq_callback(cfg->interrupt);
  io.channel = mix_channel_claim(cfg->level);
  mix_channel_set_name(io.channel, "TMS5520");
  return 0;
}

void tms5220_chips_stop() { io.buffer.reset(); }

void tms5220_frame_update() {
  // A frame length of 0 leaves nothing to stream, although a one-byte buffer exists.
  if (Machine->audio_rate == 0 || !io.buffer || io.frame_length == 0) return;
  tms5220_render(io.buffer.get() + io.position, io.frame_length - io.position);
  // Rewinds for the next frame, whose catch-ups fill the buffer from the front again.
  io.position = 0;
  mix_channel_stream8(io.channel, io.buffer.get(), io.frame_length, io.rate);
}

void tms5220_catch_up(int immediate) {
  if (!io.buffer) return;
  // Clamped because the buffer holds just one frame; the rest is left to the frame update.
  int target = snd_frame_position(io.frame_length);
  if (target > io.frame_length) target = io.frame_length;
  if (target - io.position < 100 && !immediate) return;
  if (target <= io.position) return;
  tms5220_render(io.buffer.get() + io.position, target - io.position);
  io.position = target;
}

void tms5220_byte_write(int byte) {
  tms5220_catch_up(0);
  tms5220_data_write(byte);
}

void tms5220_byte_write(int, int data) { tms5220_byte_write(data); }

int tms5220_status_fetch() {
  // Rendering drains the FIFO and can end speech, so the status bits are brought fully up to date,
  // however few samples are due.
  tms5220_catch_up(1);
  return tms5220_status_bits();
}

int tms5220_ready_fetch() {
  tms5220_catch_up(0);
  return tms5220_fifo_ready();
}

int tms5220_irq_fetch() {
  tms5220_catch_up(0);
  return tms5220_irq_pending();
}

int tms5220_frame_length() { return io.frame_length; }
int tms5220_rate() { return io.rate; }
