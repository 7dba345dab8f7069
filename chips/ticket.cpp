// Prize ticket dispenser.
#include "chips/ticket.h"

#include "chips/chip_timer.h"
#include "core/host/input.h"
#include "input/settings.h"

namespace {

constexpr int active_bit = 0x80;
constexpr int ticket_led = 2;

// The level fields hold 0 or 0x80, never 1, so they compare directly with a masked port byte or
// with status.
struct Dispenser {
  int time_msec = 0;
  int motoron = 0;
  int ticketdispensed = 0;
  int ticketnotdispensed = active_bit;
  int status = active_bit;
  int power = 0;
  ChipTimer timer;
} d;

double half_cycle() { return d.time_msec * 0.001; }

}  // namespace

void ticket_dispenser_init(int msec, int motor_on_high, int status_active_high) {
  // A toggle still pending from before would run a second chain of toggles
  // beside the next motor-on's.
  d.timer.discard();
  d.time_msec = msec;
  d.motoron = motor_on_high ? active_bit : 0;
  d.ticketdispensed = status_active_high ? active_bit : 0;
  d.ticketnotdispensed = d.ticketdispensed ^ active_bit;
  d.power = 0;
  d.status = d.ticketnotdispensed;
}

int ticket_dispenser_r(int) { return d.status; }

void ticket_dispenser_w(int, int data) {
  if ((data & active_bit) == d.motoron) {
    // Writing motor-on again must not restart the running half cycle.
    if (d.power) return;
    d.timer.take(timer_add_oneshot(half_cycle(), 0, ticket_dispenser_toggle));
    d.power = 1;
    d.status = d.ticketnotdispensed;
  } else if (d.power) {
    // Cancels the pending toggle; status keeps the level it had when the motor stopped.
    d.timer.discard();
    osd_keyboard_led(ticket_led, 0);
    d.power = 0;
  }
}

void ticket_dispenser_toggle(int) {
  // Each call flips the level and arms the next. Motor-on starts from "not dispensed", so at 100
  // ms the first ticket comes after 100 ms and the others 200 ms apart.
  if (d.power) {
    d.status ^= active_bit;
    timer_restart(d.timer.record, half_cycle());
  } else {
    d.timer.forget();
  }
  if (d.status == d.ticketdispensed) {
    osd_keyboard_led(ticket_led, 1);
    ++dispensed_tickets;
  } else {
    osd_keyboard_led(ticket_led, 0);
  }
}
