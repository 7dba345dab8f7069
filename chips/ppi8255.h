// Intel 8255 Programmable Peripheral Interface, up to four chips, mode 0.
//
// Three 8-bit ports A, B and C whose directions come from the control word;
// port C is split into two 4-bit halves. Registers: 0 port A, 1 port B,
// 2 port C, 3 control. A control byte sets the directions whatever its bit 7
// (bit 4 port A, bit 1 port B, bit 3 upper C, bit 0 lower C: 1 = input); with
// bit 7 set it is also a mode word, and modes other than 0 are only logged.
// There is no port C bit set/reset command. One configuration serves every
// chip; its callbacks receive the chip number.
#pragma once
#include <cstdint>

inline constexpr int PPI8255_MAX_CHIPS = 4;

struct Ppi8255Config {
  int chip_count = 0;  // 1 to 4
  int (*port_a_r)(int chip) = nullptr;
  int (*port_b_r)(int chip) = nullptr;
  int (*port_c_r)(int chip) = nullptr;
  void (*port_a_w)(int chip, int data) = nullptr;
  void (*port_b_w)(int chip, int data) = nullptr;
  void (*port_c_w)(int chip, int data) = nullptr;
};

struct Ppi8255State {
  int group_a_mode = 0, group_b_mode = 0;
  int io_a = 0xff, io_b = 0xff, io_c = 0xff;  // 1 bits are inputs
  int latch_a = 0, latch_b = 0, latch_c = 0;
  int control = 0x1b;
};

// Takes the configuration and sets its chips to all-input; a chip count above
// 4 is refused (logged, nothing attached).
void ppi8255_attach(const Ppi8255Config* config);
int ppi8255_reg_read(int chip, int reg);
void ppi8255_reg_write(int chip, int reg, int data);
const Ppi8255State& ppi8255_state(int chip);

template <int N>
struct Ppi8255Wrap {
  static int reg_read(int offset) { return ppi8255_reg_read(N, offset); }
  static void reg_write(int offset, int data) { ppi8255_reg_write(N, offset, data); }
};
// ppi8255_N_reg_read / ppi8255_N_reg_write
inline constexpr int (*ppi8255_reg_reads[PPI8255_MAX_CHIPS])(int) = {
    Ppi8255Wrap<0>::reg_read, Ppi8255Wrap<1>::reg_read, Ppi8255Wrap<2>::reg_read, Ppi8255Wrap<3>::reg_read};
inline constexpr void (*ppi8255_reg_writes[PPI8255_MAX_CHIPS])(int, int) = {
    Ppi8255Wrap<0>::reg_write, Ppi8255Wrap<1>::reg_write, Ppi8255Wrap<2>::reg_write, Ppi8255Wrap<3>::reg_write};
