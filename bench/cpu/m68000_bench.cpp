// Emulated cycles and instructions per second of the 68000 core on a loop of
// the families built so far (MOVE.L (A0)+, ADD.L, EOR.W, ADDQ.W, DBF, BRA,
// LEA abs.L, MOVE.W #imm), on the test machine of 16 MB RAM.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
