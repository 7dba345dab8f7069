// EACA Colour Genie EG 2000: a Z80 at 1.77 MHz related to the TRS-80 (its
// /CMD files, keyboard matrix and interrupt latch), with 16 KB of BASIC ROM,
// optional DOS (C000h) and extension (E000h) ROMs, 32 KB of RAM, 16 KB of it
// video RAM at 4000h, colour RAM at F000h, 128 programmable characters at
// F400h, a 6845-style CRTC (ports FAh/FBh), an AY-3-8910 (ports F8h/F9h)
// whose port B reads two analog joysticks and their keypads, a control port
// (FFh: background, fonts, graphics mode, the cassette or DAC bit), a
// virtual cassette and a WD179x with four drives whose geometry is probed
// from the DOS's directory signature.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct TileLayout;
struct SystemDriver;

extern const SystemDriver driver_cgenie;

// Bits of input port 0.
inline constexpr int CGENIE_SET_FLOPPY = 0x80, CGENIE_SET_DOS_ROM = 0x40, CGENIE_SET_EXT_ROM = 0x20,
                     CGENIE_SET_TV = 0x10;
inline constexpr int CGENIE_CLOCK = 1773440;

// --- machine (cgenie_machine.cpp) ---
void cgenie_init_machine();
void cgenie_stop_machine();
int cgenie_rom_load();
int cgenie_rom_id(const char* file_name, const char* system_name);
int cgenie_cmd_load(const uint8_t* data, int length);
int cgenie_frame_callback();
int cgenie_periodic_callback();
void cgenie_fdc_callback(int event);
int cgenie_int_status_r(int offset);
void cgenie_motor_w(int offset, int data);
void cgenie_ram_w(int offset, int data);
void cgenie_rom_c000_w(int offset, int data);
void cgenie_rom_e000_w(int offset, int data);
int cgenie_fdc_status_r(int offset);
int cgenie_fdc_track_r(int offset);
int cgenie_fdc_sector_r(int offset);
int cgenie_fdc_data_r(int offset);
void cgenie_fdc_command_w(int offset, int data);
void cgenie_fdc_track_w(int offset, int data);
void cgenie_fdc_sector_w(int offset, int data);
void cgenie_fdc_data_w(int offset, int data);
int cgenie_psg_index_r(int offset);
void cgenie_psg_index_w(int offset, int data);
int cgenie_psg_data_r(int offset);
void cgenie_psg_data_w(int offset, int data);
int cgenie_psg_port_a_r(int offset);
int cgenie_psg_port_b_r(int offset);
void cgenie_psg_port_a_w(int offset, int data);
void cgenie_psg_port_b_w(int offset, int data);
int cgenie_control_port_r(int offset);
void cgenie_control_port_w(int offset, int data);
// The control port latch and the background's RGB (tests).
int cgenie_control_latch();
uint32_t cgenie_background_rgb();

// --- video and CRTC (cgenie_video.cpp) ---
extern const TileLayout cgenie_charlayout;
void cgenie_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int cgenie_vh_start();
void cgenie_vh_stop();
void cgenie_vh_draw(PixelBitmap* bitmap, int full_refresh);
int cgenie_crtc_index_r(int offset);
void cgenie_crtc_index_w(int offset, int data);
int cgenie_crtc_data_r(int offset);
void cgenie_crtc_data_w(int offset, int data);
int cgenie_colour_ram_r(int offset);
void cgenie_colour_ram_w(int offset, int data);
int cgenie_font_ram_r(int offset);
void cgenie_font_ram_w(int offset, int data);
void cgenie_mark_dirty_range(int first, int last);
// The control port's font choice (blocks 2 and 3 of 64 characters: 0 or
// 128) and graphics mode.
void cgenie_set_font_offsets(int block2, int block3);
void cgenie_set_graphics(bool on);
// The screen's offsets as the CRTC registers give them (tests): columns and
// pixels.
int cgenie_horizontal_offset();
int cgenie_vertical_offset();
// The cursor is drawn in this frame (tests).
bool cgenie_cursor_on();
