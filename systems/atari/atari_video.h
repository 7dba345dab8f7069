// The Atari 800/800XL/5200 scanline video engine. CPU 0's frame interrupt
// comes 260 times a frame; each call is one scan line of 114 cycles. On
// lines 0-247 ANTIC steps its display list at the interrupt, the line is
// built 15 cycles in (ANTIC's mode renderer, then GTIA's player/missile
// pass), the CPU is held for ANTIC's DMA cycles, and at cycle 114 the line
// is copied into the screen bitmap: lines 12-243 become rows 0-231. Line
// 248 starts the vertical blank (triggers, keyboard, the VBI).
//
// Every line keeps a record of what it was built from; a line whose screen
// data and registers are unchanged is neither rebuilt nor copied, so its
// bitmap row keeps whatever it showed.
#pragma once
#include <cstdint>

#include "systems/atari/antic.h"
#include "systems/atari/atari_tables.h"
#include "systems/atari/gtia.h"

struct PixelBitmap;

inline constexpr int ATARI_LINES = 260;
inline constexpr int ATARI_LAST_DISPLAY_LINE = 247;
inline constexpr int ATARI_VBLANK_LINE = 248;
inline constexpr int ATARI_FIRST_COPIED_LINE = 12, ATARI_LAST_COPIED_LINE = 243;
inline constexpr int ATARI_LINE_CODES = 192;  // colour clocks 32-223
inline constexpr int ATARI_MARGIN = 16;       // codes in front of index 0, for HSCROL
inline constexpr int ATARI_COPIED_CODES = 176;
inline constexpr int ATARI_LINE_CYCLES = 114;
// One cycle of the engine's in-line timers: a line is exactly 64 us.
inline constexpr double ATARI_CYCLE_SECONDS = 64e-6 / ATARI_LINE_CYCLES;

struct AtariLineRecord {
  int32_t instruction;
  int32_t dirty;  // built and not yet copied
  uint8_t dmactl, chactl, hscrol, vscrol;
  GtiaPmState pm_state;
  uint8_t missile_width;
  uint8_t colpm[4], colpf[4];
  uint8_t colbk, prior;
  uint8_t collisions[16];
  uint16_t screen_data[48];
};

struct AtariVideoState {
  // The line buffer with its margin: line_buffer() is index 0.
  uint8_t codes[ATARI_MARGIN + ATARI_LINE_CODES];
  // The two pens of every code: left pixel in bits 0-15, right in 16-31.
  uint32_t colour_table[256];
  AtariLineRecord* line_records[ATARI_LINES];
  void (*renderer)(AtariLineRecord*);
  int32_t artifacts;  // 0 or 0x40: "Television Artifacts" as last seen
  AtariTables tables;
  uint8_t* line_buffer() { return codes + ATARI_MARGIN; }
};
extern AtariVideoState atari_video;

// The pen of a colour register value (the low byte of its remapped entry;
// the value itself on a machine without a colour table, as in a bare test).
uint16_t atari_pen(int colour);
inline uint32_t atari_pen_pair(uint16_t left, uint16_t right) { return uint32_t(left) | uint32_t(right) << 16; }

// The frame interrupts of the three systems; `atari_keyboard_scan` (set by
// the machine) is called at line 248.
int a800_scanline_interrupt();
int a800xl_scanline_interrupt();
int a5200_scanline_interrupt();
extern void (*atari_keyboard_scan)();

// The timed steps of a line (parameter: the line number).
void atari_line_timer(int line);
void atari_dli_nmi(int line);
void atari_dma_end(int line);
void atari_line_end(int line);
void atari_line_to_bitmap(AtariLineRecord* record);
void atari_artifacts_mode_2_3(const uint8_t* source, uint8_t* destination, int count);
void atari_artifacts_mode_f(const uint8_t* source, uint8_t* destination, int count);

int atari_vh_start();
void atari_vh_stop();
void atari_vh_draw(PixelBitmap* bitmap, int full_refresh);

// Starts a one-shot timer `cycles` engine cycles from now. The pool must
// have room: a lost step of the line would hold CPU 0 for good, so a full
// pool is a programming error (asserted; in a release build the callback
// then runs at once).
void atari_after_cycles(int cycles, int line, void (*callback)(int));
