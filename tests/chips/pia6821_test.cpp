// 6821 PIA: register selection, DDR and port outputs, control lines with the
// CA2/CB2 handshake, pulse and manual modes, the wired-OR interrupt outputs,
// 16-bit bus lanes and bad input.
#include "chips/pia6821.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_capture.h"
#include "manual_clock.h"

namespace {

using Calls = std::vector<std::string>;

int port_value = 0xa5;
int in_a(int) { return port_value; }
void out_a(int, int d) { record("out_a", d); }
void out_b(int, int d) { record("out_b", d); }
void out_ca2(int, int d) { record("out_ca2", d); }
void out_cb2(int, int d) { record("out_cb2", d); }
void irq_a(int level) { record("irq_a", level); }
void shared_irq(int level) { record("shared", level); }

constexpr Pia6821Config config = {
    .in_a = in_a, .out_a = out_a, .out_b = out_b, .out_ca2 = out_ca2, .out_cb2 = out_cb2, .irq_a = irq_a};
constexpr Pia6821Config sharing = {.irq_b = shared_irq};

class Pia6821Test : public ::testing::Test {
 protected:
  void SetUp() override {
    pia6821_clear_all();
    pia6821_attach(0, 0, &config);
    pia6821_reset_all();
    calls.clear();
  }
  void TearDown() override { pia6821_clear_all(); }
  static int rd(int reg) { return pia6821_reg_read(0, reg); }
  static void wr(int reg, int data) { pia6821_reg_write(0, reg, data); }
  static const Pia6821State& st() { return pia6821_state(0); }
};

TEST_F(Pia6821Test, ControlBitTwoSelectsTheDataRegisterOrTheDdr) {
  wr(0, 0x0f);  // DDR A (control A is 0)
  wr(1, 0x03);  // CA1 interrupt on, rising edge
  pia6821_ca1_edge(0, 1);
  EXPECT_EQ(rd(1), 0x83);
  EXPECT_EQ(rd(0), 0x0f) << "the DDR";
  EXPECT_EQ(st().irq_a1, 1) << "reading the DDR clears nothing";
  wr(1, 0x07);
  take_calls();
  wr(0, 0x3c);
  EXPECT_EQ(rd(0), 0xac) << "outputs from the register, inputs from in_a";
  EXPECT_EQ(st().irq_a1, 0);
  EXPECT_EQ(take_calls(), (Calls{"out_a c", "irq_a 0"}));
}

TEST_F(Pia6821Test, DdrWritesCallTheOutputOnlyOnAChangeToNonzero) {
  wr(2, 0x00);  // DDR B 0: no call
  wr(3, 0x04);
  wr(2, 0x55);  // data with DDR 0: no call
  wr(3, 0x00);
  wr(2, 0xf0);
  wr(2, 0xf0);
  wr(2, 0x00);
  EXPECT_EQ(take_calls(), Calls{"out_b 50"});
}

TEST_F(Pia6821Test, CaTwoManualHandshakeAndPulse) {
  wr(1, 0x3c);  // manual output, high
  wr(1, 0x3c);
  wr(1, 0x34);
  EXPECT_EQ(take_calls(), (Calls{"out_ca2 1", "out_ca2 0"}));

  wr(1, 0x3c);
  wr(1, 0x22);  // handshake, CA1 rising edge, DDR selected: the write drives CA2 low (bit 3)
  EXPECT_EQ(take_calls(), (Calls{"out_ca2 1", "out_ca2 0"}));
  pia6821_ca1_edge(0, 1);
  EXPECT_EQ(take_calls_but("irq"), Calls{"out_ca2 1"}) << "an active CA1 edge ends the handshake";
  rd(0);  // DDR selected: no handshake
  EXPECT_TRUE(take_calls_but("irq").empty());
  wr(1, 0x24);  // CA1 now falling; the control write itself drives CA2 low (bit 3)
  EXPECT_EQ(take_calls_but("irq"), Calls{"out_ca2 0"});
  pia6821_ca1_edge(0, 0);
  EXPECT_EQ(take_calls_but("irq"), Calls{"out_ca2 1"});
  rd(0);
  EXPECT_EQ(take_calls_but("irq"), Calls{"out_ca2 0"}) << "a port A read starts the handshake";
  wr(0, 0x00);
  EXPECT_TRUE(take_calls_but("irq").empty()) << "a port A write has no CA2 action";

  wr(1, 0x2c);  // the pulse variant: low and at once high again
  take_calls();
  rd(0);
  EXPECT_EQ(take_calls_but("irq"), (Calls{"out_ca2 0", "out_ca2 1"}));
  pia6821_ca1_edge(0, 1);
  pia6821_ca1_edge(0, 0);
  EXPECT_TRUE(take_calls_but("irq").empty()) << "CA1 does not touch CA2 in pulse mode";
}

TEST_F(Pia6821Test, CbTwoHandshakeOnPortBWrites) {
  wr(3, 0x24);
  take_calls();
  wr(2, 0x11);
  EXPECT_TRUE(take_calls().empty()) << "CB2 starts low; DDR B is 0";
  pia6821_cb1_edge(0, 1);
  pia6821_cb1_edge(0, 0);
  wr(2, 0x22);
  rd(2);
  EXPECT_EQ(take_calls(), (Calls{"out_cb2 1", "out_cb2 0"})) << "a port B read has no CB2 action";
}

TEST_F(Pia6821Test, LineTwoFlagReadsOnlyWhileAnInput) {
  wr(1, 0x18);  // CA2 input, rising edge, interrupt on
  pia6821_ca2_edge(0, 1);
  EXPECT_EQ(rd(1), 0x58);
  EXPECT_EQ(take_calls(), Calls{"irq_a 1"});
  wr(1, 0x38);  // CA2 now an output: bit 6 reads clear, its edges only store the level
  EXPECT_EQ(rd(1) & 0x40, 0);
  EXPECT_EQ(st().irq_a2, 1);
  pia6821_ca2_edge(0, 0);
  EXPECT_EQ(st().ca2_in, 0);
}

TEST(Pia6821, InterruptOutputsSharingACallbackAreWiredOr) {
  pia6821_clear_all();
  pia6821_attach(0, 0, &sharing);
  pia6821_attach(1, 0, &sharing);
  pia6821_reset_all();
  calls.clear();
  pia6821_reg_write(0, 3, 0x01);  // CB1 interrupt, falling edge
  pia6821_reg_write(1, 3, 0x01);
  pia6821_cb1_edge(0, 1), pia6821_cb1_edge(0, 0);
  pia6821_cb1_edge(1, 1), pia6821_cb1_edge(1, 0);  // already 1 on the wire: chip 1 reports 1 again
  pia6821_reg_write(0, 3, 0x05);
  pia6821_reg_read(0, 2);  // chip 0 falls, chip 1 still holds the wire
  pia6821_reg_write(1, 3, 0x00);  // chip 1's interrupt disabled: the wire falls
  EXPECT_EQ(take_calls(), (Calls{"shared 1", "shared 1", "shared 1", "shared 0"}));
  pia6821_clear_all();
}

TEST(Pia6821, SixteenBitBusLanes) {
  pia6821_clear_all();
  constexpr int upper = PIA_BUS_16BIT | PIA_BUS_UPPER, lower = PIA_BUS_16BIT, both = PIA_BUS_16BIT | PIA_BUS_BOTH;
  struct Case {
    int bus_mode, write, control;  // control A after the write to offset 2 (0: dropped)
  };
  constexpr Case writes[] = {
      {upper, 0x0500, 0x05},
      {upper, int(0xff000500u), 0x00},  // its byte masked: ignored
      {lower, 0x0705, 0x05},
      {lower, 0x00ff0005, 0x00},
      {both, 0x00ff0507, 0x05},  // low byte masked: the high byte
      {both, 0x0705, 0x05},
  };
  for (const Case& c : writes) {
    SCOPED_TRACE(testing::Message() << "bus mode " << c.bus_mode << " write " << std::hex << c.write);
    pia6821_attach(0, c.bus_mode, nullptr);
    pia6821_reset_all();
    pia6821_reg_write(0, 2, c.write);  // offset 2 is control A on the 16-bit bus
    EXPECT_EQ(pia6821_state(0).ctl_a, c.control);
  }
  constexpr int reads[][2] = {{upper, 0x5a00}, {lower, 0x005a}, {both, 0x5a5a}, {0, 0x5a}};
  for (const auto& [mode, value] : reads) {
    SCOPED_TRACE(mode);
    pia6821_attach(0, mode, nullptr);
    pia6821_reset_all();
    pia6821_reg_write(0, 0, 0x5a5a);  // DDR A 0x5A from either lane
    EXPECT_EQ(pia6821_reg_read(0, 0), value);
  }
  pia6821_attach(0, PIA_BUS_SWAPPED, nullptr);  // port A, port B, control A, control B
  pia6821_reset_all();
  pia6821_reg_write(0, 2, 0x3c);
  pia6821_reg_write(0, 1, 0x77);
  EXPECT_EQ(pia6821_state(0).ctl_a, 0x3c);
  EXPECT_EQ(pia6821_state(0).ddr_b, 0x77);
  pia6821_clear_all();
}

TEST(Pia6821, UnattachedChipsAndBadNumbersAreHarmless) {
  LogCapture log;
  pia6821_clear_all();
  pia6821_reg_write(5, 1, 0x3f);
  pia6821_ca1_edge(5, 1);
  pia6821_reg_read(5, 0);
  pia6821_reg_read(5, 1);
  EXPECT_EQ(pia6821_reg_read(8, 0), 0);
  pia6821_reg_write(-3, 0, 0);
  pia6821_cb2_edge(12, 1);
  pia6821_attach(8, 0, &config);
  EXPECT_NE(log.text().find("chip 8"), std::string::npos);
  EXPECT_EQ(pia6821_handlers[5].reg_read(1), 0x3f) << "the port A read cleared the CA1 flag";
  pia6821_handlers[5].ca1_set(0, 0), pia6821_handlers[5].ca1_set(0, 1);
  EXPECT_EQ(pia6821_handlers[5].reg_read(1), 0xbf);
  pia6821_handlers[5].in_a_set(99, 0x42);
  EXPECT_EQ(pia6821_handlers[5].in_a_get(0), 0x42);
  pia6821_clear_all();
}

}  // namespace
