// The chips in running machines: a 6502 counts VIA timer 1 interrupts over
// one emulated second, and a Z80 in IM 2 takes CTC and PIO interrupts through
// the daisy chain with their vectors, nesting and returning in order.
#include "fixture_machines.h"

#include <gtest/gtest.h>

namespace {

using namespace chip_fixture;

TEST(ChipFixtures, SixFiveOhTwoCountsViaTimerInterruptsForOneSecond) {
  ASSERT_TRUE(load(CHIP_PROGRAMS_DIR "/via_timer.bin", 0xf000));
  snapshot = Snapshot{};
  snapshot.at = 1.0;
  run(via_setup(), 62);
  // Timer 1 starts some 20 cycles after reset and then expires every 1,000
  // cycles: the 1,000th expiry comes just after the second is over.
  EXPECT_EQ(snapshot.via_interrupts, 999);
}

TEST(ChipFixtures, Z80TakesCtcAndPioInterruptsThroughTheDaisyChain) {
  ASSERT_TRUE(load(CHIP_PROGRAMS_DIR "/daisy.bin", 0x0000));
  snapshot = Snapshot{};
  snapshot.at = 0.99;
  run(daisy_setup(), 61);
  EXPECT_EQ(snapshot.bad_vector, 0) << "an interrupt came through a vector other than 12h or 20h";
  EXPECT_EQ(snapshot.ctc_interrupts, 123) << "one per 8 ms up to 0.99 s";
  EXPECT_EQ(snapshot.device_reads_then, 19);
  EXPECT_EQ(snapshot.pio_interrupts, 19) << "one per byte the device took";
  // Every PIO handler holds two nested CTC handlers, each returned before the
  // PIO's own return; a RETI sent to the wrong device would leave a device in
  // service and stop its interrupts.
  std::string rest = snapshot.log;
  int nested = 0;
  while (!rest.empty()) {
    if (rest.rfind("Cc", 0) == 0) {
      rest.erase(0, 2);
    } else if (rest.rfind("PCcCcp", 0) == 0) {
      rest.erase(0, 6);
      ++nested;
    } else {
      break;
    }
  }
  EXPECT_EQ(rest, "") << "log: " << snapshot.log;
  EXPECT_EQ(nested, 19);
}

}  // namespace
