// Timers and CPU time.
//
// Every CPU has a local time within the current second; the whole seconds
// passed are counted apart so that the local times stay small and exact. The
// active timers form one list sorted by expiry, so the next event is the head.
// A slice runs a CPU up to the next timer at most; timers set during a slice
// that expire earlier cut it short, and the cycles taken away count as "lost"
// (not executed) until the CPU's time is booked.
#include "core/timer.h"

#include <climits>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/profiler.h"

struct TimerRecord {
  TimerRecord* next;
  TimerRecord* prev;
  TimerCallback callback;
  int param;
  int enabled;
  int in_use;
  double period;  // 0: one-shot
  double start;
  double expire;
  double key;  // its place in the list: `expire` while enabled, else TIME_FOREVER
};

double cpu_sec_to_cycles[8] = {};
double cpu_cycles_to_sec[8] = {};

namespace {

struct CpuSchedule {
  int* cycles_left;  // the core's own remaining-cycle counter
  int index;
  int suspended;
  int trigger;  // trigger that resumes it; 0 none
  int held;     // suspended without letting its time skip ahead
  int lost;     // cycles cut from the running slice that count as not executed
  int granted;  // budget of the slice it was last picked for; -1 once booked
  double time;
  double sec_to_cycles;
  double cycles_to_sec;
  double slice_end;  // its time once it has run the whole granted budget
};

constexpr double SAME_TIME = 1e-9;  // timers this close keep their insertion order
constexpr int MAX_BUDGET = INT_MAX / 4;

TimerRecord pool[TIMER_POOL_SIZE];
TimerRecord* active = nullptr;
TimerRecord* free_list = nullptr;
CpuSchedule cpus[MAX_CPU];
int cpu_total = 0;
int suspended_total = 0;  // CPUs suspended now
int dummy_counter = 0;  // cycle counter of a CPU whose core gives none
double base_time = 0;
double whole_seconds = 0;
CpuSchedule* running = nullptr;
int last_cpu = 0;
TimerRecord* callback_timer = nullptr;  // timer whose callback is running
bool callback_took_timer = false;  // its callback restarted or discarded it
unsigned pool_generation = 0;

double sort_key(const TimerRecord* t) { return t->key; }
void set_key(TimerRecord* t) { t->key = t->enabled ? t->expire : TIME_FOREVER; }

double now_local() {
  if (running) {
    int pending = *running->cycles_left + running->lost;
    if (pending >= 1) return base_time - pending * running->cycles_to_sec;
  }
  return base_time;
}

void list_remove(TimerRecord* t) {
  if (t->prev)
    t->prev->next = t->next;
  else
    active = t->next;
  if (t->next) t->next->prev = t->prev;
  t->next = t->prev = nullptr;
}

// After every timer within SAME_TIME of the new key, before the first later one.
void list_insert(TimerRecord* t) {
  double key = sort_key(t);
  TimerRecord* prev = nullptr;
  TimerRecord* at = active;
  while (at && sort_key(at) - key <= SAME_TIME) {
    prev = at;
    at = at->next;
  }
  t->prev = prev;
  t->next = at;
  if (prev)
    prev->next = t;
  else
    active = t;
  if (at) at->prev = t;
}

// Moves a timer whose key changed to its place; a timer whose place is still
// right stays (the common case: the periodic timer at the head fires and is
// still the earliest, a marker restarted for ever stays behind the others).
// Timers that never expire keep no order among themselves.
[[gnu::noinline]] void move_to_place(TimerRecord* t) {
  list_remove(t);
  list_insert(t);
}
inline void reposition(TimerRecord* t) {
  const double key = sort_key(t);
  const bool after_prev = !t->prev || sort_key(t->prev) - key <= SAME_TIME;
  const bool before_next = !t->next || sort_key(t->next) - key > SAME_TIME ||
                           (key >= TIME_FOREVER && sort_key(t->next) >= TIME_FOREVER);
  if (!after_prev || !before_next) move_to_place(t);
}

void release(TimerRecord* t) {
  t->in_use = 0;
  t->next = free_list;
  t->prev = nullptr;
  free_list = t;
}

// A timer due before the end of the running slice shortens the slice so that
// the CPU stops at it.
void cut_slice(const TimerRecord* t, double delay) {
  if (!running || t->expire >= base_time) return;
  int target = 0;
  if (delay != 0) target = int((t->expire - now_local()) * running->sec_to_cycles) + 1;
  if (*running->cycles_left > target) {
    running->lost += *running->cycles_left - target;
    *running->cycles_left = target;
  }
}

TimerRecord* add(double period, double delay, int param, TimerCallback callback) {
  TimerRecord* t = free_list;
  if (!t) return nullptr;
  free_list = t->next;
  double now = now_local();
  *t = TimerRecord{nullptr, nullptr, callback, param, 1, 1, period, now, now + delay, now + delay};
  list_insert(t);
  cut_slice(t, delay);
  return t;
}

// Gives CPU `i` the cycles up to `expiry` as its budget: 1 when it runs, 0
// when it cannot run now (the search goes on), -1 when it is due no cycle
// before `expiry` (the search ends).
inline int grant(int i, double expiry, int* cpu, int* cycles) {
  CpuSchedule& c = cpus[i];
  if (c.suspended || c.time >= expiry || c.sec_to_cycles <= 0) return 0;
  const double span = (expiry - c.time) * c.sec_to_cycles;
  const int budget = span >= MAX_BUDGET ? MAX_BUDGET : int(span);
  if (budget <= 0) return -1;
  last_cpu = i;
  running = &c;
  c.lost = 0;
  *c.cycles_left = budget;
  c.granted = budget;
  c.slice_end = base_time = c.time + budget * c.cycles_to_sec;
  *cpu = i;
  *cycles = budget;
  return 1;
}

// Picks the first CPU after the one chosen last that is not suspended and is
// behind `expiry`, with the cycles up to it as its budget.
inline bool pick_cpu(double expiry, int* cpu, int* cycles) {
  if (cpu_total == 1) {  // most machines: no search
    if (grant(0, expiry, cpu, cycles) > 0) return true;
  } else {
    for (int n = cpu_total, i = last_cpu; n > 0; --n) {
      i = i + 1 < cpu_total ? i + 1 : 0;
      const int granted = grant(i, expiry, cpu, cycles);
      if (granted > 0) return true;
      if (granted < 0) break;
    }
  }
  // Nothing runs until `expiry`: sleeping CPUs skip ahead to it.
  if (suspended_total > 0 && expiry < TIME_FOREVER)
    for (int i = 0; i < cpu_total; ++i)
      if (cpus[i].suspended && !cpus[i].held) {
        cpus[i].lost = 0;
        cpus[i].time = expiry;
      }
  return false;
}

double head_key() { return active ? sort_key(active) : TIME_FOREVER; }

void resume(CpuSchedule& c) {
  bool was_held = c.held;
  bool was_suspended = c.suspended;
  if (was_suspended) --suspended_total;
  c.suspended = 0;
  c.trigger = 0;
  c.held = 0;
  if (was_suspended && !was_held) {
    c.lost = 0;
    double now = now_local();
    if (c.time < now) c.time = now;
  }
}

void suspend(CpuSchedule& c, int trigger, int held) {
  bool was_suspended = c.suspended;
  if (!was_suspended) ++suspended_total;
  c.suspended = 1;
  c.trigger = trigger;
  c.held = held;
  if (running == &c && !was_suspended) {
    // The running CPU stops itself: its slice ends now.
    double now = now_local();
    c.time = now;
    c.granted = -1;
    base_time = now;
    c.lost = 0;
    *c.cycles_left = 0;
  }
}

// Keeps the local times within one second: everything moves back by 1 s.
[[gnu::noinline]] void next_second() {
  for (int i = 0; i < cpu_total; ++i) cpus[i].time -= 1.0;
  for (TimerRecord* t = active; t; t = t->next) {
    t->start -= 1.0;
    t->expire -= 1.0;
    set_key(t);
  }
  whole_seconds += 1.0;
}

CpuSchedule* schedule_of(int cpu) { return cpu >= 0 && cpu < cpu_total ? &cpus[cpu] : nullptr; }

}  // namespace

