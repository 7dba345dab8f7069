// The PC's four 8250 serial ports, the serial mouse and the game port.
//
// COM1 0x3F8 and COM3 0x3E8 interrupt on line 4, COM2 0x2F8 and COM4 0x2E8 on
// line 3. The registers are kept without any transmission: nothing written
// leaves the machine. A port whose switch (input port 2 bit 7 - n) is off
// reads 0xFF and ignores writes.
//
// The serial mouse hangs on the port input port 3's switch names: when the
// driver raises RTS (seen at its next register read of that port) the mouse
// resets, answers 'M' and then sends three-byte packets of the host mouse's
// movement and buttons, one byte every 1/240 s.
//
// The game port (0x200-0x207) reads two buttons of joystick 1 and makes the
// host mouse the two axes of one analog stick: after a write, an axis bit
// reads 1 until t, which runs from -1024 to 1024 over 10 ms, passes the
// axis's position, then 0; the software's timing loop measures the position.
#pragma once
#include <cstdint>

#include "chips/chip_timer.h"

struct PcUart {
  uint8_t thr = 0, rbr = 0, ier = 0, dll = 0, dlm = 0, iir = 0, lcr = 0, mcr = 0, lsr = 0, msr = 0, scr = 0;
};

struct PcMouse {
  uint8_t ring[256] = {};
  int head = 0, tail = 0;
  int buttons = 0;
  ChipTimer timer;
};

struct PcGamePort {
  double written_at = 0;
  int x = 0, y = 0;
};

struct PcSerial {
  PcUart com[4];
  PcMouse mouse;
  PcGamePort game;
};
extern PcSerial pc_serial;

void pc_com_3f8_w(int offset, int data);
void pc_com_2f8_w(int offset, int data);
void pc_com_3e8_w(int offset, int data);
void pc_com_2e8_w(int offset, int data);
int pc_com_3f8_r(int offset);
int pc_com_2f8_r(int offset);
int pc_com_3e8_r(int offset);
int pc_com_2e8_r(int offset);
int pc_com_read(int n, int offset);
void pc_com_write(int n, int offset, int data);
void pc_com_modem_status(int n, int status);
void pc_mouse_modem_control(int n);
void mouse_packet(int n);
// The mouse's packets for a movement and the buttons (L bit 0, R bit 1):
// nothing when neither changed; a movement beyond -128..127 becomes several.
void pc_mouse_movement(int dx, int dy, int buttons);

int pc_game_port_r(int offset);
void pc_game_port_w(int offset, int data);
