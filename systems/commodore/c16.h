// Commodore C16/116 (PAL) and its NTSC twin, the Plus/4: a 6510-family CPU,
// 16, 32 or 64 KB of RAM, BASIC and KERNAL ROMs (and on the Plus/4 the two
// function ROMs) that the program switches in and out, the TED 7360 for
// video, timers, keyboard and sound (ted7360.h, ted7360_sound.h), a
// keyboard matrix behind a latch at 0xFD30, two joysticks and two parallel
// floppy drives (c1551.h).
//
// Region 0: 0x00000 RAM, 0x10000 BASIC, 0x14000 KERNAL, 0x18000 / 0x1C000
// function ROM low / high, 0x20000 / 0x24000 cartridge 1 low / high,
// 0x28000 / 0x2C000 cartridge 2 low / high (16 KB each).
//
// CPU banks: 1 0x4000-0x7FFF, 2 0x8000-0xBFFF, 3 0xC000-0xFBFF,
// 4 0xFC00-0xFCFF, 8 0xFF20-0xFFFF; with ROM on, 2 and 3 show the selected
// low and high ROMs (0xFDD0 + n: low = n & 3, high = n >> 2 & 3), 4 always
// the KERNAL's page. Writes always go to RAM, mirrored as the reads are.
//
// Software images: .prg programs (their first two bytes the load address)
// and ROM images (.rom .bin .lo .hi, or "CBM" at offset 7) filling the
// cartridge slots from 0x20000 on; .d64 disks go to the drives.
#pragma once
#include <cstdint>
#include <string>

#include "core/image_kind.h"

struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_c16;
extern const SystemDriver driver_plus4;

// Input ports.
inline constexpr int C16_PORT_JOY1 = 0, C16_PORT_JOY2 = 1;
inline constexpr int C16_PORT_KEYS = 2;  // 2-5: rows 2k (low byte) and 2k + 1 (high byte)
inline constexpr int C16_PORT_SHIFTS = 6;
inline constexpr int C16_PORT_SETTINGS = 7;

// Port 0 and 1 bits (0 while held).
inline constexpr int C16_JOY_UP = 0x01, C16_JOY_DOWN = 0x02, C16_JOY_LEFT = 0x04, C16_JOY_RIGHT = 0x08,
                     C16_JOY_FIRE = 0x10;
// Port 6: the second shift key and shift lock (row 1 bit 7).
inline constexpr int C16_RIGHT_SHIFT = 0x01, C16_SHIFT_LOCK = 0x02;
// Port 7 settings.
inline constexpr int C16_JOY1_ON = 0x80, C16_JOY2_ON = 0x40, C16_DRIVE8_ON = 0x20, C16_DRIVE9_ON = 0x10;
inline constexpr int C16_MEMORY = 0x03;  // 0: 16 KB, 2: 32 KB, 3: 64 KB
enum C16Memory : int { C16_MEMORY_16K = 0, C16_MEMORY_32K = 2, C16_MEMORY_64K = 3 };

// Region 0 offsets.
inline constexpr int C16_BASIC = 0x10000, C16_KERNAL = 0x14000, C16_FUNCTION_LO = 0x18000,
                     C16_FUNCTION_HI = 0x1c000, C16_CART1 = 0x20000, C16_REGION_SIZE = 0x40000;

struct C16State {
  bool rom_on = true;
  int low_bank = 0, high_bank = 0;
  uint8_t port_data = 0, port_direction = 0;
  uint8_t keyboard_latch = 0xff;
  uint8_t key_rows[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  uint8_t joystick[2] = {0xff, 0xff};
  bool pal = true;
  int irq_level = 0;
  int memory = C16_MEMORY_16K;  // the setting in force
};
extern C16State c16_state;

void c16_init_machine();
void c16_stop_machine();
int c16_frame_callback();

int c16_cpu_port_r(int offset);
void c16_cpu_port_w(int offset, int data);
int c16_port_fd10_r(int offset);
void c16_port_fd10_w(int offset, int data);
int c16_keyboard_latch_r(int offset);
void c16_keyboard_latch_w(int offset, int data);
void c16_rom_bank_select_w(int offset, int data);
void c16_rom_on_w(int offset, int data);
void c16_ram_on_w(int offset, int data);
void c16_map_rom_banks();

int c16_keyboard_matrix_read();
int c16_rom_is_on();
int c16_dma_read(int address);
void c16_irq_line(int level);

int c16_rom_id(const char* file_name, const char* system_name);
// What the loader would refuse of one program or ROM image before placing
// it: a name it does not take without "CBM" at offset 7, a .prg without its
// load address or running past 0xFFFF; "" otherwise.
std::string c16_image_problem(const ImageStart& image);
inline constexpr int C16_IMAGE_HEAD = 10;  // the bytes it reads
// The images of the image list: 0 when each loads, else 1 with the reason
// told to the image-problem record. `store` false only checks.
int c16_load_images(bool store);
int c16_check_images();  // the driver's load hook
