// POKEY. Each channel counts clock ticks down from its divisor; when it
// reaches 0 the counter reloads and the channel may toggle, gated by the
// 5-bit polynomial and shaped by the 4-bit or 9/17-bit one. The renderer is
// event-driven: it jumps from one counter expiry (or output sample) to the
// next, so a channel costs nothing between its own edges.
//
// Every chip keeps its own sample position, polynomial indices and elapsed
// ticks, so several chips rendering in one frame do not disturb each other.
#include "sound/pokey.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/cpuintrf.h"
#include "core/errorlog.h"
#include "core/timer.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"

namespace {

constexpr uint32_t STOPPED = 0x7fffffff;  // the divisor of a channel that does not count
constexpr int DIV_64K = 28, DIV_15K = 114;

// AUDC bits.
constexpr int AUDC_VOLUME_ONLY = 0x10, AUDC_PURE = 0x20, AUDC_POLY4 = 0x40, AUDC_NO_POLY5 = 0x80;
// AUDCTL bits.
constexpr int CTL_15K = 0x01, CTL_FILTER_2_BY_4 = 0x02, CTL_FILTER_1_BY_3 = 0x04, CTL_JOIN_34 = 0x08;
constexpr int CTL_JOIN_12 = 0x10, CTL_CH3_FULL = 0x20, CTL_CH1_FULL = 0x40, CTL_POLY9 = 0x80;

// The polynomial tables, built by one rule: entry = x & 1, then
// x = ((x << left) + (x >> right) + add) & mask.
struct PolyRule {
  int bits, length, left, right, add, mask;
};
constexpr PolyRule POLY4 = {4, 15, 3, 1, 4, 0xf};
constexpr PolyRule POLY5 = {5, 31, 3, 2, 8, 0x1f};
constexpr PolyRule POLY9 = {9, 511, 2, 7, 0x80, 0x1ff};
constexpr PolyRule POLY17 = {17, 131071, 7, 10, 0x18000, 0x1ffff};

template <typename T>
void build_poly(T* table, const PolyRule& r, bool random_bytes) {
  int x = 0;
  for (int i = 0; i < r.length; ++i) {
    table[i] = T(random_bytes ? (x >> 3) & 0xff : x & 1);
    // The added constant moves x off its starting 0. POLY4 steps x through 0, 4, 6, 7, 15, so its
    // table begins 0, 0, 0, 1, 1.
    x = ((x << r.left) + (x >> r.right) + r.add) & r.mask;
  }
}

struct Tables {
  uint8_t poly4[15], poly5[31], poly9[511];
  std::unique_ptr<uint8_t[]> poly17, random;  // 128 KB each
};
Tables tables;

// The audio divisor and the timer divisor are separate, so a silenced channel can stop counting
// while its interval timer keeps its period.
struct Channel {
  uint32_t counter = 0, divisor = STOPPED;
  int timer_divisor = 0;
  int volume = 0;  // AUDC volume x gain
  int output = 0;
};

struct Pokey {
  int stream = -1;  // -1 until built
  uint8_t audf[4] = {}, audc[4] = {};
  // irqst and skstat hold a set bit for an active condition; pokey_fetch_reg inverts both on the
  // way out.
  uint8_t audctl = 0, kbcode = 9, serin = 0, irqst = 0, irqen = 0, skstat = 0, skctl = 3, random = 0;
  int multiplier = DIV_64K;
  Channel ch[4];
  TimerRecord* timer[4] = {};  // channels 1, 2 and 4 (indices 0, 1, 3)
  int timer_mask[4] = {};      // the IRQ bits each reports
  TimerRecord* serial_in_timer = nullptr;
  // The renderer's own clock.
  uint32_t sample_whole = 0, sample_fraction = 0;
  // Indices into the polynomial tables, brought up to date from elapsed only when a channel
  // counter expires.
  uint32_t poly4 = 0, poly5 = 0, poly9 = 0, poly17 = 0;
  uint32_t elapsed = 0;
  int level = 0;  // the sum of the channels' current contributions
  const PokeyConfig* config = nullptr;
  int chip = 0;
};

Pokey chips[POKEY_MAX_CHIPS];
int chip_total = 0;
int clock_hz = 0;
int gain = 0;
bool clip = false;
uint32_t ticks_per_sample = 1;  // 24.8 fixed point

Pokey* chip_at(int chip) { return chip >= 0 && chip < chip_total && chips[chip].stream >= 0 ? &chips[chip] : nullptr; }

void (*interrupt_of(const Pokey& p))(int) { return p.config ? p.config->interrupt[p.chip] : nullptr; }

// The pending bit is set before the callback runs, so a handler that reads IRQST already sees it.
void raise(Pokey& p, int bits) {
  p.irqst |= uint8_t(bits);
  if (auto cb = interrupt_of(p)) cb(bits);
}

// --- timers ---

void timer_fired(int param) {
  // param packs chip x 8 + IRQ mask: 19 is chip 2 with mask 3, the joined timer that reports both
  // timer 1 and timer 2.
  Pokey* p = chip_at(param >> 3);
  if (!p) return;
  const int bits = (param & 7) & p->irqen;
  if (bits) raise(*p, bits);
}

void serial_in_fired(int chip) {
  Pokey* p = chip_at(chip);
  if (!p) return;
  // Forget the fired one-shot before raising, so that a callback which schedules the next byte
  // keeps its new handle.
  p->serial_in_timer = nullptr;
  if (p->irqen & POKEY_IRQ_SERIN_READY) raise(*p, POKEY_IRQ_SERIN_READY);
}

void discard_timer(Pokey& p, int index) {
  if (p.timer[index]) timer_discard(p.timer[index]);
  p.timer[index] = nullptr;
}

// The IRQEN bit of a timer index (0, 1, 3).
constexpr int timer_bit(int index) { return index == 3 ? POKEY_IRQ_TIMER4 : 1 << index; }

void add_timer(Pokey& p, int index, int mask, int enabled) {
  p.timer_mask[index] = mask;
  p.timer[index] = timer_add_periodic(double(p.ch[index].timer_divisor) / clock_hz, p.chip * 8 + mask, timer_fired);
  if (p.timer[index]) timer_set_enabled(p.timer[index], enabled);
}

void start_timer(Pokey& p, int index, int mask) { add_timer(p, index, mask, p.irqen & timer_bit(index)); }

// A running timer takes a new period: it starts over from now.
void restart_timer(Pokey& p, int index) {
  TimerRecord* t = p.timer[index];
  // Only a timer that STIMER has started is replaced. A divisor of 4 or less leaves the old one
  // running at its old period.
  if (!t || p.ch[index].timer_divisor <= 4) return;
  // The result of this call becomes the enable argument of the replacement timer.
  const int enabled = timer_set_enabled(t, 1);
  timer_discard(t);
  add_timer(p, index, p.timer_mask[index], enabled);
}

// Restarts all counting from now. Counters at 0 expire at the start of the next render and reload
// from their divisors there. Old timers go first, so none runs twice.
void write_stimer(Pokey& p) {
  for (int i : {0, 1, 3}) discard_timer(p, i);
  for (Channel& c : p.ch) c.counter = 0;
  if (p.audctl & CTL_JOIN_12) {
    // Joined channels 1 and 2 share channel 2's timer. Mask 3 lets it report both bits, but
    // whether it starts enabled depends on the timer 2 bit alone.
    if (p.ch[1].timer_divisor > 4) start_timer(p, 1, 3);
  } else {
    if (p.ch[0].timer_divisor > 4) start_timer(p, 0, POKEY_IRQ_TIMER1);
    if (p.ch[1].timer_divisor > 4) start_timer(p, 1, POKEY_IRQ_TIMER2);
  }
  // With channels 3 and 4 joined, timer 4 starts only if one of the top four bits of AUDC4 is set.
  const bool joined_silent = (p.audctl & CTL_JOIN_34) && (p.audc[3] & 0xf0) == 0;
  if (!joined_silent && p.ch[3].timer_divisor > 4) start_timer(p, 3, POKEY_IRQ_TIMER4);
}

// --- divisors ---

uint32_t divisor_of(const Pokey& p, int n) {
  const uint32_t m = uint32_t(p.multiplier);
  const uint32_t f1 = p.audf[0], f2 = p.audf[1], f3 = p.audf[2], f4 = p.audf[3];
  switch (n) {
    case 0: return p.audctl & CTL_CH1_FULL ? f1 + 4 : (f1 + 1) * m;
    case 1:
      // Joined, AUDF2 is the high byte. AUDF2 = 1 and AUDF1 = 32 give 289 x 28 = 8092 ticks at the
      // 64K rate, or 256 + 32 + 7 = 295 at the full clock.
      if (p.audctl & CTL_JOIN_12) return p.audctl & CTL_CH1_FULL ? f2 * 256 + f1 + 7 : (f2 * 256 + f1 + 1) * m;
      return (f2 + 1) * m;
    case 2: return p.audctl & CTL_CH3_FULL ? f3 + 4 : (f3 + 1) * m;
    default:
      if (p.audctl & CTL_JOIN_34) return p.audctl & CTL_CH3_FULL ? f4 * 256 + f3 + 7 : (f4 * 256 + f3 + 1) * m;
      return (f4 + 1) * m;
  }
}

// Channel 3 clocks the filter on channel 1, and channel 4 the one on channel 2. Such a channel has
// to keep counting even when it is silent.
bool clocks_a_filter(const Pokey& p, int n) {
  return (n == 2 && (p.audctl & CTL_FILTER_1_BY_3)) || (n == 3 && (p.audctl & CTL_FILTER_2_BY_4));
}

// A toggle moves the level by the channel's whole volume.
void set_output(Pokey& p, int n, int output) {
  Channel& c = p.ch[n];
  if (c.output == output) return;
  // With volume 240 a channel adds -120 when low and +120 when high, so a toggle is a step of 240.
  p.level += output ? c.volume : -c.volume;
  c.output = output;
}

// The level a channel adds: +volume/2 high, -(volume/2) low.
int contribution(const Channel& c) { return c.output ? c.volume / 2 : -(c.volume / 2); }

// Volume writes and the forced output in change_channels bypass set_output, so each render call
// rebuilds the sum before it starts.
void recompute_level(Pokey& p) {
  p.level = 0;
  for (const Channel& c : p.ch) p.level += contribution(c);
}

// Channels in `mask` (bit n: channel n) take their new divisors.
void change_channels(Pokey& p, int mask) {
  for (int n = 0; n < 4; ++n) {
    if (!(mask & (1 << n))) continue;
    Channel& c = p.ch[n];
    const uint32_t d = divisor_of(p, n);
    // Channel 3 has no timer. Without an interrupt callback timer_divisor stays 0, and
    // write_stimer then starts no timers for the chip.
    if (n != 2 && interrupt_of(p) && d != uint32_t(c.timer_divisor)) {
      c.timer_divisor = int(d);
      restart_timer(p, n);
    }
    if (d != c.divisor) {
      c.divisor = d;
      // A countdown longer than the new divisor is cut short, which also wakes a stopped channel.
      // A shorter one runs out first, and the new period follows it.
      if (c.counter > d) c.counter = d;
    }
  }
  for (int n = 0; n < 4; ++n) {
    if (!(mask & (1 << n))) continue;
    Channel& c = p.ch[n];
    // A volume-only or zero-volume channel gives a constant level, so its output is held high and
    // its counter is parked to spare the renderer. The first pass puts the real divisor back at
    // the next change.
    if ((p.audc[n] & AUDC_VOLUME_ONLY) || c.volume == 0) {
      c.output = 1;
      if (!clocks_a_filter(p, n)) c.counter = c.divisor = STOPPED;
    }
  }
}

// Output done fires when it is enabled while the last byte has gone out and
// no "output needed" is pending; a pending one that this very write turns
// off counts as answered (an OS may disable "needed" and enable "done" in
// one write after its last byte).
void write_irqen(Pokey& p, int value) {
  if (!(p.irqst & value & POKEY_IRQ_SEROUT_NEEDED) && (value & POKEY_IRQ_SEROUT_DONE) && (p.skstat & 2)) {
    // Dropping the bit makes "done" fire once for each SEROUT write, which sets it again.
    p.skstat &= uint8_t(~2);
    raise(p, POKEY_IRQ_SEROUT_DONE);
  }
  // Disabling a pending interrupt acknowledges it. Such a write leaves the timers' enable states
  // alone; timer_fired still masks with IRQEN, so a disabled timer raises nothing.
  if (p.irqst & ~value) {
    p.irqst &= uint8_t(value);
  } else {
    for (int i : {0, 1, 3})
      if (p.timer[i] && ((p.irqen ^ value) & timer_bit(i))) timer_set_enabled(p.timer[i], value & timer_bit(i));
  }
  // Stored last, because the loop above compares the old enable bits with the new ones.
  p.irqen = uint8_t(value);
}

// --- rendering ---

void advance_polys(Pokey& p) {
  // The indices advance as if stepped every tick: index 5 after 28 more ticks is 33 % 15 = 3.
  p.poly4 = (p.poly4 + p.elapsed) % POLY4.length;
  p.poly5 = (p.poly5 + p.elapsed) % POLY5.length;
  p.poly9 = (p.poly9 + p.elapsed) % POLY9.length;
  p.poly17 = (p.poly17 + p.elapsed) % POLY17.length;
  p.elapsed = 0;
}

void channel_event(Pokey& p, int n) {
  advance_polys(p);
  Channel& c = p.ch[n];
  // The counter is 0 here, so this reloads it.
  c.counter += c.divisor;
  const int audc = p.audc[n];
  // A 0 from the 5-bit polynomial skips this expiry, and the output stays as it was.
  if ((audc & AUDC_NO_POLY5) || tables.poly5[p.poly5]) {
    bool toggle;
    if (audc & AUDC_PURE) {
      toggle = true;
    } else {
      const int bit = audc & AUDC_POLY4           ? tables.poly4[p.poly4]
                      : (p.audctl & CTL_POLY9) ? tables.poly9[p.poly9]
                                               : tables.poly17[p.poly17];
      // Toggling only when the bit differs from the output makes the output take the value of the
      // polynomial bit.
      toggle = bit == (c.output ^ 1);
    }
    if (toggle) set_output(p, n, c.output ^ 1);
  }
  // The filter: each expiry of channel 3 forces channel 1 low, whether or not channel 3 itself
  // toggled.
  if (n == 2 && (p.audctl & CTL_FILTER_1_BY_3) && p.ch[0].output) set_output(p, 0, 0);
  if (n == 3 && (p.audctl & CTL_FILTER_2_BY_4) && p.ch[1].output) set_output(p, 1, 0);
}

}  // namespace

