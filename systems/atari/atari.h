// The Atari 800, 800XL and 5200: a 6510 at 1.78 MHz with ANTIC, GTIA and
// POKEY (atari_video.h, sound/pokey.h). The 800 has 40 KB of RAM under two
// cartridge slots (the left one shown at 0xA000-0xBFFF) and a 10 KB OS at
// 0xD800; the 800XL 64 KB of RAM under a 16 KB OS, the self-test ROM at
// 0x5000 and BASIC at 0xA000, each switched by PIA port B (bits 0, 7, 1);
// the 5200 16 KB of RAM, up to 32 KB of cartridge at 0x4000 and a 2 KB BIOS
// at 0xF800, with the chips at other addresses and no PIA. The computers'
// PIA reads the joysticks and its port-B control line is the serial bus's
// command line of the SIO disk drives (atari_sio.h).
#pragma once
#include <cstdint>
#include <string>

#include "core/image_kind.h"

struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_a800;
extern const SystemDriver driver_a800xl;
extern const SystemDriver driver_a5200;
extern const InputPort a800_input_ports[];
extern const InputPort a800xl_input_ports[];
extern const InputPort a5200_input_ports[];

// Region 0: the 64 KB address space image, then the cartridge and OS areas.
inline constexpr int ATARI_AREA_A = 0x10000;      // a800: left cartridge, first 8 KB
inline constexpr int ATARI_AREA_B = 0x12000;      // a800: its second 8 KB or the right one
inline constexpr int ATARI_XL_OS = 0x10000;       // a800xl: the 16 KB OS image
inline constexpr int ATARI_XL_SELFTEST = 0x11000;  // its 2 KB shown at 0x5000
inline constexpr int ATARI_XL_OS_HIGH = 0x11800;  // its 10 KB shown at 0xD800
inline constexpr int ATARI_XL_BASIC = 0x14000;    // BASIC or the cartridge's first 8 KB
inline constexpr int ATARI_XL_CART_B = 0x16000;   // the cartridge's second 8 KB
inline constexpr int ATARI_CART_BLOCK = 0x2000;
inline constexpr int A5200_CART = 0x4000;
inline constexpr int A5200_CART_MAX = 0x8000;

// The PIA of the 800 and 800XL (register = address AND 3).
struct AtariPiaState {
  uint8_t port_a_input, port_b_input;  // last values of input ports 1 and 2
  uint8_t port_a_output, port_b_output;
  uint8_t pactl, pbctl;
  uint8_t port_a_direction, port_b_direction;
};
extern AtariPiaState atari_pia;

// One row of a key table: a host key (0 never matches, 0xFF ends the
// table), 1 when the row is skipped while the cursor keys act as the
// joystick, and POKEY key codes for none / Shift / Ctrl / Shift+Ctrl.
struct AtariKeyRow {
  uint16_t key;
  uint8_t joystick;
  uint8_t codes[4];
};
inline constexpr uint16_t ATARI_KEYS_END = 0xff;
inline constexpr int A800_KEY_ROWS = 87;
inline constexpr int A5200_KEYPAD_ROWS = 17;
extern const AtariKeyRow a800_key_table_1[A800_KEY_ROWS + 1];
extern const AtariKeyRow a800_key_table_2[A800_KEY_ROWS + 1];
extern const AtariKeyRow a5200_keypad_table[A5200_KEYPAD_ROWS + 1];

struct AtariMachineState {
  int is_xl = 0;
  int cart_loaded = 0;       // whole 8 KB blocks of the first cartridge (0 or 1)
  int cart_second_half = 0;  // the second 8 KB block was read in full
  int basic_loaded = 0;      // the XL's basic.rom was read
  const AtariKeyRow* key_table = a800_key_table_1;
  int a800_last_key_code = 0;
  int a5200_last_key_code = 0;
};
extern AtariMachineState atari_machine;

int a800_load_rom();
// What is wrong with an image named as a cartridge: an executable (FF FF at
// its start) is none, and a cartridge is 2, 4, 8 or 16 KB (shorter ones
// repeat through their 8 KB block, the second 8 KB fill area B); "" or why.
std::string atari_cartridge_problem(const ImageStart& image);
int a800xl_load_rom();
int a5200_load_rom();
int a800_id_rom(const char* file_name, const char* system_name);
int a800xl_id_rom(const char* file_name, const char* system_name);
int a5200_id_rom(const char* file_name, const char* system_name);
void a800_init_machine();
void a800xl_init_machine();
void a5200_init_machine();
void a800_stop_machine();

void atari_vh_init_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
extern const uint8_t atari_palette[128 * 3];

void atari_cart_mapping_select(int mapping);
int atari_pia_register_r(int offset);
void atari_pia_register_w(int offset, int data);
void atari_pia_reset();
void atari_xl_mmu(int old_value, int new_value);
// The XL's cartridge-sense line (TRIG3): 1 while BASIC or a cartridge fills
// 0xA000-0xBFFF; with neither the XL runs as one with no cartridge, its
// window RAM whatever port B says.
int atari_xl_cartridge_sense();
void pokey_reset_serial();
void interrupt_cb(int mask);

void a800_keyboard_scan();
void a5200_keypad_scan();
