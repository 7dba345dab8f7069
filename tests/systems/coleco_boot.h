// A headless Colecovision run for the end-to-end tests and the benchmark: the
// test BIOS and cartridge from the assembled ROM directory, started in the
// machine lifecycle's order, run for a number of frames and stopped. Frames
// and the sound voice's stream are taken through wrapped symbols (the
// program's extra.cmake or CMakeLists.txt wraps them), so include this header
// in one file per program.
#pragma once
#include <functional>
#include <vector>

#include "held_keys.h"
#include "platform/fileio.h"
#include "platform/display.h"
#include "platform/options.h"
#include "platform/present.h"
#include "platform/sdl_window.h"
#include "sound/sndintrf.h"
#include "src/bitmap.h"
#include "src/cpuintrf.h"
#include "src/driver.h"
#include "src/inptport.h"
#include "src/memory.h"
#include "src/palette.h"
#include "src/romload.h"
#include "src/ui_services.h"
#include "systems/coleco.h"

struct ColecoRunCapture {
  int frames = 0;
  int quit_after = 1;
  std::function<void(int frame)> on_frame;
  bool keep_sound = true;
  std::vector<int16_t> sound;  // the voice's stream, frame after frame
  int sound_rate = 0;
  int key_waits = 0;  // the ROM loader's "Press any key to continue"
  bool present = false;  // each frame goes to the display (a window when enabled)
};
inline ColecoRunCapture coleco_run;

extern "C" int __wrap__Z18machine_draw_framev() {
  snd_system_update();
  Machine->setup->vh_draw(Machine->screen, 0);
  ++coleco_run.frames;
  if (coleco_run.on_frame) coleco_run.on_frame(coleco_run.frames);
  if (coleco_run.present) osd_present_frame();
  return coleco_run.frames >= coleco_run.quit_after;
}

extern "C" void __wrap__Z17osd_voice_queue16iPKsiiii(int voice, const int16_t* data, int length, int rate, int,
                                                     int) {
  if (voice != 0 || !coleco_run.keep_sound) return;
  coleco_run.sound.insert(coleco_run.sound.end(), data, data + length / 2);
  coleco_run.sound_rate = rate;
}

// One machine: construct, boot() as often as wanted, destruct.
class ColecoMachine {
 public:
  ColecoMachine() {
    coleco_run = ColecoRunCapture{};
    saved_machine_ = Machine;
    Machine = &machine_;
    saved_options_ = run_options;
    saved_platform_ = platform_options;
    saved_keys_ = loader_keys;
    loader_keys.wait_code = [] {
      ++coleco_run.key_waits;
      return 0;
    };
    fileio_reset();
    decompose_rom_sample_path(ORVO_COLECO_ROMS, "");
    input_set_host(&keys);
  }
  ~ColecoMachine() {
    shut_down();
    input_set_host(nullptr);
    loader_keys = saved_keys_;
    run_options = saved_options_;
    platform_options = saved_platform_;
    fileio_reset();
    Machine = saved_machine_;
  }

  // Start-up, `frames` frames and the stop; false when something did not
  // start. `window`: the frames are shown on the display, in a window,
  // unthrottled (the window stays open until the machine is destroyed).
  bool boot(const char* cartridge, int frames, bool window = false) {
    shut_down();
    machine_ = MachineInstance{};
    Machine->game = &driver_coleco;
    Machine->setup = driver_coleco.setup;
    Machine->color_depth = 8;
    Machine->audio_rate = 44100;
    Machine->audio_bits = 16;
    coleco_run.frames = 0;
    coleco_run.quit_after = frames;
    run_options.rom_names[0] = cartridge;
    if (readroms() || coleco_load_rom()) return false;
    int n = 0;
    while ((coleco_input_ports[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
    ports_.assign(coleco_input_ports, coleco_input_ports + n + 1);
    Machine->ports = ports_.data();
    inports_reset();
    cpu_setup_all();
    if (!mem_setup_cpus() || palette_setup()) return false;
    coleco_run.present = window;
    if (window) {
      sdl_window_enable(true);
      platform_options.autoframeskip = 0;
      platform_options.frameskip = 0;
      screen = osd_open_display(256, 192, 8, Machine->setup->video_flags);
      if (!screen) return false;
      present.throttle = 0;
      windowed_ = true;
    } else {
      screen = osd_make_bitmap(256, 192, 8);
    }
    Machine->screen = screen;
    palette_fit_pens();
    if (Machine->setup->vh_start()) return false;
    if (snd_system_start()) return false;
    booted_ = true;
    cpu_main_loop();
    snd_system_stop();
    Machine->setup->vh_stop();
    return true;
  }

  // The colour a pixel shows (colours 0 and 1 are both black; 1 is given).
  int colour_at(int x, int y) const {
    const int pen = screen->row8(y)[x];
    for (int c = 1; c < 16; c++)
      if (Machine->pens[c] == pen) return c;
    return -1;
  }

  HeldKeys keys;
  PixelBitmap* screen = nullptr;

 private:
  void shut_down() {
    if (!booted_ && !screen && !Machine->region_base[0]) return;
    mem_release();
    region_free_all();
    for (uint8_t*& base : Machine->region_base) base = nullptr;
    palette_teardown();
    if (windowed_) {
      osd_release_display();
      sdl_window_close();
      sdl_window_enable(false);
      windowed_ = false;
    } else {
      osd_discard_bitmap(screen);
    }
    screen = nullptr;
    Machine->screen = nullptr;
    booted_ = false;
  }

  bool booted_ = false;
  bool windowed_ = false;
  std::vector<InputPort> ports_;
  MachineInstance machine_{};
  MachineInstance* saved_machine_ = nullptr;
  RunOptions saved_options_;
  PlatformOptions saved_platform_;
  LoaderKeys saved_keys_{};

 public:
  ColecoMachine(const ColecoMachine&) = delete;
  ColecoMachine& operator=(const ColecoMachine&) = delete;
};
