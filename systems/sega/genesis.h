// Sega Megadrive/Genesis: a 68000 with 64 KB of work RAM and a cartridge of
// up to 4 MB, a Z80 sound CPU with 8 KB of its own RAM and a banked window
// into the 68000's address space, a YM2612, an SN76496, two three-button
// pads and the video chip of genesis_vdp.h.
#pragma once
#include <cstdint>

struct SystemDriver;

extern const SystemDriver driver_genesis;

inline constexpr int GENESIS_CART_BUFFER = 0x405000;  // region 0
inline constexpr int GENESIS_CART_MAX = 0x400000;     // what the 68000 sees of it
inline constexpr int GENESIS_IMAGE_MAX = 0x400200;    // 4 MB and an SMD header
inline constexpr int GENESIS_SOUND_RAM = 0x2000;      // the Z80's own RAM

// The 68000's work RAM, 16-bit words in host order (byte a at a ^ 1).
extern uint8_t genesis_work_ram[0x10000];
// 1 while the Z80 runs with its bus; 0 while the 68000 holds it or resets it.
extern int genesis_z80_running;
// The Z80 window's 68000 base address and the latch's bit counter (0-8).
extern uint32_t genesis_bank_latch;
extern int genesis_bank_count;
// The pads' select latches (port A, port B).
extern uint8_t genesis_select[2];
extern uint8_t* genesis_sound_ram;  // region 1

int genesis_id_rom(const char* file_name, const char* system_name);
int genesis_load_rom();
void genesis_init_machine();
int genesis_frame_interrupt();
int genesis_z80_frame_interrupt();
int genesis_version_byte();

// 68000 side.
int genesis_io_r(int offset);
void genesis_io_w(int offset, int data);
int genesis_z80_busreq_r(int offset);
void genesis_z80_busreq_w(int offset, int data);
int soundram_r(int offset);
void genesis_z80_ram_w(int offset, int data);
int genesis_ym2612_r(int offset);
void genesis_ym2612_w(int offset, int data);
void genesis_psg_w(int offset, int data);
void genesis_stray_write_w(int offset, int data);

// Shared and Z80 side.
int genesis_psg_r(int offset);
void genesis_z80_bank_w(int offset, int data);
int genesis_z80_window_r(int offset);
void genesis_z80_window_w(int offset, int data);
