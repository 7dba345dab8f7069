// Host input devices on SDL2: the keyboard (raw codes in the numbering of
// keycodes.h), joysticks (axes paired into sticks, hats as sticks, buttons)
// and game controllers (left stick with the d-pad, right stick, triggers, 11
// buttons), the mouse (buttons and relative movement) and the keyboard LEDs,
// which are kept as state only. The options `joystick`, `mouse` and `hotrod`
// come from platform_options; opening clears the first two when the device
// is missing.
//
// SDL delivers input as events. An event watch sees every event as it enters
// SDL's queue, whoever drains the queue afterwards, and keeps the held state
// of every key and mouse button, so the queries below are plain lookups. The
// display's frame loop pumps SDL's events; `osd_await_key` pumps them itself.
#pragma once
#include <cstdint>

#include "core/host/input.h"
#include "input/input.h"

inline constexpr int JOY_TABLE_ROWS = 256;  // storage of the joystick list, end row included
inline constexpr int JOY_NAME_LENGTH = 20;

void input_open_devices();
void input_close_devices();


// The LED bits as the host keyboard would show them (0x200 num, 0x400 caps,
// 0x100 scroll) and how many times they were sent to it.
int input_led_bits();
int input_led_updates();