int pokey_chip_count(const SoundSlot* slot) { return static_cast<const PokeyConfig*>(slot->config)->count; }
int pokey_chip_clock(const SoundSlot* slot) { return static_cast<const PokeyConfig*>(slot->config)->clock; }

// Returns 0 on success and 1 on failure. A failed allocation or stream goes through
// pokey_chips_stop, which undoes the partial start.
int pokey_chips_start(const SoundSlot* slot) {
  const PokeyConfig* cfg = static_cast<const PokeyConfig*>(slot->config);
  if (cfg->count < 1 || cfg->count > POKEY_MAX_CHIPS) {
    logerror("Pokey: %d chips declared, 1 to %d allowed\n", cfg->count, POKEY_MAX_CHIPS);
    return 1;
  }
  tables.poly17.reset(new (std::nothrow) uint8_t[POLY17.length]);
  tables.random.reset(new (std::nothrow) uint8_t[POLY17.length]);
  if (!tables.poly17 || !tables.random) {
    pokey_chips_stop();
    return 1;
  }
  build_poly(tables.poly4, POLY4, false);
  build_poly(tables.poly5, POLY5, false);
  build_poly(tables.poly9, POLY9, false);
  build_poly(tables.poly17.get(), POLY17, false);
  build_poly(tables.random.get(), POLY17, true);

  clock_hz = cfg->clock;
  gain = cfg->gain;
  clip = cfg->clip != 0;
  const int rate = Machine->audio_rate;
  // A 1789790 Hz clock at 44100 samples per second gives 10389, that is 40 whole ticks and
  // 149/256. The clock is cut to its low 24 bits.
  ticks_per_sample = rate ? uint32_t((uint64_t(uint32_t(clock_hz) & 0xffffff) * 256) / uint32_t(rate)) : 1;
  if (ticks_per_sample == 0) ticks_per_sample = 1;
  chip_total = cfg->count;
  for (int i = 0; i < POKEY_MAX_CHIPS; ++i) chips[i] = Pokey{};
  for (int i = 0; i < cfg->count; ++i) {
    Pokey& p = chips[i];
    p.config = cfg;
    p.chip = i;
    char name[16];
    std::snprintf(name, sizeof name, "Pokey #%d", i);
    p.stream = snd_stream_open(name, cfg->levels[i], rate, 8, i, Pokey_process);
    if (p.stream < 0) {
      pokey_chips_stop();
      return 1;
    }
  }
  return 0;
}

