// Generic video routines for drivers that keep their screen in plain video
// RAM and redraw only the character cells that changed: a ready video start
// and stop, a screen-size off-screen bitmap, a dirty buffer with one byte per
// video RAM byte, video/colour/sprite RAM handlers and sprite-RAM buffering.
#pragma once
#include <cstdint>

#include "core/bitmap.h"
#include "video/spriteram.h"

extern uint8_t* videoram;   // set by the driver's memory map
extern int videoram_size;
extern uint8_t* colorram;
// One byte per video RAM byte, 1 = the cell must be redrawn. Shared by the
// video and colour RAM handlers (indexed by offset).
extern uint8_t* dirtybuffer;
extern PixelBitmap* generic_bitmap;

int generic_vh_start();  // 0, or 1 on failure
void generic_vh_end();
int generic_fullbitmap_vh_start();  // only the bitmap
void generic_fullbitmap_vh_end();
void generic_fullbitmap_vh_draw(PixelBitmap* bitmap, int full_refresh);

int generic_vram_r(int offset);
void generic_vram_w(int offset, int data);
int generic_cram_r(int offset);
void generic_cram_w(int offset, int data);
int generic_spriteram_r(int offset);
void generic_spriteram_w(int offset, int data);
int generic_spriteram_2_r(int offset);
void generic_spriteram_2_w(int offset, int data);
void generic_buffer_spriteram_w(int offset, int data);
void generic_buffer_spriteram_2_w(int offset, int data);
// Copies at most spriteram_size (spriteram_2_size) bytes into the buffer.
void generic_buffer_spriteram_from(const uint8_t* source, int length);
void generic_buffer_spriteram_2_from(const uint8_t* source, int length);
