// Images of arbitrary bytes run on every system, as "orvo SYSTEM image" runs
// them headless: no window, no sound device, no settings. The input's first
// byte picks one of the ways of cart_ways.h (a system and a kind of image:
// cartridge, disk, tape, snapshot, program, host floppy unit, or a file the
// system finds by name), the rest is the image, written under the way's file
// name. One way a run, not every system a run: a run of all 45 would take
// several seconds under the sanitizers (the PC's and the Oric's start-ups
// alone one), while the first byte lets the fuzzer keep and mutate inputs
// per system at some ten runs a second; the seed corpus holds an input of
// every way, so every system runs whenever the corpus is loaded.
//
// Each run happens in a directory of its own (RUN below the fuzzer's
// temporary directory), emptied first and current while it runs: the image,
// the fixed images copied beside it, and every directory a machine writes
// (backup RAM, settings, snapshots, memory cards, states, recordings, the
// artwork read) are there, and the ROM path starts with it, so that a new
// image (a tape being saved) is made there too. The ROMs, in
// FUZZ_CART_DIR/roms, are the tests' stand-ins and, when the shared test data
// is there, the free ROMs it holds (OpenSE BASIC, GLaBIOS, CP/M's cpm62k.sys
// and the CPC diagnostics ROM).
// Run in .ci/run for a bounded time:
//   build-fuzz/fuzz/fuzz_cart -max_total_time=60 CORPUS_DIR build-fuzz/fuzz/cart/seeds
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cart_ways.h"
#include "core/audit.h"
#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "machine/machine.h"
#include "platform/frontend.h"
#include "platform/present.h"
#include "platform/sdl_window.h"

namespace fs = std::filesystem;

namespace {

int frames_wanted = 0, frames_run = 0;

const fs::path& work_dir() {
  static const fs::path dir = [] {
    char name[] = "/tmp/orvo_cart_fuzz_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    return fs::path(name);
  }();
  return dir;
}

const fs::path cart_dir = FUZZ_CART_DIR;

// The directory the fuzzer was started in, where its corpus and artifacts go.
const fs::path& start_dir() {
  static const fs::path dir = fs::current_path();
  return dir;
}

void write_file(const fs::path& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

void run_way(const cart_ways::Way& way, const uint8_t* data, size_t size) {
  const fs::path run = work_dir() / "run";
  std::error_code ec;
  fs::remove_all(run, ec);
  const fs::path input = run / way.file;
  fs::create_directories(input.parent_path());
  write_file(input, data, size);

  std::vector<std::string> words = {"orvo", way.system};
  for (const char* image : way.images) {
    if (!image) continue;
    const fs::path copy = run / fs::path(image).filename();
    if (!fs::copy_file(cart_dir / "images" / image, copy, fs::copy_options::overwrite_existing, ec)) {
      std::fprintf(stderr, "fuzz_cart: the fixed image %s of %s cannot be copied: %s\n", image, way.system,
                   ec.message().c_str());
      std::abort();
    }
    words.push_back(copy);
  }
  if (way.word) words.push_back(way.word);
  if (way.place == cart_ways::Command) words.push_back(input);
  if (way.place == cart_ways::HostFloppy) words.insert(words.end(), {"-hostfloppya", input});
  for (const char* dir : {"hi", "cfg", "snap", "memcard", "sta", "inp", "artwork", "crc"}) {
    std::string upper = dir;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    words.insert(words.end(), {std::string("-") + dir, run / upper});
  }
  words.insert(words.end(), {"-rompath", run.string() + ";" + (cart_dir / "roms").string(), "-ignorecfg",
                             "-frameskip", "0"});

  MachineServices& s = machine_services;
  machine_services_reset();
  s.open_devices = [] { return 0; };
  s.close_devices = [] {};
  s.open_display = [](int w, int h, int depth, int) { return osd_make_bitmap(w, h, depth); };
  s.release_display = [] { osd_discard_bitmap(Machine->screen); };
  s.present_frame = [] { present.throttle = 0; };
  s.show_disclaimer = [] { return 0; };
  s.show_warnings = [] { return 0; };
  s.load_settings = [] { return 0; };
  s.save_settings = [] {};
  s.ui_frame_update = [] { return ++frames_run >= frames_wanted ? 1 : 0; };
  frames_wanted = way.frames;
  frames_run = 0;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The front end keeps its working copy of orvo.cfg (and would write the
  // file) in the current directory: the run's own, as long as it runs.
  if (chdir(run.c_str()) != 0) std::abort();
  frontend_main(int(words.size()), argv.data());
  if (chdir(start_dir().c_str()) != 0) std::abort();
  machine_services_reset();
  run_options = RunOptions{};
  platform_options = PlatformOptions{};
  fileio_reset();
}

// Every system of the list has a way in; the systems whose ROMs the folder
// lacks (free ROMs of the shared test data not there) are named, since they
// only reach their loader's refusal.
void check_ways() {
  for (int i = 0; drivers[i]; ++i) {
    bool found = false;
    for (const cart_ways::Way& w : cart_ways::ways) found = found || std::strcmp(w.system, drivers[i]->name) == 0;
    if (!found) {
      std::fprintf(stderr, "fuzz_cart: %s has no way in cart_ways.h\n", drivers[i]->name);
      std::abort();
    }
  }
  for (const cart_ways::Way& w : cart_ways::ways) {
    bool fuzzy = false;
    if (frontend_find_system(w.system, &fuzzy) < 0 || fuzzy) {
      std::fprintf(stderr, "fuzz_cart: cart_ways.h names %s, which is not a system\n", w.system);
      std::abort();
    }
  }
  decompose_rom_sample_path((cart_dir / "roms").c_str(), "");
  std::string lacking;
  for (int i = 0; drivers[i]; ++i)
    for (const AuditRecord& r : audit_rom_records(drivers[i]))
      if (r.status == AUDIT_ROM_NOT_FOUND) {
        lacking += std::string(" ") + drivers[i]->name;
        break;
      }
  fileio_reset();
  std::fprintf(stderr, "fuzz_cart: %zu ways into every system of the list; ROMs missing for:%s\n",
               cart_ways::way_count, lacking.empty() ? " none" : lacking.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  sdl_window_enable(false);
  // A crash inside a run happens in the run's directory, where libFuzzer
  // would write the crashing input (relative to the current directory)
  // and the clean-up would remove it: without a prefix of its own it goes
  // to the directory the fuzzer was started in.
  bool prefixed = false;
  for (int i = 1; i < *argc; ++i)
    prefixed = prefixed || std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0 ||
               std::strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0;
  if (!prefixed) {
    static std::string prefix = "-artifact_prefix=" + start_dir().string() + "/";
    static std::vector<char*> words(*argv, *argv + *argc);
    words.insert(words.begin() + 1, prefix.data());
    words.push_back(nullptr);
    *argv = words.data();
    ++*argc;
  }
  // The directory's name is made before the clean-up is registered, so that
  // it still exists when the clean-up runs.
  work_dir();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(work_dir(), ec);
  });
  check_ways();
  // The loader's messages for every refused image would drown the fuzzer's own.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  run_way(cart_ways::ways[data[0] % cart_ways::way_count], data + 1, size - 1);
  return 0;
}
