// Questions the emulation asks of the display between frames. A weak default
// (display_services.cpp) holds until the display links its own.
#pragma once

// 1 when the frame now being emulated will not be drawn (frame skipping).
int osd_frame_is_skipped();
