// Each sound chip rendering one second of 44.1 kHz output in frame-sized
// pieces, with every generator busy. "x_realtime" is seconds of sound made per
// second of host time; "allocations" (FM chips) counts the heap allocations
// made while rendering, which must stay 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/driver.h"
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "sound/fm_opl.h"
#include "sound/pokey.h"
#include "sound/sn76496.h"
#include "sound/sndintrf.h"
#include "sound/tia.h"
#include "sound/tms5220.h"
#include "sound/ym2612.h"
#include "sound/ym3812.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Every allocation of the program is counted. (GCC takes the free() of a
// pointer from this operator new for a mismatch; the pair is malloc/free.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int RATE = 44100;
constexpr int FRAME = RATE / 60;

MachineSetup bench_setup;

void start_machine(SoundSlot slot) {
  snd_system_stop();
  bench_setup = MachineSetup{};
  bench_setup.frame_rate = 60;
  bench_setup.sounds[0] = slot;
  Machine->setup = &bench_setup;
  Machine->audio_rate = RATE;
  Machine->audio_bits = 16;
  snd_system_start();
}

void report(benchmark::State& state) {
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * RATE);
}

void BM_Ay8910Second(benchmark::State& state) {
  static Ay8910Config cfg{.count = 1, .clock = 1789772, .levels = {100}};
  start_machine({SOUND_AY8910, &cfg});
  const int regs[14] = {213, 0, 100, 1, 57, 0, 7, 0x30, 15, 0x10, 12, 200, 0, 14};  // three tones, noise on A, envelope on B
  for (int r = 0; r < 14; ++r) ay8910_write_indexed(0, r, regs[r]);
  std::vector<int16_t> out[3];
  void* buffers[3];
  for (int ch = 0; ch < 3; ++ch) {
    out[ch].resize(FRAME);
    buffers[ch] = out[ch].data();
  }
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) ay8910_render16(0, buffers, FRAME);
    benchmark::DoNotOptimize(out[0].data());
  }
  report(state);
}
BENCHMARK(BM_Ay8910Second);

// The whole frame path: 50 register writes a frame, each catching the stream
// up to its position, then the end of the frame and the hand-off to the mixer.
double bench_frame_time = 0;
double bench_frame_clock() { return bench_frame_time; }

void BM_Ay8910SecondWithWrites(benchmark::State& state) {
  static Ay8910Config cfg{.count = 1, .clock = 1789772, .levels = {100}};
  start_machine({SOUND_AY8910, &cfg});
  snd_frame_clock_override(bench_frame_clock);
  ay8910_write_indexed(0, 7, 0x38);
  for (int r = 8; r < 11; ++r) ay8910_write_indexed(0, r, 12);
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) {
      for (int w = 0; w < 50; ++w) {
        bench_frame_time = (w + 1) / 51.0 / 60;
        ay8910_write_indexed(0, w % 6, 50 + w);
      }
      snd_system_update();
      bench_frame_time = 0;
    }
  }
  snd_frame_clock_override(nullptr);
  report(state);
}
BENCHMARK(BM_Ay8910SecondWithWrites);

void BM_Sn76496Second(benchmark::State& state) {
  static Sn76496Config cfg{.count = 1, .clock = {3579545}, .levels = {100}};
  start_machine({SOUND_SN76496, &cfg});
  const int bytes[] = {0x8e, 0x0f, 0x90, 0xa5, 0x08, 0xb2, 0xc3, 0x03, 0xd4, 0xe4, 0xf3};
  for (int b : bytes) sn76496_take_byte(0, b);
  std::vector<int16_t> out(FRAME);
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) sn76496_render16(0, out.data(), FRAME);
    benchmark::DoNotOptimize(out.data());
  }
  report(state);
}
BENCHMARK(BM_Sn76496Second);

void BM_DacSecond(benchmark::State& state) {
  static DacConfig cfg{.count = 1, .levels = {100}};
  start_machine({SOUND_DAC, &cfg});
  dac_level_write(0, 200);
  std::vector<int16_t> out(FRAME);
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) dac_fill_stream(0, out.data(), FRAME);
    benchmark::DoNotOptimize(out.data());
  }
  report(state);
}
BENCHMARK(BM_DacSecond);

// All four channels busy: 1 and 3 at the full clock (one edge every 4 to 13
// ticks), 2 and 4 at the 64 kHz base, through the 17-bit and 4-bit polynomials.
void BM_PokeySecond(benchmark::State& state) {
  static PokeyConfig cfg{.count = 1, .clock = 1790000, .levels = {100}, .gain = 3, .clip = 1};
  start_machine({SOUND_POKEY, &cfg});
  const int regs[][2] = {{POKEY_AUDCTL, 0x60}, {POKEY_AUDF1, 0}, {POKEY_AUDC1, 0xaf}, {POKEY_AUDF2, 3},
                         {POKEY_AUDC2, 0x0c}, {POKEY_AUDF3, 9}, {POKEY_AUDC3, 0x4a}, {POKEY_AUDF4, 1},
                         {POKEY_AUDC4, 0x88}};
  for (const auto& r : regs) pokey_store_reg(r[0], r[1], 0, cfg.gain);
  std::vector<int8_t> out(FRAME);
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) Pokey_process(0, out.data(), FRAME);
    benchmark::DoNotOptimize(out.data());
  }
  report(state);
}
BENCHMARK(BM_PokeySecond);

