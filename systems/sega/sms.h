// Sega Master System and Game Gear: one machine of a Z80, three 16 KB
// cartridge banks behind a mapper, 8 KB of work RAM (mirrored), the video
// display processor and an SN76496. The cartridge is the whole program.
#pragma once
#include <cstdint>
#include <vector>

struct SystemDriver;

extern const SystemDriver driver_sms;
extern const SystemDriver driver_gamegear;

// The cartridge as paged: the image followed by open-bus bytes (0xFF) up to a
// whole number of 16 KB pages, at least two, between margins of open bus
// (32 KB before the pages, 48 KB after them).
extern std::vector<uint8_t> sms_cartridge;
extern uint8_t sms_bank_mask;
extern uint8_t* sms_ram;  // 8 KB of work RAM (region 0 at 0xC000)
// The cartridge RAM the mapper's control register (0xFFFC) maps into bank 3:
// two 16 KB banks between the same margins of open bus as the pages. Cleared
// at each image load, kept across resets; no battery file keeps it.
extern std::vector<uint8_t> sms_cart_ram;
extern uint32_t sms_io_control;

int sms_load_rom();
int sms_id_rom(const char* file_name, const char* system_name);
int gamegear_id_rom(const char* file_name, const char* system_name);
void sms_init_machine();

int sms_work_ram_r(int offset);
void sms_work_ram_w(int offset, int data);
void sms_bank_select_w(int offset, int data);
void sms_cart_ram_w(int offset, int data);  // 0x8000-0xBFFF
void sms_io_control_w(int offset, int data);
int sms_io_state_r(int offset);
