// The Apple II picture: the 40-column text page, the lo-res page or the
// hi-res page, as the soft switches TEXT, HIRES, MIXED and PAGE2 select,
// drawn from the video ROM's tile sets into off-screen bitmaps each frame and
// copied onto the 560 x 384 screen. Each 7-dot cell is 14 pixels wide and
// each scan line two screen lines, the second black. Monochrome: everything
// is drawn in colour code 12, green on black.
#pragma once
#include <cstdint>

struct PixelBitmap;

inline constexpr int APPLE2_SCREEN_WIDTH = 560;
inline constexpr int APPLE2_SCREEN_HEIGHT = 384;
inline constexpr int APPLE2_MIXED_SPLIT = 320;  // the first screen line of the four text rows
inline constexpr int APPLE2_GREEN = 12;          // the colour code of the picture
// The tile sets drawn (of the eight the decode list makes).
inline constexpr int APPLE2_TEXT_SET = 0;
inline constexpr int APPLE2_LORES_EVEN_SET = 2;
inline constexpr int APPLE2_LORES_ODD_SET = 3;
inline constexpr int APPLE2_HIRES_SET = 5;

// Palette (16 colours) and colour table (32 entries: code c draws pixel 0
// in colour c and pixel 1 black, so a set bit of the video ROM is black).
extern const uint8_t apple2_palette[16 * 3];
void apple2_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);

int apple2_vh_start();
void apple2_vh_stop();
void apple2_vh_draw(PixelBitmap* screen, int full_refresh);
