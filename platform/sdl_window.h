// The window that shows the display: SDL2 draws the picture of the in-memory
// display hardware (in a VESA mode the blitters write the window's texture
// directly, the VGA planes are read through the DAC), scaled to the window
// with the 4:3 aspect of a PC monitor and centred, with real vsync when the
// `vsync` option asks for it. With SDL's dummy video driver it runs headless.
#pragma once
#include <cstdint>
#include <vector>

#include "core/host/display.h"

// Whether the environment names a display somebody can see: SDL_VIDEODRIVER
// (other than dummy or offscreen), else DISPLAY or WAYLAND_DISPLAY. Asks SDL
// nothing.
bool sdl_display_expected();
// The same, and SDL's video starts on a driver that shows a picture.
bool sdl_display_present();
// What a run with no display says on stderr as its display opens.
inline constexpr const char kHeadlessNotice[] =
    "orvo: no display, running without a picture; Ctrl+C or SIGTERM ends the run";
// The front end turns the window on; without it the display stays in memory.
void sdl_window_enable(bool on);
bool sdl_window_enabled();
// Opens (or resizes) the window for a width x height mode; false when SDL's
// video cannot start (the display then stays in memory).
bool sdl_window_open(int width, int height, bool vsync);
void sdl_window_close();
bool sdl_window_is_open();
// Before a blit: when the window can take the frame straight from the blit
// (a VESA mode), locks its texture and points window_frame (blit.h) at it;
// `recoloured`: the palette changed, so every cell is drawn again. Otherwise
// the blit writes the display model.
void sdl_window_begin_frame(bool recoloured);
// Shows the current picture (the texture the blit wrote, or the model
// converted); nothing while the window is closed.
void sdl_window_present();
// The window's pixels as last presented (ARGB8888, row after row).
bool sdl_window_read_pixels(std::vector<uint32_t>& out, int* width, int* height);

// The picture the display hardware shows now, as ARGB8888 (from the window's
// texture while the blits write it).
void display_frame_argb(uint32_t* out, int pitch_pixels);
void display_frame_size(int* width, int* height);
