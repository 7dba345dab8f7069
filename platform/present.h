// Frame presentation: once per emulated frame, pump the sound output, decide
// whether the frame is shown, wait so that the machine runs at its own rate,
// show the speed text, upload the changed 8-bit palette, blit, and handle the
// keys for panning, frame skipping, the speed text and throttling.
#pragma once
#include <cstdint>

#include "core/host/display.h"
#include "platform/sound_output.h"  // sound_pump_output

inline constexpr int FRAMESKIP_LEVELS = 12;
extern const uint8_t skip_table[FRAMESKIP_LEVELS][FRAMESKIP_LEVELS];
extern const uint8_t wait_table[FRAMESKIP_LEVELS][FRAMESKIP_LEVELS];

struct PresentState {
  int frameskip_counter = 0;
  int throttle = 1;
  int show_fps = 0;
  int fps_countdown = 0;
  int frameskip_adjust = 0;
  int64_t last_call_time = 0, last_vsync_time = 0, prev_frame_time = 0;
  int64_t cycle_times[FRAMESKIP_LEVELS] = {};
  int64_t first_time = 0, last_time = 0;
  int shown_frames = 0;
  int speed_percent = 100;
  int video_frame_rate = 60;
  int vector_frames = 0;
  int vector_updates = 0;    // counted by the vector display
  int vector_updates_shown = 0;
  // Passes that wrote a frame's pixels on its way to the screen: each blit
  // (into the display model or straight into the window) and each conversion
  // of the model that the window makes to show it.
  int frame_copies = 0;
};
extern PresentState present;

// The user-interface services that the display and presentation call. They
// start as the services of ui_services.h; tests put their own here.
struct DisplayUiHooks {
  int (*ui_key_pressed)(int input_type);
  int (*key_is_down)(int code);
  void (*draw_string)(const char* text, int x, int y);
  void (*orient_rect)(int left, int top, int right, int bottom);
  int (*viewer_open)();  // nonzero while the tile and palette viewer runs
};
extern DisplayUiHooks display_ui;


// A new display: presentation state back to its start, the video frame rate
// the machine's (or, with -vsync, the measured retrace rate). Nonzero when
// -vsync cannot be used with this mode.
int present_open();
// "Average FPS" at the end of a run (more than 20 frames shown).
void present_print_average();

// The update that presentation calls (sound_pump_output unless a test put
// its own here).
extern int (*present_sound_pump)();
