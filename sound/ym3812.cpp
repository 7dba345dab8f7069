// The YM3812 interface and its two back ends.
//
// Real chip. The card's chip runs at 3,579,545 Hz; a chip of another clock has
// its frequency words converted before they go out: each write of 0xA0-0xA8 or
// 0xB0-0xB8 sends both registers of the channel, with the pitch expressed at
// the card's clock in the smallest block that holds the F-number. The timer
// registers 2-4 never reach the card: the timers, flags and interrupt line
// live here, at emulated time. Registers without a channel (0xA9-0xAF,
// 0xB9-0xBF) are neither selected nor written.
#include "sound/ym3812.h"

#include <cstdio>
#include <memory>
#include <new>

#include "core/host/options.h"
#include "core/timer.h"
#include "sound/fm_opl.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"

namespace {

constexpr double CARD_CLOCK = 3579545.0;

// The public functions go through this table, so the rest of the program does not see which back
// end runs.
struct Ym3812Backend {
  void (*stop)();
  int (*read_status)(int chip);
  void (*write_control)(int chip, int value);
  void (*write_data)(int chip, int value);
  int (*read_data)(int chip);
};

const Ym3812Backend* backend = nullptr;
int variant = OPL_TYPE_YM3812;
const Ym3812Config* config = nullptr;

// Guards the levels and handler arrays as well as the chip number; a count above the maximum does
// not widen the range.
bool valid_chip(int n) { return config && n >= 0 && n < config->count && n < YM3812_MAX_CHIPS; }

void relay_irq(int n, int state) {
  if (valid_chip(n) && config->irq_handler[n]) config->irq_handler[n](state ? 1 : 0);
}

// --- emulated back end ---

OplChip* emulated[YM3812_MAX_CHIPS] = {};
// Entry 3 is thus the second timer of chip 1; the expiry undoes this with c >> 1 and c & 1.
TimerRecord* emulated_timers[2 * YM3812_MAX_CHIPS] = {};  // by 2 x chip + timer

void emulated_render(int chip, void* buffer, int count) {
  if (chip >= 0 && chip < YM3812_MAX_CHIPS) opl_update(emulated[chip], static_cast<int16_t*>(buffer), count);
}

void emulated_timer_expired(int c) {
  // Cleared before the core is told, so that a restart requested from there does not discard a
  // record that has already run out.
  emulated_timers[c] = nullptr;
  if (OplChip* chip = emulated[c >> 1]) opl_timer_over(chip, c & 1);
}

// A period of 0 stops the timer; a positive one replaces a running timer and counts from now.
void emulated_timer_handler(int c, double period) {
  if (c < 0 || c >= 2 * YM3812_MAX_CHIPS) return;
  if (emulated_timers[c]) timer_discard(emulated_timers[c]);
  emulated_timers[c] = period > 0 ? timer_add_oneshot(period, c, emulated_timer_expired) : nullptr;
}

void emulated_stop() {
  for (OplChip*& chip : emulated) {
    if (chip) opl_destroy(chip);
    chip = nullptr;
  }
}

int emulated_read_status(int n) { return valid_chip(n) && emulated[n] ? opl_port_read(emulated[n], 0) & 0xff : 0; }
void emulated_write_control(int n, int v) {
  if (valid_chip(n) && emulated[n]) opl_port_write(emulated[n], 0, v);
}
void emulated_write_data(int n, int v) {
  if (valid_chip(n) && emulated[n]) opl_port_write(emulated[n], 1, v);
}
int emulated_read_data(int n) { return valid_chip(n) && emulated[n] ? opl_port_read(emulated[n], 1) & 0xff : 0; }

constexpr Ym3812Backend emulated_backend = {emulated_stop, emulated_read_status, emulated_write_control,
                                            emulated_write_data, emulated_read_data};

int emulated_start(const SoundSlot* slot) {
  const int rate = Machine->audio_rate;
  if (!snd_chip_count_fits(slot, YM3812_MAX_CHIPS)) return 1;
  for (TimerRecord*& t : emulated_timers) t = nullptr;
  for (int i = 0; i < config->count; ++i) {
    emulated[i] = opl_create(variant, config->clock, rate);
    char name[40];
    std::snprintf(name, sizeof name, "%s #%d", snd_slot_chip_name(slot), i);
    int stream = emulated[i] ? snd_stream_open(name, config->levels[i], rate, 16, i, emulated_render) : -1;
    if (stream < 0) {
      emulated_stop();  // a failed start is not stopped: free what it made
      return 1;
    }
    opl_set_timer_handler(emulated[i], emulated_timer_handler, 2 * i);
    opl_set_irq_handler(emulated[i], relay_irq, i);
    // This handler is given the stream number, not the chip number that the interrupt handler
    // gets.
    opl_set_update_handler(emulated[i], snd_stream_catch_up, stream);
  }
  return 0;
}

// --- real-chip back end ---

struct Ym3812RealChip {
  // status holds bit 7 for the interrupt, 0x40 for timer 1 and 0x20 for timer 2; control is the
  // last register 4 value without bit 7, with the same two bits as masks. A count is 256 less the
  // register, so 256 matches a register of 0.
  int address = 0;
  int status = 0;
  int control = 0;
  int timer1_count = 256, timer2_count = 256;
  TimerRecord* timer1 = nullptr;
  TimerRecord* timer2 = nullptr;
  int freq[9] = {};  // bits 0-9 F-number, 12-14 block, 15 key-on
};

std::unique_ptr<Ym3812RealChip[]> real;
double real_timer_base = 0;

void card_select(int n, int reg) {
  if (Machine->audio_rate && ym3812_opl_port.select_register) ym3812_opl_port.select_register(n, reg);
}
void card_write(int n, int value) {
  if (Machine->audio_rate && ym3812_opl_port.write_data) ym3812_opl_port.write_data(n, value);
}

// Rescales the pitch and halves it until it fits ten bits. F-number 512 in block 4 at 4 MHz is
// 8192 x 1.1175 = 9154, which four halvings turn into 572 in block 4. The card then gets 0x3C and
// 0x12, or 0x32 with key-on. The low byte goes first, so the key-on write finds it in place.
void send_frequency(int n, int k) {
  const int word = real[n].freq[k];
  const int fnum = word & 0x3ff, block = (word >> 12) & 7;
  double f = config->clock * double(fnum << block) * (1 / CARD_CLOCK);
  int b = 0;
  while (f > 1023 && b < 7) {
    f *= 0.5;
    ++b;
  }
  const int fn = static_cast<int>(f);
  card_select(n, 0xa0 + k);
  card_write(n, fn & 0xff);
  card_select(n, 0xb0 + k);
  card_write(n, (b << 2) | ((fn >> 8) & 3) | ((word & 0x8000) ? 0x20 : 0));
}

void real_timer1_expired(int n);
void real_timer2_expired(int n);

// Shared by both timers, which differ in flag, step length and record. One step is 4 or 16 times
// the base of 72 clocks: at 3,579,545 Hz a timer 1 count of 10 lasts about 805 microseconds.
void real_timer_expired(int n, int which) {
  if (!real || !valid_chip(n)) return;
  Ym3812RealChip& c = real[n];
  const int mask = which ? 0x20 : 0x40;
  (which ? c.timer2 : c.timer1) = nullptr;
  // A masked timer sets no flag and raises no line, but is still rearmed below. Bit 7 records that
  // the line is up, so a second flag does not raise it again.
  if (!(c.control & mask)) {
    if (!(c.status & 0x80)) relay_irq(n, 1);
    c.status |= 0x80 | mask;
  }
  // Rearmed with the count as it is now, which is how a value written during the period takes
  // effect.
  if (which) c.timer2 = timer_add_oneshot(16 * real_timer_base * c.timer2_count, n, real_timer2_expired);
  else c.timer1 = timer_add_oneshot(4 * real_timer_base * c.timer1_count, n, real_timer1_expired);
}
void real_timer1_expired(int n) { real_timer_expired(n, 0); }
void real_timer2_expired(int n) { real_timer_expired(n, 1); }

int real_read_status(int n) { return real && valid_chip(n) ? real[n].status & ~(real[n].control & 0x60) & 0xff : 0; }
int real_read_data(int) { return 0; }

// The address is remembered in every case, since the data write decides by it where the value
// goes.
void real_write_control(int n, int v) {
  if (!real || !valid_chip(n)) return;
  real[n].address = v;
  const bool frequency = v >= 0xa0 && v <= 0xbf && v != 0xbd;  // selected by the data write
  const bool timer = v >= 2 && v <= 4;                           // kept here
  if (!frequency && !timer) card_select(n, v);
}

void real_write_data(int n, int v) {
  if (!real || !valid_chip(n)) return;
  Ym3812RealChip& c = real[n];
  const int a = c.address, k = a & 0x0f;
  if (a >= 0xa0 && a <= 0xbf && a != 0xbd) {
    if (k > 8) return;  // no such channel: nothing was selected on the card
    int& w = c.freq[k];
    // Each register replaces its own part of the word and keeps the other. For example, 0x32 to
    // 0xB0 puts 2 in the F-number's top bits, 4 in the block and sets key-on: 0xC200 plus the old
    // low byte.
    if (a < 0xb0) w = (w & 0xf300) | v;
    else w = ((v & 3) << 8) | (w & 0xff) | ((v & 0x1c) << 10) | ((v & 0x20) << 10);
    send_frequency(n, k);
    return;
  }
  switch (a) {
    // A running timer keeps its expiry; the new count applies from the next start.
    case 2: c.timer1_count = 256 - v; return;
    case 3: c.timer2_count = 256 - v; return;
    case 4:
      // With bit 7 set the other bits are ignored: flags and line are cleared, while masks and
      // running timers stay as they were.
      if (v & 0x80) {
        if (c.status & 0x80) relay_irq(n, 0);
        c.status = 0;
        return;
      }
      c.control = v;
      // Writing a start bit that is already set does not restart the period.
      if ((v & 1) && !c.timer1) {
        c.timer1 = timer_add_oneshot(4 * real_timer_base * c.timer1_count, n, real_timer1_expired);
      } else if (!(v & 1) && c.timer1) {
        timer_discard(c.timer1);
        c.timer1 = nullptr;
      }
      if ((v & 2) && !c.timer2) {
        c.timer2 = timer_add_oneshot(16 * real_timer_base * c.timer2_count, n, real_timer2_expired);
      } else if (!(v & 2) && c.timer2) {
        timer_discard(c.timer2);
        c.timer2 = nullptr;
      }
      // Setting a mask also clears that timer's flag. From status 0xE0, masking timer 1 leaves
      // 0xA0, so the line stays up for timer 2; it drops once neither flag is left.
      c.status &= ~(v & 0x60);
      if (!(c.status & 0x7f)) {
        if (c.status & 0x80) relay_irq(n, 0);
        c.status &= 0x7f;
      }
      return;
    default: card_write(n, v); return;
  }
}

void real_stop() {
  if (real) {
    real_write_control(0, 4);
    real_write_data(0, 0x80);  // lowers a raised line and clears the status
  }
  // With the array gone, reads return 0 and writes and late timer expiries return early.
  real.reset();
}

constexpr Ym3812Backend real_backend = {real_stop, real_read_status, real_write_control, real_write_data,
                                        real_read_data};

int real_start() {
  real.reset(new (std::nothrow) Ym3812RealChip[config->count]());
  if (!real) return 1;
  real_timer_base = config->clock ? 72.0 / config->clock : 0;
  return 0;
}

// backend is set before the start is known to succeed, so its functions check for themselves that
// their chip exists.
int chips_start(const SoundSlot* slot, int code) {
  variant = code;
  config = static_cast<const Ym3812Config*>(slot->config);
  if (!config || config->count < 0) return 1;
  if (run_options.use_emulated_ym3812) {
    backend = &emulated_backend;
    return emulated_start(slot);
  }
  backend = &real_backend;
  return real_start();
}

// --- an OplPort that plays on an OPL core ---

OplChip* fed_chip = nullptr;
void feed_select(int chip, int reg) {
  if (chip == 0 && fed_chip) opl_port_write(fed_chip, 0, reg);
}
void feed_write(int chip, int value) {
  if (chip == 0 && fed_chip) opl_port_write(fed_chip, 1, value);
}

}  // namespace

