// The 8250 register files, the serial mouse and the game port.
#include "systems/pc/pc_serial.h"

#include <algorithm>

#include "core/host/input.h"
#include "core/timer.h"
#include "input/inptport.h"
#include "input/input.h"
#include "systems/pc/pc.h"
#include "systems/pc/pc_board.h"

// Keeps the registers of four serial ports, feeds mouse bytes into one of them and times the game
// port's axes. Register writes are only stored; a read of the mouse's port runs
// pc_mouse_modem_control, which notices a change of RTS and starts or stops the timer. Each tick,
// mouse_packet queues new movement in the ring and passes one byte to the receive register. The
// game port takes its movement from the same host mouse.
PcSerial pc_serial;

namespace {

PcMouse& mouse = pc_serial.mouse;

bool enabled(int n) { return inport_read(2) & (PC_ENABLE_COM1 >> n); }
bool mouse_on(int n) { return inport_read(3) & (0x80 >> n); }
int line_of(int n) { return 4 - (n & 1); }

// Equal head and tail mean an empty ring, so it can hold at most 255 unread bytes.
void mouse_append(int byte) {
  mouse.ring[mouse.head] = uint8_t(byte);
  mouse.head = (mouse.head + 1) & 0xff;
}

}  // namespace

// Bit 7 of lcr switches offsets 0 and 1 to the baud divisor. Offsets 2, 5 and 6 ignore writes.
void pc_com_write(int n, int offset, int data) {
  if (!enabled(n)) return;
  PcUart& u = pc_serial.com[n];
  const auto byte = uint8_t(data);
  switch (offset) {
    case 0: (u.lcr & 0x80 ? u.dll : u.thr) = byte; break;
    case 1: (u.lcr & 0x80 ? u.dlm : u.ier) = byte; break;
    case 3: u.lcr = byte; break;
    case 4: u.mcr = byte; break;
    case 7: u.scr = byte; break;
    default: break;
  }
}

// Reads have side effects: taking the received byte clears data ready, reading iir marks no
// interrupt pending, and the status registers drop their error or change bits.
int pc_com_read(int n, int offset) {
  if (!enabled(n)) return 0xff;
  PcUart& u = pc_serial.com[n];
  int value = 0xff;
  switch (offset) {
    case 0:
      if (u.lcr & 0x80) {
        value = u.dll;
      } else {
        value = u.rbr;
        u.lsr &= uint8_t(~0x01);
      }
      break;
    case 1: value = u.lcr & 0x80 ? u.dlm : u.ier; break;
    case 2:
      value = u.iir;
      u.iir |= 0x01;
      break;
    case 3: value = u.lcr; break;
    case 4: value = u.mcr; break;
    case 5:
      // Nothing is really transmitted, so the transmitter always reports empty.
      u.lsr |= 0x60;
      value = u.lsr;
      if (u.lsr & 0x1f) u.lsr &= 0xe1;
      break;
    case 6:
      if (u.mcr & 0x10) u.msr = uint8_t(((u.mcr & 0x0f) << 4) | (((u.msr >> 4) ^ u.mcr) & 0xff));
      value = u.msr;
      u.msr &= 0xf0;
      break;
    case 7: value = u.scr; break;
    default: break;
  }
  // Runs after the value is taken, so a line change it makes shows up in the next read.
  if (mouse_on(n)) pc_mouse_modem_control(n);
  return value;
}

// The low four bits record which lines changed: going from 0x30 to 0x20 stores 0x21. An interrupt
// needs both mcr bit 3 and the modem bit of ier.
void pc_com_modem_status(int n, int status) {
  PcUart& u = pc_serial.com[n];
  if (((u.msr ^ status) & 0xf0) == 0) return;
  u.msr = uint8_t((status & 0xf0) | (((u.msr ^ status) >> 4) & 0x0f));
  u.iir &= 0xf8;
  if ((u.mcr & 0x08) && (u.ier & 0x08)) pc_pic_request(line_of(n));
}

void pc_mouse_modem_control(int n) {
  PcUart& u = pc_serial.com[n];
  const int status = ((u.mcr & 0x01) ? 0x20 : 0) | ((u.mcr & 0x02) ? 0x10 : 0);
  // The old RTS level is the 0x10 bit still held in msr, so the edge tests must come before
  // pc_com_modem_status overwrites it.
  if (!(u.msr & 0x10) && (status & 0x10)) {  // RTS rose: the mouse resets
    mouse.head = mouse.tail = 0;
    mouse.buttons = 0;
    mouse_append('M');
    mouse.timer.discard();
    mouse.timer.take(timer_add_periodic(1.0 / 240, n, mouse_packet));
  }
  if ((u.msr & 0x10) && !(status & 0x10)) {  // RTS fell
    mouse.timer.discard();
    mouse.head = mouse.tail = 0;
  }
  pc_com_modem_status(n, status);
}

