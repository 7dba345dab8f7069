// Master System and Game Gear video display processor: 16 KB of video RAM
// (tile patterns, name table, sprite table), 32 colours (one byte each on the
// Master System, two on the Game Gear), 11 working registers, a frame and a
// line interrupt. The machine's per-line interrupt routine advances the beam,
// draws each visible line into a private 256 x 224 bitmap and raises the
// interrupts; the frame's draw hook refreshes the pens and copies the bitmap.
#pragma once
#include <cstdint>
#include <vector>

struct PixelBitmap;

inline constexpr int SMS_VRAM_SIZE = 0x4000;
inline constexpr int SMS_LINES = 262;
inline constexpr int SMS_VISIBLE_LINES = 192;
inline constexpr int SMS_TILES = 512;

// Status bits.
inline constexpr uint8_t SMS_STATUS_FRAME = 0x80;
inline constexpr uint8_t SMS_STATUS_LINE = 0x40;

struct SmsVdp {
  int game_gear = 0;
  uint8_t vram[SMS_VRAM_SIZE] = {};
  uint8_t cram[64] = {};
  uint8_t reg[16] = {};
  // Four copies of every tile decoded to one byte per pixel (colour 0-15):
  // plain, mirrored in x, in y, in both; selected by bits 9-10 of a name entry.
  uint8_t tile_cache[4 * SMS_TILES * 64] = {};
  // The rows of the tile cache as final pens, for colours 0-15 and for 16-31
  // (the name entry's palette bit), at the line bitmap's depth: each 8-pixel
  // row converted when first drawn after its tile or the pens changed (its
  // stamp then equals pen_generation). Background rows are copied from here.
  std::vector<uint8_t> pen_rows8;
  std::vector<uint16_t> pen_rows16;
  std::vector<uint32_t> pen_row_stamp;
  uint32_t pen_generation = 1;
  uint16_t row_pens[32] = {};  // the pens of pen_generation
  uint8_t tile_dirty[SMS_TILES] = {};
  uint8_t any_tile_dirty = 0;
  uint8_t color_dirty[32] = {};
  uint8_t any_color_dirty = 0;
  uint16_t name_base = 0;
  uint16_t sprite_base = 0;
  uint16_t vram_address = 0;
  uint8_t cram_address = 0;
  uint8_t cram_mode = 0;
  uint8_t read_buffer = 0;
  uint8_t latch_pending = 0;
  uint8_t latched = 0;
  uint8_t status = 0;
  int line = 0;
  int line_counter = 0;
  int irq_pending = 0;
  int frame_flag_pending = 0;
  PixelBitmap* bitmap = nullptr;  // 256 x 224 at the screen's depth
};

// The one VDP (tests read and prepare it directly).
extern SmsVdp sms_vdp;

// 0 on success, 1 when the line bitmap cannot be made.
int sms_vdp_start(int game_gear);
int sms_vh_start();
int gamegear_vh_start();
void sms_vh_stop();
void sms_vh_draw(PixelBitmap* screen, int full_refresh);

// The Z80's frame interrupt, 262 calls per frame: 0x38 while an interrupt is
// requested, else the no-interrupt code.
int sms_scanline_interrupt();

int sms_vcounter_r(int offset);
int sms_vdp_data_port_r(int offset);
void sms_vdp_data_port_w(int offset, int data);
int sms_vdp_status_r(int offset);
void sms_vdp_control_port_w(int offset, int data);

void sms_vdp_update_tile_cache();
void sms_vdp_update_palette();
void sms_vdp_draw_line(int y);
