// Zilog Z80 PIO parallel interface (one chip), a device of the Z80 interrupt
// daisy chain.
//
// Two 8-bit ports, A and B. The CPU writes control words and data through its
// port handlers; the peripheral side writes the port inputs and reads the
// outputs through the device calls. Ready/strobe handshakes are kept as ready
// flags. Modes: 0 output, 1 input, 2 bidirectional (port A), 3 bit mode (the
// next control word is the direction word, 1 = input bit).
//   control words by their low nibble: xF mode (bits 7-6), x7 interrupt
//   control (bit 7 enable, 6 AND (else OR), 5 active high, 4 mask follows),
//   x3 interrupt enable (bit 7), even: the interrupt vector.
// Requests: with interrupts enabled, a handshake (ready flag 0) in modes 0-2,
// or the bit pattern of the unmasked inputs in bit mode.
#pragma once

inline constexpr int Z80PIO_MAX_CHIPS = 1;
inline constexpr int Z80PIO_PORT_A = 0, Z80PIO_PORT_B = 1;

struct Z80PioConfig {
  int chip_count = 0;
  void (*interrupt[Z80PIO_MAX_CHIPS])(int state) = {};  // the chip's combined daisy state
  int reserved = 0;                                      // not read
  void (*ready_a[Z80PIO_MAX_CHIPS])(int level) = {};     // kept, never called
  void (*ready_b[Z80PIO_MAX_CHIPS])(int level) = {};
};

inline constexpr int Z80PIO_MODE_BIT_DIRECTION = 19;  // bit mode, waiting for its direction word

struct Z80PioPort {
  int vector = 0;
  int mode = 1;
  int int_control = 0;
  int mask = 0xff;
  int direction = 1;
  int ready = 0;
  int input = 0;   // from the device
  int output = 0;  // from the CPU
  int state = 0;   // Z80_DAISY_PENDING | Z80_DAISY_IN_SERVICE
};

struct Z80PioState {
  void (*interrupt)(int state) = nullptr;
  void (*ready_a)(int) = nullptr;
  void (*ready_b)(int) = nullptr;
  Z80PioPort port[2];
};

void zpio_configure(const Z80PioConfig* config);
void zpio_reset_hook(int chip);  // Z80DaisyDevice.reset_hook
void zpio_control_write(int chip, int port, int data);
int zpio_control_read(int chip, int port);
void zpio_cpu_data_write(int chip, int port, int data);
int zpio_cpu_data_read(int chip, int port);
void zpio_dev_write(int chip, int port, int data);
int zpio_dev_read(int chip, int port);
int zpio_ack_hook(int chip);    // Z80DaisyDevice.ack_hook
void zpio_reti_hook(int chip);  // Z80DaisyDevice.reti_hook
void zpio_check_irq(int chip, int port);
const Z80PioState& zpio_state(int chip);

// Chip 0: the CPU's port handlers (offset bit 0: control (1) or data (0);
// bit 1: port B (1) or A (0)) and the device side.
void zpio_0_reset_chip(int);
void zpio_0_cpu_write(int offset, int data);
int zpio_0_cpu_read(int offset);
void zpio_0_dev_write_a(int offset, int data);
void zpio_0_dev_write_b(int offset, int data);
int zpio_0_dev_read_a(int offset);
int zpio_0_dev_read_b(int offset);
