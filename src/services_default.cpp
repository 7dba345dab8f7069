// Weak stand-ins for the services of services.h. The sound and user
// interface modules replace them with their own definitions (the frame
// output is machine.cpp's).
#include "services.h"

__attribute__((weak)) void ui_draw_string(const char*, int, int) {}
