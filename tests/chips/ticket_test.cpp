// Ticket dispenser on a manual clock: the status toggles, tickets counted and
// LED 2, both polarities, and the count kept from the settings file.
#include "chips/ticket.h"

#include <gtest/gtest.h>

#include "input/settings.h"
#include "manual_clock.h"
#include "platform/input_devices.h"

namespace {

constexpr int kLed2 = 0x100;  // LED 2 in the platform's LED bits

bool led2() { return input_led_bits() & kLed2; }

TEST(TicketDispenser, OneTicketEveryTwoToggles) {
  ManualClock clock(1000000);
  dispensed_tickets = 0;
  ticket_dispenser_init(100, 1, 1);
  EXPECT_EQ(ticket_dispenser_r(0), 0x00);
  ticket_dispenser_w(0, 0x80);
  EXPECT_EQ(ticket_dispenser_r(0), 0x00);
  // (ms since the motor went on, status, tickets, LED 2)
  struct Step {
    int ms, status;
    unsigned tickets;
    bool led;
  };
  constexpr Step steps[] = {{99, 0x00, 0, false}, {100, 0x80, 1, true}, {200, 0x00, 1, false},
                            {300, 0x80, 2, true}, {399, 0x80, 2, true}};
  int at = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ms);
    clock.run_seconds((s.ms - at) * 0.001);
    at = s.ms;
    EXPECT_EQ(ticket_dispenser_r(0), s.status);
    EXPECT_EQ(dispensed_tickets, s.tickets);
    EXPECT_EQ(led2(), s.led);
  }
  ticket_dispenser_w(0, 0x80);  // running already: nothing changes
  clock.run_seconds(0.0015);
  EXPECT_EQ(ticket_dispenser_r(0), 0x00) << "the 400 ms toggle kept its time";
  clock.run_seconds(0.1);  // 500.5 ms: the third ticket is out
  EXPECT_TRUE(led2());
  ticket_dispenser_w(0, 0x00);  // motor off: status kept, LED off
  EXPECT_EQ(ticket_dispenser_r(0), 0x80);
  EXPECT_FALSE(led2());
  clock.run_seconds(1);
  EXPECT_EQ(ticket_dispenser_r(0), 0x80);
  EXPECT_EQ(dispensed_tickets, 3u);
}

TEST(TicketDispenser, ActiveLowMotorAndStatus) {
  ManualClock clock(1000000);
  dispensed_tickets = 0;
  ticket_dispenser_init(50, 0, 0);
  EXPECT_EQ(ticket_dispenser_r(0), 0x80);
  ticket_dispenser_w(0, 0x80);  // bit 7 set: motor off
  clock.run_seconds(0.2);
  EXPECT_EQ(dispensed_tickets, 0u);
  ticket_dispenser_w(0, 0x7f);
  clock.run_seconds(0.05);
  EXPECT_EQ(ticket_dispenser_r(0), 0x00);
  EXPECT_EQ(dispensed_tickets, 1u);
  ticket_dispenser_w(0, 0xff);
}

TEST(TicketDispenser, InitKeepsTheRestoredCountAndDropsAPendingToggle) {
  ManualClock clock(1000000);
  ticket_dispenser_init(100, 1, 1);
  ticket_dispenser_w(0, 0x80);
  clock.run_seconds(0.05);
  dispensed_tickets = 41;  // as the settings file restored it
  ticket_dispenser_init(100, 1, 1);
  ticket_dispenser_w(0, 0x80);
  clock.run_seconds(0.075);  // the earlier motor's toggle would have come at 50 ms
  EXPECT_EQ(ticket_dispenser_r(0), 0x00);
  clock.run_seconds(0.025);
  EXPECT_EQ(ticket_dispenser_r(0), 0x80);
  EXPECT_EQ(dispensed_tickets, 42u);
  ticket_dispenser_w(0, 0);
}

}  // namespace
