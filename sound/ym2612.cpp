// The YM2612 interface. Timers: the core asks for timer c of chip n to run
// for count steps; the interface keeps one core one-shot per running timer,
// and the core asks again at each expiry, so a timer repeats until its load
// bit is cleared. A program that restarts a timer some time after it ran out
// (having polled the flag) gets the period less the time since then, as the
// chip's free-running counter would give it.
#include "sound/ym2612.h"

#include <cstdio>

#include "core/timer.h"
#include "sound/fm_opn.h"
#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"

namespace {

constexpr double RESTART_GATE = 0.00005;  // a restart this soon after an expiry runs the full period
constexpr int CATCH_UP_US = 100;

const Ym2612Config* config = nullptr;
int streams[YM2612_MAX_CHIPS] = {-1, -1};
TimerRecord* timers[YM2612_MAX_CHIPS][2] = {};
// Time of each timer's last expiry; cleared at each start to a time that lies
// ahead of any restart, so a timer that has not yet run out runs in full.
constexpr double NO_EXPIRY = 1e30;
double last_expiry[YM2612_MAX_CHIPS][2] = {{NO_EXPIRY, NO_EXPIRY}, {NO_EXPIRY, NO_EXPIRY}};

void stream_render(int chip, void** buffers, int count) {
  int16_t* out[2] = {static_cast<int16_t*>(buffers[0]), static_cast<int16_t*>(buffers[1])};
  opn2_update(chip, out, count);
}

void timer_expired(int param) {
  int n = param & 0x7f, c = param >> 7;
  timers[n][c] = nullptr;
  last_expiry[n][c] = timer_now();
  opn2_timer_over(n, c);
}

void timer_handler(int n, int c, int count, double step_time) {
  if (n < 0 || n >= YM2612_MAX_CHIPS || c < 0 || c > 1) return;
  if (count == 0) {
    if (timers[n][c]) timer_discard(timers[n][c]);
    timers[n][c] = nullptr;
    return;
  }
  if (timers[n][c]) return;  // already running: it keeps its expiry
  double delay = count * step_time;
  double elapsed = timer_now() - last_expiry[n][c];
  // Shortened only by a time that lies within the period: a restart long
  // after the last expiry, or of a timer not yet run out, runs in full.
  if (elapsed >= RESTART_GATE && elapsed < delay) delay -= elapsed;
  timers[n][c] = timer_add_oneshot(delay, n | (c << 7), timer_expired);
}

void irq_relay(int n, int state) {
  if (config && n >= 0 && n < config->count && config->irq_handler[n]) config->irq_handler[n](state);
}

}  // namespace

int ym2612_chips_start(const SoundSlot* slot) {
  const int rate = Machine->audio_rate;
  config = static_cast<const Ym2612Config*>(slot->config);
  streams[0] = streams[1] = -1;
  if (!config || !snd_chip_count_fits(slot, YM2612_MAX_CHIPS)) return 1;
  for (int n = 0; n < YM2612_MAX_CHIPS; ++n)
    for (int c = 0; c < 2; ++c) {
      timers[n][c] = nullptr;
      last_expiry[n][c] = NO_EXPIRY;
    }
  for (int n = 0; n < config->count; ++n) {
    char name[40];
    std::snprintf(name, sizeof name, "YM2612(%s) #%d", "FM", n);
    const char* names[2] = {name, name};
    // Channel 0 plays on the left, channel 1 on the right.
    const int level = config->levels[n] & 0xff;
    const int words[2] = {mix_level_word(level, 1), mix_level_word(level, 2)};
    streams[n] = snd_stream_open_multi(2, names, words, rate, 16, n, stream_render);
    if (streams[n] < 0) return 1;
  }
  return opn2_init(config->count, config->clock, rate, timer_handler, irq_relay, ym2612_request_update) == 0 ? 0 : 1;
}

void ym2612_chips_stop() {
  opn2_shutdown();
  streams[0] = streams[1] = -1;
}

void ym2612_chips_reset() {
  for (int n = 0; config && n < config->count; ++n) opn2_reset_chip(n);
}

void ym2612_request_update(int chip) {
  if (chip >= 0 && chip < YM2612_MAX_CHIPS && streams[chip] >= 0) snd_stream_catch_up(streams[chip], CATCH_UP_US);
}

int ym2612_stream(int chip) { return chip >= 0 && chip < YM2612_MAX_CHIPS ? streams[chip] : -1; }

