// Dave, the Enterprise's sound, interrupt and paging chip: 32 registers at
// ports A0h-BFh, four interrupt sources with an input bit and a latch each
// (register 14h), and hooks through which the machine sees register reads
// and writes (paging, the keyboard). The sound generators and timers are not
// emulated: only the machine raises a source.
#pragma once
#include <cstdint>

struct DaveInterface {
  int (*reg_read)(int reg);              // before register `reg` is read
  void (*reg_write)(int reg, int data);  // after it is written
};

inline constexpr int DAVE_REGISTERS = 32;
inline constexpr int DAVE_INT_REGISTER = 0x14;
inline constexpr uint8_t DAVE_INPUT_BITS = 0x55, DAVE_LATCH_BITS = 0xAA;

int dave_port_r(int reg);
void dave_port_w(int reg, int data);
void dave_attach(const DaveInterface* intf);
// Raises source 0, 2, 3 or 4 (bit pairs 0/1, 2/3, 4/5, 6/7).
void dave_set_int(int source);
// 1 when a raise latched since the last call (the flag is cleared).
int dave_take_pending();
int dave_int_status();
void dave_int_control_w(int data);
void dave_set_reg(int reg, int data);
// The register byte as last stored (tests).
int dave_reg(int reg);
// Back to the power-on state: every register, input and latch zero (a new machine).
void dave_clear();
