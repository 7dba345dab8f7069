// Operations of neighbouring subsystems that the core calls: the sound
// system's reset, the user interface's text line and the machine lifecycle's
// frame output (the input ports are inptport.h). The core calls them through
// `core_services`, which starts as the real operations; tests put doubles there.
#pragma once

// Sound system: resets the sound chips; every machine reset, before the CPUs.
void snd_system_reset();

// User interface: one line of text in the UI font at x, y of the screen bitmap.
void ui_draw_string(const char* text, int x, int y);

// Machine lifecycle: renders, draws and presents one frame; 1 when the user
// asked to quit (machine.cpp).
int machine_draw_frame();

struct CoreServices {
  void (*sound_reset)();
  void (*draw_string)(const char* text, int x, int y);
  int (*draw_frame)();
};
extern CoreServices core_services;
// The real operations (what core_services starts as).
extern const CoreServices core_services_default;
