// ZX Spectrum 48K: a Z80 at 3.5 MHz with the 16 KB ROM at 0x0000 and 48 KB of
// RAM, whose first 6,912 bytes are the display: an interleaved 256 x 192
// bitmap (0x4000) and 768 attribute bytes (0x5800), one per 8 x 8 cell. The
// keyboard's eight half-rows are read through the high byte of port xxFE. The
// one image is a 48K snapshot (SNA), restored at the first instruction fetch
// after every reset.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_spectrum;
extern const InputPort spectrum_input_ports[];

// SNA: a 27-byte register header, then RAM 0x4000-0xFFFF.
inline constexpr int SNA_HEADER = 27;
inline constexpr int SNA_LENGTH = SNA_HEADER + 49152;

int spectrum_rom_load();
int spectrum_rom_id(const char* file_name, const char* system_name);
void spectrum_init_machine();
int spectrum_opbase_snapshot(int pc);
void spectrum_sna_restore(const uint8_t* buffer, int length);

int spectrum_bitmap_r(int offset);
void spectrum_bitmap_w(int offset, int data);
int spectrum_attr_r(int offset);
void spectrum_attr_w(int offset, int data);
// A read of port xxFE: the half-rows whose bit is 0 in `high_byte`, ANDed,
// with bits 5-7 set.
int spectrum_keyboard_row_r(int high_byte);
void spectrum_port_fe_w(int offset, int data);
// Raises the Z80's NMI (no caller on the 48K).
void spectrum_nmi_generate();

void spectrum_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int spectrum_vh_start();
void spectrum_vh_stop();
void spectrum_vh_draw(PixelBitmap* bitmap, int full_refresh);

// The character-cell flags the next frame redraws (768; null while video is
// stopped), for tests.
const uint8_t* spectrum_dirty_flags();
