// Host input devices: keyboard, joysticks, mouse and the keyboard LEDs.
#pragma once

void input_open_devices();
void input_close_devices();
void osd_keyboard_led(int led, int on);
