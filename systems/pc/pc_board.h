// The PC motherboard's chips, modelled as the BIOS sees them:
// - 8259 interrupt controller (0x20-0x21): the initialisation sequence, the
//   mask, in-service and request registers, end-of-interrupt and rotate
//   commands; a request is offered to the CPU's line 0 with the vector set
//   through cpu_set_irq_vector, and held requests are offered again after
//   every write. Lines: 0 timer, 1 keyboard, 3 COM2/4, 4 COM1/3, 5 hard disk,
//   6 floppy.
// - 8253 timer (0x40-0x43): reload values and one access mode for all three
//   counters; a running count is seen only through the latch command; counter
//   0 drives a periodic core timer on line 0 and counter 2 the speaker.
// - 8237 DMA controller (0x00-0x0F) with its page registers (0x80-0x87); the
//   disk controllers move their bytes themselves from the channel state.
// - 8255 (0x60-0x63): port A the keyboard's scan code, port B the speaker
//   gate and the switch-nibble select, port C switch block SW1.
// - The keyboard: a per-frame scan of the host keys into XT make and break
//   codes with typematic repeat, through a 256-entry ring, one code a frame.
// All state lives for the whole run and survives machine resets.
#pragma once
#include <cstdint>

#include "chips/chip_timer.h"

struct PcPic {
  bool expect_icw2 = false, expect_icw3 = false, expect_icw4 = false;
  bool level_triggered = false, interval4 = false, cascade = false, icw4_needed = false;
  int vector_base = 0;
  int icw3 = 0;
  bool special_nested = false, auto_eoi = false, mode_8086 = false;
  int buffered = 0;
  uint8_t imr = 0xff, isr = 0, irr = 0;
  int priority_base = 0;
  bool latch_ready = false;
  uint8_t latch = 0;
};

struct PcPit {
  uint32_t reload[3] = {};
  double written_at[3] = {};
  uint32_t latched = 0;
  int counter = 0, access = 0, mode = 0, bcd = 0;
  int flipflop = 0;
  ChipTimer counter0;
};

struct PcDma {
  uint32_t address[4] = {}, count[4] = {}, page[4] = {};
  int mode_select[4] = {};
  int8_t direction[4] = {1, 1, 1, 1};
  int transfer_type[4] = {};
  uint8_t status = 0, mask = 0;
  uint8_t command = 0;
  int command_bits[6] = {};  // bits 7, 6, 5, 4, 3, 2
  int flipflop = 0;
  uint8_t temporary = 0;
};

struct PcPpi {
  uint8_t port_a = 0, port_b = 0, port_c = 0, control = 0;
};

inline constexpr int PC_KEYS = 102;
inline constexpr int PC_KEYBOARD_SELF_TEST = 0xaa;
inline constexpr int PC_KEY_DELAY = 15;   // frames to the first repeat
inline constexpr int PC_KEY_REPEAT = 3;   // frames between repeats

struct PcKeyboard {
  uint32_t held[PC_KEYS] = {};
  uint32_t ring[256] = {};
  int head = 0, tail = 0;
};

struct PcBoard {
  PcPic pic;
  PcPit pit;
  PcDma dma;
  PcPpi ppi;
  PcKeyboard keyboard;
  int speaker_mode = 0;  // the last mode given to the speaker
};
extern PcBoard pc_board;

// The key table: standard key code and XT scan code, in scan order.
struct PcKey {
  uint16_t key;
  uint16_t scan;
};
extern const PcKey pc_keys[PC_KEYS];

void pc_pic8259_w(int offset, int data);
int pc_pic8259_r(int offset);
void pc_pic_request(int line);
void pc_pit8253_w(int offset, int data);
int pc_pit8253_r(int offset);
void pc_dma8237_w(int offset, int data);
int pc_dma8237_r(int offset);
void pc_dma_page_w(int offset, int data);
int pc_dma_page_r(int offset);
void pc_ppi8255_w(int offset, int data);
int pc_ppi8255_r(int offset);
void KB_scancode();

// The speaker's operation (pc_speaker.cpp): 0 off, 1 on (gate or data
// alone), 2 the tone of counter 2.
void pc_speaker_mode(int mode);

// A DMA channel's 20-bit bus address and one step of its transfer: the byte
// moved, the address by the channel's direction (or by one), the count down.
// True when the count was 0 before the step (the terminal count).
uint32_t pc_dma_bus_address(int channel);
bool pc_dma_step(int channel, bool forward_only = false);
