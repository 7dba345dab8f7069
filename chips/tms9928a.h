// Texas Instruments TMS9928A video display processor (one chip).
//
// The CPU sees two ports: a data port that reads and writes the 16 KB (or
// 4 KB) of video RAM through an auto-incrementing address counter, and a
// control port that takes two-byte sequences (an address set-up for reading
// or writing, or a value for one of the eight write-only registers) and reads
// the status register.
//
//   register 0  bit 1: Graphic 2 tables          register 4  pattern generator base
//   register 1  bit 6 display on, bit 5 frame    register 5  sprite attribute base
//               interrupt, bits 4/3 mode bits,   register 6  sprite pattern base
//               bit 1 16x16 sprites, bit 0 x2    register 7  text colour (high nibble),
//   register 2  name table base                              backdrop (low nibble)
//   register 3  colour table base
//   status      bit 7 frame flag, bit 6 fifth sprite, bit 5 collision,
//               bits 4-0 the sprite number of the fifth sprite or the list end
//
// Quirks kept: data reads go through a read-ahead latch (a read right after a
// write returns the byte written); a data access between the two control
// bytes drops the first one; reading the status clears the frame flag and the
// collision flag and drops the interrupt line; only four sprites show on one
// line and the first sprite over that limit is reported; colour 0 shows the
// backdrop, and a backdrop of 0 shows black.
#pragma once
#include <cstdint>

struct PixelBitmap;

inline constexpr int TMS9928A_SCREEN_WIDTH = 256;
inline constexpr int TMS9928A_SCREEN_HEIGHT = 192;

// Display modes: (register 1 bit 4 ? 1 : 0) + (register 0 bit 1 ? 2 : 0) + (register 1 bit 3 ? 4 : 0).
inline constexpr int TMS9928A_MODE_GRAPHIC1 = 0;
inline constexpr int TMS9928A_MODE_TEXT1 = 1;
inline constexpr int TMS9928A_MODE_GRAPHIC2 = 2;
inline constexpr int TMS9928A_MODE_TEXT1_VARIATION = 3;
inline constexpr int TMS9928A_MODE_MULTICOLOR = 4;
inline constexpr int TMS9928A_MODE_MULTICOLOR_VARIATION = 6;

struct Tms9928aState {
  uint8_t read_ahead = 0;  // what the next data-port read returns
  uint8_t regs[8] = {};    // stored masked
  uint8_t status = 0;
  uint8_t saved_status = 0;  // status after the last drawn frame
  int vram_addr = 0;         // always below vram_size
  int first_byte = -1;       // control-port latch: -1 empty, else the first byte
  int int_line = 0;
  int backdrop = 0;  // colour shown for colour 0 (1-15 once a frame was drawn)
  int changed = 0;   // VRAM or a register changed since the last drawn frame
  int mode = 0;
  int colour_base = 0, pattern_base = 0, name_base = 0;
  int sprite_attr_base = 0, sprite_pattern_base = 0;
  int colour_mask = 0, pattern_mask = 0;  // Graphic 2 table index masks
  void (*int_callback)(int level) = nullptr;
  uint8_t* vram = nullptr;
  uint8_t* collision_map = nullptr;  // 256 x 192, set where a sprite pixel lies
  PixelBitmap* work_bitmap = nullptr;  // the background picture between frames
  int vram_size = 0;
  int sprite_limit = 1;  // nonzero: a fifth sprite on a line is not drawn
  uint8_t any_dirty_colour = 0, any_dirty_name = 0, any_dirty_pattern = 0;
  uint8_t* dirty_colour = nullptr;   // 768: per 8 bytes of the colour window
  uint8_t* dirty_name = nullptr;     // 960: per name-table cell
  uint8_t* dirty_pattern = nullptr;  // 768: per 8-byte pattern
};

// The chip (read access for drivers' debugging and tests).
const Tms9928aState& tms9928a_state();

// 0 on success; 1 for a size other than 0x1000 / 0x4000 or when memory runs out
// (nothing stays allocated then).
int tms9928a_video_start(int vram_size);
int tms9928a_video_stop();
void tms9928a_reset_chip();

int tms9928a_data_port_read();
int tms9928a_ctrl_port_read();
void tms9928a_data_port_write(int data);
void tms9928a_ctrl_port_write(int data);
void tms9928a_set_register(int reg, int value);

// Once per emulated frame, at vertical blank: sets the frame flag and returns
// the interrupt line's new level.
int tms9928a_frame_interrupt();
void tms9928a_set_interrupt_callback(void (*callback)(int level));
void tms9928a_set_option(int sprite_limit);
void tms9928a_set_dirty(int value);

// The frame-drawing hook: the pens-changed table of the palette's frame update.
const uint8_t* tms9928a_vh_draw(PixelBitmap* bitmap, int full_refresh);
void tms9928a_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);

// The chip's fixed colours (red, green, blue per colour).
extern const uint8_t tms9928a_palette[16 * 3];
