// The display: opens and closes the host display for the running machine and
// presents each emulated frame.
#pragma once

struct PixelBitmap;

PixelBitmap* osd_open_display(int width, int height, int depth, int video_attributes);
void osd_release_display();
// Once per emulated frame, after the draw hook and the user interface.
void osd_present_frame();
// Nonzero when the coming frame is not drawn.
int osd_frame_is_skipped();
