// A whole run of the program's own entry for the system tests and the
// benchmarks: frontend_main with the words "orvo <words...>", in a temporary
// directory, for a number of frames. The lifecycle's services are set so that
// the run is headless (an in-memory screen) or shows a window, unthrottled;
// the start screens are answered, no settings are kept, the ROM loader's key
// waits are counted and answered, the keys come from a scripted host, and the
// run quits in the last frame's user-interface update. The sound goes to the
// audio kit's device that the words choose with "-soundcard" (the WAV device
// writes "orvo.wav" in the run's directory), or, without sound output, is
// rendered each frame and played nowhere.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/romload.h"
#include "harness/held_keys.h"
#include "machine/machine.h"
#include "platform/audio_kit.h"
#include "platform/display.h"
#include "platform/frontend.h"
#include "platform/present.h"
#include "platform/sdl_window.h"
#include "platform/sound_output.h"
#include "temp_dir.h"
#include "ui/ui_services.h"

struct ProgramRunState {
  int frames = 0;  // frames run so far
  int quit_after = 1;
  bool window = false;
  bool sound_output = true;  // false: no output device is opened
  int key_waits = 0;                         // the ROM loader's "Press any key to continue"
  std::function<void(int frame)> on_frame;   // each frame (from 1), may hold keys
  std::function<void()> at_last_frame;       // in the last frame, before the machine stops
  std::vector<uint32_t> window_pixels;       // the window as the last frame but one left it
  int window_width = 0, window_height = 0;
};
inline ProgramRunState program_run;

class ProgramRun {
 public:
  ProgramRun() : cwd_(dir_.path()) {
    program_run = ProgramRunState{};
    saved_keys_ = loader_keys;
    loader_keys.wait_code = [] {
      ++program_run.key_waits;
      return 0;
    };
    input_set_host(&keys);
  }
  ~ProgramRun() {
    input_set_host(nullptr);
    loader_keys = saved_keys_;
    machine_services_reset();
    sdl_window_close();
    sdl_window_enable(false);
    run_options = RunOptions{};
    platform_options = PlatformOptions{};
    fileio_reset();
  }

  // The program's exit status after `frames` frames of "orvo <words>".
  // `window`: the frames are shown on the display, in a window.
  int run(std::vector<std::string> words, int frames, bool window = false) {
    program_run.frames = 0;
    program_run.quit_after = frames;
    program_run.window = window;
    MachineServices& s = machine_services;
    machine_services_reset();
    if (program_run.sound_output) {
      s.open_devices = [] { return sound_open_output(); };
      s.close_devices = [] { sound_close_output(); };
    } else {
      s.open_devices = [] { return 0; };
      s.close_devices = [] {};
    }
    if (!window) {
      s.open_display = [](int w, int h, int depth, int) { return osd_make_bitmap(w, h, depth); };
      s.release_display = [] { osd_discard_bitmap(Machine->screen); };
    }
    s.present_frame = [] {
      ProgramRunState& r = program_run;
      present.throttle = 0;
      if (!r.window) {
        if (r.sound_output) sound_pump_output();
        return;
      }
      osd_present_frame();
      if (r.frames == r.quit_after - 1) sdl_window_read_pixels(r.window_pixels, &r.window_width, &r.window_height);
    };
    s.show_disclaimer = [] { return 0; };
    s.show_warnings = [] { return 0; };
    s.load_settings = [] { return 0; };
    s.save_settings = [] {};
    s.ui_frame_update = [] {
      ProgramRunState& r = program_run;
      ++r.frames;
      if (r.on_frame) r.on_frame(r.frames);
      if (r.frames < r.quit_after) return 0;
      if (r.at_last_frame) r.at_last_frame();
      return 1;
    };
    sdl_window_enable(window);
    words.insert(words.begin(), "orvo");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return frontend_main(int(words.size()), argv.data());
  }

  // The run's directory, and a file the run left there.
  TempDir& dir() { return dir_; }
  std::string file(const std::string& name) const { return dir_ / name; }

  HeldKeys keys;

 private:
  TempDir dir_;
  ChangeDir cwd_;
  LoaderKeys saved_keys_{};

 public:
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
};
