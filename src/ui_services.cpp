#include "ui_services.h"

#include <cstdarg>
#include <cstdio>

#include "driver.h"
#include "errorlog.h"

__attribute__((weak)) void ui_show_message(const char* fmt, ...) {
  if (!errorlog) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(errorlog, fmt, args);
  va_end(args);
  std::fputc('\n', errorlog);
}


// Without the user interface the area is kept in the machine record, where
// the interface reads it.
__attribute__((weak)) void ui_orient_rect(int left, int top, int right, int bottom) {
  if (!Machine) return;
  Machine->ui_x = left;
  Machine->ui_y = top;
  Machine->ui_width = right - left + 1;
  Machine->ui_height = bottom - top + 1;
}

LoaderKeys loader_keys = {key_is_down, key_wait_code};

bool loader_abort_requested() {
  return loader_keys.is_down && loader_keys.is_down(STDKEY_LCONTROL) && loader_keys.is_down(STDKEY_C);
}
