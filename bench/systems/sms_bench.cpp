// The whole Master System and Game Gear unthrottled on one core, through the
// system harness (command line, lifecycle, frame output; only the
// presentation is left out): the test cartridge (drawing, scrolling, a
// sprite, a tone, line and frame interrupts) for 600 frames, each frame's
// sound update, frame-skip decision and draw included, the sound rendered at
// 44.1 kHz and played by the audio kit's null device; each iteration is one
// whole run, start-up included. "x real time" is emulated frames per second
// over the machine's 60.
//
// BM_MasterSystemSliceLoop measures the scheduler alone on the same frame
// shape: one 3.58 MHz CPU on the dummy core (its slices cost nothing), 262
// line interrupts a frame whose routine raises the IRQ on every fourth line,
// the core's slice loop, timers and interrupt requests as a running machine
// has them, the CPU's memory view on 64 KB of RAM as a machine's would be (on
// no memory at all each slice's opcode-base refresh would read a whole
// unmapped fetch window). "share of a frame" is that cost over the time of
// one whole Master System frame measured in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

#include "core/cpu_dummy.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/services.h"
#include "harness/system_run.h"
#include "platform/audio_kit.h"

namespace {

constexpr int FRAMES = 600;

bool run_once(const char* system, const char* cart) {
  SystemRun run(system);
  run.rompath(SMS_CART_DIR).image(cart).sound_device(AUDIO_DEVICE_NULL);
  return run.run(FRAMES);
}

void run_machine(benchmark::State& state, const char* system, const char* cart) {
  long long done = 0;
  for (auto _ : state) {
    if (!run_once(system, cart)) {
      state.SkipWithError("the test cartridge did not run (SMS_CART_DIR)");
      return;
    }
    done += FRAMES;
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}

void BM_MasterSystem(benchmark::State& state) { run_machine(state, "sms", "test.sms"); }
void BM_GameGear(benchmark::State& state) { run_machine(state, "gamegear", "test.gg"); }
BENCHMARK(BM_MasterSystem)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameGear)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// --- the slice loop alone ---

constexpr MemReadRange ram_read[] = {{0x0000, 0xffff, MAP_RAM}, {}};
constexpr MemWriteRange ram_write[] = {{0x0000, 0xffff, MAP_RAM}, {}};

int loop_frames = 0, loop_quit_after = 0, loop_line = 0;
int line_routine() { return (++loop_line & 3) == 0 ? intgen_irq() : intgen_none(); }
int count_frame() { return ++loop_frames >= loop_quit_after; }

// Every type on the dummy core, with a context of one byte (a CPU must have one).
const CpuCore* const* idle_cores() {
  static const std::array<CpuCore, CPU_TYPE_COUNT> rows = [] {
    std::array<CpuCore, CPU_TYPE_COUNT> r{};
    for (int i = 0; i < CPU_TYPE_COUNT; ++i) {
      r[i] = cpu_dummy_row(i, 1, 0, -1, 0, 1, bus16_spec, 16, 0, 1, 1);
      r[i].read_context = [](void*) { return 1; };
    }
    return r;
  }();
  static const std::array<const CpuCore*, CPU_TYPE_COUNT> table = [] {
    std::array<const CpuCore*, CPU_TYPE_COUNT> t{};
    for (int i = 0; i < CPU_TYPE_COUNT; ++i) t[i] = &rows[i];
    return t;
  }();
  return table.data();
}

// Seconds of one whole Master System frame, measured once.
double sms_frame_seconds() {
  static const double seconds = [] {
    run_once("sms", "test.sms");  // warm up
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = run_once("sms", "test.sms") && run_once("sms", "test.sms");
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    return ok ? d.count() / (2 * FRAMES) : 0.0;
  }();
  return seconds;
}

void BM_MasterSystemSliceLoop(benchmark::State& state) {
  const double sms_frame = sms_frame_seconds();
  MachineSetup setup{};
  setup.cpus[0] = CpuSlot{.type = CPU_Z80,
                          .clock = 3579545,
                          .read_map = ram_read,
                          .write_map = ram_write,
                          .frame_interrupt = line_routine,
                          .frame_interrupts = 262};
  setup.frame_rate = 60;
  setup.vblank_duration = 2500;
  setup.slices_per_frame = 1;
  setup.bitmap_width = 256;
  setup.bitmap_height = 224;
  setup.visible_rect = {0, 255, 0, 191};
  const MachineInstance saved = *Machine;
  const CoreServices saved_services = core_services;
  const CpuCore* const* saved_table = cpu_core_table();
  Machine->setup = &setup;
  Machine->game = nullptr;
  std::vector<uint8_t> ram(0x10000);
  Machine->region_base[0] = ram.data();
  Machine->region_size[0] = int(ram.size());
  cpu_set_core_table(idle_cores());
  core_services = core_services_default;
  core_services.draw_frame = count_frame;
  constexpr int frames = 600;
  long long done = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    cpu_setup_all();
    if (!mem_setup_cpus()) {
      state.SkipWithError("no memory view for the CPU");
      break;
    }
    loop_frames = 0;
    loop_quit_after = frames;
    cpu_main_loop();
    done += loop_frames;
  }
  mem_release();
  core_services = saved_services;
  cpu_set_core_table(saved_table);
  cpu_setup_all();
  *Machine = saved;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - t0;
  const double per_frame = done ? elapsed.count() / double(done) : 0;
  state.counters["ns/frame"] = per_frame * 1e9;
  state.counters["% of a frame"] = sms_frame > 0 ? 100 * per_frame / sms_frame : 0;
}
BENCHMARK(BM_MasterSystemSliceLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
