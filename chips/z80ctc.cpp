// Zilog Z80 CTC.
#include "chips/z80ctc.h"

#include "core/errorlog.h"
#include "cpu/z80/z80.h"

namespace {

// Counts each channel down by a core timer or by trigger edges, keeping the state in one table of
// chips. Register writes load a constant and start or arm the count; expired timers and counted
// edges meet in zero_count, which marks a request and pulses the output. The acknowledge and RETI
// hooks move a channel from pending to in service to idle, and report hands the chip's combined
// state to the driver's callback. zctc_configure has to run first, since clocks and callbacks come
// from it.
constexpr int MODE_INTERRUPT = 0x80, MODE_COUNTER = 0x40, MODE_PRESCALE256 = 0x20, MODE_RISING = 0x10,
              MODE_TRIGGERED = 0x08, MODE_CONSTANT = 0x04, MODE_RESET = 0x02, MODE_CONTROL = 0x01,
              MODE_WAITING = 0x100;

Z80CtcState chips[Z80CTC_MAX_CHIPS];

Z80CtcChannel* channel_at(int chip, int channel, const char* what) {
  if (chip >= 0 && chip < Z80CTC_MAX_CHIPS && channel >= 0 && channel < 4) return &chips[chip].ch[channel];
  logerror("CTC: %s of chip %d channel %d ignored\n", what, chip, channel);
  return nullptr;
}

double prescaler(const Z80CtcState& c, const Z80CtcChannel& ch) {
  return ch.mode & MODE_PRESCALE256 ? c.prescale256 : c.prescale16;
}

// Channel 3 first: a channel in service hides the requests gathered below it.
int combined_state(const Z80CtcState& c) {
  // With channels 3 and 0 pending and 1 in service, channel 1's step replaces what 3 gathered and
  // 0 is then added, so only the higher-priority request shows.
  int state = 0;
  for (int n = 3; n >= 0; --n) state = c.ch[n].state & Z80_DAISY_IN_SERVICE ? c.ch[n].state : state | c.ch[n].state;
  return state;
}

void report(const Z80CtcState& c) {
  if (c.interrupt) c.interrupt(combined_state(c));
}

void timer_fired(int param);

// At 4 MHz with prescaler 16 and constant 250 the period is 4 us x 250 = 1 ms. The parameter packs
// chip and channel: chip 1, channel 2 gives 6, which timer_fired splits into 6 / 4 = 1 and 6 % 4 =
// 2.
void start_timer(Z80CtcState& c, Z80CtcChannel& ch, int chip, int n) {
  ch.timer.discard();
  if (c.timer_disable & (1 << n)) return;
  ch.timer.take(timer_add_periodic(prescaler(c, ch) * ch.time_constant, chip * 4 + n, timer_fired));
}

void zero_count(Z80CtcState& c, int n) {
  Z80CtcChannel& ch = c.ch[n];
  // A request still pending absorbs further zero counts, so the callback hears of it once.
  if ((ch.mode & MODE_INTERRUPT) && !(ch.state & Z80_DAISY_PENDING)) {
    ch.state |= Z80_DAISY_PENDING;
    report(c);
  }
  if (c.zc[n]) {
    c.zc[n](0, 1);
    c.zc[n](0, 0);
  }
  ch.down = ch.time_constant;
}

void timer_fired(int param) { zero_count(chips[param / 4], param % 4); }

// Vector, trigger level and down count survive a reset.
void reset(Z80CtcState& c) {
  for (Z80CtcChannel& ch : c.ch) {
    ch.mode = MODE_RESET;
    ch.time_constant = 256;
    ch.timer.discard();
    ch.state = 0;
  }
  report(c);
}

}  // namespace

void zctc_configure(const Z80CtcConfig* config) {
  for (Z80CtcState& c : chips) {
    for (Z80CtcChannel& ch : c.ch) ch.timer.discard();
    c = Z80CtcState{};
  }
  if (!config) return;
  const int count = config->chip_count < Z80CTC_MAX_CHIPS ? config->chip_count : Z80CTC_MAX_CHIPS;
  for (int i = 0; i < count; ++i) {
    Z80CtcState& c = chips[i];
    c.clock = config->clock[i];
    c.prescale16 = c.clock > 0 ? 16.0 / c.clock : 0;
    c.prescale256 = c.clock > 0 ? 256.0 / c.clock : 0;
    c.interrupt = config->interrupt[i];
    c.zc[0] = config->zc0[i];
    c.zc[1] = config->zc1[i];
    c.zc[2] = config->zc2[i];
    c.timer_disable = config->timer_disable[i];
    // Comes last because reset already reports through the interrupt callback set above.
    reset(c);
  }
}

void zctc_reset_chip(int chip) {
  if (chip >= 0 && chip < Z80CTC_MAX_CHIPS) reset(chips[chip]);
}
void zctc_0_reset_chip(int) { zctc_reset_chip(0); }
void zctc_1_reset_chip(int) { zctc_reset_chip(1); }

const Z80CtcState& zctc_state(int chip) {
  static const Z80CtcState none{};
  return chip >= 0 && chip < Z80CTC_MAX_CHIPS ? chips[chip] : none;
}

