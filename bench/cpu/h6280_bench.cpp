// Emulated cycles per second of the HuC6280 core on a mixed loop (loads and
// stores in the common modes, ALU and read-modify-write operations, a
// subroutine call, bank-register transfers, a short block move, branches),
// assembled with ca65 by the tests, on the test machine of 2 MB RAM. The
// target is 300 million a second on one core, about 40 times the 7.16 MHz
// clock.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "cpu/h6280/h6280_test_machine.h"

namespace {

void BM_H6280MixedLoop(benchmark::State& state) {
  H6280TestMachine tm;
  const std::string path = std::string(ORVO_H6280_PROGRAMS) + "/bench_loop.bin";
  FILE* f = std::fopen(path.c_str(), "rb");
  const size_t n = f ? std::fread(tm.ram(), 1, 0x2000, f) : 0;
  if (f) std::fclose(f);
  if (!tm.ok() || n != 0x2000) {
    state.SkipWithError("bench_loop.bin not assembled (build the h6280_programs target)");
    return;
  }
  h6280_reset_core(nullptr);
  long long cycles = 0;
  for (auto _ : state) cycles += h6280_run(1'000'000);
  // The loop never leaves its code and never jumps to itself (which would
  // count whole slices as run).
  if ((h6280.pc & 0xffff) < 0xe000 || h6280.pc == h6280.ppc) state.SkipWithError("the loop went astray");
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_H6280MixedLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
