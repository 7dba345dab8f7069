// The Dragon and Color Computer picture: a 6847 video display generator fed
// by the SAM. The VDG's mode comes from PIA 1 port B bits 3-7 (CSS, GM0,
// GM1-GM2, A/G), the SAM's three mode bits (0xFFC0-0xFFC5) choose how many
// bytes a graphics row takes, and its seven offset bits (0xFFC6-0xFFD3) place
// the 6,144-byte picture window in RAM in steps of 512 bytes. A dirty flag
// per byte of the window says what to redraw.
//
// Layouts (A/G, GM0, SAM V2V1):
//   0 0 any  32 x 16 cells: alphanumerics (bit 7 clear) and semigraphics 4
//   0 1 any  32 x 16 cells of semigraphics 6
//   1 1 2    128 x 192, 2 colours      1 1 3  256 x 192, 2 colours
//   1 0 2    128 x 96, 4 colours       1 0 3  128 x 192, 4 colours
// Cells are 8 x 12 pixels from a 144-glyph font (64 alphanumerics, 64
// semigraphics 6, 16 semigraphics 4). The Dragon 32 and the Color Computer
// have nine fixed colours; the CoCo 3 has 16 palette registers at 0xFFB0.
#pragma once
#include <cstdint>

struct PixelBitmap;

inline constexpr int DRAGON_WINDOW = 6144;  // bytes of the picture window
inline constexpr int DRAGON_GLYPHS = 144;
inline constexpr int DRAGON_FONT_BYTES = DRAGON_GLYPHS * 12;

struct DragonVideo {
  int vdg_mode = 0;        // bit 0 CSS, 1 GM0, 2-3 GM1-GM2, 4 A/G
  int sam_mode = 0;        // V0-V2
  int display_offset = 0;  // a multiple of 512
  uint8_t* ram = nullptr;  // host address of CPU 0x0000 (the write row's base)
  uint8_t dirty[DRAGON_WINDOW] = {};
};
extern DragonVideo dragon_video;

// The font's 1,728 bytes: 12 per glyph, top row first, bit 7 leftmost.
const uint8_t* dragon_font_data();
// Colour maps: 16 entries (index -> colour) for the renderer.
extern const uint8_t dragon_colour_map[16];
extern const uint8_t coco3_colour_map[16];
// The CoCo 3's palette register values at video start.
extern const uint8_t coco3_start_palette[16];
// A CoCo 3 palette register value as red, green, blue.
void coco3_palette_rgb(int value, uint8_t* r, uint8_t* g, uint8_t* b);

int dragon32_vh_start();
int coco_vh_start();
int coco3_vh_start();
void dragon_vh_stop();
void coco3_vh_stop();
void dragon_vh_draw(PixelBitmap* bitmap, int full_refresh);
void coco3_vh_draw(PixelBitmap* bitmap, int full_refresh);
void dragon_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
// The shared renderer; video_ram is the host address of CPU 0x0000 of the
// picture's memory, ram_size its length (the window wraps inside it).
void dragon_vdg_render(PixelBitmap* bitmap, int full_refresh, const uint8_t* colour_map, const uint8_t* video_ram,
                       int ram_size);

void dragon_vdg_mode_w(int offset, int data);
void dragon_sam_vdg_mode_w(int offset, int data);
void dragon_sam_display_offset_w(int offset, int data);
void dragon_ram_w(int offset, int data);
void coco3_palette_w(int offset, int data);
// Marks the window byte at RAM offset `offset` when `data` differs from it.
void dragon_mark_dirty(int offset, const uint8_t* ram, int data);
void dragon_mark_all_dirty();
