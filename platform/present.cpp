/*
 * Paces and shows one emulated frame per call of osd_present_frame. Sound is fed first; if the
 * skip table keeps the frame, the call then waits until it is due, measures the speed and blits.
 * Keys are read and the cycle moves on for skipped frames too. The steps share `present`: its
 * frameskip_counter indexes both tables and cycle_times, the stamps from which waiting and speed
 * are worked out. present_open resets this state, so it belongs before the first frame of a
 * display.
 */
#include "platform/present.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "core/profiler.h"
#include "core/services.h"
#include "input/inptport.h"
#include "platform/display.h"
#include "platform/host_clock.h"
#include "platform/sdl_window.h"
#include "platform/vga_model.h"
#include "ui/ui_services.h"

// Frame skipping over a cycle of 12 frames: at level n, n of the 12 are not
// drawn, and each shown frame waits for the periods of the skipped frames
// before it, so the shown frames keep an even pace.
const uint8_t skip_table[FRAMESKIP_LEVELS][FRAMESKIP_LEVELS] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
    {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, {0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1},
    {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1},
    {0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1}, {0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};
// Each row sums to 12 and holds 0 in the skipped slots, so a cycle lasts 12 periods at every
// level. At level 7 slot 5 waits 3 periods, for itself and skipped slots 3 and 4. Slot 0 is shown
// at every level; the speed measurement relies on that.
const uint8_t wait_table[FRAMESKIP_LEVELS][FRAMESKIP_LEVELS] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
    {2, 1, 1, 1, 1, 0, 2, 1, 1, 1, 1, 0}, {2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0},
    {2, 1, 0, 2, 1, 0, 2, 1, 0, 2, 1, 0}, {2, 0, 2, 1, 0, 2, 0, 2, 1, 0, 2, 0},
    {2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0}, {2, 0, 2, 0, 0, 3, 0, 2, 0, 0, 3, 0},
    {3, 0, 0, 3, 0, 0, 3, 0, 0, 3, 0, 0}, {4, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0},
    {6, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

PresentState present;
int (*present_sound_pump)() = sound_pump_output;
DisplayUiHooks display_ui = {ui_key_pressed, key_is_down, ui_draw_string, ui_orient_rect, ui_gfx_viewer_is_open};

namespace {

// The result is a divisor throughout, so a missing machine or a rate of zero or less gives 60.
int machine_fps() {
  const int fps = Machine && Machine->setup ? Machine->setup->frame_rate : 60;
  return fps > 0 ? fps : 60;
}

// Converts 8-bit components to the 0-63 range of the DAC. With gamma 1, dim factor 1 and
// brightness 100, component 128 gives 31.6, cut to 31.
void upload_palette() {
  DisplayHardware& hw = display_hardware();
  const double gamma = 1.0 / display.gamma;
  auto gun = [&](int c) {
    return static_cast<int>(std::pow(c / 255.0, gamma) * display.dim_factor * display.brightness * 63 * 0.01);
  };
  for (int pen = 0; pen < 256; ++pen) {
    if (!display.pen_changed[pen]) continue;
    hw.set_color(pen, gun(display.shadow[pen][0]), gun(display.shadow[pen][1]), gun(display.shadow[pen][2]));
    display.pen_changed[pen] = 0;
  }
  display.palette_changed = 0;
}

// The text is right-aligned, counting one font width per character. Adding 600 before dividing by
// 1200 rounds the shown rate to the nearest whole number: level 3 at 60 fps and 99% gives (9 * 60
// * 99 + 600) / 1200 = 45.
void show_speed(int fps) {
  PlatformOptions& opt = platform_options;
  char text[64];
  // Each figure keeps a blank before it, also an unthrottled speed of 1000 %
  // or more ("fskp 1 1234%", not "fskp 11234%").
  std::snprintf(text, sizeof text, "%s%2d %3d%% %3d/%d fps", opt.autoframeskip ? "auto" : "fskp", opt.frameskip,
                present.speed_percent, ((12 - opt.frameskip) * fps * present.speed_percent + 600) / 1200, fps);
  const int fw = Machine ? Machine->ui_font_width : 0;
  const int right = Machine ? Machine->ui_x + Machine->ui_width : 0;
  const int top = Machine ? Machine->ui_y : 0;
  display_ui.draw_string(text, right - static_cast<int>(std::strlen(text)) * fw, top);
  if (display.is_vector) {
    std::snprintf(text, sizeof text, " %d vector updates", present.vector_updates_shown);
    display_ui.draw_string(text, right - static_cast<int>(std::strlen(text)) * fw,
                           top + (Machine ? Machine->ui_font_height : 0));
  }
}

// Turns the speed of the last cycle into a running score: above 2 it lowers the skip level by one,
// and each 2 points below zero raise it by one.
void adjust_frameskip(int fps) {
  PlatformOptions& opt = platform_options;
  const int rate = present.video_frame_rate > 0 ? present.video_frame_rate : fps;
  // Speed is judged against what the display can reach. With vsync at 57 Hz and a 60 fps game, 95%
  // is the ceiling and counts as 95 * 60 / 57 = 100.
  const int p = present.speed_percent * fps / rate;
  if (p >= 100) {
    if (++present.frameskip_adjust > 2) {
      present.frameskip_adjust = 0;
      if (opt.frameskip > 0) --opt.frameskip;
    }
  } else if (p < 80) {
    // A large shortfall acts at once: 50% takes 8 points, which from a score of 0 raises the level
    // by four in the loop below.
    present.frameskip_adjust -= (90 - p) / 5;
  } else if (opt.frameskip <= 7) {
    // A small shortfall needs two cycles for one level, and above level 7 it no longer counts.
    --present.frameskip_adjust;
  }
  // The score is paid back even at the highest level, so no debt piles up there to delay a later
  // recovery.
  while (present.frameskip_adjust <= -2) {
    present.frameskip_adjust += 2;
    if (opt.frameskip < FRAMESKIP_LEVELS - 1) ++opt.frameskip;
  }
}

void pan() {
  const bool up = display_ui.key_is_down(STDKEY_PGUP);
  const bool down = display_ui.key_is_down(STDKEY_PGDN);
  if (!up && !down) return;
  int before_lines = display.skiplines, before_columns = display.skipcolumns;
  if (display_ui.key_is_down(STDKEY_LSHIFT)) {
    if (up && display.skipcolumns < display.skipcolumns_max) ++display.skipcolumns;
    if (down && display.skipcolumns > display.skipcolumns_min) --display.skipcolumns;
  } else {
    if (down && display.skiplines < display.skiplines_max) ++display.skiplines;
    if (up && display.skiplines > display.skiplines_min) --display.skiplines;
  }
  // Moving the view shifts the whole picture, so cells that did not change must be drawn again as
  // well.
  if ((before_lines != display.skiplines || before_columns != display.skipcolumns) && display.use_dirty)
    display_mark_all_dirty();
  display_ui.orient_rect(display.skipcolumns, display.skiplines, display.skipcolumns + display.gfx_display_columns - 1,
                         display.skiplines + display.gfx_display_lines - 1);
}

// The two skip keys walk a ring of 13 settings in opposite directions: levels 0 to 11, then
// automatic.
void frameskip_keys(int fps) {
  PlatformOptions& opt = platform_options;
  auto changed = [&] {
    // The countdown runs on shown frames only: two seconds at level 0, but about four at level 6,
    // where half the frames are skipped.
    if (!present.show_fps) present.fps_countdown = 2 * fps;
    // Restarts the average, so that it does not mix frames from two settings.
    present.shown_frames = 0;
  };
  if (display_ui.ui_key_pressed(UIKEY_SKIP_MORE)) {
    if (opt.autoframeskip) {
      opt.autoframeskip = 0;
      opt.frameskip = 0;
    } else if (opt.frameskip == FRAMESKIP_LEVELS - 1) {
      opt.autoframeskip = 1;
      opt.frameskip = 0;
    } else {
      ++opt.frameskip;
    }
    changed();
  }
  if (display_ui.ui_key_pressed(UIKEY_SKIP_LESS)) {
    if (opt.autoframeskip) {
      opt.autoframeskip = 0;
      opt.frameskip = FRAMESKIP_LEVELS - 1;
    } else if (opt.frameskip == 0) {
      opt.autoframeskip = 1;
    } else {
      --opt.frameskip;
    }
    changed();
  }
  if (display_ui.ui_key_pressed(UIKEY_THROTTLE)) {
    present.throttle = !present.throttle;
    present.shown_frames = 0;
  }
}

}  // namespace

void osd_note_vector_update() { ++present.vector_updates; }

// Answers for the slot the next osd_present_frame will use, since that call changes the level
// before it advances the counter. The clamp keeps an out-of-range option inside the table.
int osd_frame_is_skipped() {
  return skip_table[std::clamp(platform_options.frameskip, 0, 11)][present.frameskip_counter];
}

int present_open() {
  present = PresentState{};
  const int fps = machine_fps();
  present.video_frame_rate = fps;
  if (!platform_options.vsync) return 0;
  HostClock& clock = host_clock();
  for (int i = 0; i < 60; ++i) clock.wait_retrace();
  const int64_t t0 = clock.ticks();
  // Lets some time pass between the two retrace waits; volatile keeps the compiler from removing
  // the loop.
  volatile unsigned spin = 0;
  for (unsigned i = 0; i < 100000; ++i) spin = spin + i;
  clock.wait_retrace();
  const int64_t t1 = clock.ticks();
  double rate = t1 > t0 ? double(UCLOCKS_PER_SEC) / double(t1 - t0) : 0.0;
  logerror("target frame rate = %dfps, video frame rate = %3.2fHz\n", fps, rate);
  while (rate > fps * 108 / 100) rate /= 2;
  // For 60 fps the halving above brings the rate to 64 Hz or less, and at least 55 is needed here:
  // 120 Hz becomes 60 and passes, 75 Hz becomes 37.5 and is refused.
  if (rate < fps * 92 / 100) {
    logerror("-vsync option cannot be used with this display mode:\nvideo refresh frequency = %dHz, target frame rate = %dfps\n",
             static_cast<int>(rate), fps);
    return 1;
  }
  logerror("adjusted video frame rate = %3.2fHz\n", rate);
  present.video_frame_rate = static_cast<int>(rate);
  if (Machine && Machine->audio_rate) {
    // Each frame carries audio_rate / fps samples, so fewer frames a second need more samples
    // each: at 57 Hz for a 60 fps game, 44100 becomes 46421. A rate of 0 means no sound and stays
    // 0.
    Machine->audio_rate = static_cast<int>(Machine->audio_rate * fps / rate);
    logerror("sample rate adjusted to match video freq: %d\n", Machine->audio_rate);
  }
  return 0;
}

void present_print_average() {
  // first_time is stamped at the 20th shown frame, so shown_frames - 20 intervals lie between the
  // stamps. The count also ensures that both stamps date from after the last restart.
  if (present.shown_frames > 20 && present.last_time > present.first_time)
    std::printf("Average FPS: %f\n", double(UCLOCKS_PER_SEC) / double(present.last_time - present.first_time) *
                                         (present.shown_frames - 20));
}

void osd_present_frame() {
  PlatformOptions& opt = platform_options;
  HostClock& clock = host_clock();
  const int fps = machine_fps();
  // Fixed for the whole call: a level changed by the keys or by adjust_frameskip takes effect from
  // the next slot.
  const int level = std::clamp(opt.frameskip, 0, FRAMESKIP_LEVELS - 1);
  int& counter = present.frameskip_counter;

  // 1. Sound. After a long pause (more than two frame periods) the sound
  // output must not hold the emulation back to catch up.
  int fed;
  if (present.throttle) {
    const int64_t now = clock.ticks();
    if (now - present.last_call_time > 2386360 / fps) {
      // sound_pump_output reads this flag to decide whether to wait for the device, so it is
      // cleared for this one call and then restored.
      present.throttle = 0;
      fed = present_sound_pump();
      present.throttle = 1;
    } else {
      fed = present_sound_pump();
    }
    // Stamped after the pump, so time spent waiting for the sound device does not count as a
    // pause.
    present.last_call_time = clock.ticks();
  } else {
    fed = present_sound_pump();
  }

  if (!skip_table[level][counter]) {
    // 3. Speed text keys. The tile viewer stops the emulation and draws its
    // own header on the top line: it shows no speed, and the speed text
    // waits until it closes.
    const bool speed_text = !display_ui.viewer_open();
    bool clear = false;
    // The temporary text has run out; the bitmap needs a wipe unless the permanent text takes its
    // place.
    if (speed_text && present.fps_countdown > 0 && --present.fps_countdown == 0 && !present.show_fps) clear = true;
    if (speed_text && display_ui.ui_key_pressed(UIKEY_FPS) && !display_ui.key_is_down(STDKEY_LSHIFT) &&
        !display_ui.key_is_down(STDKEY_RSHIFT) && !display_ui.key_is_down(STDKEY_LCONTROL) &&
        !display_ui.key_is_down(STDKEY_RCONTROL)) {
      if (present.fps_countdown) {
        present.fps_countdown = 0;
        clear = true;
      } else {
        present.show_fps = !present.show_fps;
        if (!present.show_fps) clear = true;
      }
    }

    // 4. Throttle.
    int64_t now;
    if (present.throttle) {
      prof_mark(PROFILER_IDLE);
      // At 60 fps the limit is 66: on a 120 Hz display the first retrace gives 120 and is too
      // soon, the second gives 60 and passes. The equality test comes first because it guards the
      // division.
      if (opt.vsync) {
        // Wait for the retrace that ends at least a (slightly shortened)
        // frame period after the last one; a zero interval counts as too soon.
        do {
          clock.wait_retrace();
          now = clock.ticks();
        } while (now == present.last_vsync_time ||
                 UCLOCKS_PER_SEC / (now - present.last_vsync_time) > fps * 11 / 10);
        present.last_vsync_time = now;
      } else {
        if (opt.waitvsync) clock.wait_retrace();
        now = clock.ticks();
        // Stream data handed to a device that plays at its own pace has
        // paced this frame; a device that takes everything at once (the
        // null output, the WAV file writer) paces nothing.
        if (!fed || !sound_output_paced()) {
          int64_t target = present.prev_frame_time + UCLOCKS_PER_SEC * wait_table[level][counter] / fps;
          // The slot's previous stamp plus twelve frame periods caps the target, so small overruns
          // within a cycle are made up instead of adding up.
          target = std::min(target, present.cycle_times[counter] + 14318160 / fps);
          clock.wait_until(target);
          now = std::max(now, clock.ticks());
        }
      }
      prof_mark(PROFILER_END);
    } else {
      now = clock.ticks();
    }

    // 5-7. Frame counts and speed.
    if (++present.shown_frames == 20)
      present.first_time = now;
    else
      present.last_time = now;
    // Must run before the stamps are overwritten below. At 60 fps a cycle should take 0.2 s; one
    // of 0.25 s gives 80%. The first cycle has no earlier stamp and keeps the old figure.
    if (counter == 0 && present.cycle_times[0] != 0) {
      const int64_t x = (now - present.cycle_times[0]) * fps / 1200;
      if (x > 0) present.speed_percent = static_cast<int>((UCLOCKS_PER_SEC + x / 2) / x);
    }
    present.prev_frame_time = now;
    const int wait = wait_table[level][counter];
    // Stamps the skipped slots before this one too, so the cap above has a recent time for every
    // slot if the level changes. With a wait of 2, slot 0 also stamps slot 11.
    for (int i = 0; i < wait; ++i) present.cycle_times[(counter - i + FRAMESKIP_LEVELS) % FRAMESKIP_LEVELS] = now;
    present.vector_frames += wait;
    if (present.vector_frames >= fps) {
      present.vector_frames = 0;
      present.vector_updates_shown = present.vector_updates;
      present.vector_updates = 0;
    }

    // 8. Speed text.
    if (speed_text && (present.show_fps || present.fps_countdown)) show_speed(fps);

    // 9. The 8-bit palette.
    const bool recoloured = display.depth == 8 && display.palette_changed;
    // Goes before sdl_window_begin_frame, which copies the window's colours from the DAC. The
    // upload clears palette_changed, hence the copy in `recoloured`.
    if (recoloured) upload_palette();

    // 10. Blit (straight into the window when it takes the frame), then the
    // frame's bookkeeping.
    prof_mark(PROFILER_BLIT);
    if (display.update_screen && display.screen) {
      // Has to precede the blit, which may write into the texture locked here; sdl_window_present
      // unlocks it.
      sdl_window_begin_frame(recoloured);
      display.update_screen();
    }
    prof_mark(PROFILER_END);
    sdl_window_present();
    if (display.interlace_wait) {
      clock.wait_retrace();
      clock.wait_retrace();
    }
    // Wiped only after the blit, so the next frame is drawn on a bitmap without the old text.
    if (clear) osd_wipe_bitmap(display.screen);
    if (display.use_dirty) {
      if (!display.is_vector)
        display_swap_dirty_grids();
      else
        std::memset(display.dirty_current, 0, DIRTY_ROWS * DIRTY_COLUMNS);
    }
    if (clear) osd_wipe_bitmap(display.screen);
    // Once per cycle, just after the speed was refreshed. Unthrottled speed says nothing about
    // keeping pace and is left out.
    if (present.throttle && opt.autoframeskip && counter == 0) adjust_frameskip(fps);
  }

  // 11-13. Keys of every call, then the next slot of the cycle.
  pan();
  frameskip_keys(fps);
  counter = (counter + 1) % FRAMESKIP_LEVELS;
}
