// Oric 1 and Oric Atmos (Tangerine): a 6502 at 1 MHz with 48 KB of RAM and
// a 16 KB ROM, a 6522 VIA modelled here (its ports, PCR and register copy;
// no timers or shift register), an AY-3-8910 on the VIA's port A bus, the
// keyboard rows on port B against the sound chip's port A columns, 100
// interrupts a second, a serial-attribute text and high-resolution screen,
// and .tap tape images: one autoloaded at 4 s, others caught in the ROM's
// tape-load routine.
#pragma once
#include <cstdint>
#include <string>

#include "core/image_kind.h"

struct PixelBitmap;
struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_oric1;
extern const SystemDriver driver_orica;
extern const InputPort oric_input_ports[];

int oric_via_r(int offset);
void oric_via_w(int offset, int data);
int oric_psg_port_a_r(int offset);

void oric_init_machine();
void oric_stop_machine();
int oric_frame_callback();
void oric_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);

// Tape: the image file in memory, block by block.
inline constexpr int ORIC_TAPE_NAME_SIZE = 32;
inline constexpr int ORIC_TAPE_HEADER = 13;  // the bytes of a block before its name
int oric_tape_open();        // 0: loaded; 1: not
int oric_tape_next_block();  // 1: a block was loaded
// True when a name asked for by the guest may be opened as a file.
bool oric_tape_name_safe(const char* name);
// What is wrong with a tape named on the command line, beyond its sync mark:
// "" when the name of its first block ends inside the file (or beyond the
// bytes shown), as the loader needs it to.
std::string oric_tape_problem(const ImageStart& image);

// What the tests look at.
struct OricTapeState {
  const uint8_t* buffer;
  int length, position;
  int start;  // of the last block
  bool trap;
  const char* name;  // asked for by the last trap
};
OricTapeState oric_tape_state();
void oric_tape_trap();
void oric_tape_reset();
void oric_tape_release();
const char* oric_rom_version();
int oric_column_mask();

// Video (oric_video.cpp).
void oric_set_splash(int on);
void oric_set_blink_phase(int phase);
void oric_reset_attributes();
int oric_vh_start();
void oric_vh_stop();
void oric_vh_draw(PixelBitmap* bitmap, int full_refresh);
bool oric_hires();
