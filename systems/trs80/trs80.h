// TRS-80 Model I with Level II BASIC (Tandy Radio Shack): a Z80 at 1.796 MHz
// with 12 KB of ROM, a keyboard matrix read through the address lines of
// 0x3800-0x38FF, 1 KB of video RAM at 0x3C00 shown as 16 rows of 64 (or 32
// double-width) characters, a one-bit cassette port on port 0xFF played
// through a DAC or recorded into tape files by the virtual cassette, an
// interrupt latch fed by a 40 Hz timer and the floppy controller, and a
// WD179x with four drives. /CMD programs are loaded into RAM and started
// through the ROM's jump at address 2.
#pragma once
#include <cstdint>
#include <string>

#include "core/image_kind.h"

struct PixelBitmap;
struct SystemDriver;

extern const SystemDriver driver_trs80;
extern const SystemDriver driver_trs80m3;  // BROKEN: not listed

// Bits of input port 0.
inline constexpr int TRS80_SET_FLOPPY = 0x80, TRS80_SET_VIDEO_7BIT = 0x40, TRS80_SET_VIRTUAL_TAPE = 0x20,
                     TRS80_SET_SCANLINES = 0x08, TRS80_SET_COLORS = 0x07;
// Bits of the interrupt status latch.
inline constexpr int TRS80_IRQ_TIMER = 0x80, TRS80_IRQ_FDC = 0x40;
// Bit 3 of the cassette port latch: 32-column mode.
inline constexpr int TRS80_LATCH_32_COLUMNS = 0x08;
// The machine's clock (the cassette's timing is in its cycles).
inline constexpr int TRS80_CLOCK = 1796000;
inline constexpr int TRS80_TAPE_CELL = 1570;  // cycles of one tape cell

// --- machine (trs80_machine.cpp) ---
void trs80_init_machine();
void trs80_stop_machine();
int trs80_rom_load();
int trs80_rom_id(const char* file_name, const char* system_name);
// Loads the /CMD program in `data` (RAM prepared first); 0.
int trs80_cmd_load(const uint8_t* data, int length);
int trs80_frame_callback();
int trs80_periodic_callback();
void trs80_fdc_callback(int event);
int trs80_irq_status_r(int offset);
void trs80_irq_mask_w(int offset, int data);
void trs80_motor_w(int offset, int data);
int trs80_printer_r(int offset);
void trs80_printer_w(int offset, int data);
int trs80_fdc_status_r(int offset);
int trs80_fdc_track_r(int offset);
int trs80_fdc_sector_r(int offset);
int trs80_fdc_data_r(int offset);
void trs80_fdc_command_w(int offset, int data);
void trs80_fdc_track_w(int offset, int data);
void trs80_fdc_sector_w(int offset, int data);
void trs80_fdc_data_w(int offset, int data);
int trs80_key_matrix_r(int offset);
int trs80_port_unmapped_r(int offset);
// The interrupt status latch (tests).
int trs80_irq_latch();

// Drive geometry as the probe found it, checked: counts, not highest values.
struct Trs80Geometry {
  int tracks = 0, sides = 0, sectors = 0;
};
// True when a disk of that geometry fits the controller (1-255 tracks, one
// or two sides, 1-24 sectors of 256 bytes).
bool trs80_geometry_ok(const Trs80Geometry& g);
// What is wrong with a disk image for the drive at image.position, judged as
// the drive select's probe judges it (the drive table entry, or the sector
// map, in its first WD179X_MAP_SIZE bytes); "" when its geometry fits.
std::string trs80_disk_problem(const ImageStart& image);

// --- cassette (trs80_tape.cpp) ---
int trs80_cassette_port_r(int offset);
void trs80_cassette_port_w(int offset, int data);
void trs80_tape_put_byte(int b);
void trs80_tape_put_close();
void trs80_tape_get_close();
void trs80_tape_reset();
// The cassette port latch (bit 3: 32 columns; bit 7: the tape input).
int trs80_port_latch();
// A tape file name taken from guest RAM or a tape header is usable: no path
// separators, no "..", no control bytes (shared with the Colour Genie).
bool tape_name_allowed(const char* name);
// The byte of the odd cells 15, 13, ..., 1 of a recorded cell pattern.
int tape_cells_byte(uint32_t cells);
// `b` as 16 cells ORed into the low half of `shift`: clock cells 15, 13, ...,
// 1 set, data bits 7-0 flipping cells 14, 12, ..., 0.
uint32_t tape_spread_byte(uint32_t shift, int b);

// --- video (trs80_video.cpp) ---
void trs80_decode_roms();
void trs80_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int trs80_vh_start();
void trs80_vh_stop();
void trs80_screen_ram_w(int offset, int data);
void trs80_vh_draw(PixelBitmap* bitmap, int full_refresh);
// The code shown for a video byte under the "Video RAM" setting.
int trs80_translate(int byte, bool seven_bit);
