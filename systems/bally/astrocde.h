// Bally Arcade/Astrocade: a Z80 at 1.789 MHz with an 8 KB BIOS at 0x0000, a
// cartridge of up to 8 KB at 0x2000 and 4 KB of screen RAM at 0x4000 (2-bit
// pixels, four to a byte). The custom video chip has eight colour registers
// split left and right of a boundary, a vertical-blank line below which only
// the background shows, a line interrupt and "magic" writes to 0x0000-0x0FFF
// that expand, shift, mirror and merge a byte on its way into screen RAM. The
// Astrocade sound chip sits at ports 0x10-0x18; two hand controllers with
// knobs and a 24-key keypad are read at 0x10-0x17 and 0x1C-0x1F.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_astrocde;
extern const InputPort astrocde_input_ports[];

// The video chip's state (see astrocde_video.cpp).
extern uint8_t* astrocde_screen;  // the host address of screen RAM (0x4000)
extern int astrocde_colour[8];
extern int astrocde_colour_index;
extern int astrocde_boundary;
extern int astrocde_background;
extern int astrocde_vblank_line;
extern int astrocde_hires;
extern int astrocde_magic;
extern int astrocde_expand;
extern int astrocde_expand_low;
extern int astrocde_shift_carry;
extern int astrocde_overlap;
extern int astrocde_line;
extern int astrocde_irq_enable, astrocde_irq_hold, astrocde_irq_line;

inline constexpr int ASTROCDE_WIDTH = 160;
inline constexpr int ASTROCDE_HEIGHT = 204;

// Puts the video chip in its power-on state (the machine start does it).
void astrocde_video_reset();

void astrocde_magic_screen_w(int offset, int data);
void astrocde_screen_ram_w(int offset, int data);
void astrocde_palette_reg_w(int offset, int data);
void astrocde_palette_block_w(int offset, int data);
void astrocde_resolution_mode_w(int offset, int data);
void astrocde_boundary_background_w(int offset, int data);
void astrocde_vblank_line_w(int offset, int data);
void astrocde_magic_mode_w(int offset, int data);
void astrocde_expand_register_w(int offset, int data);
void astrocde_irq_control_w(int offset, int data);
void astrocde_irq_line_w(int offset, int data);
int astrocde_overlap_flags_r(int offset);
int astrocde_line_counter_r(int offset);

int astrocde_scanline_interrupt();
// Draws one line into the off-screen bitmap (lines 0-203).
void astrocde_draw_line(int line);
void astrocde_vh_draw(PixelBitmap* bitmap, int full_refresh);
void astrocde_init_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);

int astrocde_load_rom();
int astrocde_id_rom(const char* file_name, const char* system_name);
