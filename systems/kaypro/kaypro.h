// Kaypro 2x (Non Linear Systems): a Z80 CP/M computer emulated at the level
// of its operating system. The BIOS is the emulator's own (cpm_bios.h) on
// four "KAY2" drives; the console is a terminal (kaypro_terminal.h) on port
// 0x6E and a keyboard scanned once a frame into a ring of 16 keys on ports
// 0x6C (status) and 0x6D (key). The Z80 waiting for a key is suspended and
// woken with the key in A.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_kaypro;
extern const InputPort kaypro_input_ports[];

inline constexpr int KAYPRO_RING = 16;
inline constexpr int KAYPRO_VOICE = 0;
inline constexpr int KAYPRO_SOUND_RATE = 22050;
inline constexpr int KAYPRO_CLICK_LENGTH = 64, KAYPRO_BEEP_LENGTH = 1024;

int kaypro_status_r(int offset);
void kaypro_status_w(int offset, int data);
int kaypro_key_r(int offset);
void kaypro_key_w(int offset, int data);

void kaypro_init_machine();
void kaypro_stop_machine();
int kaypro_rom_load();
int kaypro_rom_id(const char* file_name, const char* system_name);
void kaypro_decode_roms();
void kaypro_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int kaypro_vh_start();
void kaypro_vh_stop();
void kaypro_vh_draw(PixelBitmap* bitmap, int full_refresh);
int kaypro_frame_callback();

// The code of key `bit` of keyboard row `row` under `modifiers` (bit 0
// shift, 1 ctrl, 2 caps lock).
int kaypro_key_code(int modifiers, int row, int bit);
// The sounds (tests): the click and the beep as played, and how many beeps
// were played in this run.
const int8_t* kaypro_click();
const int8_t* kaypro_beep();
int kaypro_beeps();
