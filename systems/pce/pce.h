// NEC PC-Engine: a HuC6280 at 7.16 MHz on a 21-bit bus, a HuCard of up to
// 2 MB, 8 KB of work RAM, 8 KB of backup RAM kept between runs in the
// system's hiscore file, the VDC and VCE video pair (pce_video.h) and one
// joypad read four bits at a time through a select line. No sound.
#pragma once
#include <cstdint>

struct SystemDriver;

extern const SystemDriver driver_pce;

// The 21-bit map.
inline constexpr int PCE_BRAM_START = 0x1ee000;
inline constexpr int PCE_RAM_START = 0x1f0000;
inline constexpr int PCE_BRAM_SIZE = 0x2000;
inline constexpr int PCE_RAM_SIZE = 0x2000;
// The HuCard block: the whole space and room for a 512-byte header.
inline constexpr int PCE_BLOCK_SIZE = 0x200200;
inline constexpr int PCE_HEADER = 512;

// Host pointers of the RAM areas, set by the memory set-up.
extern uint8_t* pce_bram;
extern uint8_t* pce_user_ram;

// The joypad: select line and pad number.
struct PceJoypad {
  int select = 0;
  int pad = 0;  // 0-7; steps on each rise of the select line
};
extern PceJoypad pce_joypad;

int pce_load_rom();
int pce_id_rom(const char* file_name, const char* system_name);
void pce_init_machine();
void pce_stop_machine();

int pce_joypad_r(int offset);
void pce_joypad_w(int offset, int data);
int pce_null_r(int offset);
void pce_null_w(int offset, int data);
