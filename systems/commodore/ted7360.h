// The TED 7360 of the C16 and Plus/4 at 0xFF00-0xFF1F: three 16-bit timers,
// the raster interrupt, the interrupt flags and mask, the keyboard register,
// two sound voices (ted7360_sound.h) and a 40 x 25 character or 320 x 200
// bitmap display in 128 colours (luminance x 16 + hue).
//
//   reg  use
//   0-5  timers 1-3, low and high byte
//    6   bit 5 bitmap mode
//    7   bit 4 multicolour; bit 7 clear: reverse characters; reads bit 6 = NTSC
//    8   keyboard (bits 2 and 1 select joysticks 1 and 2)
//    9   interrupt flags: bit 1 raster, 3 timer 1, 4 timer 2, 6 timer 3, 7 any
//   10   interrupt mask (same bits); bit 0 is bit 8 of the raster compare line
//   11   raster compare line, bits 0-7
//  12,13 cursor position
//  14-18 sound; reg 18 bits 3-5 the bitmap base, bit 2 characters from ROM
//   19   bits 2-7 character base; reads bit 0 = ROM on
//   20   bits 3-7 video matrix (attributes at m, codes at m + 0x400)
//  21-24 background colours 0-3
//   25   border colour (not drawn)
//  28,29 raster line (read only); 30 the beam's column; 31 low raster bits
//
// The chip reads memory through the machine's fetch routine over a 17-bit
// address (bit 16: ROM). The picture is kept as a buffer of colour numbers,
// rendered up to the beam's line before every register change that shows.
#pragma once
#include <array>
#include <cstdint>

#include "chips/chip_timer.h"

struct PixelBitmap;

inline constexpr int TED7360_COLOURS = 128;
inline constexpr int TED7360_WIDTH = 320, TED7360_HEIGHT = 200;
inline constexpr int TED7360_PAL_LINES = 312, TED7360_NTSC_LINES = 261;
inline constexpr double TED7360_PAL_CLOCK = 886723, TED7360_NTSC_CLOCK = 894886;

// Interrupt flag bits of registers 9 and 10.
inline constexpr int TED_IRQ_RASTER = 0x02, TED_IRQ_TIMER1 = 0x08, TED_IRQ_TIMER2 = 0x10, TED_IRQ_TIMER3 = 0x40,
                     TED_IRQ_ANY = 0x80;
inline constexpr int TED_IRQ_SOURCES = 0x5e;  // bits 1, 2, 3, 4 and 6

using Ted7360Fetch = int (*)(int address);

struct Ted7360 {
  std::array<uint8_t, 32> reg{};
  Ted7360Fetch fetch = nullptr;
  bool pal = true;
  ChipTimer timer[3];
  ChipTimer raster_timer;
  std::array<uint8_t, TED7360_WIDTH * TED7360_HEIGHT> picture{};
  int first_unrendered = 0;
  bool blink = false;
  int frame_count = 0;
};
extern Ted7360 ted7360;

void ted7360_set_dma_read(Ted7360Fetch fetch, bool pal);
int ted7360_register_r(int reg);
void ted7360_register_w(int reg, int data);
int ted7360_rasterline();
int ted7360_lines();
void ted7360_frame_tick();
// The timers and the raster timer stop (at a machine reset).
void ted7360_reset_timers();

// The compare line of registers 10 and 11.
int ted7360_compare_line();
// Renders the picture's lines from the first unrendered one up to `to` (exclusive, clipped to 200).
void ted7360_render_to(int to);

void c16_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int ted7360_vh_start();
void ted7360_vh_stop();
void ted7360_vh_draw(PixelBitmap* bitmap, int full_refresh);
