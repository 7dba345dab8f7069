// Z80 core speed through ORVO's own memory dispatch, in emulated T-states per
// second: ZEXDOC's first 2e9 T-states through the CP/M harness, a loop of
// mixed instructions and a loop of block copies.
#include <benchmark/benchmark.h>

#include <string>

#include "cpu/z80/cpm_harness.h"

namespace {

void BM_Z80_Zexdoc(benchmark::State& state) {
  const std::string path = std::string(ORVO_TESTDATA) + "/programs/zexdoc/zexdoc.com";
  long long tstates = 0;
  for (auto _ : state) {
    if (!cpm::load(path.c_str())) {
      state.SkipWithError("zexdoc.com not found");
      return;
    }
    long long t = 0;
    cpm::run([](char) {}, 2000000000LL, t);
    tstates += t;
  }
  state.counters["T-states/s"] = benchmark::Counter(double(tstates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Z80_Zexdoc)->Unit(benchmark::kMillisecond)->Iterations(1);

// A loop of loads, ALU work, memory operands, a CB rotate, pushes, a call and
// an indexed access, the kind of code a game's main loop is made of.
void BM_Z80_MixedLoop(benchmark::State& state) {
  z80_test::attach(false);
  z80_test::load(0x0000, {
      0x31, 0x00, 0xf0,        // LD SP,F000h
      0x21, 0x00, 0x80,        // LD HL,8000h
      0xdd, 0x21, 0x00, 0x90,  // LD IX,9000h
      0x06, 0x00,              // loop: LD B,0
      0x7e,                    // inner: LD A,(HL)
      0x80,                    // ADD A,B
      0x77,                    // LD (HL),A
      0x23,                    // INC HL
      0xcb, 0x17,              // RL A
      0xdd, 0x86, 0x05,        // ADD A,(IX+5)
      0xc5,                    // PUSH BC
      0xcd, 0x40, 0x00,        // CALL 0040h
      0xc1,                    // POP BC
      0x10, 0xf1,              // DJNZ inner
      0x21, 0x00, 0x80,        // LD HL,8000h
      0xc3, 0x0a, 0x00,        // JP loop
  });
  z80_test::load(0x0040, {0xe6, 0x0f, 0x4f, 0x79, 0xc9});  // AND 0Fh; LD C,A; LD A,C; RET
  long long tstates = 0;
  for (auto _ : state) tstates += z80_run(100000000);
  state.counters["T-states/s"] = benchmark::Counter(double(tstates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Z80_MixedLoop)->Unit(benchmark::kMillisecond);

// Block copies: LDIR then LDDR of 16 KiB, over and over, the repeating loop
// inside the ED handler that screen clears and decrunchers spend their time in.
void BM_Z80_BlockCopy(benchmark::State& state) {
  z80_test::attach(false);
  z80_test::load(0x0000, {
      0x21, 0x00, 0x40,  // loop: LD HL,4000h
      0x11, 0x00, 0x80,  // LD DE,8000h
      0x01, 0x00, 0x40,  // LD BC,4000h
      0xed, 0xb0,        // LDIR
      0x2b,              // DEC HL
      0x1b,              // DEC DE
      0x01, 0x00, 0x40,  // LD BC,4000h
      0xed, 0xb8,        // LDDR
      0xc3, 0x00, 0x00,  // JP loop
  });
  long long tstates = 0;
  for (auto _ : state) tstates += z80_run(100000000);
  state.counters["T-states/s"] = benchmark::Counter(double(tstates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Z80_BlockCopy)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
