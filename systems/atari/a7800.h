// Atari 7800: a 6502 at 1.79 MHz with 4 KB of RAM at 0x1800-0x27FF (its
// 0x2040-0x20FF and 0x2140-0x21FF pages mirrored into zero page and the
// stack page, the whole 2 KB at 0x2000 three times more at 0x2800-0x3FFF), the
// 128 bytes of RAM of the I/O chip (RIOT) at 0x0480, a 4 KB BIOS at 0xF000,
// cartridges of up to 48 KB ending at 0xFFFF, the TIA (only its sound and
// button inputs; its register 1 switches the BIOS out for the cartridge's top
// 4 KB and locks the choice), the MARIA video chip (a7800_video.h) and an
// optional POKEY on the cartridge at 0x4000-0x7FFF.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/image_kind.h"

struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_a7800;
extern const InputPort a7800_input_ports[];

// A78 images: a 128-byte header, then the cartridge bytes.
inline constexpr int A78_HEADER_SIZE = 128;
inline constexpr int A78_MAX_LENGTH = 0xc000;  // 48 KB: 0x4000-0xFFFF
inline constexpr int A78_MAGIC_AT = 1;         // "ATARI7800" in bytes 1-9
inline constexpr int A78_LENGTH_AT = 49;       // big-endian, bytes 49-52
inline constexpr int A78_FLAGS_AT = 54;        // bit 0: a POKEY at 0x4000
inline constexpr int A7800_TOP = 0xf000;       // the switched 4 KB
inline constexpr int A7800_TOP_SIZE = 0x1000;

struct A7800State {
  std::array<uint8_t, A7800_TOP_SIZE> bios{};      // the BIOS as loaded
  std::array<uint8_t, A7800_TOP_SIZE> cart_top{};  // the cartridge's top 4 KB
  int pokey_flag = 0;  // header byte 54
  int locked = 0;      // 1: TIA register 1 no longer switches
};
extern A7800State a7800_state;

int a7800_id_rom(const char* file_name, const char* system_name);
int a7800_load_rom();
// What the loader would refuse of a cartridge with the mark, from its header
// and length: "" or why.
std::string a7800_cartridge_problem(const ImageStart& image);
void a7800_init_machine();
void a7800_stop_machine();

int a7800_tia_port_r(int offset);
void a7800_tia_port_w(int offset, int data);
int a7800_riot_port_r(int offset);
void a7800_riot_port_w(int offset, int data);
int a7800_zero_page_mirror_r(int offset);
void a7800_zero_page_mirror_w(int offset, int data);
int a7800_stack_page_mirror_r(int offset);
void a7800_stack_page_mirror_w(int offset, int data);
int a7800_ram_block_mirror_r(int offset);
void a7800_ram_block_mirror_w(int offset, int data);
