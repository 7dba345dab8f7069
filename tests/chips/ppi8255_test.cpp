// 8255 PPI: the state after attach, directions from the control word, port C
// halves, the log texts, and chips or registers outside the table.
#include "chips/ppi8255.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_capture.h"
#include "manual_clock.h"

namespace {

using Calls = std::vector<std::string>;

// Counts the port A callback's runs, so a test can show that a read was answered without it; SetUp
// puts it back to 0.
int reads = 0;
// The value carries the chip number, so a read of chip 1 gives 0x11 and a mix-up of chips would
// show.
int port_a_r(int chip) { return ++reads, 0x10 + chip; }
int port_c_r(int) { return 0x5a; }
void port_a_w(int chip, int d) { record(chip ? "a1" : "a0", d); }
void port_c_w(int chip, int d) { record(chip ? "c1" : "c0", d); }

// Port B has no handlers here; the missing-handler case in the last test depends on that.
constexpr Ppi8255Config two_chips = {
    .chip_count = 2, .port_a_r = port_a_r, .port_c_r = port_c_r, .port_a_w = port_a_w, .port_c_w = port_c_w};

class Ppi8255Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ppi8255_attach(&two_chips);
    // Cleared after the attach, so that any output call made during it stays out of the test's
    // expectations.
    calls.clear();
    reads = 0;
  }
  void TearDown() override { ppi8255_attach(nullptr); }
};

TEST_F(Ppi8255Test, AfterAttachEveryPortIsAnInput) {
  // 0x1b sets the four direction bits, 0x10 (A), 0x08 (C upper), 0x02 (B) and 0x01 (C lower); a
  // set bit means input.
  EXPECT_EQ(ppi8255_reg_read(1, 3), 0x1b);
  EXPECT_EQ(ppi8255_reg_read(1, 0), 0x11);
  ppi8255_reg_write(1, 0, 0x77);  // ignored, not latched
  ppi8255_reg_write(1, 2, 0x77);
  EXPECT_TRUE(take_calls().empty());
  EXPECT_EQ(ppi8255_state(1).latch_a, 0);
  EXPECT_EQ(ppi8255_reg_read(1, 2), 0x5a);
}

TEST_F(Ppi8255Test, ControlWordsSetTheDirections) {
  ppi8255_reg_write(0, 3, 0x80);  // every port an output
  ppi8255_reg_write(0, 0, 0x3c);
  EXPECT_EQ(ppi8255_reg_read(0, 0), 0x3c);
  EXPECT_EQ(reads, 0) << "an output port reads its latch";
  ppi8255_reg_write(0, 3, 0x81);  // port C lower half input
  ppi8255_reg_write(0, 2, 0xff);
  EXPECT_EQ(take_calls(), (Calls{"a0 3c", "c0 f0"}));
  // 0xff & 0xf0 from the latch, joined with 0x5a & 0x0f from port_c_r, gives 0xfa.
  EXPECT_EQ(ppi8255_reg_read(0, 2), 0xfa) << "latched upper half, callback's lower half";
  // 0x09 has bits 3 and 0 set, making both halves of port C inputs, while clear bits 4 and 1 make
  // A and B outputs.
  ppi8255_reg_write(0, 3, 0x09);  // bit 7 clear: directions only
  const Ppi8255State& s = ppi8255_state(0);
  EXPECT_EQ(s.io_a, 0);
  EXPECT_EQ(s.io_b, 0);
  EXPECT_EQ(s.io_c, 0xff);
  EXPECT_EQ(s.control, 0x09);
}

TEST_F(Ppi8255Test, UnsupportedModesAreLoggedAndStillSetDirections) {
  LogCapture log;
  // Bit 5 asks for mode 1 in group A; the direction bits are all clear, so every port becomes an
  // output.
  ppi8255_reg_write(1, 3, 0xa0);
  EXPECT_EQ(log.take(), "8255 chip 1: Setting an unsupported mode!\n");
  EXPECT_EQ(ppi8255_state(1).group_a_mode, 1);
  EXPECT_EQ(ppi8255_state(1).io_a | ppi8255_state(1).io_b | ppi8255_state(1).io_c, 0);
  ppi8255_reg_write(1, 3, 0x84);
  EXPECT_EQ(ppi8255_state(1).group_b_mode, 1);
  EXPECT_FALSE(log.take().empty());
}

TEST_F(Ppi8255Test, UnmappedChipsRegistersAndMissingHandlers) {
  LogCapture log;
  struct Case {
    int chip, reg;
    bool write;
    const char* text;
  };
  // Chip 2 fits the table but lies past the chip_count of 2. Port B is still an input from the
  // attach, so its read looks for the absent callback.
  constexpr Case cases[] = {
      {2, 0, false, "Attempting to read an unmapped 8255 chip\n"},
      {-1, 0, true, "Attempting to write an unmapped 8255 chip\n"},
      {0, 4, false, "Attempting to read an invalid 8255 register\n"},
      {1, 9, true, "Attempting to write an invalid 8255 register\n"},
      {0, 1, false, "8255 chip 0: Port B is being read but has no handler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.write)
      ppi8255_reg_write(c.chip, c.reg, 0x55);
    else
      EXPECT_EQ(ppi8255_reg_read(c.chip, c.reg), 0);
    EXPECT_EQ(log.take(), c.text);
  }
  EXPECT_TRUE(take_calls().empty());
  constexpr Ppi8255Config five = {.chip_count = 5};
  ppi8255_attach(&five);  // refused: the table has four chips
  EXPECT_NE(log.take().find("not attached"), std::string::npos);
  EXPECT_EQ(ppi8255_reg_read(1, 0), 0x11) << "the earlier configuration stays";
  // These tables hold one function per chip, which takes only the register number.
  EXPECT_EQ(ppi8255_reg_reads[1](3), 0x1b);
  ppi8255_reg_writes[1](3, 0x80);
  EXPECT_EQ(ppi8255_state(1).control, 0x80);
}

}  // namespace
