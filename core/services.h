// Operations of the layers above that the core calls: the sound system's
// reset, the user interface's text line and message line, the input ports'
// frame updates, the machine lifecycle's frame output and its frame-skip
// decision. The core calls them
// through `core_services`, which starts as do-nothing operations; the machine
// lifecycle puts the real ones there when a machine starts (its
// `machine_core_services`), and tests put doubles there.
#pragma once

struct CoreServices {
  void (*sound_reset)();
  void (*draw_string)(const char* text, int x, int y);
  int (*draw_frame)();
  void (*inputs_update)();       // the input ports read at each frame's start
  void (*inputs_vblank_done)();  // and at the end of its vertical blank
  void (*show_message)(const char* text);  // one line on the message line
  int (*frame_is_skipped)();  // nonzero when the frame being emulated will not be shown
};
extern CoreServices core_services;
// The do-nothing operations (what core_services starts as); show_message
// writes to the error log.
extern const CoreServices core_services_default;
