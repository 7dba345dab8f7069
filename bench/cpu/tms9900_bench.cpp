// Emulated cycles per second of the TMS9900 core on a fixed loop of mixed
// instructions (register-indirect with auto-increment, symbolic byte stores,
// arithmetic, shifts, a subroutine call through R11 and jumps), run through
// the memory system's real word-bus dispatch on the test machine of 64 KiB
// RAM. The target is 300 million cycles per second: 100 times a 3 MHz chip.
#include <benchmark/benchmark.h>

#include "cpu/tms9900/test_machine.h"

namespace {

constexpr unsigned WP = 0x8300, START = 0x0100;
// clang-format off
constexpr unsigned program[] = {
    0x0201, 0x2000,  // 0100 LI   R1,>2000
    0x0202, 0x0040,  // 0104 LI   R2,>0040
    0xC0F1,          // 0108 loop: MOV *R1+,R3
    0xA103,          // 010A A    R3,R4
    0xD804, 0x2100,  // 010C MOVB R4,@>2100
    0x0A14,          // 0110 SLA  R4,1
    0x0585,          // 0112 INC  R5
    0x0602,          // 0114 DEC  R2
    0x16F8,          // 0116 JNE  loop
    0x0201, 0x2000,  // 0118 LI   R1,>2000
    0x0202, 0x0040,  // 011C LI   R2,>0040
    0x06A0, 0x0140,  // 0120 BL   @>0140
    0x10F1,          // 0124 JMP  loop
};
constexpr unsigned subroutine[] = {
    0x2983,          // 0140 XOR  R3,R6
    0x045B,          // 0142 B    *R11
};
// clang-format on

void BM_Tms9900MixedLoop(benchmark::State& state) {
  Tms9900TestMachine tm;
  unsigned a = START;
  for (unsigned w : program) tm.set_word(a, w), a += 2;
  a = 0x0140;
  for (unsigned w : subroutine) tm.set_word(a, w), a += 2;
  for (unsigned i = 0; i < 0x80; i += 2) tm.set_word(0x2000 + i, i * 0x0101);
  tm.reset_at(WP, START);
  long long cycles = 0;
  for (auto _ : state) cycles += tms9900_run(1'000'000);
  if (tms9900.pc < START || tms9900.pc > 0x0144 || tms9900.wp != WP || tm.reg(5) == 0)
    state.SkipWithError("the loop left its code");
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Tms9900MixedLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
