// The NES picture processor as the 6502 sees it: eight registers mirrored
// through 0x2000-0x3FFF, a 16 KB picture address space (pattern tables, four
// name tables with mirroring, palette), 256 bytes of sprite memory with its
// DMA copy, and the scan-line interrupt that counts the 262 lines of a frame:
// it draws each visible line, raises the vertical-blank NMI, the mappers'
// scan-line IRQ and the sprite-0 flag.
#pragma once
#include <cstdint>

inline constexpr int NES_LINES = 262;
inline constexpr int NES_VISIBLE_LINES = 240;

// Status bits.
inline constexpr int PPU_STATUS_VBLANK = 0x80;
inline constexpr int PPU_STATUS_SPRITE0 = 0x40;
inline constexpr int PPU_STATUS_WRITE_BLOCK = 0x10;

struct NesPpu {
  int ppu_control1 = 0;     // 0x2000: bit 7 NMI, bit 5 8 x 16 sprites
  int ppu_control2 = 0;     // 0x2001: bit 3 background, bit 4 sprites
  int PPU_Status = 0;
  int ppu_sprite_addr = 0;
  int PPU_Addr = 0;
  int ppu_addr_increment = 1;
  int PPU_name_table = 0x2000;
  int ppu_bg_page = 0, ppu_sprite_page = 0;
  int PPU_Scroll_X = 0, PPU_Scroll_Y = 0;
  int ppu_one_screen = 0;   // 0 or the name table a mapper fixes
  int ppu_background_colour = 0;
  int ppu_scanline = 0;
  int ppu_lines_since_split = 0;
  int ppu_render_lines = 0;
  uint8_t ppu_addr_toggle = 0, ppu_scroll_toggle = 0;
  uint8_t ppu_read_skip = 1;
  int ppu_vblank_seen = 0;
  int nes_irq_active = 0, nes_irq_enable = 0, nes_irq_count = 0;
};
extern NesPpu nes_ppu;

// Picture memory (owned by the video, nes_video.h).
extern uint8_t* nes_ppu_memory;   // 16 KB
extern uint8_t* nes_sprite_ram;   // 256 bytes
extern uint8_t* nes_nt_dirty[4];  // 960 flags per name table
extern int nes_tile_dirty[512];   // pattern-RAM tiles written
extern int nes_vrom_page[8];      // first tile of the CHR page of each 1 KB

void nes_ppu_reset();
int nes_ppu_register_r(int offset);
void nes_ppu_register_w(int offset, int data);
void nes_ppu_vram_data_w(int data);
void nes_vram_store_dirty(int address, int data);
int nes_scanline_interrupt();
void nes_sprite_dma_w(int offset, int data);
