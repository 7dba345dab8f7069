// The XT hard-disk controllers: controller 0 at 0x320-0x323, controller 1 at
// 0x324-0x327, each present when its switch of input port 3 is on; their
// BIOS ("wdbios.rom") sits at 0xC8000.
//
// The processor writes a six-byte command block (fourteen for "initialize
// drive characteristics") to the data port; 1 ms later the controller runs
// it, moves whole 512-byte sectors between the image and memory over DMA
// channel 3 (or into its own buffer while that channel is masked), raises
// its interrupt (line 5, or 2 by its option switches) and offers the
// completion byte, then sense bytes after an error, through the data port.
//
// Drive slot d = 2 x controller + drive bit; slots 0 and 1 use hard-disk
// images 0 and 1. Sector offset: ((cylinder x heads + head) x 17 + sector) x 512.
#pragma once
#include <cstdint>

#include "chips/chip_timer.h"

inline constexpr int PC_HDC_BUFFER = 0x8800;  // 34,816 bytes: 68 sectors
inline constexpr int PC_HDC_SLOTS = 4;

struct PcHdcSlot {
  int cylinders = 612, reduced_write = 613, precompensation = 613, heads = 4, sectors = 17, ecc = 11;
  int cylinder = 0, head = 0, sector = 0, blocks = 0, control = 0;
  int64_t offset = 0;
};

struct PcHdcController {
  int completion = 0, status = 0, sense = 0, options = 0xff;
  ChipTimer timer;
};

struct PcHdc {
  PcHdcSlot slot[PC_HDC_SLOTS];
  PcHdcController controller[2];
  int current = 0;  // the slot of the last selected drive
  // The data buffer, with room behind the sectors for the completion bytes.
  uint8_t buffer[PC_HDC_BUFFER + 8] = {};
  int count = 0, pointer = 0;
  uint8_t sector[512] = {};
};
extern PcHdc pc_hdc;

// Status register bits.
inline constexpr int HDC_REQUEST = 0x01, HDC_INPUT = 0x02, HDC_COMMAND = 0x04, HDC_BUSY = 0x08,
                     HDC_IN_PROGRESS = 0x10, HDC_INTERRUPT = 0x20;

void pc_hdc_data_w(int controller, int data);
int pc_hdc_data_r(int controller);
void pc_hdc_reset_w(int controller, int data);
void pc_hdc_select_w(int controller, int data);
int pc_hdc_status_r(int controller);
int pc_hdc_option_r(int controller);
void pc_hdc_port_w(int controller, int offset, int data);
int pc_hdc_port_r(int controller, int offset);

void pc_hdc_320_w(int offset, int data);
int pc_hdc_320_r(int offset);
void pc_hdc_324_w(int offset, int data);
int pc_hdc_324_r(int offset);
