// The machine lifecycle: runs one chosen system from start to exit. It fills
// the running-machine record from the options, opens the platform devices,
// prepares the machine (input ports, ROMs, images, CPUs, memory maps), opens
// the display, starts video and sound, shows the start screens, runs the main
// loop and then stops everything in reverse order. It also owns the frame
// output step that the vertical blank calls.
//
// Only the first start-up failure of a run is printed: whoever prints one
// first (this module, the display opening, the ROM loader) marks it, and the
// messages the unwinding would print after it are suppressed.
#pragma once
#include <cstdio>
#include <string>

#include "core/driver.h"
#include "core/host/options.h"
#include "core/machine_services.h"
#include "core/services.h"

// Run-wide state of the lifecycle.
struct MachineRunState {
  int settings_loaded = 0;  // inports_load_config found the system's settings
  int debug = 0;
  OsdFile* record = nullptr;    // the run's input recording, or null
  OsdFile* playback = nullptr;  // the run's input playback, or null
  bool cheats_used = false;
  // Set by the user interface and the platform, read by machine_draw_frame.
  int clear_screen = 0;
  // Image names of the run, copied from the options.
  std::string rom_names[IMAGE_ROM_MAX];
  std::string floppy_names[IMAGE_FLOPPY_MAX];
  std::string hard_disk_names[IMAGE_HARD_DISK_MAX];
  std::string cassette_names[IMAGE_CASSETTE_MAX];
};
extern MachineRunState machine_state;

// The neighbouring services the lifecycle calls, as replaceable entries so
// that tests can run a machine headless and script its start screens and its
// quit request. They start as the services themselves.
struct MachineServices {
  int (*open_devices)();
  void (*close_devices)();
  PixelBitmap* (*open_display)(int width, int height, int depth, int video_attributes);
  void (*release_display)();
  void (*present_frame)();
  int (*frame_is_skipped)();
  int (*sound_start)();
  void (*sound_stop)();
  void (*sound_update)();
  int (*load_settings)();
  void (*save_settings)();
  TileSet* (*build_font)();
  int (*show_disclaimer)();
  int (*show_warnings)();
  void (*ui_init)();
  int (*ui_frame_update)();
};
extern MachineServices machine_services;
// Back to the services themselves.
void machine_services_reset();

// The operations the core calls (core_services) as a running machine has
// them: sound reset, UI text and messages, input-port updates, frame output.
// A machine start puts them into core_services.
extern const CoreServices machine_core_services;

// Runs the system of a driver record: 0 after a normal run, 1 when the
// machine did not start.
int machine_launch_driver(const SystemDriver* driver);

// Input ports, ROMs, decoding, the image loader, CPUs and memory maps; 0 on
// success. A failure frees what it took.
int machine_prepare();
// Display, video, sound, start screens and the main loop; 0, or 1 when
// something failed to start.
int machine_run();
// Memory maps, regions and the input-port copy.
void machine_teardown();

// Graphics sets, palette and display; 0 on success, 1 on failure (with
// everything it took freed).
int vh_open();

// One frame of output: sound, the draw hook, the user interface and the
// presentation. 1 when the user asked to quit.
int machine_draw_frame();

// The orientation rules of the options: the driver's orientation bits, then
// norotate, ror, rol, flipx and flipy in this order.
void machine_orientation(int driver_flags, const RunOptions& options, int* orientation, int* ui_orientation);
// 16 when the depth option asks for it, or when it is automatic and the driver
// needs 16-bit colour; else 8.
int machine_color_depth(int depth_option, int driver_flags);

// Prints a start-up failure message unless one was printed in this run.
void machine_print_failure(const char* message, FILE* stream = stdout);