void pokey_chips_stop() {
  tables.poly17.reset();
  tables.random.reset();
  // From here chip_at returns null for each chip, so late timer callbacks and register accesses do
  // nothing.
  for (Pokey& p : chips) p.stream = -1;
  chip_total = 0;
}

void pokey_store_reg(int offset, int data, int chip, int volume_gain) {
  Pokey* pp = chip_at(chip);
  if (!pp) return;
  Pokey& p = *pp;
  data &= 0xff;
  switch (offset & 15) {
    case POKEY_AUDF1: case POKEY_AUDF2: case POKEY_AUDF3: case POKEY_AUDF4: {
      const int n = (offset & 15) >> 1;
      if (p.audf[n] == data) return;
      p.audf[n] = uint8_t(data);
      int mask = 1 << n;
      // AUDF1 is the low byte of the joined divisor, so channel 2 has to be recomputed too; AUDF3
      // does the same for channel 4.
      if (n == 0 && (p.audctl & CTL_JOIN_12)) mask |= 2;
      if (n == 2 && (p.audctl & CTL_JOIN_34)) mask |= 8;
      change_channels(p, mask);
      return;
    }
    case POKEY_AUDC1: case POKEY_AUDC2: case POKEY_AUDC3: case POKEY_AUDC4: {
      const int n = (offset & 15) >> 1;
      if (p.audc[n] == data) return;
      p.audc[n] = uint8_t(data);
      // Set before change_channels, which tests for volume 0. A repeated data byte has already
      // returned, so a new gain counts only together with a changed byte.
      p.ch[n].volume = (data & 15) * volume_gain;
      change_channels(p, 1 << n);
      return;
    }
    case POKEY_AUDCTL:
      if (p.audctl == data) return;
      p.audctl = uint8_t(data);
      p.multiplier = data & CTL_15K ? DIV_15K : DIV_64K;
      change_channels(p, 15);
      return;
    case POKEY_STIMER: write_stimer(p); return;
    case POKEY_SKREST: p.skstat &= 0x1f; return;
    case POKEY_SEROUT:
      if (p.config && p.config->serial_out_write[chip]) p.config->serial_out_write[chip](offset, data);
      // Marks a byte as sent, which write_irqen later turns into "output done". "Output needed"
      // follows at once, with no transmission delay.
      p.skstat |= 2;
      if (p.irqen & POKEY_IRQ_SEROUT_NEEDED) raise(p, POKEY_IRQ_SEROUT_NEEDED);
      return;
    case POKEY_IRQEN: write_irqen(p, data); return;
    case POKEY_SKCTL:
      if (p.skctl == data) return;
      p.skctl = uint8_t(data);
      // Both low bits clear is the reset state: interrupts are disabled and acknowledged, and
      // RANDOM repeats its last value.
      if ((data & 3) == 0) {
        write_irqen(p, 0);
        p.skstat &= 0x1f;
      }
      return;
    default: return;  // POTGO and register 12
  }
}

