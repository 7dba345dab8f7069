// MARIA, the Atari 7800's video chip, emulated line by line. A display-list
// list (DLL) divides the frame into zones of 1-16 lines; each zone names a
// display list whose entries place runs of graphics bytes (or characters) at
// horizontal positions with one of eight three-colour palettes. The 6502's
// per-line interrupt routine walks the zones, builds each visible line into
// a work bitmap and raises the display-list interrupt (an NMI) where a zone
// asks for it; writing WSYNC holds the CPU until the next line.
#pragma once
#include <array>
#include <cstdint>

struct PixelBitmap;

inline constexpr int MARIA_LINES = 262;        // line interrupts per frame
inline constexpr int MARIA_LINE_COUNT = 263;   // the line counter's modulus
inline constexpr int MARIA_DMA_LINE = 16;      // DMA starts the frame here
inline constexpr int MARIA_LAST_DRAWN = 257;
inline constexpr int MARIA_WIDTH = 512;        // columns a line can reach
inline constexpr int MARIA_WSYNC_TRIGGER = 64717;
// Display-list entries read per line at most: more than one line's DMA time
// allows, so that a list without its end marker cannot stall the frame.
inline constexpr int MARIA_MAX_ENTRIES = 64;

// Register offsets (from 0x20) and their bytes' place in region 0.
inline constexpr int MARIA_BACKGRND = 0x00, MARIA_WSYNC = 0x04, MARIA_MSTAT = 0x08;
inline constexpr int MARIA_DPPH = 0x0c, MARIA_DPPL = 0x10, MARIA_CHBASE = 0x14, MARIA_CTRL = 0x1c;
inline constexpr int MARIA_REGISTERS = 0x20;

struct Maria {
  uint16_t background = 0;      // pen
  uint16_t palette[8][4] = {};  // pens; entry 0 of each palette unused
  int char_base = 0;
  int dma_requested = 0, dma_active = 0;
  int write_mode = 0;  // bit 7 of the last 5-byte entry's mode byte
  // Zone state.
  int dll = 0;     // position in the display-list list
  int dl = 0;      // the zone's display list
  int offset = 0;  // line within the zone, counting down
  int holey = 0;   // 0, 1 (8-line holes) or 2 (16-line holes)
  int dli = 0;     // the zone asks for a display-list interrupt
  int line = 0;
  int wsync = 0;
  PixelBitmap* bitmap = nullptr;  // 640 x 263 at the screen's depth
};
extern Maria maria;

// 256 colours, RGB: hue (bits 7-4) by luminance (bits 3-0).
extern const std::array<uint8_t, 256 * 3> a7800_palette;
void a7800_vh_init_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);

int maria_register_r(int offset);
void maria_register_w(int offset, int data);
// The 6502's frame interrupt, 262 calls per frame: the NMI code where a zone
// asks for its interrupt, else none.
int a7800_scanline_interrupt();
void maria_draw_line();

int a7800_vh_start();
void a7800_vh_stop();
void a7800_vh_draw(PixelBitmap* screen, int full_refresh);
void a7800_vh_frame_end();
