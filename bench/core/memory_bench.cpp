// A RAM byte read through the 16-bit bus routine against a plain array read,
// in the same run; prints the ratio (target: at most 3x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "cpu/cpu_table.h"

namespace {

// Two benchmarks sum the same RAM bytes in the same order, one straight from the array and one
// through the emulated CPU's bus. main() calls prepare() first, because the bus read needs the
// array installed as region 0 and CPU 0's map built and selected. RatioReporter then collects both
// times, and main() divides them.
constexpr int kReads = 4096;
std::vector<uint8_t> ram(0x10000);
std::vector<uint16_t> addresses(kReads);

int io_r(int offset) { return offset; }
constexpr MemReadRange reads[] = {
    {0x0000, 0xbfff, MAP_RAM},
    {0xc000, 0xc0ff, io_r},
    {0xc100, 0xffff, MAP_RAM},
    {},
};
MachineSetup setup{};

void prepare() {
  // The fixed seed gives the same bytes and addresses on every run, so results can be compared.
  std::mt19937 rng(1);
  for (auto& b : ram) b = uint8_t(rng());
  // The remainder is at most 0xbfff, the end of the first map range, so io_r is never called: a
  // draw of 0xc005 becomes 0x0005.
  for (auto& a : addresses) a = uint16_t(rng() % 0xc000);  // RAM only
  Machine->region_base[0] = ram.data();
  Machine->region_size[0] = int(ram.size());
  setup.cpus[0] = {.type = CPU_Z80, .read_map = reads};
  Machine->setup = &setup;
  cpu_set_core_table(cpu_cores);
  if (!mem_setup_cpus()) std::fprintf(stderr, "memory set-up failed\n");
  mem_switch_to_cpu(0);
}

void plain_array_read(benchmark::State& state) {
  const uint8_t* mem = ram.data();
  for (auto _ : state) {
    unsigned sum = 0;
    for (uint16_t a : addresses) sum += mem[a];
    // Without a use of the sum the compiler could drop the whole read loop.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(plain_array_read);

void bus16_ram_read(benchmark::State& state) {
  for (auto _ : state) {
    unsigned sum = 0;
    for (uint16_t a : addresses) sum += unsigned(bus16_read_byte(a));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(bus16_ram_read);

// Keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedCPUTime();
    // The base class still prints its usual table.
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  prepare();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double plain = reporter.times["plain_array_read"];
  const double bus = reporter.times["bus16_ram_read"];
  // A benchmark left out by a command-line filter has no entry, so the lookup gives 0 and no ratio
  // is printed.
  if (plain > 0 && bus > 0)
    std::printf("bus16_read_byte / plain array read: %.2fx (target: at most 3x)\n", bus / plain);
  benchmark::Shutdown();
  mem_release();
  return 0;
}
