// Dragon 32 (Dragon Data), Color Computer and Color Computer 3 (Radio Shack):
// one design of a 6809 at 0.89 MHz, RAM and a 16 KB BASIC ROM behind the
// address multiplexer (SAM), a 6847 video display generator (dragon_video.h),
// two 6821 PIAs (keyboard, joystick comparator, field sync, the 6-bit DAC,
// cassette, video mode) and one DAC sound channel; .PAK cartridges or any
// other file as a cassette in memory; the Color Computers also have the
// floppy controller at 0xFF40 (coco_disk.h).
//
// Memory: the Dragon 32 maps CPU addresses straight onto its 64 KB region
// (RAM 0x0000-0x7FFF, BASIC 0x8000-0xBFFF, cartridge 0xC000-0xFEFF). The
// Color Computer keeps RAM for all 64 KB at the same offsets and the ROM
// image for 0x8000-0xFEFF at region offset 0x10000; the SAM's map type
// (0xFFDE/0xFFDF) shows ROM or RAM in the upper half. The CoCo 3 has 512 KB of
// RAM as 64 blocks of 8 KB, eight memory-mapper registers (0xFFA0-0xFFA7) for
// the eight 8 KB banks of the CPU, and the ROM image at 0x80000 shown in
// banks 5-8 in ROM mode. The vectors at 0xFFF0-0xFFFF always come from the
// top of the BASIC ROM.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image_kind.h"

struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_dragon32;
extern const SystemDriver driver_coco;
extern const SystemDriver driver_coco3;
// Ports 0-6 the keyboard rows, 7 and 8 the joystick's axes, 9 its buttons.
extern const InputPort* const dragon_input_ports;
extern const InputPort* const coco_input_ports;

inline constexpr int DRAGON_ROM_SIZE = 0x4000;
inline constexpr int COCO3_BLOCK = 0x2000;          // one memory-mapper block
inline constexpr int COCO3_VIDEO_BLOCKS = 0x70000;  // block 56: the picture's 64 KB
// Room for a .PAK's cartridge part behind the ROM base.
inline constexpr int DRAGON32_CART_ROOM = 0x8000;  // 0x8000-0xFFFF of the region
inline constexpr int COCO_CART_ROOM = 0x7f00;       // 0x8000-0xFEFF
inline constexpr int COCO3_CART_ROOM = 0x8000;      // 0x80000-0x87FFF

// The machine state the drivers keep (one instance).
struct DragonState {
  uint8_t* rom_base = nullptr;  // host address of the ROM byte of CPU 0x8000
  int cart_present = 0;         // the .PAK put bytes at or above 0x8000
  // The cassette: a copy of the whole file, the play position in it, the
  // bit being played (7 = bit 0 next) and what is left of its waveform.
  std::vector<uint8_t> cassette;
  bool has_cassette = false;
  size_t play_position = 0;
  int bit_index = 7;
  int samples_left = 0;
  const uint8_t* waveform = nullptr;
  int motor_on = 0;
  // PIA lines.
  int column_latch = 0;
  int joystick_axis = 0;    // 0 X, else Y
  int joystick_select = 0;  // stored, never read
  int dac_value = 0;        // last DAC output & 0xFA
  int sound_enable = 0;
  // CoCo 3 memory mapper.
  int coco3_map_type = 0;  // 0 ROM mode, 1 RAM mode
  uint8_t coco3_mmu[8] = {};
};
extern DragonState dragon_state;

// Image loading (SystemDriver.load_rom): the first cartridge image as a .PAK
// ({length, load address} little-endian, then the bytes: below 0x8000 into
// RAM, the rest into the cartridge area, which holds cart_room bytes from the
// ROM base on) or a cassette.
int dragon32_rom_load();
int coco_rom_load();
int coco3_rom_load();
int dragon_image_load(uint8_t* ram, uint8_t* cart, int cart_room);
// What the loader would refuse of a .PAK for a cartridge area of cart_room
// bytes, from its header and length: "" or why.
std::string dragon_pak_problem(const ImageStart& image, int cart_room);
// A name whose extension is .PAK (any case).
bool dragon_is_pak_name(const char* name);

void dragon32_init_machine();
void coco_init_machine();
void coco3_init_machine();

// Memory handlers.
int dragon_fff0_r(int offset);
void coco_map_type_w(int offset, int data);
void coco3_map_type_w(int offset, int data);
void coco_ffd6_w(int offset, int data);
int coco3_mmu_r(int offset);
void coco3_mmu_w(int offset, int data);
int coco3_gime_r(int offset);
void coco3_gime_w(int offset, int data);

// PIA callbacks and the frame interrupt.
int dragon_keyboard_rows_r(int offset);
int dragon_pia0_ca1_r(int offset);
void dragon_keyboard_columns_w(int offset, int data);
void dragon_joystick_axis_w(int offset, int data);
void dragon_joystick_select_w(int offset, int data);
void dragon_pia_irq(int state);
int dragon_cassette_bit_r(int offset);
int dragon_cartridge_line_r(int offset);
void dragon_dac_w(int offset, int data);
void dragon_cassette_motor_w(int offset, int data);
void coco_cassette_motor_w(int offset, int data);
void dragon_sound_enable_w(int offset, int data);
int dragon_frame_callback();

// Back to the start of the cassette copy (the video start does this).
void dragon_cassette_rewind();
void dragon_cassette_forget();

// The PIA wiring (attached by the video start).
struct Pia6821Config;
extern const Pia6821Config dragon_pia0_config;
extern const Pia6821Config dragon32_pia1_config;
extern const Pia6821Config coco_pia1_config;
