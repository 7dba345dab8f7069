// Emulated instructions and cycles per second of the 8086 core on a mixed
// loop (moves, ALU operations on registers and memory, a call with a stack
// frame, pushes and pops, a short REP MOVSW, a multiply, a shift, a counted
// inner loop), assembled with nasm by the tests, on the test machine of 1 MB
// RAM; and the same loop on libx86emu, the speed peer, in the same run. The
// targets: 400 million cycles a second on one core (85 times 4.77 MHz), and
// at least as many instructions a second as libx86emu.
#include <benchmark/benchmark.h>

#include "cpu/i86/i86_programs.h"

namespace {

using namespace i86_programs;

std::vector<uint8_t> loop_program(benchmark::State& state) {
  std::vector<uint8_t> program = read_program("bench_loop");
  if (program.empty()) state.SkipWithError("bench_loop.bin not assembled (build the i86_programs target)");
  return program;
}

// The pass counter at DS:0000 (a double word).
uint32_t passes(I86TestMachine& tm) { return tm.word(0x20000) | uint32_t(tm.word(0x20002)) << 16; }

// Instructions of one pass, counted one step at a time.
int instructions_per_pass(I86TestMachine& tm) {
  while (passes(tm) == 0) tm.step();
  int n = 0;
  for (const uint32_t first = passes(tm); passes(tm) == first; ++n) tm.step();
  return n;
}

void BM_I86MixedLoop(benchmark::State& state) {
  const std::vector<uint8_t> program = loop_program(state);
  if (program.empty()) return;
  I86TestMachine tm;
  load_on_core(tm, program);
  const int per_pass = instructions_per_pass(tm);
  load_on_core(tm, program);
  long long cycles = 0;
  for (auto _ : state) cycles += i86_run(1'000'000);
  if (i86.sregs[I86_CS] != 0x1000 || i86.halted) state.SkipWithError("the loop went astray");
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
  state.counters["instructions_per_second"] =
      benchmark::Counter(double(passes(tm)) * per_pass, benchmark::Counter::kIsRate);
  state.counters["instructions_per_pass"] = per_pass;
}
BENCHMARK(BM_I86MixedLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

#ifdef ORVO_HAVE_X86EMU
void BM_Libx86emuMixedLoop(benchmark::State& state) {
  const std::vector<uint8_t> program = loop_program(state);
  if (program.empty()) return;
  x86emu_t* emu = load_on_peer(program);
  for (auto _ : state) {
    emu->max_instr = emu->x86.R_TSC + 100'000;  // the limit counts from the start
    x86emu_run(emu, X86EMU_RUN_MAX_INSTR);
  }
  state.counters["instructions_per_second"] =
      benchmark::Counter(double(emu->x86.R_TSC), benchmark::Counter::kIsRate);
  x86emu_done(emu);
}
BENCHMARK(BM_Libx86emuMixedLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif

}  // namespace

BENCHMARK_MAIN();