OplPort ym3812_opl_port = {nullptr, nullptr};

// Passing null unplugs the port; card_select and card_write then skip the empty pointers. Chip
// numbers other than 0 are ignored by the feed.
void ym3812_port_feed(OplChip* chip) {
  fed_chip = chip;
  ym3812_opl_port = chip ? OplPort{feed_select, feed_write} : OplPort{nullptr, nullptr};
}

int ym3812_chips_start(const SoundSlot* slot) { return chips_start(slot, OPL_TYPE_YM3812); }
int ym3526_chips_start(const SoundSlot* slot) { return chips_start(slot, OPL_TYPE_YM3526); }
int y8950_chips_start(const SoundSlot* slot) { return chips_start(slot, OPL_TYPE_Y8950) ? 1 : 0; }

void ym3812_chips_stop() {
  if (backend) backend->stop();
  backend = nullptr;
}

int ym3812_status_read(int n) { return backend ? backend->read_status(n) : 0; }
// Cut to a byte here because the back ends rely on it: the timer counts are 256 - v, and the
// frequency word is packed from v without further masking.
void ym3812_control_write(int n, int v) {
  if (backend) backend->write_control(n, v & 0xff);
}
void ym3812_data_write(int n, int v) {
  if (backend) backend->write_data(n, v & 0xff);
}
int ym3812_data_read(int n) { return backend ? backend->read_data(n) : 0; }

// Null as well when the real-chip back end is selected or nothing is started.
OplChip* ym3812_emulated_chip(int n) {
  return backend == &emulated_backend && n >= 0 && n < YM3812_MAX_CHIPS ? emulated[n] : nullptr;
}
