// The machine's joypad handlers on the tests' cartridge: the strobe rule of
// each port and the order of the serial reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "systems/nintendo/nes_fixture.h"

namespace {

// Each pad's reads after a strobe: A (held, 0x41), then 0x40 for the seven
// others. A port byte with bit 0 set followed by exactly 0 restarts a pad,
// and each port its own pad.
TEST_F(NesCartridge, JoypadStrobesRestartOnlyTheirOwnPad) {
  const struct {
    const char* what;
    std::vector<int> strobe1, strobe2;  // values written to 0x4016 / 0x4017
    bool pad1_restarts, pad2_restarts;
  } cases[] = {
      {"1 then 0 to 0x4016", {1, 0}, {}, true, false},
      {"1 then 0 to 0x4017", {}, {1, 0}, false, true},
      {"0x01 then 0x02 to 0x4016", {1, 2}, {}, false, false},
      // A read leaves the bit it returned in the port byte: after reading a
      // held A, a 0 alone restarts the pad.
      {"0 alone to 0x4016 after A read 1", {0}, {}, true, false},
  };
  for (const auto& c : cases) {
    cart(0, 1, 0);
    nes_pad1_bit = nes_pad2_bit = 0;
    main_[0x4016] = main_[0x4017] = 0;
    EXPECT_EQ(nes_joypad1_r(0), 0x41) << c.what;
    EXPECT_EQ(nes_joypad2_r(0), 0x41) << c.what;
    for (int d : c.strobe1) nes_joypad_strobe_w(0, d);
    for (int d : c.strobe2) nes_joypad2_w(0, d);
    EXPECT_EQ(nes_joypad1_r(0), c.pad1_restarts ? 0x41 : 0x40) << c.what;
    EXPECT_EQ(nes_joypad2_r(0), c.pad2_restarts ? 0x41 : 0x40) << c.what;
  }
}

TEST_F(NesCartridge, NinthReadAfterAStrobeIsButtonAAgain) {
  cart(0, 1, 0);
  nes_joypad_strobe_w(0, 1);
  nes_joypad_strobe_w(0, 0);
  std::vector<int> reads;
  for (int i = 0; i < 9; ++i) reads.push_back(nes_joypad1_r(0));
  EXPECT_EQ(reads, (std::vector<int>{0x41, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x41}));
}

}  // namespace
