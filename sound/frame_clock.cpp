/*
 * Uses a timer with an endless period as a stopwatch: its elapsed seconds, scaled by the frame
 * rate stored at start, give a sample position within the frame.
 */
#include "sound/frame_clock.h"

#include "core/driver.h"
#include "core/timer.h"

namespace {
TimerRecord* frame_timer = nullptr;
double frames_per_second = 0;
double (*frame_clock)() = nullptr;  // test seam over the frame timer
}  // namespace

int snd_machine_frame_rate() { return Machine->setup ? Machine->setup->frame_rate : 0; }

void snd_frame_clock_start() {
  frames_per_second = snd_machine_frame_rate();
  frame_timer = timer_add_oneshot(TIME_FOREVER, 0, nullptr);
}

void snd_frame_clock_stop() {
  if (frame_timer) timer_discard(frame_timer);
  frame_timer = nullptr;
}

void snd_frame_clock_restart() {
  if (frame_timer) timer_restart(frame_timer, TIME_FOREVER);
}

void snd_frame_clock_override(double (*elapsed_seconds)()) { frame_clock = elapsed_seconds; }

int snd_frame_position(int n) {
  // The override wins over the timer; with neither, the position stays 0.
  double elapsed = frame_clock ? frame_clock() : frame_timer ? timer_elapsed(frame_timer) : 0.0;
  // At 60 frames per second with n = 800, 0.0125 s gives 600.
  double position = elapsed * n * frames_per_second;
  // Limited before the conversion: a long frame never runs past the buffer.
  if (n >= 0 ? position > n : position < n) return n;
  return static_cast<int>(position);
}
