// Operations of neighbouring subsystems that the core calls: the sound system,
// the user interface and the machine lifecycle's frame output (the input
// ports are inptport.h).
// Their modules own and define them; until a module lands, services_default.cpp
// gives weak definitions that do nothing, so that every program links.
#pragma once

// Sound system: resets the sound chips; every machine reset, before the CPUs.
void snd_system_reset();

// User interface: one line of text in the UI font at x, y of the screen bitmap.
void ui_draw_string(const char* text, int x, int y);

// Machine lifecycle: renders, draws and presents one frame; 1 when the user
// asked to quit.
int machine_draw_frame();
