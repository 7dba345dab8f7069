// The Genesis video chip: 64 KB of video RAM, 64 colours of colour RAM and
// 40 vertical-scroll words, 24 registers written through the control port,
// two-word commands that set the address and the access kind, a data port
// with auto-increment, transfers (DMA) from the cartridge or work RAM and the
// fill. The frame renderer (genesis_render.cpp) turns the memories into the
// picture: planes A and B and the sprites; the window plane is decoded, not
// drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "core/random.h"

struct PixelBitmap;

inline constexpr int GENESIS_VRAM_MASK = 0xffff;
inline constexpr int GENESIS_CRAM_MASK = 0x7f;
inline constexpr int GENESIS_VSRAM_MASK = 0x7f;  // of which the first 80 bytes exist
inline constexpr int GENESIS_VSRAM_BYTES = 0x50;
inline constexpr int GENESIS_SPRITE_MAP = 2500;  // the sprite bitmap's side
inline constexpr int GENESIS_FRAME_W = 320, GENESIS_FRAME_H = 224;

// Access codes of the command words (bit 5 added: a transfer).
enum GenesisCode : int {
  GEN_VRAM_READ = 0,
  GEN_VRAM_WRITE = 1,
  GEN_CRAM_WRITE = 3,
  GEN_VSRAM_READ = 4,
  GEN_VSRAM_WRITE = 5,
  GEN_CRAM_READ = 8,
  GEN_TRANSFER = 0x20,
};

struct GenesisVdp {
  // Memories as 16-bit words; the chip's byte a is the word's high byte when
  // a is even.
  uint16_t vram[0x8000] = {};
  uint16_t cram[64] = {};
  uint16_t vsram[40] = {};
  uint8_t reg[24] = {};
  uint16_t address = 0;
  int code = 0;
  int first_word = 1;
  uint32_t control = 0;
  uint16_t fill_value = 0;
  uint8_t tile_changed[2][2048] = {};  // one flag a 32-byte tile; swapped each frame
  uint8_t colour_changed[64] = {};
  // Decoded registers.
  int counter_latch = 0, line_irq = 0;
  int display = 0, frame_irq = 0, dma_enable = 0, lines = 224;
  uint32_t plane_a = 0, window = 0, plane_b = 0, sprites = 0, hscroll = 0;
  int backdrop = 0, line_counter = 0;
  int hscroll_mode = 0, vscroll_mode = 0;
  int width = 256, interlace = 0;
  int increment = 0;
  int plane_w = 32, plane_h = 32;  // cells
  int window_x = 0, window_y = 0;
  int dma_length = 0;
  uint32_t dma_source = 0;
  int dma_mode = 0;
  RandomSequence status_noise;
  uint16_t pen[64] = {};  // the renderer's pens by colour
  PixelBitmap* frame = nullptr;  // 320 x 224 at the screen's depth
  std::vector<uint8_t> sprite_map;  // GENESIS_SPRITE_MAP squared, one byte a pixel
};

extern GenesisVdp genesis_vdp;

int genesis_vh_start();
void genesis_vh_stop();
void genesis_vh_draw(PixelBitmap* screen, int full_refresh);
void genesis_vh_init_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);

int genesis_vdp_data_port_r(int offset);
void genesis_vdp_data_port_w(int offset, int data);
int genesis_vdp_status_r(int offset);
void genesis_vdp_control_port_w(int offset, int data);
int genesis_hv_counter_r(int offset);
void genesis_hv_counter_w(int offset, int data);

// A register write (low byte of the word) outside the control port.
void genesis_vdp_register_w(int n, int value);
// Gives changed colours to the platform and the renderer's pen table.
void genesis_vdp_update_colours();

// The renderer (genesis_render.cpp).
// Layer codes of the layer-order table.
enum GenesisLayer : uint32_t { GEN_NONE = 0, GEN_PLANE_B = 1, GEN_PLANE_A = 2, GEN_SPRITE = 3, GEN_BACKDROP = 4 };
extern const uint32_t genesis_layer_order[8];
void genesis_render_frame(int skip);
void genesis_draw_sprites(int priority);
int genesis_draw_lines(PixelBitmap* bitmap, int first, int count);
