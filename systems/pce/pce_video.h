// PC-Engine video: the HuC6270 video display controller (VDC: 64 KB of video
// RAM as 32,768 words, 32 registers reached through a select port and two
// data bytes, a status port) and the HuC6260 colour encoder (VCE: 512 colour
// entries of 9 bits, reached through an index and two data bytes). The
// machine's line routine, 262 calls a frame, draws each visible line as it is
// reached into a private 360 x 256 bitmap (the picture centred in it) and
// raises the raster, sprite-copy and vertical-blank interrupts; the frame's
// draw hook copies the picture's part of that bitmap to the screen.
#pragma once
#include <cstdint>

#include "cpu/h6280/h6280.h"

struct PixelBitmap;

inline constexpr int PCE_LINES = 262;
inline constexpr int PCE_VBLANK_LINE = 256;
inline constexpr int PCE_VRAM_WORDS = 0x8000;
inline constexpr int PCE_VRAM_MASK = 0x7fff;  // every word address the VDC forms
inline constexpr int PCE_COLOURS = 512;
inline constexpr int PCE_BITMAP_WIDTH = 360, PCE_BITMAP_HEIGHT = 256;

// VDC status bits.
inline constexpr uint8_t PCE_STATUS_RASTER = 0x04;
inline constexpr uint8_t PCE_STATUS_SATB = 0x08;
inline constexpr uint8_t PCE_STATUS_VBLANK = 0x20;

// The HuC6280 interrupt code of every video interrupt (its IRQ1).
inline constexpr int PCE_VIDEO_IRQ = H6280_INT_IRQ1;

struct PceVideo {
  uint8_t vdc_select = 0;  // 0-31
  uint16_t vdc_regs[32] = {};
  uint8_t vdc_latch = 0;      // low byte of the next video-RAM word
  uint8_t vdc_increment = 1;  // 1, 32, 64 or 128
  uint8_t vdc_status = 0;
  int screen_width = 8;   // (register 11 low AND 0x3F) x 8 + 8
  int screen_height = 0;  // register 13, 9 bits
  bool satb_request = false;
  uint16_t* vram = nullptr;  // PCE_VRAM_WORDS, allocated by the video start
  uint16_t vce_index = 0;    // 0-511
  uint16_t colour_table[PCE_COLOURS] = {};  // bits 0-2 blue, 3-5 red, 6-8 green
  uint16_t sprite_table[64][4] = {};        // y, x, pattern, attributes
  int line = 0;                             // 0-261
  PixelBitmap* bitmap = nullptr;            // 360 x 256 at the screen's depth
};

// The one video chip pair (tests read and prepare it directly).
extern PceVideo pce_video;

int pce_vh_start();
void pce_vh_stop();
void pce_vh_draw(PixelBitmap* screen, int full_refresh);

// The frame interrupt, PCE_LINES calls a frame: PCE_VIDEO_IRQ or 0.
int pce_scanline_interrupt();
// Draws `line` of the picture into the line bitmap (nothing outside it).
void pce_draw_line(int line);
// The columns and rows of the line bitmap the picture occupies.
struct PceClip {
  int left, right, top, bottom;
};
PceClip pce_picture_clip();

int pce_vdc_port_r(int offset);
void pce_vdc_port_w(int offset, int data);
int pce_vce_port_r(int offset);
void pce_vce_port_w(int offset, int data);
