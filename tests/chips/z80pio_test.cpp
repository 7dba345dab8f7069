// Z80 PIO: control words, bit mode, handshake requests, the daisy states
// through acknowledge and return, and bad input.
#include "chips/z80pio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpu/z80/z80.h"
#include "log_capture.h"
#include "manual_clock.h"

namespace {

using Calls = std::vector<std::string>;

void pio_state(int s) { record("int", s); }
constexpr Z80PioConfig config = {.chip_count = 1, .interrupt = {pio_state}};

constexpr int A = Z80PIO_PORT_A, B = Z80PIO_PORT_B;

struct Pio {
  Pio() {
    zpio_configure(&config);
    calls.clear();
  }
  ~Pio() { zpio_configure(nullptr); }
  const Z80PioPort& port(int p) { return zpio_state(0).port[p]; }
};

TEST(Z80Pio, BitModeTakesItsDirectionWord) {
  Pio pio;
  zpio_0_cpu_write(1, 0xcf);  // port A control: mode 3
  EXPECT_EQ(pio.port(A).mode, Z80PIO_MODE_BIT_DIRECTION);
  zpio_0_cpu_write(1, 0x0f);  // the direction word, not a mode word
  EXPECT_EQ(pio.port(A).mode, 3);
  EXPECT_EQ(pio.port(A).direction, 0x0f);
  zpio_0_cpu_write(0, 0xa5);
  zpio_0_dev_write_a(0, 0x3c);
  EXPECT_EQ(zpio_0_cpu_read(0), 0xac) << "inputs from the device, outputs from the CPU";
  EXPECT_EQ(zpio_0_dev_read_a(0), 0xac);
}

TEST(Z80Pio, BitModeRequests) {
  // (interrupt control word, mask, device input, request). The unmasked inputs
  // (mask bits 0) are compared: AND mode asks for the mask itself after the
  // XOR of active low, OR mode for 0, exactly as the chip's check is written.
  struct Case {
    int control, mask, input;
    bool request;
  };
  constexpr Case cases[] = {
      {0xd7, 0xf0, 0x00, true},  {0xd7, 0xf0, 0xf0, true},  // AND, low: the masked bits do not count
      {0xd7, 0xf0, 0x01, false}, {0xb7, 0xf0, 0x00, true},  // OR, high
      {0xb7, 0xf0, 0x04, false}, {0x57, 0xf0, 0x00, false},  // interrupts disabled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.control << " input " << c.input);
    Pio pio;
    zpio_control_write(0, B, 0xcf);
    zpio_control_write(0, B, 0xff);  // all inputs
    zpio_control_write(0, B, c.control);
    zpio_control_write(0, B, c.mask);
    zpio_dev_write(0, B, c.input);
    EXPECT_EQ(pio.port(B).state, c.request ? Z80_DAISY_PENDING : 0);
  }
}

TEST(Z80Pio, MaskFollowingTheControlWordRunsNoCheck) {
  Pio pio;
  zpio_0_cpu_write(3, 0x97);  // port B: enable, OR, active low, mask follows
  EXPECT_EQ(take_calls(), Calls{"int 1"}) << "input mode, ready 0: a request";
  zpio_0_cpu_write(3, 0xfe);
  EXPECT_EQ(pio.port(B).mask, 0xfe);
  EXPECT_EQ(pio.port(B).int_control, 0x80);
  EXPECT_TRUE(take_calls().empty());
}

TEST(Z80Pio, OutputHandshakeRequestsAndAcknowledge) {
  Pio pio;
  zpio_0_cpu_write(1, 0x0f);  // port A output
  zpio_0_cpu_write(1, 0x20);  // vector
  zpio_0_cpu_write(3, 0x22);  // port B vector
  zpio_0_cpu_write(0, 0x55);  // ready
  zpio_0_cpu_write(1, 0x83);  // interrupts on: ready, so no request
  EXPECT_TRUE(take_calls().empty());
  EXPECT_EQ(zpio_0_dev_read_a(0), 0x55);  // the device takes the byte: request
  EXPECT_EQ(take_calls(), Calls{"int 1"});
  EXPECT_EQ(zpio_ack_hook(0), 0x20);
  EXPECT_EQ(take_calls(), Calls{"int 2"});
  EXPECT_EQ(pio.port(A).state, Z80_DAISY_PENDING | Z80_DAISY_IN_SERVICE);
  zpio_0_cpu_write(0, 0x66);  // the handler writes the next byte: the request goes
  EXPECT_EQ(pio.port(A).state, Z80_DAISY_IN_SERVICE);
  zpio_reti_hook(0);
  EXPECT_EQ(pio.port(A).state, 0);
  EXPECT_EQ(take_calls(), (Calls{"int 2", "int 0"}));
}

TEST(Z80Pio, AcknowledgeWithoutARequestTakesPortA) {
  LogCapture log;
  Pio pio;
  zpio_control_write(0, A, 0x40);
  zpio_control_write(0, B, 0x42);
  EXPECT_EQ(zpio_ack_hook(0), 0x40);
  EXPECT_EQ(log.text().find("PIO entry INT : non IRQ\n") != std::string::npos, true);
  zpio_control_write(0, B, 0x87);  // port B requests (input mode, ready 0)
  EXPECT_EQ(zpio_ack_hook(0), 0x42);
  EXPECT_EQ(take_calls(), (Calls{"int 0", "int 1", "int 2"}));
}

TEST(Z80Pio, LogLinesAndBadInput) {
  LogCapture log;
  Pio pio;
  zpio_control_write(0, A, 0x4f);  // mode 1
  zpio_control_write(0, A, 0x05);
  EXPECT_EQ(zpio_0_cpu_read(1), 0);
  zpio_dev_read(0, A);
  zpio_control_write(0, A, 0x0f);
  zpio_dev_write(0, A, 1);
  const std::string text = log.take();
  for (const char* line : {"PIO-A Mode 1\n", "PIO-A illegal command 05\n", "PIO-A controll read\n",
                           "PIO-A INPUT mode and data read\n", "PIO-A OUTPUT mode and data write\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  zpio_control_write(1, A, 0x0f);
  zpio_cpu_data_write(0, 2, 0);
  EXPECT_EQ(zpio_dev_read(-1, B), 0);
  EXPECT_EQ(zpio_ack_hook(4), 0xff);
  zpio_reti_hook(4);
  EXPECT_NE(log.take().find("chip 1 port 0 ignored"), std::string::npos);
}

}  // namespace
