// Emulated cycles per second of the 6502 core on the functional test image
// (6502_functional_test.bin from start to its success loop), on the test
// machine of 64 KiB RAM.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "cpu/m6502/test_machine.h"

namespace {

void BM_M6502FunctionalTest(benchmark::State& state) {
  std::vector<uint8_t> image(0x10000);
  const char* path = ORVO_TESTDATA "/programs/klaus-6502/6502_functional_test.bin";
  FILE* f = std::fopen(path, "rb");
  if (!f || std::fread(image.data(), 1, image.size(), f) != image.size()) {
    if (f) std::fclose(f);
    state.SkipWithError("functional test image not found");
    return;
  }
  std::fclose(f);
  M6502TestMachine tm(CPU_M6502);
  long long cycles = 0;
  for (auto _ : state) {
    std::copy(image.begin(), image.end(), tm.ram());
    tm.reset_at(0x0400);
    do cycles += m6502_run(1'000'000);
    while (m6502.ppc != m6502.pc);
    if ((m6502.pc & 0xffff) != 0x3469) state.SkipWithError("the functional test failed");
  }
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M6502FunctionalTest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