int pokey_fetch_reg(int offset, int chip) {
  Pokey* pp = chip_at(chip);
  if (!pp) return 0;
  Pokey& p = *pp;
  const int reg = offset & 15;
  // Registers 0 to 7 are the paddles and 8 is ALLPOT. Without a handler the read is logged and
  // gives 0.
  if (reg <= POKEY_ALLPOT) {
    MemReadFn handler = p.config ? (reg < 8 ? p.config->pot_read[reg][chip] : p.config->allpot_read[chip]) : nullptr;
    if (handler) return handler(offset) & 0xff;
    if (reg < 8)
      logerror("PC %04x: warning - read POKEY #%d POT%d\n", cpu_read_pc(), chip, reg);
    else
      logerror("PC %04x: warning - read POKEY #%d ALLPOT\n", cpu_read_pc(), chip);
    return 0;
  }
  switch (reg) {
    case POKEY_KBCODE: return p.kbcode;
    case POKEY_RANDOM:
      if (p.skctl & 3) {
        // The value comes from emulated time, not from a stepped generator: tick 131072 reads
        // entry 1, since the table has 131071 entries.
        const uint32_t tick = uint32_t(uint64_t(timer_now() * clock_hz));
        p.random = tables.random ? tables.random[tick % 0x1ffff] : 0;
      }
      return p.random;
    case POKEY_SERIN:
      if (p.config && p.config->serial_in_read[chip]) p.serin = uint8_t(p.config->serial_in_read[chip](offset));
      return p.serin;
    // Active low: with only timer 1 pending this reads 0xfe.
    case POKEY_IRQST: return p.irqst ^ 0xff;
    case POKEY_SKSTAT: return p.skstat ^ 0xff;
    default: return 0;  // 11, 12
  }
}

