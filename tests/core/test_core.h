// A scripted CPU core for the scheduler and interrupt tests: every
// "instruction" takes 4 cycles and counts in register A; it records the line
// changes it sees and acknowledges a raised IRQ line when `auto_ack` is set.
// The test machine binds the CPU slots of a MachineSetup to rows of it.
#pragma once
#include "cpu/cpu_table.h"
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "log_capture.h"

namespace testcore {

struct Regs {
  unsigned pc, sp, a;
  int irq[8];
  int nmi;
};

extern Regs live;
extern int cycles_left;
extern bool auto_ack;
extern bool long_texts;  // register texts that overflow the dump buffer
extern std::vector<std::string> events;
// Called at each instruction with the CPU index; may change the machine.
extern std::function<void(int cpu)> on_instruction;

// A table of all CPU types whose rows 1-10 carry the constants of cpu_cores
// (line counts, interrupt codes, bus values) and the test operations.
const CpuCore* const* table();
// The rows of that table, for tests that make a faulty table of their own.
CpuCore row(int type);

void clear();

}  // namespace testcore

namespace services {
extern int sound_resets;
extern std::vector<double> reset_times;  // timer_now() at each sound reset
extern int frames;
extern int quit_after;  // machine_draw_frame asks to quit at this frame
extern std::function<void()> on_frame;
extern std::vector<std::string> drawn;  // ui_draw_string texts
// Puts the doubles into core_services (and clears their records); restore()
// gives the real services back.
void clear();
void restore();
}  // namespace services

// A running machine of the given setup, bound to the test cores.
struct TestMachine {
  MachineSetup setup;
  SystemDriver game;
  explicit TestMachine(const MachineSetup& s, int audio_rate = 44100);
  ~TestMachine();
};

// Leaves the CPU interface as a program without CPUs finds it (production
// table, every slot on the dummy row, no frame timers), for the next test.
void reset_cpu_interface();

// A setup with one slot per type given, clock 1 MHz each.
MachineSetup test_setup(std::initializer_list<int> types, int frame_rate = 60, int vblank_us = 0);
