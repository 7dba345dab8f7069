// Colecovision: a Z80 at 3.58 MHz with 1 KB of work RAM mirrored eight times
// over 0x6000-0x7FFF, an 8 KB BIOS at 0x0000, a cartridge of up to 32 KB at
// 0x8000, a TMS9928A with 16 KB of video RAM (ports 0xA0-0xBF) whose frame
// interrupt is wired to the Z80's NMI, an SN76496 (writes to 0xE0-0xFF) and
// two controllers read at 0xE0-0xFF, each a joystick with two buttons and a
// 12-key keypad; a write to 0x80-0x9F or 0xC0-0xDF selects which half of
// both controllers the reads show.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_coleco;
extern const InputPort coleco_input_ports[];

// Host pointers the memory map hands out: the work RAM and the cartridge.
extern uint8_t* coleco_ram;
extern uint8_t* coleco_cartridge;
// 0: the controllers show their keypads; 1: their joysticks.
extern int coleco_joy_mode;

int coleco_id_rom(const char* file_name, const char* system_name);
int coleco_load_rom();
int coleco_vblank_interrupt();

int coleco_ram_mirror_r(int offset);
void coleco_ram_mirror_w(int offset, int data);
void coleco_keypad_mode_w(int offset, int data);
void coleco_joystick_mode_w(int offset, int data);
int coleco_video_port_r(int offset);
void coleco_video_port_w(int offset, int data);
int coleco_controller_r(int offset);

int coleco_vh_start();
void coleco_vh_stop();
void coleco_vh_draw(PixelBitmap* bitmap, int full_refresh);
