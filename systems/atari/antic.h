// ANTIC, the display processor of the Atari 800, 800XL and 5200.
//
// The CPU programs it through sixteen registers (address & 0x0F, repeating
// through the mapped range): DMACTL, CHACTL, DLISTL/H, HSCROL, VSCROL,
// PMBASE, CHBASE, WSYNC, NMIEN and NMIRES; it reads back VCOUNT (line / 2)
// and NMIST. On every scan line 8-247 it steps its display list, a program
// of one-byte instructions in CPU memory: blank lines (mode 0), jumps (mode
// 1, with or without waiting for the vertical blank) and mode rows of modes
// 2-15, with load-memory-scan, vertical and horizontal scrolling and the
// display-list interrupt as flag bits. The display-list counter wraps inside
// its 1 KB block and the screen counter inside its 4 KB block, as on the
// chip. Player/missile graphics are fetched for GTIA on lines 0-247.
#pragma once
#include <cstdint>

struct AtariLineRecord;

inline constexpr int ANTIC_TRIGGER_DMA = 64716;    // CPU 0 held during ANTIC's DMA cycles
inline constexpr int ANTIC_TRIGGER_WSYNC = 64717;  // CPU 0 held after WSYNC to the line end

// Register numbers.
inline constexpr int ANTIC_DMACTL = 0, ANTIC_CHACTL = 1, ANTIC_DLISTL = 2, ANTIC_DLISTH = 3;
inline constexpr int ANTIC_HSCROL = 4, ANTIC_VSCROL = 5, ANTIC_PMBASE = 7, ANTIC_CHBASE = 9;
inline constexpr int ANTIC_WSYNC = 10, ANTIC_VCOUNT = 11, ANTIC_PENH = 12, ANTIC_PENV = 13;
inline constexpr int ANTIC_NMIEN = 14, ANTIC_NMIRES = 15, ANTIC_NMIST = 15;

struct AnticState {
  int32_t instruction = 0;  // the current display-list instruction (see the display-list step)
  int32_t line = 0;         // scan line 0-259
  int32_t rows_left = 0;    // lines left in the mode row; fetch the next instruction at 0 or below
  int32_t dma_cycles = 0;   // cycles taken from the CPU in this line
  int32_t vscroll_start = 0;
  int32_t hscroll_offset = 0;
  int32_t dlist_page = 0, dlist_offset = 0;  // display-list address & 0xFC00 / & 0x03FF
  int32_t scan_page = 0, scan_offset = 0;    // memory scan & 0xF000 / & 0x0FFF
  int32_t pm_base_double = 0, pm_base_single = 0;
  int32_t char_base = 0;
  int32_t blank_mask = 0, invert_mask = 0;
  uint8_t read_regs[16] = {};
  uint8_t write_regs[16] = {};
  uint8_t row = 0;  // line within the character row
  uint8_t wsync_pending = 0;
};
extern AnticState antic;

int antic_register_r(int offset);
void antic_register_w(int offset, int data);
void antic_reset();
// The display-list step of scan line antic.line (0-247).
void atari_scanline_render(AtariLineRecord* record);
