// The VIC (6560 in the NTSC VIC-20, 6561 in the PAL VC-20) at 0x9000-0x900F:
// a character display of up to 31 (NTSC) or 32 (PAL) columns and up to 63
// rows of 8 x 8 or 8 x 16 characters in 16 colours, with a multicolour mode,
// an inverted mode, a border, the raster line and two paddle inputs.
// Registers 10-14 also carry the sound (vic6560_sound.h).
//
//   reg  use
//    0   bits 0-6: left edge of the text window, x0 = 4 x value
//    1   top edge, y0 = 2 x value - 28
//    2   bits 0-6: columns; bit 7: bit 9 (0x200) of the screen base
//    3   bits 1-6: rows; bit 0: 8 x 16 characters (reads: bit 7 the raster's bit 0)
//    4   reads the raster line / 2
//    5   bits 0-3: character base (<< 10); bits 4-7: screen base (<< 6)
//    8/9 reads paddle 1 / 2
//   14   bits 4-7: auxiliary colour (bits 0-3 the sound volume)
//   15   bits 0-2 border colour; bit 3: 1 normal, 0 inverted; bits 4-7 background
//
// The chip sees a 14-bit address space through the machine's fetch routine,
// which gives the colour RAM's nibble in bits 8-11 of each byte fetched. The
// picture is redrawn cell by cell: a RAM write the chip can see marks the
// screen cell or the character it touches, a register change marks them all.
#pragma once
#include <array>
#include <cstdint>

struct PixelBitmap;

// One cell of the dirty buffer per possible screen cell (and one spare).
inline constexpr int VIC6560_CELLS = 8001;
inline constexpr int VIC6560_COLOURS = 16;

// The fetch routine: the byte at a VIC address, its colour nibble in bits 8-11.
using Vic6560Fetch = int (*)(int address);

struct Vic6560 {
  std::array<uint8_t, 16> reg{};
  Vic6560Fetch fetch = nullptr;
  bool pal = false;
  int columns = 0;  // from reg 2, at most 31 (NTSC) or 32 (PAL)
  int border = 0, background = 0, auxiliary = 0;  // colour numbers
  std::array<uint8_t, 256> char_changed{};
  bool border_redraw = false;
};
extern Vic6560 vic6560;

void vic6560_set_ntsc(Vic6560Fetch fetch);
void vic6560_set_pal(Vic6560Fetch fetch);

// Derived from the registers.
int vic6560_rows();
int vic6560_char_height();   // 8 or 16
int vic6560_screen_base();   // VIC address, bit 9 included
int vic6560_char_base();     // VIC address
int vic6560_rasterline();

int vic6560_register_r(int reg);
void vic6560_register_w(int reg, int data);

// A RAM write at VIC address `a`; a colour RAM write at offset `n` (0-0x3FF).
void vic6560_mark_address(int a);
void vic6560_mark_colour(int n);

void vc20_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int vic6560_vh_start();
void vic6560_vh_stop();
void vic6560_vh_draw(PixelBitmap* bitmap, int full_refresh);
