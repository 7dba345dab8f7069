// Prize ticket dispenser on one port bit (0x80).
//
// The emulated program switches the motor with a port write and reads back a
// status bit that toggles every `msec` milliseconds while the motor runs; one
// ticket comes out at each change into the "dispensed" level, which lights
// keyboard LED 2 and counts in dispensed_tickets (kept in the per-system
// settings file beside the coin counters, so it is never reset here).
#pragma once

// motor_on_high: bit 7 set in a write runs the motor (else clear runs it);
// status_active_high: bit 7 set in the status means a ticket is out.
void ticket_dispenser_init(int msec, int motor_on_high, int status_active_high);
int ticket_dispenser_r(int offset);
void ticket_dispenser_w(int offset, int data);
void ticket_dispenser_toggle(int param);  // the toggle timer's callback
