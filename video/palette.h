// Palette management: the emulated machine's colours (RGB, 8 bits per gun) and
// its colour table mapped onto display pens. Three ways of running, chosen once
// per run:
//  - direct: 16-bit pixels (or a system that needs them): every colour's pen
//    comes from an RGB-to-pen lookup;
//  - static: 8-bit pens, colours fixed after start, shrunk once to 256 pens;
//  - dynamic: 8-bit pens and VIDEO_MODIFIES_PALETTE: pens 0 and 1 reserved
//    (black; pen 1 is the transparent pen), pens 2-253 handed to the colours
//    the driver marks as shown, recalculated every frame.
#pragma once
#include <cstdint>

// palette_color_use flags, set by drivers for the coming frame.
inline constexpr uint8_t COLORUSE_SHOWN = 1;       // the colour needs a pen
inline constexpr uint8_t COLORUSE_KEPT = 2;        // report a change of its pen
inline constexpr uint8_t COLORUSE_SEETHROUGH = 4;  // it gets the transparent pen
inline constexpr uint8_t COLORUSE_NORMAL = COLORUSE_SHOWN | COLORUSE_KEPT;

// Per colour, dynamic palettes only (null otherwise).
extern uint8_t* palette_color_use;
// The colour whose changes also move the transparent pen; -1 none (settable).
extern int palette_transparent_color;
// The display pen that stands for "transparent".
extern uint16_t palette_transparent_pen;

// Allocates the tables; 0, or 1 on lack of memory (everything freed).
int palette_setup();
// After the display opened: default palette, the driver's palette builder,
// pen allocation and colour-table remapping.
void palette_fit_pens();
void palette_teardown();

void palette_change_color(int color, int red, int green, int blue);
// Once per frame: the changed-pens table (1 per colour whose pen changed) when
// some kept colour changed pen, else null; null when colours never change.
const uint8_t* palette_update_pens();
void palette_clear_usage();
void palette_count_pens_add(int first_entry, uint32_t pen_mask, int which);
void palette_count_pens_sub(int first_entry, uint32_t pen_mask, int which);
void palette_count_list_add(int first_entry, int count, const uint8_t* pixels, int which);
void palette_count_list_sub(int first_entry, int count, const uint8_t* pixels, int which);

// The display pen the direct lookup gives for a 15-bit colour (r5 << 10 |
// g5 << 5 | b5); the value itself when the palette is not direct.
uint16_t palette_rgb15_pen(int rgb15);
// The display pen of a colour (Machine->pens); the value itself when there is
// no such colour.
int palette_display_pen(int color);
// The RGB a colour holds now (for tests and the palette viewer).
void palette_get_color(int color, uint8_t* red, uint8_t* green, uint8_t* blue);