int pokey_read(int chip, int offset) { return pokey_fetch_reg(offset, chip); }

void pokey_write(int chip, int offset, int data) {
  // The samples up to now must be rendered with the old register values, so the streams catch up
  // before the store.
  for (int i = 0; i < chip_total; ++i)
    if (chips[i].stream >= 0) snd_stream_catch_up(chips[i].stream, 0);
  pokey_store_reg(offset, data, chip, gain);
}

namespace {
// Offset 0x2b is chip 1, register 11: 0x2b >> 3 = 5, less bit 2 leaves 1, and 3 | 8 = 11. Offset
// 0x40 gives chip 8, which the callers refuse.
int multi_chip(int offset) { return (offset >> 3) & ~4; }
int multi_reg(int offset) { return (offset & 7) | ((offset & 0x20) >> 2); }
}  // namespace

int pokey_multi_read(int offset) {
  const int chip = multi_chip(offset);
  return chip < POKEY_MAX_CHIPS ? pokey_read(chip, multi_reg(offset)) : 0;
}

void pokey_multi_write(int offset, int data) {
  const int chip = multi_chip(offset);
  if (chip < POKEY_MAX_CHIPS) pokey_write(chip, multi_reg(offset), data);
}

void pokey_serial_in_ready(int chip, int ticks) {
  Pokey* p = chip_at(chip);
  if (!p || clock_hz <= 0) return;
  // A new request replaces one still waiting, so at most one serial byte is pending per chip.
  if (p->serial_in_timer) timer_discard(p->serial_in_timer);
  p->serial_in_timer = timer_add_oneshot(double(ticks) / clock_hz, chip, serial_in_fired);
}

