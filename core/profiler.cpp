// Profiler: a ring of six frames of 32-bit counters per category, a stack of
// at most ten open categories. A category that is interrupted by a nested one
// pauses: its time so far is booked and its start restarts when it resumes.
#include "core/profiler.h"

#include <cstdio>
#include <ctime>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/services.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace {

constexpr int FRAMES = 6;
constexpr int STACK_DEPTH = 10;

// Indexed by category, so the order must follow the PROFILER_ constants. Each label is five
// characters wide, which keeps the percentage columns aligned.
constexpr const char* labels[PROFILER_TOTAL] = {
    "CPU 1", "CPU 2", "CPU 3", "CPU 4", "CPU 5", "CPU 6", "CPU 7", "CPU 8", "Video", "Blit ", "Sound",
    "Cllbk", "Hiscr", "Input", "Extra", "User1", "User2", "User3", "User4", "Prflr", "Idle ",
};

// The unit is clock ticks or nanoseconds depending on the host; the table shows only ratios, so
// either will do.
uint64_t host_counter() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
#endif
}

struct Entry {
  int category;
  uint64_t start;
};

ProfCounter counter = host_counter;
uint32_t times[FRAMES][PROFILER_TOTAL];
uint32_t cpu_switches[FRAMES];
int frame = 0;
Entry stack[STACK_DEPTH];
// stack[depth - 1] is the running category. The starts of the entries below it are stale until a
// PROFILER_END resumes them.
int depth = 0;

}  // namespace

bool prof_detail::on = false;
using prof_detail::on;

void prof_set_counter(ProfCounter c) { counter = c ? c : host_counter; }

void prof_start() {
  on = true;
  // Entries left open by an earlier stop must not be resumed or booked; the frame counters keep
  // their values.
  depth = 0;
}

void prof_stop() { on = false; }

bool prof_is_on() { return on; }

void prof_detail::mark(int category) {
  if (category >= PROFILER_CPU1 && category < PROFILER_VIDEO) ++cpu_switches[frame];
  // One reading both closes a span and opens the next, so no tick is lost or booked twice. With A
  // at 100, B at 150 and ends at 180 and 200, B gets 30 and A 50 + 20 = 70.
  uint64_t now = counter();
  if (category == PROFILER_END) {
    if (depth == 0) {
      logerror("Profiler error: FILO buffer underflow\n");
      return;
    }
    Entry& top = stack[--depth];
    times[frame][top.category] += uint32_t(now - top.start);
    if (depth > 0) stack[depth - 1].start = now;
    return;
  }
  if (category < 0 || category >= PROFILER_TOTAL) return;
  if (depth == STACK_DEPTH) {
    logerror("Profiler error: FILO buffer overflow\n");
    return;
  }
  if (depth > 0) times[frame][stack[depth - 1].category] += uint32_t(now - stack[depth - 1].start);
  stack[depth++] = {category, now};
}

void prof_draw() {
  if (!on) return;
  prof_mark(PROFILER_PROFILER);

  uint64_t sums[PROFILER_TOTAL] = {};
  uint64_t all = 0, emulation = 0, switches = 0;
  for (int f = 0; f < FRAMES; ++f) {
    for (int c = 0; c < PROFILER_TOTAL; ++c) sums[c] += times[f][c];
    switches += cpu_switches[f];
  }
  for (int c = 0; c < PROFILER_TOTAL; ++c) {
    all += sums[c];
    if (c < PROFILER_PROFILER) emulation += sums[c];
  }
  // Integer percentages, rounded to the nearest; an empty total gives 0.
  auto percent = [](uint64_t part, uint64_t whole) {
    // 2 of 3 gives (200 + 1) / 3 = 67.
    return whole ? int((part * 100 + whole / 2) / whole) : 0;
  };

  int row = 0;
  char text[32];
  for (int c = 0; c < PROFILER_TOTAL; ++c) {
    if (!sums[c]) continue;
    if (c < PROFILER_PROFILER)
      std::snprintf(text, sizeof text, "%s%3d%%%3d%%", labels[c], percent(sums[c], all),
                    percent(sums[c], emulation));
    else
      std::snprintf(text, sizeof text, "%s%3d%%", labels[c], percent(sums[c], all));
    core_services.draw_string(text, Machine->ui_x, Machine->ui_y + row++ * Machine->ui_font_height);
  }
  std::snprintf(text, sizeof text, "CPU switches%4d", int(switches / FRAMES));
  core_services.draw_string(text, Machine->ui_x, Machine->ui_y + row * Machine->ui_font_height);

  // The oldest slot becomes the current one and is cleared before the closing mark, so the drawing
  // time is booked to the new frame.
  frame = (frame + 1) % FRAMES;
  for (auto& t : times[frame]) t = 0;
  cpu_switches[frame] = 0;

  prof_mark(PROFILER_END);
}
