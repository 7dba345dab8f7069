// KIM-1 (Commodore/MOS): a 6502 at 1 MHz with 1 KB of RAM and two 6530 RIOTs
// (ROM, 64 bytes of RAM, two 8-bit ports and an interval timer each), a
// hexadecimal keypad, six seven-segment LED digits and a cassette output
// into a DAC. The screen is a picture of the board: an optional backdrop,
// the LED digits and the 24 keys. Programs come as .kim files loaded at start.
#pragma once
#include <cstdint>
#include <string>

#include "core/image_kind.h"

struct PixelBitmap;
struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_kim1;
extern const InputPort kim1_input_ports[];

// A .kim image: "KIM1", load address, byte count, a spare byte, then data.
inline constexpr int KIM_HEADER = 9;

// One 6530's ports, timer and interrupt state.
struct Kim1Riot {
  uint8_t port_a_in = 0, port_a_out = 0, port_a_dir = 0;
  uint8_t port_b_in = 0, port_b_out = 0, port_b_dir = 0;
  bool irq_enable = false;
  uint8_t status = 0;  // bit 7: the timer has run out
  double tick_rate = 0;
  struct TimerRecord* timer = nullptr;
};
inline constexpr uint8_t RIOT_TIMER_FLAG = 0x80;
const Kim1Riot& kim1_riot(int chip);

int m6530_0_r(int offset);
int m6530_1_r(int offset);
void m6530_0_w(int offset, int data);
void m6530_1_w(int offset, int data);
void m6530_w(int chip, int offset, int data);
void m6530_timer_expired(int chip);
int kim1_mirror_r(int offset);
void kim1_mirror_w(int offset, int data);

int kim1_rom_load();
// What the loader would refuse of a program with the mark: a file shorter
// than its header or than the byte count in it; "" otherwise.
std::string kim1_program_problem(const ImageStart& image);
int kim1_rom_id(const char* file_name, const char* system_name);
void kim1_init_machine();
int kim1_frame_callback();

// The LED and key state, also the video core's videoram: bytes 2k and 2k + 1
// are digit k's segments and brightness (0-15); byte 12 + n is key n's.
inline constexpr int KIM1_STATE_SIZE = 36;
uint8_t* kim1_state();

void kim1_decode_graphics();
void kim1_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int kim1_vh_start();
void kim1_vh_stop();
void kim1_vh_draw(PixelBitmap* bitmap, int full_refresh);
