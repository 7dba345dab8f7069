// Timers and CPU time. Emulated time is counted per CPU in seconds; every event
// that is not an instruction happens through a timer from a fixed pool of 256.
// The scheduler picks the next CPU and its budget (never past the next timer),
// books what it ran, fires due timers in time order and handles triggers.
#pragma once

inline constexpr double TIME_FOREVER = 1e30;
inline constexpr int TIMER_POOL_SIZE = 256;

struct TimerRecord;
using TimerCallback = void (*)(int param);

// Empties the pool and sets up one schedule per CPU of the running machine
// (cycle counters from the bound CPU cores, clocks from the CPU slots); every
// CPU starts suspended.
void timer_system_reset();
// The same for a given set of CPUs: count CPUs, each with its core's
// remaining-cycle counter and its clock in Hz.
void timer_system_reset_cpus(int count, int* const cycles_left[], const int clocks[]);

// Counts the pool's resets. A handle kept from before the last reset belongs
// to an emptied pool and must not be touched: holders that outlive a run (the
// static chip tables) keep this number beside their handles.
unsigned timer_pool_generation();

TimerRecord* timer_add_periodic(double period, int param, TimerCallback callback);
TimerRecord* timer_add_oneshot(double delay, int param, TimerCallback callback);
void timer_restart(TimerRecord* timer, double delay);
void timer_discard(TimerRecord* timer);
int timer_set_enabled(TimerRecord* timer, int enabled);
double timer_elapsed(const TimerRecord* timer);
double timer_remaining(const TimerRecord* timer);
double timer_now();
double timer_started_at(const TimerRecord* timer);
double timer_expires_at(const TimerRecord* timer);

// Scheduler step: true with the CPU and its budget when a CPU is to run.
bool timer_next_cpu_slice(int* cpu, int* cycles);
void timer_cpu_ran(int cpu, int cycles);
void timer_cpu_suspend(int cpu, int suspend);
void timer_cpu_hold(int cpu, int hold);
void timer_cpu_sleep_until(int cpu, int trigger);
void timer_cpu_hold_until(int cpu, int trigger);
void timer_fire_trigger(int trigger);
int timer_cpu_is_sleeping(int cpu);
int timer_cpu_is_held(int cpu);
// A CPU's local time within the current second (0 for an unknown CPU).
double timer_cpu_local_time(int cpu);

// Per CPU slot: clock in cycles per second and its reciprocal.
extern double cpu_sec_to_cycles[8];
extern double cpu_cycles_to_sec[8];
