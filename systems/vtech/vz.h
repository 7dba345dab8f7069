// VZ200 and VZ300 (Video Technology): a Z80 with 16 KB of BASIC ROM, 2 KB of
// video RAM at 0x7000 shown as 32 x 16 text or 128 x 64 four-colour
// graphics, a keyboard read through the address lines of 0x6800-0x6FFF, one
// output latch there (speaker, mode, colour set), an optional 16 KB RAM
// module and disk ROM (with a stub of its floppy ports) and two joysticks.
// Programs come as .vz snapshots, loaded one second after start.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_vz200;
extern const SystemDriver driver_vz300;
extern const InputPort vz_input_ports[];

// A .vz snapshot: magic, 17-byte name, type, start address, then data.
inline constexpr int VZ_HEADER = 24;
inline constexpr int VZ_TYPE_BASIC = 0xf0, VZ_TYPE_MCODE = 0xf1;

int vz_keyboard_r(int offset);
void vz_latch_w(int offset, int data);
int vz_joystick_r(int offset);
int vz_floppy_r(int offset);
void vz_floppy_w(int offset, int data);

void vz200_init_machine();
void vz300_init_machine();
void vz_stop_machine();
int vz_rom_load();
int vz_rom_id(const char* file_name, const char* system_name);

void vz_decode_roms();
void vz_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
void vz_vh_draw(PixelBitmap* bitmap, int full_refresh);

// The output latch as last written (tests).
int vz_latch();
