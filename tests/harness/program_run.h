// A whole run of the program's own entry in a window, for the system tests
// that look at the window itself: frontend_main with the words "orvo
// <words...>", in a temporary directory, for a number of frames, shown on the
// display unthrottled; the start screens are answered, no settings are kept,
// the ROM loader's key waits are counted and answered, the keys come from a
// scripted host, and the run quits in the last frame's user-interface update.
// The window's pixels are read back before the last frame. Headless runs go
// through the system harness (system_run.h).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/romload.h"
#include "harness/frame_check.h"
#include "harness/held_keys.h"
#include "harness/system_run.h"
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
  int key_waits = 0;                         // the ROM loader's "Press any key to continue"
  std::function<void()> at_last_frame;       // in the last frame, before the machine stops
  std::vector<uint32_t> window_pixels;       // the window as the last frame but one left it
  int window_width = 0, window_height = 0;
};
inline ProgramRunState program_run;

// The window's last picture holds a pixel within 8 of `rgb` (0xRRGGBB) in each
// component: the display DAC's rounding.
inline bool window_shows(uint32_t rgb) {
  for (uint32_t p : program_run.window_pixels) {
    bool near = true;
    for (int shift : {0, 8, 16}) near &= std::abs(int(p >> shift & 0xff) - int(rgb >> shift & 0xff)) <= 8;
    if (near) return true;
  }
  return false;
}

// Writes the window's last picture as a PPM screenshot.
inline void write_window_ppm(const std::string& path) {
  std::vector<uint8_t> rgb;
  for (uint32_t p : program_run.window_pixels) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  write_ppm(path, rgb, program_run.window_width, program_run.window_height);
}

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
  int run(std::vector<std::string> words, int frames) {
    program_run.frames = 0;
    program_run.quit_after = frames;
    MachineServices& s = machine_services;
    machine_services_reset();
    s.open_devices = [] { return sound_open_output(); };
    s.close_devices = [] { sound_close_output(); };
    s.present_frame = [] {
      ProgramRunState& r = program_run;
      present.throttle = 0;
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
      if (r.frames < r.quit_after) return 0;
      if (r.at_last_frame) r.at_last_frame();
      return 1;
    };
    sdl_window_enable(true);
    words.insert(words.begin(), "orvo");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return frontend_main(int(words.size()), argv.data());
  }

  // What a run in the window gave: the exit status, what the program
  // printed, and at its last frame the picture (screen_frame's RGB) and
  // whether the window was open.
  struct Shown {
    int status = -1;
    std::string out;
    std::vector<uint8_t> picture;
    bool window_open = false;
    RunFrame frame(int width, int height) const {
      RunFrame f;
      f.width = width, f.height = height, f.rgb = picture;
      return f;
    }
  };
  Shown run_shown(std::vector<std::string> words, int frames) {
    Shown shown;
    program_run.at_last_frame = [&] {
      shown.picture = screen_frame().rgb;
      shown.window_open = sdl_window_is_open();
    };
    testing::internal::CaptureStdout();
    shown.status = run(std::move(words), frames);
    shown.out = testing::internal::GetCapturedStdout();
    program_run.at_last_frame = nullptr;
    return shown;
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
