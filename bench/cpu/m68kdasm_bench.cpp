// The 680x0 disassembler: lines per second over all 65,536 opcode words, each
// followed by the same seven extension words (1 MB of slots of 16 bytes).
// Target: at least 5 million lines per second on one core.
#include <benchmark/benchmark.h>

#include <vector>

#include "cpu/m68kdasm/m68kdasm.h"
#include "cpu/m68kdasm/m68kdasm_test_machine.h"

namespace {

void BM_DisassembleAllWords(benchmark::State& state) {
  M68kDasmMachine machine;
  if (!machine.ok()) {
    state.SkipWithError("memory set-up failed");
    return;
  }
  const std::vector<uint16_t> extension = {0x1234, 0x0008, 0x5678, 0x0100, 0x2000, 0x0040, 0x7ffe};
  for (uint32_t w = 0; w < 0x10000; ++w) {
    machine.place(w * 16, {uint16_t(w)});
    machine.place(w * 16 + 2, extension);
  }
  char line[160];
  int64_t lines = 0, bytes = 0;
  for (auto _ : state) {
    for (uint32_t w = 0; w < 0x10000; ++w) bytes += m68kdasm_disassemble(line, sizeof line, w * 16);
    benchmark::DoNotOptimize(line);
    lines += 0x10000;
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["lines_per_second"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DisassembleAllWords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
