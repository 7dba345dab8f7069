// The on-screen user interface: text, boxes, menus and message windows drawn
// in the UI font over the emulated picture (in the screen bitmap, after the
// driver drew the frame and before the platform shows it), and the per-frame
// routine that runs the setup menu, the on-screen display adjusters, pause
// with single-frame step, snapshots, reset, the profiler display, the tile
// viewer and, on computers, the keyboard mode.
//
// Positions are pixels of the UI area (Machine->ui_x/ui_y/ui_width/ui_height),
// in the UI orientation, which undoes the system's rotation so that text is
// upright. The UI reads its keys only through the UIKEY_* rows of the
// default-input table, so remapping those rows remaps the interface.
#pragma once
#include <cstdint>

#include "core/driver.h"
#include "core/host/display.h"  // presentation, pause, snapshot, interactive
#include "core/host/sound.h"    // osd_set_audible, the master attenuation
#include "core/machine_services.h"  // machine_full_refresh
#include "core/version.h"                // orvo_version_text
#include "formats/datafile.h"               // datafile_load_history
#include "ui/cheat.h"                  // cheat_frame_update, cheat_main_menu
#include "ui/ui_services.h"            // ui_show_message, ui_draw_string, ui_orient_rect

struct TileSet;

// Glyphs of the UI font used as symbols.
inline constexpr char UI_GLYPH_RIGHT_TRIANGLE = 16;
inline constexpr char UI_GLYPH_LEFT_TRIANGLE = 17;
inline constexpr char UI_GLYPH_UP_ARROW = 24;
inline constexpr char UI_GLYPH_DOWN_ARROW = 25;
inline constexpr char UI_GLYPH_RIGHT_ARROW = 26;
inline constexpr char UI_GLYPH_LEFT_ARROW = 27;

// The four display pens of the UI font: colour 0 is {background, text},
// colour 1 (highlight) {text, background}. The display fills them when it
// assigns its pens (black, white, white, black); until then pens 0 and 1.
extern uint16_t ui_font_colortable[4];

// One text of a list for ui_draw_text_list; a null text ends the list.
struct UiTextItem {
  const char* text;
  int color;  // 0 normal, 1 highlighted
  int x, y;   // relative to the UI area
};

// --- drawing primitives ---
TileSet* ui_font_build();
void ui_draw_text_list(const UiTextItem* items, int erase, int update);
void ui_draw_box(int left, int top, int width, int height);
// Menu rows (null-ended); values, highlight optional (null); arrows: bit 0 the
// selected value can decrease, bit 1 it can increase.
void ui_draw_menu(const char* const* items, const char* const* values, const char* highlight,
                  int selected, int arrows);
void ui_draw_message_window(const char* text);
void ui_draw_message_line(const char* text);
// Called with every text that ui_show_message formats (null: none); for
// tests that watch the messages of other parts.
extern void (*ui_message_listener)(const char* text);
// Fills an area rectangle with UI colour 0 (background) or 1 (text), or
// with a display pen.
void ui_fill_rect(int x, int y, int w, int h, int color_index);
void ui_fill_rect_pen(int x, int y, int w, int h, int pen);
// The largest number of lines a message window holds in the current area.
int ui_message_window_lines();

// --- per run and per frame ---
void ui_init();
int ui_frame_update();
int ui_osd_is_open();
int ui_setup_is_open();
// Asks the core and the platform to redraw the whole picture at the next frame.
void ui_request_full_redraw();

// --- information screens (ui_info.cpp) ---
// The system list searched for working clones; the front end puts the
// program's `drivers` here (null: none).
extern const SystemDriver* const* ui_system_list;
// Where the history screen takes its text (datafile_load_history).
extern int (*ui_history_loader)(const SystemDriver* driver, char* buffer, int size);
int ui_show_disclaimer();
int ui_show_warnings();
int ui_show_machine_info(int state);
int ui_show_image_info(int state);
int ui_show_history(int state);
// The machine-information text in its start-up (startup != 0) or menu form.
void ui_machine_info_text(char* buffer, int size, int startup);

// --- setup menus (ui_menus.cpp) ---
// The setup menu's state as ui_frame_update keeps it: 0 closed, otherwise
// 1 + the main menu's position p + 256 x the open submenu's state.
void ui_setup_menu_init();
int ui_setup_menu_step(int state);  // -> the new state, 0 when the menu closed
int ui_setup_menu_reopen_state();   // the state that reopens it where it closed

// --- on-screen display adjusters (ui_adjust.cpp) ---
void ui_osd_init();
// One mixer channel's level adjuster (shift: all channels, control: steps
// of 1 instead of 5, Alt: every channel scaled in proportion).
void ui_osd_channel_level(int channel, int step);
int ui_osd_count();
void ui_osd_step(int adjuster, int step);
void ui_osd_draw_bar(const char* text, int percent);

// --- tile and palette viewer (ui_viewer.cpp) ---
void ui_gfx_viewer();

// The platform services the user interface calls; tests install their own.
struct UiPlatform {
  void (*present_frame)();
  // 0 when nobody can answer a screen (no display window): the start-up
  // screens are then shown once and taken as answered.
  int (*interactive)();
  void (*take_snapshot)();
  void (*set_audible)(int on);
  void (*show_paused)(int on);
  int (*frame_is_skipped)();
  void (*request_reset)();
  // Nonzero once the user closed the display window (may be null).
  int (*window_closed)();
};
extern UiPlatform ui_platform;
// Puts the platform's own services back.
void ui_platform_reset();

// A modal screen's frame: the frame is presented and the joysticks sampled.
void ui_show_frame();
// True once the user closed the display window.
bool ui_window_closed();
// Fills the screen bitmap with pen 0 and asks for a full redraw.
void ui_clear_screen();

