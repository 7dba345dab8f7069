// Apple IIe and Apple IIc (with their clones): a 6502 or 65C02 at 1.02 MHz,
// 64 KB of main and 64 KB of auxiliary RAM, a 16 KB ROM for $C000-$FFFF, the
// language card, the soft switches of the $C000-$C0FF I/O page, the keyboard
// latch, a one-bit speaker on a DAC, a Mockingboard (two AY-3-8910s) in
// slot 4 and a Disk II controller in slot 6 (apple2_disk2.h); the picture is
// apple2_video.h.
//
// Region 0:
//   0x00000  main RAM; $0000-$BFFF at their own offsets, 0xC000-0xCFFF holds
//            language-card $D000 bank 1, 0xD000-0xDFFF $D000 bank 2,
//            0xE000-0xFFFF the language-card RAM of $E000-$FFFF
//   0x10000  auxiliary RAM, the same layout
//   0x20000  the ROM image of $C000-$FFFF
//   0x24000  the slot-ROM area: a 256-byte page per slot 1-7
// Banks: 1 $D000-$DFFF, 2 $E000-$FFFF (ROM or language-card RAM), 3 the
// $Cn00 pages (slot ROMs or the internal ROM), 4 $0000-$01FF (main or aux by
// ALTZP), 5 $0200-$BFFF (by RAMRD for reads, RAMWRT for writes), 6 $C800-$CFFE.
#pragma once
#include <cstdint>

struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_apple2e;
extern const SystemDriver driver_apple2ee;
extern const SystemDriver driver_apple2ep;
extern const SystemDriver driver_apple2c;
extern const SystemDriver driver_apple2c0;
extern const SystemDriver driver_apple2cp;
extern const InputPort apple2_input_ports[];

inline constexpr int APPLE2_AUX = 0x10000;       // auxiliary RAM
inline constexpr int APPLE2_ROM = 0x20000;       // ROM byte of $C000
inline constexpr int APPLE2_SLOT_ROMS = 0x24000;  // slot 1's page
inline constexpr int APPLE2_REGION = 0x24700;
inline constexpr int APPLE2_REGION_32K = 0x28000;  // the 32 KB-ROM systems
inline constexpr int APPLE2_CLOCK = 1022727;

// The soft switches: each 0 (off) or 0x80 (on).
struct Apple2SoftSwitches {
  int page2, hires, mixed, text, col80, altcharset, store80, ramrd, ramwrt, intcxrom, altzp, slotc3rom;
  int lcram, lcram2, lcwrite, an0, an1, an2, an3;
};
extern Apple2SoftSwitches a2;

// A host key and its characters with no modifier, Control, Shift, both.
struct Apple2HostKey {
  uint16_t code;
  uint8_t chars[4];
};
inline constexpr int APPLE2_REPEAT_MAX = 65000;
inline constexpr int APPLE2_REPEAT_DELAY = 40;

struct Apple2Keyboard {
  uint8_t data = 0;   // character in bits 0-6, strobe in bit 7
  int any_key = 0;    // 0 or 0x80
  uint16_t repeat[256] = {};
  int last = 0xff;    // 0xff: none
  int countdown = APPLE2_REPEAT_DELAY;
};
extern Apple2Keyboard apple2_keyboard;
inline constexpr int APPLE2_HOST_KEYS = 55;
extern const Apple2HostKey apple2_host_keys[APPLE2_HOST_KEYS];

// Speaker level, the Mockingboard's latches and timer words, and whether the
// $Cn00 pages always show the internal ROM (the IIc family).
struct Apple2Machine {
  int speaker = 0;
  int mb_latch[2] = {};
  int mb_timer[2] = {};
  bool internal_cx_rom = false;
};
extern Apple2Machine apple2_machine;

// Image hooks.
int apple2e_rom_load();
int apple2_rom_load();
int apple2_rom_id(const char* file_name, const char* system_name);

// Machine start (every reset), the frame callback and the keyboard scan.
void apple2_init_machine();
int apple2_frame_callback();
void apple2_keyboard_init();
void apple2_keyboard_scan();
void apple2_slot_rom_copy(int slot);

// Memory handlers.
void apple2_main_ram_w(int offset, int data);
void apple2_aux_ram_w(int offset, int data);
void apple2_lc_bank1_w(int offset, int data);
void apple2_lc_bank2_w(int offset, int data);
void apple2_lc_high_w(int offset, int data);
int apple2_keyboard_data_r(int offset);
void apple2_softswitch_w(int offset, int data);
int apple2_softswitch_status_r(int offset);
int apple2_keyboard_strobe_clear();
void apple2_keyboard_strobe_w(int offset, int data);
int apple2_io_zero_r(int offset);
void apple2_io_nop_w(int offset, int data);
int apple2_speaker_r(int offset);
void apple2_speaker_w(int offset, int data);
int apple2_video_switch_r(int offset);
void apple2_video_switch_w(int offset, int data);
int apple2_game_io_r(int offset);
int apple2_language_card_r(int offset);
void apple2_lc_w(int offset, int data);
int apple2_c4_page_r(int offset);
void mockingboard_page_w(int offset, int data);
int mockingboard_r(int offset);
void mockingboard_w(int offset, int data);
