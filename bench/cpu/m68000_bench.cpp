// Emulated cycles per second of the 68000 core on the test machine of 16 MB
// RAM, through the real bus24 dispatch: the GNU as program of the core's
// tests (traps, RTE, MOVEM frames, shifts, an interrupt from the host), and a
// tight loop of MOVE.L (A0)+, ADD.L, EOR.W, ADDQ.W, DBF, BRA, LEA abs.L and
// MOVE.W #imm. The target is 500 million emulated cycles per second, about
// 70 times the 7.16 MHz clock.
#include <benchmark/benchmark.h>

#include "cpu/m68000/m68000_program.h"
#include "cpu/m68000/m68000_test_machine.h"

namespace {

void BM_M68000Loop(benchmark::State& state) {
  M68000TestMachine tm;
  tm.start(0x1000);
  tm.words(0x1000, {
                       0x41f9, 0x0000, 0x4000,  // LEA $4000,A0
                       0x323c, 0x0fff,          // MOVE.W #$0FFF,D1
                       0x2018,                  // loop: MOVE.L (A0)+,D0
                       0xd480,                  //   ADD.L D0,D2
                       0xb343,                  //   EOR.W D1,D3
                       0x5244,                  //   ADDQ.W #1,D4
                       0x51c9, 0xfff6,          //   DBF D1,loop
                       0x60e8,                  // BRA to the LEA
                   });
  long long cycles = 0;
  for (auto _ : state) cycles += m68000_run(1'000'000);
  if (m68000.pc < 0x1000 || m68000.pc > 0x1016 || m68000.d[4] == 0) state.SkipWithError("the loop went astray");
  // The loop body: 5 instructions in 12 + 8 + 8 + 4 + 10 cycles.
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
  state.counters["instructions_per_second"] =
      benchmark::Counter(double(cycles) * 5.0 / 42.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M68000Loop)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_M68000Program(benchmark::State& state) {
  if (!*ORVO_M68000_PROGRAM) {
    state.SkipWithError("no m68k-linux-gnu-as: the 68000 program was not assembled");
    return;
  }
  M68000TestMachine tm;
  if (!m68000_program::load(tm, ORVO_M68000_PROGRAM, 400)) {
    state.SkipWithError("the 68000 program could not be read");
    return;
  }
  m68000_reset_core(nullptr);
  M68000Context boot;
  m68000_read_context(&boot);
  long long cycles = 0;
  for (auto _ : state) {
    m68000_write_context(&boot);
    // Slices of 10,000 cycles, as a machine's scan lines would give: the two
    // STOPs count at most one slice each of cycles not executed (under 1 %).
    const long long used = m68000_program::run_to_end(1'000'000'000, 10'000);
    if (used < 0 || tm.lng(m68000_program::DONE) != m68000_program::DONE_MARK) {
      state.SkipWithError("the program did not reach its end state");
      return;
    }
    cycles += used;
  }
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M68000Program)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