unsigned timer_pool_generation() { return pool_generation; }

void timer_system_reset_cpus(int count, int* const cycles_left[], const int clocks[]) {
  ++pool_generation;
  active = nullptr;
  free_list = nullptr;
  for (int i = TIMER_POOL_SIZE - 1; i >= 0; --i) release(&pool[i]);
  base_time = 0;
  whole_seconds = 0;
  running = nullptr;
  last_cpu = 0;
  callback_timer = nullptr;
  cpu_total = count < 0 ? 0 : count > MAX_CPU ? MAX_CPU : count;
  suspended_total = cpu_total;
  for (int i = 0; i < MAX_CPU; ++i) {
    double clock = i < cpu_total && clocks[i] > 0 ? clocks[i] : 0;
    cpus[i] = CpuSchedule{};
    cpus[i].cycles_left = i < cpu_total && cycles_left[i] ? cycles_left[i] : &dummy_counter;
    cpus[i].index = i;
    cpus[i].suspended = 1;
    cpus[i].granted = -1;
    cpus[i].sec_to_cycles = clock;
    cpus[i].cycles_to_sec = clock > 0 ? 1.0 / clock : 0;
    cpu_sec_to_cycles[i] = cpus[i].sec_to_cycles;
    cpu_cycles_to_sec[i] = cpus[i].cycles_to_sec;
  }
}

void timer_system_reset() {
  int* counters[MAX_CPU] = {};
  int clocks[MAX_CPU] = {};
  int count = cpu_count();
  for (int i = 0; i < count; ++i) {
    counters[i] = cpu_core_of(i)->cycles_left;
    clocks[i] = Machine->setup->cpus[i].clock;
  }
  timer_system_reset_cpus(count, counters, clocks);
}

