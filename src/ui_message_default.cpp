// Stand-in for the user interface's message line until the user interface is
// linked in (a weak symbol: the real one replaces it). The text goes to the
// error log instead.
#include <cstdarg>
#include <cstdio>

#include "errorlog.h"
#include "ui_services.h"

__attribute__((weak)) void ui_show_message(const char* fmt, ...) {
  char text[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  logerror("%s\n", text);
}
