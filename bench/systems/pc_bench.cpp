// The whole IBM PC/XT with the colour adapter unthrottled on one core,
// through the system harness: GLaBIOS's power-on self test, then the test
// floppy's boot sector (INT 10h and INT 13h, the OPL note, a hard-disk block
// by the controller's ports) idling in HLT between timer interrupts, for 1,200
// frames; each iteration is one whole run, start-up included. Every frame
// asks for a full refresh, so the whole text screen is drawn each frame
// instead of only its changed cells. The same for the monochrome adapter's
// 9-pixel cells. "x real time" is emulated frames per second over the
// machine's 60.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/machine_services.h"
#include "harness/system_run.h"
#include "systems/pc/pc_images.h"  // tests/systems/pc

#ifndef PC_ROM_DIR
#define PC_ROM_DIR ""  // the tests are not built: the run reports the missing images
#endif

namespace {

bool copy_images(const SystemRun& run) {
  std::vector<unsigned char> boot(512);
  FILE* f = std::fopen(PC_ROM_DIR "/pc_boot.bin", "rb");
  if (!f) return false;
  const bool read = std::fread(boot.data(), 1, boot.size(), f) == boot.size();
  std::fclose(f);
  if (!read) return false;
  const std::vector<unsigned char> disk = pc_test_floppy(boot);
  FILE* out = std::fopen((run.rom_dir() + "/boot.dsk").c_str(), "wb");
  if (!out) return false;
  const bool ok = std::fwrite(disk.data(), 1, disk.size(), out) == disk.size();
  return std::fclose(out) == 0 && ok;
}

void run_pc(benchmark::State& state, const char* system) {
  constexpr int frames = 1200;
  long long done = 0;
  for (auto _ : state) {
    SystemRun run(system);
    if (!copy_images(run)) {
      state.SkipWithError("the PC test images were not built");
      return;
    }
    run.rompath(PC_ROM_DIR).image("boot.dsk").sound_device(-1).each_frame([](int) { machine_full_refresh = 1; });
    if (!run.run(frames)) {
      state.SkipWithError("the PC did not run");
      return;
    }
    done += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(done) / 60, benchmark::Counter::kIsRate);
}
void BM_PcCga(benchmark::State& state) { run_pc(state, "pccga"); }
void BM_PcMda(benchmark::State& state) { run_pc(state, "pcmda"); }
BENCHMARK(BM_PcCga)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PcMda)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
