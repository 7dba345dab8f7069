// Dave's interrupt latches and register hooks, on their own.
#include "systems/enterp/dave.h"

#include <gtest/gtest.h>

namespace {

// Dave's state is shared by the whole process, so each test starts without hooks and with inputs
// and latches at zero; the exact status values below depend on that.
struct DaveTest : testing::Test {
  void SetUp() override {
    dave_attach(nullptr);
    dave_clear();
  }
  void TearDown() override { dave_clear(); }
};

TEST_F(DaveTest, KeyboardSourceLatchesOnEverySecondRaise) {
  dave_set_int(3);
  EXPECT_EQ(dave_int_status(), 0x10) << "input bit 4 set, no latch";
  EXPECT_EQ(dave_take_pending(), 0);
  dave_set_int(3);
  EXPECT_EQ(dave_int_status(), 0x20) << "input cleared, latch bit 5";
  EXPECT_EQ(dave_take_pending(), 1);
  EXPECT_EQ(dave_take_pending(), 0) << "the flag is taken once";
  // This pair lifts the input and drops it again, which makes the interrupt pending anew although
  // latch bit 5 was never acknowledged.
  dave_set_int(3);
  dave_set_int(3);
  EXPECT_EQ(dave_take_pending(), 1) << "the latch still stands";
  dave_port_w(DAVE_INT_REGISTER, 0x20);
  EXPECT_EQ(dave_int_status() & DAVE_LATCH_BITS, 0);
  // A lone raise after the acknowledge only sets the input, so nothing is pending.
  dave_set_int(3);
  EXPECT_EQ(dave_take_pending(), 0);
}

TEST_F(DaveTest, SourcesZeroAndTwoLatchLikeThreeAndFourNever) {
  for (int source : {0, 2}) {
    dave_set_int(source);
    dave_set_int(source);
  }
  // Latch bits 1 (source 0) and 3 (source 2) give 0x0a; both inputs are back at 0.
  EXPECT_EQ(dave_int_status(), 0x0a);
  dave_set_int(4);
  dave_set_int(4);
  EXPECT_EQ(dave_int_status() & 0xc0, 0) << "source 4 keeps input 0 and never latches";
  dave_set_int(1);  // no such source
  dave_set_int(9);
  EXPECT_EQ(dave_int_status(), 0x0a);
}

TEST_F(DaveTest, StatusReadsInvertTheInputBits) {
  dave_set_int(3);
  dave_set_int(3);  // latch 5, inputs 0
  // The inversion shows in the same read: inputs 0 come back as 0x55, then as 0 again, with latch
  // 0x20 in both.
  const int first = dave_port_r(DAVE_INT_REGISTER), second = dave_port_r(DAVE_INT_REGISTER);
  EXPECT_EQ(first, 0x55 | 0x20);
  EXPECT_EQ(first ^ second, 0x55);
  dave_port_w(DAVE_INT_REGISTER, 0x55);  // enable bits only: the latch stays
  EXPECT_EQ(dave_int_status() & DAVE_LATCH_BITS, 0x20);
}

// Indexed by register number 0 to 31; at namespace scope because the captureless hooks cannot
// reach locals.
int reads[32], writes[32], last_write = -1;
TEST_F(DaveTest, HooksSeeEveryRegister) {
  static constexpr DaveInterface hooks = {
      .reg_read = [](int r) { return ++reads[r]; },
      .reg_write = [](int r, int d) { ++writes[r], last_write = d; },
  };
  dave_attach(&hooks);
  dave_port_w(0x35, 0x12);  // port bits above 5 are not part of the register number
  EXPECT_EQ(writes[0x15], 1);
  EXPECT_EQ(last_write, 0x12);
  // The stored value comes back, not the 1 that the read hook returns.
  EXPECT_EQ(dave_port_r(0x15), 0x12);
  EXPECT_EQ(reads[0x15], 1);
  dave_attach(nullptr);
}

}  // namespace
