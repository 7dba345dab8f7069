// Emulated cycles per second of the PDP-1 core on a fixed loop of mixed
// instructions (loads and stores, ones'-complement adds, an indirect load, a
// rotate, a skip, an ISP counter and jumps), run through the memory system's
// real dispatch to word handlers like the PDP-1 machine's. The target is 250
// million cycles per second (the core counts 5 per 5-us memory cycle).
#include <benchmark/benchmark.h>

#include "cpu/pdp1/test_machine.h"

namespace {

// clang-format off
constexpr std::pair<unsigned, uint32_t> program[] = {
    {0100, 0710144},  // LAW i 144    AC = -100
    {0101, 0240200},  // DAC 200      counter
    {0102, 0200201},  // loop: LAC 201
    {0103, 0400202},  // ADD 202
    {0104, 0240201},  // DAC 201
    {0105, 0210203},  // LAC i 203
    {0106, 0661003},  // RAL 2
    {0107, 0640200},  // SPA
    {0110, 0761000},  // CMA
    {0111, 0240204},  // DAC 204
    {0112, 0460200},  // ISP 200
    {0113, 0600102},  // JMP loop
    {0114, 0600100},  // JMP 100
    {0201, 0}, {0202, 3}, {0203, 0204}, {0204, 0123456},
};
// clang-format on

void BM_Pdp1MixedLoop(benchmark::State& state) {
  Pdp1TestMachine tm;
  for (auto [a, w] : program) tm[a] = w;
  pdp1.pc = 0100;
  long long cycles = 0;
  for (auto _ : state) cycles += pdp1_run(1'000'000);
  if (pdp1.halted || pdp1.pc < 0100 || pdp1.pc > 0114 || tm[0201] == 0)
    state.SkipWithError("the loop left its code");
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Pdp1MixedLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