void pc_mouse_movement(int dx, int dy, int buttons) {
  if (dx == 0 && dy == 0 && buttons == mouse.buttons) return;
  mouse.buttons = buttons;
  // Runs at least once, so a button change without movement still sends a packet. A dx of 200 goes
  // out as 127, then 73.
  do {
    const int cx = std::clamp(dx, -128, 127), cy = std::clamp(dy, -128, 127);
    // The first byte has bit 6 set and carries the top two bits of each movement; the others stay
    // below 0x40. A dx of -3 puts 3 in the low bits here and 0x3d in b1.
    const int b0 = 0x40 | (buttons & 2) << 4 | (buttons & 1) << 4 | (cy & 0xc0) >> 4 | (cx & 0xc0) >> 6;
    const int b1 = cx & 0x3f, b2 = cy & 0x3f;
    mouse_append(b0), mouse_append(b1), mouse_append(b2);
    pc_trace("mouse_packet", "dx:%d, dy:%d, $%02x $%02x $%02x\n", dx, dy, b0, b1, b2);
    dx -= cx, dy -= cy;
  } while (dx != 0 || dy != 0);
}

void mouse_packet(int n) {
  PcUart& u = pc_serial.com[n & 3];
  int dx = 0, dy = 0;
  input_host().mouse_delta(0, &dx, &dy);
  pc_mouse_movement(dx, dy, (joy_is_down(stdjoy_button(1, 1)) ? 1 : 0) | (joy_is_down(stdjoy_button(2, 2)) ? 2 : 0));
  if (mouse.tail == mouse.head) return;
  if (u.dlm != 0 || u.dll != 0x60) u.lsr |= 0x08;  // not 1,200 baud: framing error
  if (u.lsr & 0x01) u.lsr |= 0x02;                 // the last byte was not read
  u.rbr = mouse.ring[mouse.tail];
  mouse.tail = (mouse.tail + 1) & 0xff;
  u.lsr |= 0x01;
  u.iir &= 0xfc;
  if ((u.mcr & 0x08) && (u.ier & 0x01)) pc_pic_request(line_of(n));
  pc_trace("mouse_data", "$%02x\n", u.rbr);
}

void pc_com_3f8_w(int offset, int data) { pc_com_write(0, offset, data); }
void pc_com_2f8_w(int offset, int data) { pc_com_write(1, offset, data); }
void pc_com_3e8_w(int offset, int data) { pc_com_write(2, offset, data); }
void pc_com_2e8_w(int offset, int data) { pc_com_write(3, offset, data); }
int pc_com_3f8_r(int offset) { return pc_com_read(0, offset); }
int pc_com_2f8_r(int offset) { return pc_com_read(1, offset); }
int pc_com_3e8_r(int offset) { return pc_com_read(2, offset); }
int pc_com_2e8_r(int offset) { return pc_com_read(3, offset); }

// --- game port ---

void pc_game_port_w(int, int) { pc_serial.game.written_at = timer_now(); }

int pc_game_port_r(int) {
  PcGamePort& g = pc_serial.game;
  int result = 0xff;
  if (joy_is_down(stdjoy_button(1, 1))) result &= ~0x10;
  if (joy_is_down(stdjoy_button(1, 2))) result &= ~0x20;
  const double elapsed = timer_now() - g.written_at;
  if (elapsed > 0.01) {
    result &= ~0x0f;
  } else {
    // Halfway, at 5 ms, t is 0, which is where a centred axis drops to 0.
    const int t = int(elapsed * 204800 - 1024);
    int dx = 0, dy = 0;
    input_host().mouse_delta(0, &dx, &dy);
    g.x = std::clamp(g.x + dx, -1024, 1023);
    g.y = std::clamp(g.y + dy, -1024, 1023);
    // An axis reads 1 until t passes its position, then 0.
    if (t >= g.x) result &= ~0x01;
    if (t >= g.y) result &= ~0x02;
    result &= ~0x0c;
  }
  // Each read pulls the stick an eighth of the way back, 800 to 700; below 8 the division gives 0
  // and the position stays.
  g.x -= g.x / 8;
  g.y -= g.y / 8;
  return result;
}
