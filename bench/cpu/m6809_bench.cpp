// Emulated cycles per second of the 6809 core on a fixed loop of mixed
// instructions (loads and stores through indexed, direct and extended
// operands, arithmetic, MUL, the stack, a subroutine call, transfers and
// branches), run through the memory system's real dispatch on the test
// machine of 64 KiB RAM.
#include <benchmark/benchmark.h>

#include "cpu/m6809/test_machine.h"

namespace {

constexpr unsigned START = 0x1000;
// clang-format off
constexpr uint8_t program[] = {
    0x10, 0xCE, 0x80, 0x00,  // 1000 LDS  #$8000
    0x8E, 0x20, 0x00,        // 1004 LDX  #$2000
    0x10, 0x8E, 0x40, 0x00,  // 1007 LDY  #$4000
    0xA6, 0x84,              // 100B loop: LDA ,X
    0xAB, 0x01,              // 100D ADDA 1,X
    0xA7, 0x02,              // 100F STA  2,X
    0xE6, 0x88, 0x10,        // 1011 LDB  16,X
    0x3D,                    // 1014 MUL
    0xED, 0x04,              // 1015 STD  4,X
    0x34, 0x06,              // 1017 PSHS A,B
    0x35, 0x06,              // 1019 PULS A,B
    0xBD, 0x10, 0x40,        // 101B JSR  $1040
    0x96, 0x40,              // 101E LDA  <$40
    0x8B, 0x01,              // 1020 ADDA #1
    0x97, 0x40,              // 1022 STA  <$40
    0x4C,                    // 1024 INCA
    0x58,                    // 1025 ASLB
    0x1F, 0x89,              // 1026 TFR  A,B
    0x1E, 0x12,              // 1028 EXG  X,Y
    0x1E, 0x12,              // 102A EXG  X,Y
    0x30, 0x01,              // 102C LEAX 1,X
    0x8C, 0x20, 0x80,        // 102E CMPX #$2080
    0x26, 0x03,              // 1031 BNE  $1036
    0x8E, 0x20, 0x00,        // 1033 LDX  #$2000
    0x20, 0xD3,              // 1036 BRA  loop
};
constexpr uint8_t subroutine[] = {
    0x5A,                    // 1040 DECB
    0x39,                    // 1041 RTS
};
// clang-format on

void BM_M6809MixedLoop(benchmark::State& state) {
  M6809TestMachine tm;
  for (size_t i = 0; i < sizeof program; ++i) tm.ram()[START + i] = program[i];
  for (size_t i = 0; i < sizeof subroutine; ++i) tm.ram()[0x1040 + i] = subroutine[i];
  tm.reset_at(START);
  long long cycles = 0;
  for (auto _ : state) cycles += m6809_run(1'000'000);
  // The loop keeps to its code and its stack, and counts at $40.
  if (m6809.pc < 0x100B || m6809.pc > 0x1041 || m6809.s < 0x7FFC || m6809.s > 0x8000 || tm.ram()[0x40] == 0)
    state.SkipWithError("the loop left its code");
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M6809MixedLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