void pokey_break_key_chip(int chip, int shift) {
  Pokey* p = chip_at(chip);
  if (!p) return;
  p->skstat = uint8_t(shift ? p->skstat | 8 : p->skstat & ~8);
  if (p->irqen & POKEY_IRQ_BREAK) raise(*p, POKEY_IRQ_BREAK);
}

void pokey_key_code_chip(int chip, int code, int pressed) {
  Pokey* p = chip_at(chip);
  if (!p) return;
  p->kbcode = uint8_t(code);
  // A release stores the code and clears the key-down bit, but raises no interrupt.
  if (!pressed) {
    p->skstat &= uint8_t(~4);
    return;
  }
  p->skstat |= 4;
  p->skstat = uint8_t(code & 0x40 ? p->skstat | 8 : p->skstat & ~8);
  if (p->irqen & POKEY_IRQ_KEYBOARD) {
    // Tested before raise, which sets the same pending bit and would make every key look like an
    // overrun. The flag stays until SKREST or a reset through SKCTL.
    if (p->irqst & POKEY_IRQ_KEYBOARD) p->skstat |= 0x20;  // overrun
    raise(*p, POKEY_IRQ_KEYBOARD);
  }
}

void Pokey_process(int chip, void* buffer, int count) {
  Pokey* pp = chip >= 0 && chip < POKEY_MAX_CHIPS ? &chips[chip] : nullptr;
  if (count < 0 || !pp || chip >= chip_total || !tables.poly17) {
    logerror("Pokey_process called with %d,0x%08x,%d\n", chip, unsigned(uintptr_t(buffer)), count);
    return;
  }
  Pokey& p = *pp;
  recompute_level(p);
  int8_t* out = static_cast<int8_t*>(buffer);
  int written = 0;
  while (written < count) {
    // The next event: ties go to channel 4 over 3 over 2 over 1 over the sample.
    uint32_t ticks = p.sample_whole;
    int event = -1;
    for (int n = 0; n < 4; ++n)
      if (p.ch[n].counter <= ticks) ticks = p.ch[n].counter, event = n;
    // All clocks move together. With 40 ticks to the sample and counters at 28 and 308, the first
    // step takes 28 and leaves 12, 0 and 280.
    for (Channel& c : p.ch) c.counter -= ticks;
    p.sample_whole -= ticks;
    p.elapsed += ticks;
    if (event < 0) {
      // The fraction carries over: at 10389 per sample the first gap is 40 ticks with 149 left,
      // the next 41 with 42 left.
      p.sample_fraction += ticks_per_sample;
      p.sample_whole += p.sample_fraction >> 8;
      p.sample_fraction &= 0xff;
      const int level = p.level;
      // Four channels at +120 sum to 480. Clipping gives 127; the plain cast keeps the low byte,
      // which is -32.
      out[written++] = int8_t(clip ? std::clamp(level, -128, 127) : level);
    } else {
      channel_event(p, event);
    }
  }
}

// A parked channel reports STOPPED, and an invalid chip or channel reports 0.
uint32_t pokey_channel_divisor(int chip, int channel) {
  Pokey* p = chip_at(chip);
  return p && channel >= 0 && channel < 4 ? p->ch[channel].divisor : 0;
}

int pokey_poly_length(int bits) {
  switch (bits) {
    case 4: return POLY4.length;
    case 5: return POLY5.length;
    case 9: return POLY9.length;
    case 17: case 0: return POLY17.length;
    default: return 0;
  }
}

int pokey_poly_entry(int bits, int index) {
  // An unknown table has length 0, so any index into it gives -1.
  if (index < 0 || index >= pokey_poly_length(bits)) return -1;
  switch (bits) {
    case 4: return tables.poly4[index];
    case 5: return tables.poly5[index];
    case 9: return tables.poly9[index];
    case 17: return tables.poly17 ? tables.poly17[index] : -1;
    default: return tables.random ? tables.random[index] : -1;
  }
}
