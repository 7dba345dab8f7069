// A whole Colecovision run for the end-to-end tests and the benchmark: the
// program's front end with the words "orvo coleco <cartridge>" (plus the ROM
// directory that the build assembled and the sound settings), in a temporary
// directory, for a number of frames. The lifecycle's services are set so that
// the run is headless (an in-memory screen) or shows a window, answers the
// start screens, keeps no settings and quits after the frames. The sound goes
// to the audio kit's WAV device ("orvo.wav" in the run's directory) or its
// null device.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "held_keys.h"
#include "platform/audio_kit.h"
#include "platform/display.h"
#include "platform/fileio.h"
#include "platform/frontend.h"
#include "platform/options.h"
#include "platform/present.h"
#include "platform/sdl_window.h"
#include "platform/sound_output.h"
#include "src/bitmap.h"
#include "src/driver.h"
#include "src/machine.h"
#include "src/ui_services.h"
#include "systems/coleco.h"
#include "temp_dir.h"

struct ColecoRunCapture {
  int frames = 0;
  int quit_after = 1;
  std::function<void(int frame)> on_frame;
  int key_waits = 0;  // the ROM loader's "Press any key to continue"
  bool window = false;
  // Taken at the last frame, before the machine stops.
  std::vector<int> colours;  // 256 x 192 colour numbers (0 and 1 are both black; 1 is given)
  int frame_counter = -1;    // the cartridge's NMI count at 0x6000
  std::vector<uint32_t> window_pixels;
  int window_width = 0, window_height = 0;
};
inline ColecoRunCapture coleco_run;

class ColecoMachine {
 public:
  ColecoMachine() : cwd_(dir_.path()) {
    coleco_run = ColecoRunCapture{};
    saved_keys_ = loader_keys;
    loader_keys.wait_code = [] {
      ++coleco_run.key_waits;
      return 0;
    };
    input_set_host(&keys);
  }
  ~ColecoMachine() {
    input_set_host(nullptr);
    loader_keys = saved_keys_;
    machine_services_reset();
    sdl_window_close();
    sdl_window_enable(false);
    run_options = RunOptions{};
    platform_options = PlatformOptions{};
    fileio_reset();
  }

  // The program's exit status after `frames` frames. `window`: the frames are
  // shown on the display, in a window, unthrottled. `soundcard`: the audio
  // kit's device.
  int boot(const char* cartridge, int frames, bool window = false, int soundcard = AUDIO_DEVICE_WAV) {
    coleco_run.frames = 0;
    coleco_run.quit_after = frames;
    coleco_run.window = window;
    MachineServices& s = machine_services;
    machine_services_reset();
    s.open_devices = [] { return sound_open_output(); };
    s.close_devices = [] { sound_close_output(); };
    if (!window) {
      s.open_display = [](int w, int h, int depth, int) { return osd_make_bitmap(w, h, depth); };
      s.release_display = [] { osd_discard_bitmap(Machine->screen); };
    }
    s.present_frame = [] {
      present.throttle = 0;
      if (!coleco_run.window) {
        sound_pump_output();
        return;
      }
      osd_present_frame();
      if (coleco_run.frames == coleco_run.quit_after - 1)
        sdl_window_read_pixels(coleco_run.window_pixels, &coleco_run.window_width, &coleco_run.window_height);
    };
    s.show_disclaimer = [] { return 0; };
    s.show_warnings = [] { return 0; };
    s.load_settings = [] { return 0; };
    s.save_settings = [] {};
    s.ui_frame_update = [] {
      ColecoRunCapture& r = coleco_run;
      ++r.frames;
      if (r.on_frame) r.on_frame(r.frames);
      if (r.frames < r.quit_after) return 0;
      r.colours.assign(256 * 192, -1);
      for (int y = 0; y < 192; y++)
        for (int x = 0; x < 256; x++) r.colours[size_t(y) * 256 + x] = colour_of(Machine->screen->row8(y)[x]);
      r.frame_counter = coleco_ram ? coleco_ram[0] : -1;
      return 1;
    };
    sdl_window_enable(window);
    std::vector<std::string> words = {"orvo", "coleco", cartridge, "-rompath", ORVO_COLECO_ROMS,
                                      "-samplerate", "44100", "-samplebits", "16", "-frameskip", "0",
                                      "-soundcard", std::to_string(soundcard)};
    if (!cartridge[0]) words.erase(words.begin() + 2);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return frontend_main(int(words.size()), argv.data());
  }

  int colour_at(int x, int y) const { return coleco_run.colours[size_t(y) * 256 + x]; }
  // A file the run left in its directory.
  std::string file(const std::string& name) const { return dir_ / name; }

  HeldKeys keys;

 private:
  static int colour_of(int pen) {
    for (int c = 1; c < 16; c++)
      if (Machine->pens[c] == pen) return c;
    return -1;
  }

  TempDir dir_;
  ChangeDir cwd_;
  LoaderKeys saved_keys_{};

 public:
  ColecoMachine(const ColecoMachine&) = delete;
  ColecoMachine& operator=(const ColecoMachine&) = delete;
};
