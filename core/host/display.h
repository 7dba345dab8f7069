// What the machine, the video core and the user interface ask of the host's
// display: opening it for a machine, gamma and brightness, the pause mark,
// snapshots, and the presentation of each emulated frame (which also decides
// whether the next frame is drawn at all). The platform layer implements it.
#pragma once
#include "core/bitmap.h"

PixelBitmap* osd_open_display(int width, int height, int depth, int video_attributes);
void osd_release_display();
void osd_store_gamma(float gamma);
float osd_fetch_gamma();
void osd_store_brightness(int percent);
int osd_fetch_brightness();
void osd_show_paused(int paused);
void osd_take_snapshot();

// Once per emulated frame: shows the frame (or skips it) and keeps the pace.
void osd_present_frame();
// Nonzero when the frame being emulated will not be shown (drawing may be skipped).
int osd_frame_is_skipped();
// One update of the vector display, counted for the speed text.
void osd_note_vector_update();

// 1 when a user can answer on-screen questions (a real window is open).
int osd_display_is_interactive();
// 1 once the user asked to close the window.
int osd_window_close_requested();
