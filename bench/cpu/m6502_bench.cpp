// Emulated cycles per second of the 6502 core, on the test machine of 64 KiB
// RAM:
// - BM_M6502FunctionalTest: the functional test image
//   (6502_functional_test.bin from start to its success loop);
// - BM_M6502Cc65Program: a C program compiled by cc65 for its sim6502 target
//   (m6502_cc65_program.c), from its start to its exit. When sim65 is
//   installed it runs the same program once, timed, in the same run: its
//   cycles per second and the core's multiple of it are reported, and its
//   exit code must equal the core's. Without cc65 the benchmark is skipped.
//
// The sim6502 image: "sim65", version 2, CPU, the C stack's zero-page
// address, the load address and the start address (16 bits each, low byte
// first), then the program. The program ends with JMP $FFF9 (exit, code in
// A); the runner puts a JMP $FFF9 there, so the exit is a self-loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "cpu/m6502/test_machine.h"

namespace {

std::vector<uint8_t> read_file(const char* path) {
  std::vector<uint8_t> data;
  FILE* f = std::fopen(path, "rb");
  if (!f) return data;
  uint8_t chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) data.insert(data.end(), chunk, chunk + n);
  std::fclose(f);
  return data;
}

// Runs until the CPU loops on one instruction; the cycles taken.
long long run_to_self_loop() {
  long long cycles = 0;
  do cycles += m6502_run(1'000'000);
  while (m6502.ppc != m6502.pc);
  return cycles;
}

void BM_M6502FunctionalTest(benchmark::State& state) {
  std::vector<uint8_t> image = read_file(ORVO_TESTDATA "/programs/klaus-6502/6502_functional_test.bin");
  if (image.size() != 0x10000) {
    state.SkipWithError("functional test image not found");
    return;
  }
  M6502TestMachine tm(CPU_M6502);
  long long cycles = 0;
  for (auto _ : state) {
    std::copy(image.begin(), image.end(), tm.ram());
    tm.reset_at(0x0400);
    cycles += run_to_self_loop();
    if ((m6502.pc & 0xffff) != 0x3469) state.SkipWithError("the functional test failed");
  }
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M6502FunctionalTest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

constexpr unsigned EXIT_ADDRESS = 0xfff9;

struct Sim65Image {
  unsigned load = 0, start = 0;
  std::vector<uint8_t> body;
};

// The image's header checked; false for anything that is not a 6502 sim65
// image fitting below the exit trap.
bool parse_sim65(const std::vector<uint8_t>& file, Sim65Image* out) {
  if (file.size() < 12 || std::memcmp(file.data(), "sim65", 5) != 0 || file[5] != 2 || file[6] != 0) return false;
  out->load = file[8] | file[9] << 8;
  out->start = file[10] | file[11] << 8;
  out->body.assign(file.begin() + 12, file.end());
  return out->load + out->body.size() <= EXIT_ADDRESS;
}

// sim65's run of the program: cycles per second and exit code, or 0 and -1
// when sim65 is missing or fails.
struct Sim65Run {
  double cycles_per_second = 0;
  int exit_code = -1;
};

Sim65Run run_sim65(const char* sim65, const char* program) {
  Sim65Run r;
  if (!*sim65) return r;
  const std::string command = std::string("'") + sim65 + "' -c '" + program + "' 2>&1";
  const auto t0 = std::chrono::steady_clock::now();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char line[256];
  long long cycles = 0;
  while (std::fgets(line, sizeof line, p))
    if (std::strstr(line, "cycles")) cycles = std::atoll(line);
  const int status = pclose(p);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - t0;
  if (!WIFEXITED(status) || cycles <= 0) return r;
  r.exit_code = WEXITSTATUS(status);
  r.cycles_per_second = double(cycles) / seconds.count();
  return r;
}

void BM_M6502Cc65Program(benchmark::State& state) {
  Sim65Image image;
  if (!*ORVO_CC65_PROGRAM || !parse_sim65(read_file(ORVO_CC65_PROGRAM), &image)) {
    state.SkipWithError("the cc65 program is not built (cc65 not installed?)");
    return;
  }
  M6502TestMachine tm(CPU_M6502);
  long long cycles = 0;
  int exit_code = -1;
  for (auto _ : state) {
    std::memset(tm.ram(), 0, 0x10000);
    std::copy(image.body.begin(), image.body.end(), tm.ram() + image.load);
    tm.load(EXIT_ADDRESS, {0x4c, uint8_t(EXIT_ADDRESS), uint8_t(EXIT_ADDRESS >> 8)});
    tm.reset_at(image.start);
    cycles += run_to_self_loop();
    if ((m6502.pc & 0xffff) != EXIT_ADDRESS) state.SkipWithError("the program stopped before its exit");
    exit_code = m6502.a;
  }
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
  state.counters["exit code"] = exit_code;
  const Sim65Run peer = run_sim65(ORVO_SIM65, ORVO_CC65_PROGRAM);
  if (peer.exit_code < 0) {
    state.SetLabel("sim65 not run");
    return;
  }
  if (peer.exit_code != exit_code) state.SkipWithError("sim65's exit code differs from the core's");
  state.counters["sim65 cycles/s"] = peer.cycles_per_second;
  // The core's cycles per second over sim65's (a rate: divided by the time).
  state.counters["x sim65"] = benchmark::Counter(double(cycles) / peer.cycles_per_second, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M6502Cc65Program)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