void BM_TiaSecond(benchmark::State& state) {
  static TiaConfig cfg{.clock = 31400, .level = 100};
  start_machine({SOUND_TIA, &cfg});
  const int regs[][2] = {{TIA_AUDC0, 4}, {TIA_AUDF0, 31}, {TIA_AUDV0, 15},
                         {TIA_AUDC1, 8}, {TIA_AUDF1, 3},  {TIA_AUDV1, 9}};
  for (const auto& r : regs) tia_audio_reg_write(r[0], r[1]);
  std::vector<int8_t> out(FRAME);
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) tia_fill_buffer(out.data(), FRAME);
    benchmark::DoNotOptimize(out.data());
  }
  report(state);
}
BENCHMARK(BM_TiaSecond);

// Continuous voiced speech at 8 kHz: the FIFO is topped up before each
// 133-sample frame, as a program answering the buffer-low interrupt would.
void BM_Tms5220Second(benchmark::State& state) {
  tms5220_reset_chip();
  // One voiced frame (50 bits) repeated: energy 11, pitch code 40, mid k's.
  std::vector<uint8_t> script;
  int used = 0;
  auto field = [&](int value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (used == 0) script.push_back(0);
      script.back() = uint8_t(script.back() | ((value >> i) & 1) << used);
      used = (used + 1) & 7;
    }
  };
  const int k[10][2] = {{10, 5}, {20, 5}, {9, 4}, {8, 4}, {7, 4}, {9, 4}, {6, 4}, {3, 3}, {4, 3}, {2, 3}};
  for (int f = 0; f < 400; ++f) {
    field(11, 4), field(0, 1), field(40, 6);
    for (const auto& kk : k) field(kk[0], kk[1]);
  }
  std::vector<int8_t> out(133);
  for (auto _ : state) {
    tms5220_reset_chip();
    tms5220_data_write(0x60);
    size_t next = 0;
    for (int f = 0; f < 60; ++f) {
      while (next < script.size() && tms5220_fifo_ready()) tms5220_data_write(script[next++]);
      tms5220_render(out.data(), 133);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Tms5220Second);
void BM_Ym2612Second(benchmark::State& state) {
  static Ym2612Config cfg{.count = 1, .clock = 7670442, .levels = {0x7fffffff}};
  start_machine({SOUND_YM2612, &cfg});
  auto write = [](int r, int v) {
    int part = r >= 0x100 ? 2 : 0;
    opn2_write(0, part, r & 0xff);
    opn2_write(0, part + 1, v);
  };
  write(0x22, 0x0b);
  for (int ch = 0; ch < 6; ++ch) {
    int base = (ch >= 3 ? 0x100 : 0) + ch % 3;
    write(0xb0 + base, ch);  // algorithms 0-5
    write(0xb4 + base, 0xf3);
    for (int op = 0; op < 4; ++op) {
      int o = base + 4 * op;
      write(0x30 + o, 0x01 + op);
      write(0x40 + o, 0x10);
      write(0x50 + o, 0x1f);
      write(0x60 + o, 0x80);
      write(0x80 + o, 0x0f);
    }
    write(0xa4 + base, 0x22 + ch);
    write(0xa0 + base, 0x69);
    write(0x28, 0xf0 | (ch >= 3 ? 4 + ch - 3 : ch));
  }
  std::vector<int16_t> left(FRAME), right(FRAME);
  int16_t* buffers[2] = {left.data(), right.data()};
  long before = allocations;
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) opn2_update(0, buffers, FRAME);
    benchmark::DoNotOptimize(left.data());
  }
  const long allocated = allocations - before;  // before the counters allocate
  report(state);
  state.counters["allocations"] = double(allocated);
}
BENCHMARK(BM_Ym2612Second);

void BM_Ym3812Second(benchmark::State& state) {
  static Ym3812Config cfg{.count = 1, .clock = 3579545, .levels = {255}};
  start_machine({SOUND_YM3812, &cfg});
  OplChip* chip = ym3812_emulated_chip(0);
  auto write = [](int r, int v) {
    ym3812_0_control_write(0, r);
    ym3812_0_data_write(0, v);
  };
  const int offsets[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
  for (int ch = 0; ch < 9; ++ch) {
    int o = offsets[ch];
    write(0x20 + o, 0xe1);  // AM, vibrato, sustained
    write(0x23 + o, 0x21);
    write(0x40 + o, 0x10);
    write(0x43 + o, 0x00);
    write(0x60 + o, 0xf2);
    write(0x63 + o, 0xf2);
    write(0x80 + o, 0x24);
    write(0x83 + o, 0x24);
    write(0xc0 + ch, 0x0e);  // feedback 7
    write(0xa0 + ch, 0x44 + ch);
    write(0xb0 + ch, 0x31);
  }
  write(0xbd, 0xff);  // deep AM and vibrato, rhythm, all five drums
  std::vector<int16_t> out(FRAME);
  long before = allocations;
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) opl_update(chip, out.data(), FRAME);
    benchmark::DoNotOptimize(out.data());
  }
  const long allocated = allocations - before;  // before the counters allocate
  report(state);
  state.counters["allocations"] = double(allocated);
}
BENCHMARK(BM_Ym3812Second);

}  // namespace

BENCHMARK_MAIN();
