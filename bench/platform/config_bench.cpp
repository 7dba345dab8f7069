// Reading orvo.cfg at a start: the file selected, every option read (the
// system's own section missing, as for most systems) and the file released,
// for files of 10,000, 40,000 and 200,000 keys in [config]. BM_LaterRun reads
// a file that holds every default; BM_FirstRun a file that lacks them all,
// which the start then writes into it (the file is put back, untimed, before
// each run). The time should grow with the keys, not with their square;
// target: 200,000 keys in well under a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/host/files.h"
#include "core/host/options.h"
#include "platform/config_file.h"
#include "temp_dir.h"

namespace {

std::string file_of(int keys) {
  std::string text = "[config]\n";
  for (int i = 0; i < keys; i++) text += "key" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  return text;
}

void start(const std::string& cfg) {
  std::vector<std::string> words = {"orvo", "coleco"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  config_file_select(cfg.c_str());
  config_set_search_paths_for(int(argv.size()), argv.data(), nullptr);
  config_apply_options_for(int(argv.size()), argv.data(), "coleco");
  config_file_release();
}

void BM_LaterRun(benchmark::State& state) {
  TempDir dir;
  dir.write("orvo.cfg", file_of(int(state.range(0))));
  start(dir / "orvo.cfg");  // the first run writes the defaults
  for (auto _ : state) start(dir / "orvo.cfg");
  fileio_reset();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LaterRun)->Arg(10000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_FirstRun(benchmark::State& state) {
  TempDir dir;
  const std::string text = file_of(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    dir.write("orvo.cfg", text);
    state.ResumeTiming();
    start(dir / "orvo.cfg");
  }
  fileio_reset();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FirstRun)->Arg(10000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
