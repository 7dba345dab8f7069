// A default disk (40 tracks, 1 side, 18 sectors of 256 bytes: 720 sectors)
// read whole through the WD179x's registers as a driver's program reads it:
// SEEK per track, READ_SEC per sector, 256 data-register reads and the
// status reads that end each command. The target is a whole disk in under
// 0.5 s on one core: "disk_seconds" is the time of one disk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "chips/wd179x.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "temp_dir.h"

namespace {

constexpr int kTracks = 40, kSectors = 18, kLength = 256;
const SystemDriver bench_driver = {.name = "wdbench", .description = "WD179x bench"};

void BM_Wd179xReadDefaultDisk(benchmark::State& state) {
  TempDir dir;
  std::vector<uint8_t> image(size_t(kTracks * kSectors * kLength));
  for (size_t i = 0; i < image.size(); i++) image[i] = uint8_t(i * 7);
  dir.write("disk.dsk", image);
  fileio_reset();
  decompose_rom_sample_path(dir.path().c_str(), "");
  Machine->game = &bench_driver;
  wd179x_setup(1);
  if (!wd179x_pick_drive(0, 0, nullptr, "disk.dsk")) {
    state.SkipWithError("the image did not open");
    return;
  }
  wd179x_define_geometry(0, kTracks, 1, kSectors, kLength, 0, 0);
  unsigned sum = 0;
  for (auto _ : state) {
    for (int t = 0; t < kTracks; t++) {
      wd179x_data_w(0, t);
      wd179x_command_w(0, 0x10);
      while (wd179x_status_r(0) & 0x01) {
      }
      for (int s = 0; s < kSectors; s++) {
        wd179x_sector_w(0, s);
        wd179x_command_w(0, 0x80);
        for (int i = 0; i < kLength; i++) sum += unsigned(wd179x_data_r(0));
        if (wd179x_status_r(0) & 0x1C) state.SkipWithError("a sector read failed");
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["disk_seconds"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * kTracks * kSectors);
  wd179x_stop();
  Machine->game = nullptr;
  fileio_reset();
}
BENCHMARK(BM_Wd179xReadDefaultDisk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
