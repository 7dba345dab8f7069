// Cartridge images of arbitrary bytes run a few frames on every system, as
// "orvo SYSTEM cart.rom" runs them headless: no window, no sound device, no
// settings. The Colecovision finds its BIOS (our own, assembled at build time)
// in FUZZ_ROM_DIR. Run in .ci/run for a bounded time:
//   build-fuzz/fuzz/fuzz_cart -max_total_time=60 CORPUS_DIR
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "machine/machine.h"
#include "platform/frontend.h"
#include "platform/present.h"
#include "platform/sdl_window.h"

namespace {

constexpr int FRAMES = 4;
int frames_run = 0;

std::string work_dir() {
  static std::string dir = [] {
    char name[] = "/tmp/orvo_cart_fuzz_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    return std::string(name);
  }();
  return dir;
}

void run_system(const char* system, const std::string& image) {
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
  s.ui_frame_update = [] { return ++frames_run >= FRAMES ? 1 : 0; };
  frames_run = 0;
  // Backup RAM saved at the end of a run would be loaded by the next one and
  // land in the directory the fuzzer was started from: each run starts with
  // an empty directory of its own.
  const std::string saves = work_dir() + "/HI";
  std::error_code ec;
  std::filesystem::remove_all(saves, ec);
  std::vector<std::string> words = {"orvo", system, image, "-rompath", work_dir() + ";" FUZZ_ROM_DIR,
                                    "-hi", saves, "-ignorecfg", "-frameskip", "0"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  frontend_main(int(words.size()), argv.data());
  machine_services_reset();
  run_options = RunOptions{};
  platform_options = PlatformOptions{};
  fileio_reset();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sdl_window_enable(false);
  // The directory's name is made before the clean-up is registered, so that
  // it still exists when the clean-up runs.
  work_dir();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(work_dir(), ec);
  });
  // The loader's messages for every refused image would drown the fuzzer's own.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string image = work_dir() + "/cart.rom";
  FILE* f = std::fopen(image.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
  for (const char* system : {"sms", "gamegear", "genesis", "coleco", "nes", "pce"}) run_system(system, image);
  return 0;
}
