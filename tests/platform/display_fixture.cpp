/*
 * Puts the display globals into a known state before each display test and undoes the links to the
 * fixture afterwards. The UI hooks read from and write to one shared script object, where a test
 * sets its input and checks what was drawn.
 */
#include "platform/display_fixture.h"

#include <cstring>

#include "platform/sdl_window.h"

ScriptedUi scripted_ui;

namespace {
// The erase count is the answer: the first poll gets 1 and removes the press, the next gets 0.
int scripted_key(int type) { return scripted_ui.pressed.erase(type) ? 1 : 0; }
int scripted_down(int code) { return scripted_ui.held.count(code) ? 1 : 0; }
void scripted_draw(const char* text, int, int) { scripted_ui.strings.push_back(text); }
void scripted_rect(int l, int t, int r, int b) {
  scripted_ui.rect[0] = l, scripted_ui.rect[1] = t, scripted_ui.rect[2] = r, scripted_ui.rect[3] = b;
  Machine->ui_x = l;
  Machine->ui_y = t;
  // Both edges are inclusive: l = 0 and r = 255 give a width of 256.
  Machine->ui_width = r - l + 1;
  Machine->ui_height = b - t + 1;
}
int no_sound() { return 0; }
int scripted_viewer() { return scripted_ui.viewer_open ? 1 : 0; }
}  // namespace

void DisplayTest::SetUp() {
  platform_options = PlatformOptions{};
  for (int i = 0; i < TWEAKED_MODES; ++i) {
    platform_options.tweaked[i][0] = tweaked_defaults[i].h;
    platform_options.tweaked[i][1] = tweaked_defaults[i].v;
  }
  display_reset_state();
  present = PresentState{};
  DisplayHardware& hw = display_hardware();
  hw = DisplayHardware{};
  hw.offered = default_offered_modes();
  scripted_ui = ScriptedUi{};
  display_ui = {scripted_key, scripted_down, scripted_draw, scripted_rect, scripted_viewer};
  present_sound_pump = no_sound;
  clock.set(UCLOCKS_PER_SEC);
  set_host_clock(&clock);
  log_capture.emplace();
  machine(256, 192);
}

void DisplayTest::TearDown() {
  osd_release_display();
  sdl_window_close();
  set_host_clock(nullptr);
  log_capture.reset();
  // These point at members of the fixture, so they would dangle once the test object is destroyed.
  Machine->setup = nullptr;
  Machine->game = nullptr;
  Machine->orientation = 0;
  Machine->screen = nullptr;
  Machine->ui_font_width = Machine->ui_font_height = 0;
}

void DisplayTest::machine(int width, int height, int video_flags, int orientation, int fps) {
  setup = MachineSetup{};
  setup.frame_rate = fps;
  setup.bitmap_width = width;
  setup.bitmap_height = height;
  // Inclusive edges, x before y: 256x192 gives {0, 255, 0, 191}.
  setup.visible_rect = {0, width - 1, 0, height - 1};
  setup.video_flags = video_flags;
  driver.setup = &setup;
  Machine->game = &driver;
  Machine->setup = &setup;
  Machine->orientation = orientation;
}