void zctc_write_reg(int chip, int n, int data) {
  Z80CtcChannel* p = channel_at(chip, n, "write");
  if (!p) return;
  Z80CtcState& c = chips[chip];
  Z80CtcChannel& ch = *p;
  data &= 0xff;
  // Tested before bit 0, since a constant may be odd and would otherwise pass for a control word.
  if (ch.mode & MODE_CONSTANT) {
    ch.time_constant = data ? data : 256;
    ch.mode &= ~(MODE_CONSTANT | MODE_RESET);
    if (!(ch.mode & MODE_COUNTER)) {
      if (ch.mode & MODE_TRIGGERED)
        ch.mode |= MODE_WAITING;
      else
        start_timer(c, ch, chip, n);
    }
    ch.down = ch.time_constant;
  } else if (data & MODE_CONTROL) {
    logerror("CTC ch.%d mode = %02x\n", n, data);
    // The waiting flag lies above these eight bits, so the assignment also cancels a wait for the
    // trigger. A running timer goes on unless the reset bit is set.
    ch.mode = data;
    if (data & MODE_RESET) {
      ch.timer.discard();
      if (ch.state) {
        ch.state = 0;
        report(c);
      }
    }
  } else if (n == 0) {
    // The low bits are dropped to make room for the channel: 0x1F is kept as 0x18, and channel 2
    // answers with 0x1C.
    c.vector = data & 0xf8;
    logerror("CTC Vector = %02x\n", c.vector);
  }
}
void zctc_0_write_reg(int channel, int data) { zctc_write_reg(0, channel, data); }
void zctc_1_write_reg(int channel, int data) { zctc_write_reg(1, channel, data); }

int zctc_read_counter(int chip, int n) {
  Z80CtcChannel* p = channel_at(chip, n, "read");
  if (!p) return 0;
  const Z80CtcState& c = chips[chip];
  const Z80CtcChannel& ch = *p;
  if (ch.mode & MODE_COUNTER) return ch.down & 0xff;
  const double period = prescaler(c, ch);
  logerror("CTC clock %f\n", period > 0 ? 1.0 / period : 0.0);
  if (!ch.timer.live() || period <= 0) return 0;
  // Rounds a started count up: 42 us left at 4 us per count is 10.5, read as 11. A full 256 reads
  // as 0.
  return int(ch.timer.remaining() / period + 1) & 0xff;
}
int zctc_0_read_counter(int channel) { return zctc_read_counter(0, channel); }
int zctc_1_read_counter(int channel) { return zctc_read_counter(1, channel); }

void zctc_trigger_input(int chip, int n, int level) {
  Z80CtcChannel* p = channel_at(chip, n, "trigger");
  if (!p) return;
  Z80CtcState& c = chips[chip];
  Z80CtcChannel& ch = *p;
  level = level ? 1 : 0;
  if (level == ch.trigger_level) return;
  ch.trigger_level = level;
  // Only the edge chosen by the control word counts: the change to 1 with the rising bit set, else
  // the change to 0.
  if (level != ((ch.mode & MODE_RISING) ? 1 : 0)) return;
  if ((ch.mode & MODE_WAITING) && !(ch.mode & MODE_COUNTER)) {
    const double period = prescaler(c, ch);
    logerror("CTC clock %f\n", period > 0 ? 1.0 / period : 0.0);
    start_timer(c, ch, chip, n);
  }
  ch.mode &= ~MODE_WAITING;
  if ((ch.mode & MODE_COUNTER) && --ch.down == 0) zero_count(c, n);
}

// Seconds between zero counts, worked out from the settings alone, so a waiting or disabled timer
// has a period too.
double zctc_period(int chip, int n) {
  Z80CtcChannel* p = channel_at(chip, n, "period");
  if (!p || (p->mode & MODE_RESET)) return 0;
  if (p->mode & MODE_COUNTER) {
    logerror("CTC %d is CounterMode : Can't calcrate period\n", n);
    return 0;
  }
  return prescaler(chips[chip], *p) * p->time_constant;
}

int zctc_ack_hook(int chip) {
  if (chip < 0 || chip >= Z80CTC_MAX_CHIPS) return 0xff;
  Z80CtcState& c = chips[chip];
  int n = 0;
  while (n < 4 && !c.ch[n].state) ++n;
  if (n == 4) {
    logerror("CTC entry INT : non IRQ\n");
    // Assigning drops the pending bit, so the channel can request again while it is being
    // serviced. Without any request, channel 0's vector is returned.
    n = 0;
  } else if (c.ch[n].state == Z80_DAISY_PENDING) {
    c.ch[n].state = Z80_DAISY_IN_SERVICE;
  }
  report(c);
  return c.vector + n * 2;
}

void zctc_reti_hook(int chip) {
  if (chip < 0 || chip >= Z80CTC_MAX_CHIPS) return;
  Z80CtcState& c = chips[chip];
  // Ends only the highest-priority service; an interrupted lower channel stays in service until
  // its own RETI.
  for (Z80CtcChannel& ch : c.ch)
    if (ch.state & Z80_DAISY_IN_SERVICE) {
      ch.state &= ~Z80_DAISY_IN_SERVICE;
      break;
    }
  report(c);
}
