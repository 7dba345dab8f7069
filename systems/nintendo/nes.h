// Nintendo Entertainment System / Famicom: a 6502 at 1.789 MHz with 2 KB of
// work RAM (mirrored to 0x1FFF), the picture processor's eight registers
// mirrored through 0x2000-0x3FFF, the sound registers and the serial joypads
// at 0x4000-0x4017, an 8 KB cartridge RAM window at 0x6000 and 32 KB of
// cartridge program ROM (PRG) at 0x8000 in four 8 KB slots behind the
// cartridge's bank-switching chip (the "mapper", nes_mappers.h). Pictures
// come from character ROM (CHR) or from 8 KB of pattern RAM.
//
// Cartridges are iNES images: "NES", PRG count (16 KB), CHR count (8 KB),
// two option bytes (mirroring, battery, trainer, four-screen, mapper number)
// and 8 bytes that some dumpers filled with text ("skanky" headers).
#pragma once
#include <cstdint>

#include "core/memory.h"

struct SystemDriver;
struct TileLayout;

extern const SystemDriver driver_nes;

// The cartridge as the loader found it.
extern uint8_t nes_prg_banks;    // 16 KB PRG banks
extern uint8_t nes_chr_banks;    // 8 KB CHR banks; 0: pattern RAM
extern int nes_mapper;
extern MemWriteFn nes_mapper_write;
extern int nes_mirroring;        // 1 horizontal, 2 vertical
extern int nes_four_screen;
extern int MMC1_extended;

inline constexpr int NES_MIRROR_HORIZONTAL = 1;
inline constexpr int NES_MIRROR_VERTICAL = 2;
inline constexpr int NES_PRG_BASE = 0x10000;  // the PRG image's place in region 0

// Host pointers of region 0 that the write map fills in.
extern uint8_t* nes_work_ram;
extern uint8_t* nes_battery_ram;
extern uint8_t* nes_pad_port1;
extern uint8_t* nes_pad_port2;
extern int nes_pad1_bit, nes_pad2_bit;

// The pattern-RAM tile layout (tile set 1 is re-decoded with it).
extern const TileLayout nes_vram_layout;

int nes_load_rom();
int nes_id_rom(const char* file_name, const char* system_name);
void nes_init_machine();

int nes_ram_mirror_r(int offset);
void nes_ram_mirror_w(int offset, int data);
void nes_battery_ram_w(int offset, int data);
int nes_apu_status_r(int offset);
int nes_joypad1_r(int offset);
int nes_joypad2_r(int offset);
void nes_joypad_strobe_w(int offset, int data);
void nes_joypad2_w(int offset, int data);
// The DAC's level register (0x4011).
void nes_dac_w(int offset, int data);
