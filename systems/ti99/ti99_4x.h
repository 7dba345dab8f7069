// Texas Instruments TI-99/4A (and its parent record, the TI-99/4): a TMS9900
// at 3 MHz on a 16-bit big-endian word bus whose CRU bit lines are the port
// space; 8 KB of console ROM, 256 bytes of scratch-pad RAM (seen four times
// over 0x8000-0x83FF), 32 KB of memory expansion, the GROMs behind an
// auto-incrementing address register, a TMS9928A with 16 KB of VRAM, an
// SN76496, a TMS5220 speech chip, two one-bit DAC outputs, a TMS9901
// (interrupts, the 14-bit timer, keyboard and joystick scan) and a disk card
// with a WD179x behind a memory-mapped window whose data bus is inverted.
//
//   0x0000-0x1FFF console ROM        0x8800 VDP read (data, 0x8802 status)
//   0x2000-0x3FFF expansion RAM      0x8C00 VDP write (data, 0x8C02 control)
//   0x4000-0x5FFF disk card DSR      0x9000 speech read, 0x9400 speech write
//   0x6000-0x7FFF cartridge          0x9800 GROM read (data, 0x9802 address)
//   0x8000-0x83FF scratch pad        0x9C00 GROM write (data, 0x9C02 address)
//   0x8400 sound                     0xA000-0xFFFF expansion RAM
//
// The 8-bit devices sit on the high byte of the word; every access to them,
// to the DSR window and to the cartridge costs the 4 wait states of the
// multiplexed peripheral bus.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_ti99;
extern const SystemDriver driver_ti994a;
extern const InputPort ti99_input_ports[];

// What each of a run's cartridge files holds, in the order of its cartridge
// names: GROM data (up to 40 KB from GROM address 0x6000), 8 KB of ROM for
// CPU 0x6000-0x7FFF, and an optional second 8 KB bank (0x6000 selects the
// first bank, 0x6002 the second). Region -1: a bank buffer of its own.
struct Ti99CartridgeFiles {
  struct Slot {
    const char* what;
    int region;
    int offset;
    int size;
  };
  Slot slots[3];
};
inline constexpr Ti99CartridgeFiles ti99_cartridge_files = {{
    {.what = "GROM", .region = 1, .offset = 0x6000, .size = 0xa000},
    {.what = "ROM", .region = 0, .offset = 0x6000, .size = 0x2000},
    {.what = "second ROM bank", .region = -1, .offset = 0, .size = 0x2000},
}};

// Cycles every access to the peripheral bus takes from the TMS9900.
inline constexpr int TI99_WAIT_STATES = 4;

// The GROM port and the cartridge window (read access for tests).
struct Ti99State {
  uint16_t grom_address = 0;
  int banked = 0;  // 1 when a second bank was loaded
  int bank = 0;    // the selected bank
};
extern Ti99State ti99_state;

int ti99_rom_load();
int ti99_rom_id(const char* file_name, const char* system_name);
void ti99_init_machine();
void ti99_stop_machine();
int ti99_frame_callback();
int ti99_vh_start();
void ti99_vh_stop();
void ti99_vh_draw(PixelBitmap* bitmap, int full_refresh);

// Memory handlers: the even offset within the row and a word, the byte of an
// 8-bit device in the high half; write data carries the core's mask of the
// bits to keep in its high 16 bits.
int ti99_scratchpad_r(int offset);
void ti99_scratchpad_w(int offset, int data);
int ti99_cartridge_r(int offset);
void ti99_cartridge_w(int offset, int data);
int ti99_write_area_r(int offset);
void ti99_read_area_w(int offset, int data);
void ti99_sound_w(int offset, int data);
int ti99_vdp_r(int offset);
void ti99_vdp_w(int offset, int data);
int ti99_speech_r(int offset);
void ti99_speech_w(int offset, int data);
int ti99_grom_r(int offset);
void ti99_grom_w(int offset, int data);

// True when a word-bus write reaches the high byte (the 8-bit devices' lane).
constexpr bool ti99_high_byte_written(int data) { return (uint32_t(data) & 0xff000000u) == 0; }
