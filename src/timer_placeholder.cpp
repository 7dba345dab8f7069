// Placeholder timer system so that every layer links while the real one is written.
#include "timer.h"

// All factors are zero, so a conversion that multiplies by an entry gives 0 whatever the clock.
double cpu_sec_to_cycles[8] = {};
double cpu_cycles_to_sec[8] = {};

void timer_system_reset() {}
// The callback is dropped and no record is made: callers get null, and nothing scheduled here
// fires.
TimerRecord* timer_add_periodic(double, int, TimerCallback) { return nullptr; }
TimerRecord* timer_add_oneshot(double, int, TimerCallback) { return nullptr; }
void timer_restart(TimerRecord*, double) {}
void timer_discard(TimerRecord*) {}
int timer_set_enabled(TimerRecord*, int) { return 0; }
double timer_elapsed(const TimerRecord*) { return 0; }
// Matches timer_expires_at; a 0 here would read as a timer already due.
double timer_remaining(const TimerRecord*) { return TIME_FOREVER; }
double timer_now() { return 0; }
double timer_started_at(const TimerRecord*) { return 0; }
double timer_expires_at(const TimerRecord*) { return TIME_FOREVER; }
// Returns false with both outputs unwritten, so callers must not read them.
bool timer_next_cpu_slice(int*, int*) { return false; }
void timer_cpu_ran(int, int) {}
void timer_cpu_suspend(int, int) {}
void timer_cpu_hold(int, int) {}
void timer_cpu_sleep_until(int, int) {}
void timer_cpu_hold_until(int, int) {}
void timer_fire_trigger(int) {}
int timer_cpu_is_sleeping(int) { return 0; }
int timer_cpu_is_held(int) { return 0; }
