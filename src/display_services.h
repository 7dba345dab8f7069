// Services of the display layer that the snapshot writer calls. A weak
// default (display_services.cpp) holds until the display links its own.
#pragma once

// The red, green and blue (0..255) that the pixel value `pen` shows.
void osd_read_pen_rgb(int pen, int* r, int* g, int* b);
