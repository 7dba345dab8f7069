// Commodore VIC-20 (NTSC) and its PAL twin, the VC-20: a 6502 at about
// 1 MHz, 5 KB of RAM (0x0000-0x03FF and 0x1000-0x1FFF), 4-bit colour RAM at
// 0x9400, RAM expansions chosen in the settings, the character ROM at 0x8000,
// BASIC at 0xC000 and the KERNAL at 0xE000, the VIC video and sound chip at
// 0x9000 (vic6560.h) and two 6522 VIAs at 0x9110 and 0x9120: VIA 0 carries
// the joystick and paddle buttons and drives the NMI, VIA 1 scans the
// keyboard (columns on port B, rows on port A) and drives the IRQ.
//
// Software images: cartridges (.a0 .20 .40 .60 by their load address,
// .bin/.rom, or any file with the "A0CBM" signature) and .prg programs that
// begin with their load address.
#pragma once
#include <cstdint>
#include <string>

#include "core/image_kind.h"

struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_vic20;
extern const SystemDriver driver_vc20;
extern const InputPort vc20_input_ports[];

// Input ports.
inline constexpr int VC20_PORT_JOYSTICK = 0;
inline constexpr int VC20_PORT_PADDLE_BUTTONS = 1;
inline constexpr int VC20_PORT_KEYS = 4;  // 4-11: keyboard columns 0-7
inline constexpr int VC20_PORT_SPECIAL = 12;
inline constexpr int VC20_PORT_RAM = 13;
inline constexpr int VC20_PORT_DEVICES = 14;

// Port 12 bits, read 0 while held (SHIFT-LOCK latched).
inline constexpr int VC20_SHIFT_LOCK = 0x80, VC20_RESTORE = 0x40, VC20_CRSR_UP = 0x20, VC20_CRSR_LEFT = 0x10;
// Port 13: the "RAM Cartridge" setting in bits 0-2, "Custom" blocks in bits 3-7.
enum Vc20RamSetting : int { VC20_RAM_NONE, VC20_RAM_3K, VC20_RAM_8K, VC20_RAM_16K, VC20_RAM_32K, VC20_RAM_CUSTOM };
// Port 14: the connected devices.
inline constexpr int VC20_JOYSTICK_ON = 0x80, VC20_PADDLES_ON = 0x40, VC20_LIGHTPEN_ON = 0x20;

// The region's top: images must end below it.
inline constexpr int VC20_ADDRESS_SPACE = 0x10000;

struct Vc20State {
  int column_select = 0;  // the last VIA 1 port B output
};
extern Vc20State vc20_state;

void vic20_init_machine();
void vc20_init_machine();
void vc20_stop_machine();
int vc20_frame_callback();

// The images of the image list: 0 when each accepted one loads, else 1 with
// the reason told to the image-problem record. `store` false only checks.
int vc20_load_images(bool store);
int vc20_check_images();  // the driver's load hook: vc20_load_images(false)
int vc20_rom_id(const char* file_name, const char* system_name);
// What the loader would refuse of one image before placing it: a name it
// does not take without the signature, a .prg without its load address or
// running past 0xFFFF; "" otherwise.
std::string vc20_image_problem(const ImageStart& image);
inline constexpr int VC20_IMAGE_HEAD = 10;  // the bytes it reads
// The load address an image's name gives (0 when none; .prg files carry theirs).
int vc20_address_from_name(const char* file_name);
// Whether the expansion block starting at `start` is present with `setting`
// (port 13's value).
bool vc20_block_present(int start, int setting);

int vc20_dma_read(int address);

void vc20_write_0000(int offset, int data);
void vc20_write_0400(int offset, int data);
void vc20_write_1000(int offset, int data);
void vc20_write_colour(int offset, int data);

int via0_read_porta(int offset);
int via0_read_ca1(int offset);
int via1_read_porta(int offset);
int via1_read_portb(int offset);
void via1_write_portb(int offset, int data);
void via0_irq(int level);
void via1_irq(int level);
