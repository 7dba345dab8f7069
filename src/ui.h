// The user interface as the machine lifecycle calls it: the font, the start
// screens and the per-frame overlay.
#pragma once

struct TileSet;

// Builds the user-interface font for the current display.
TileSet* ui_font_build();
// The notice the user confirms; nonzero when the user declines.
int ui_show_disclaimer();
// The warnings for the system's flags; nonzero when the user declines.
int ui_show_warnings();
// Prepares the user interface before the main loop.
void ui_init();
// Once per frame after the driver drew it: draws the overlay and handles its
// keys; 1 when the user asked to quit.
int ui_frame_update();
