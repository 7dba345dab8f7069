// IBM PC/XT with a monochrome (pcmda) or colour graphics adapter (pccga) and
// the Tandy 1000TX (tandy1t); `pc` is their parent record, not listed itself.
// An 8088 at 4.77 MHz in a 1 MB address space:
//
//   0x00000-0x9FFFF RAM (640 KB)           0xC8000-0xC9FFF hard-disk BIOS ROM
//   0xA0000-0xAFFFF Tandy: more RAM        0xD0000-0xEFFFF pccga: write-only RAM
//   0xB0000-0xBFFFF MDA video RAM (64 KB)  0xF0000-0xFFFFF BIOS ROM (Tandy 64 KB,
//   0xB8000-0xBFFFF CGA video RAM (32 KB)                  the XT 8 KB at 0xFE000)
//
// The motherboard chips are modelled here, not by the shared chips: the 8259
// interrupt controller, 8253 timer, 8237 DMA controller and 8255 with the
// keyboard (pc_board.h), the uPD765 floppy controller (pc_fdc.h) and two XT
// hard-disk controllers (pc_hdc.h). Sound: a YM3812 at 0x388 on every model,
// an SN76496 at 0xC0 on the Tandy.
//
// Three input ports of switches steer the machine: port 1 is switch block SW1
// as the BIOS reads it through the 8255; port 2 enables COM1-4, LPT1-3 and the
// game port; port 3 says where the serial mouse sits, whether each hard-disk
// controller is present and whether the colour adapters fill odd scanlines.
#pragma once
#include <cstdint>

struct SystemDriver;

extern const SystemDriver driver_pc;
extern const SystemDriver driver_pcmda;
extern const SystemDriver driver_pccga;
extern const SystemDriver driver_tandy1t;

inline constexpr int PC_CPU_CLOCK = 4772720;
inline constexpr int PC_FONT_REGION = 1;   // character generator: font, then bytes 0-255
inline constexpr int PC_BYTE_PATTERNS = 0x1000;

// Input port 2 bits (device enables) and port 3 bits.
inline constexpr int PC_ENABLE_COM1 = 0x80;  // COMn+1: 0x80 >> n
inline constexpr int PC_ENABLE_LPT1 = 0x08;  // LPTn+1: 0x08 >> n
inline constexpr int PC_HDC1_PRESENT = 0x08;  // port 3; HDC2 is 0x04
inline constexpr int PC_FILL_ODD_SCANLINES = 0x01;

// Machine state of this file, kept across resets.
struct PcMachine {
  struct Printer {
    uint8_t data = 0, status = 0, control = 0;
  };
  Printer lpt[3];  // LPT1 0x3BC, LPT2 0x378, LPT3 0x278
  uint8_t expansion = 0;   // port 0x213
  uint8_t tandy_37x[8] = {};
  uint32_t frame_counter = 0;
  void (*blink)(int phase) = nullptr;
};
extern PcMachine pc_machine;

int pc_rom_load();
int pc_rom_id(const char* file_name, const char* system_name);
void pc_mda_decode_roms();
void pc_cga_decode_roms();
void pc_mda_init_machine();
void pc_cga_init_machine();
void pc_t1t_init_machine();
void pc_stop_machine();
// The start of a run (the video starts call it): the frame counter, the
// board chips, the serial ports and the speaker begin as at program start,
// so that every run of a program that runs several is the same; machine
// resets within a run leave them alone.
void pc_run_start();
int pc_frame_callback();
void pc_ym3812_irq(int state);

int pc_lpt_3bc_r(int offset);
void pc_lpt_3bc_w(int offset, int data);
int pc_lpt_378_r(int offset);
void pc_lpt_378_w(int offset, int data);
int pc_lpt_278_r(int offset);
void pc_lpt_278_w(int offset, int data);
int EXP_unit_r(int offset);
void EXP_unit_w(int offset, int data);
int T1T_p37x_r(int offset);
void T1T_p37x_w(int offset, int data);

// The trace line of the PC family's operations, when the error log is open:
// the emulated time, the tag, then the formatted value part.
void pc_trace(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