TimerRecord* timer_add_periodic(double period, int param, TimerCallback callback) {
  return add(period, period, param, callback);
}

TimerRecord* timer_add_oneshot(double delay, int param, TimerCallback callback) {
  return add(0, delay, param, callback);
}

void timer_restart(TimerRecord* t, double delay) {
  if (!t || !t->in_use) return;
  if (t == callback_timer) callback_took_timer = true;
  double now = now_local();
  t->start = now;
  t->expire = now + delay;
  set_key(t);
  reposition(t);
  cut_slice(t, delay);
}

void timer_discard(TimerRecord* t) {
  if (!t || !t->in_use) return;
  // A callback may discard its own timer: the firing loop must then leave the
  // record alone (it may already be reused).
  if (t == callback_timer) callback_took_timer = true;
  list_remove(t);
  release(t);
}

int timer_set_enabled(TimerRecord* t, int enabled) {
  if (!t || !t->in_use) return 0;
  int previous = t->enabled;
  t->enabled = enabled ? 1 : 0;
  set_key(t);
  reposition(t);
  return previous;
}

double timer_elapsed(const TimerRecord* t) { return t ? now_local() - t->start : 0; }
double timer_remaining(const TimerRecord* t) { return t ? t->expire - now_local() : TIME_FOREVER; }
double timer_now() { return whole_seconds + now_local(); }
double timer_started_at(const TimerRecord* t) { return t ? whole_seconds + t->start : 0; }
double timer_expires_at(const TimerRecord* t) { return t ? whole_seconds + t->expire : TIME_FOREVER; }

bool timer_next_cpu_slice(int* cpu, int* cycles) {
  const double due = head_key();
  if (pick_cpu(due, cpu, cycles)) return true;

  // Fire every timer due by the first expiry, including those that callbacks
  // set with zero delay in this pass.
  for (TimerRecord* t; (t = active) && t->enabled && t->expire <= due;) {
    base_time = t->expire;
    callback_timer = t;
    callback_took_timer = false;
    if (t->callback) {
      prof_mark(PROFILER_TIMER_CALLBACK);
      t->callback(t->param);
      prof_mark(PROFILER_END);
    }
    callback_timer = nullptr;
    if (callback_took_timer) continue;
    if (t->period == 0) {
      list_remove(t);
      release(t);
    } else {
      t->start = t->expire;
      t->expire += t->period;
      set_key(t);
      reposition(t);
    }
  }

  last_cpu = cpu_total - 1;  // the search begins again with CPU 0
  return pick_cpu(head_key(), cpu, cycles);
}

void timer_cpu_ran(int cpu, int cycles) {
  CpuSchedule* c = schedule_of(cpu);
  if (!c) return;
  if (!c->suspended) {
    // A slice that ran its whole budget ends where the pick said; the same
    // sum, so the time is the same to the last bit.
    const int executed = cycles - c->lost;
    c->time = executed == c->granted ? c->slice_end : c->time + executed * c->cycles_to_sec;
    c->lost = 0;
  }
  c->granted = -1;
  if (c->time >= 1.0) next_second();
  base_time = c->time;
  running = nullptr;
}

void timer_cpu_suspend(int cpu, int on) {
  if (CpuSchedule* c = schedule_of(cpu)) on ? suspend(*c, 0, 0) : resume(*c);
}

void timer_cpu_hold(int cpu, int on) {
  if (CpuSchedule* c = schedule_of(cpu)) on ? suspend(*c, 0, 1) : resume(*c);
}

void timer_cpu_sleep_until(int cpu, int trigger) {
  if (CpuSchedule* c = schedule_of(cpu)) suspend(*c, trigger, 0);
}

void timer_cpu_hold_until(int cpu, int trigger) {
  if (CpuSchedule* c = schedule_of(cpu)) suspend(*c, trigger, 1);
}

void timer_fire_trigger(int trigger) {
  if (running && *running->cycles_left > 0) {
    running->lost += *running->cycles_left;
    *running->cycles_left = 0;
  }
  // Trigger 0 means "none": a halted CPU waits on it and only an explicit
  // resume wakes it.
  if (trigger == 0) return;
  for (int i = 0; i < cpu_total; ++i)
    if (cpus[i].suspended && cpus[i].trigger == trigger) resume(cpus[i]);
}

int timer_cpu_is_sleeping(int cpu) {
  const CpuSchedule* c = schedule_of(cpu);
  return c && c->suspended && !c->held;
}

int timer_cpu_is_held(int cpu) {
  const CpuSchedule* c = schedule_of(cpu);
  return c && c->suspended && c->held;
}

double timer_cpu_local_time(int cpu) {
  const CpuSchedule* c = schedule_of(cpu);
  return c ? c->time : 0;
}
