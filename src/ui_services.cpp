#include "ui_services.h"

#include <cstdarg>
#include <cstdio>

#include "errorlog.h"

__attribute__((weak)) void ui_show_message(const char* fmt, ...) {
  if (!errorlog) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(errorlog, fmt, args);
  va_end(args);
  std::fputc('\n', errorlog);
}

LoaderKeys loader_keys = {key_is_down, key_wait_code};

bool loader_abort_requested() {
  return loader_keys.is_down && loader_keys.is_down(STDKEY_LCONTROL) && loader_keys.is_down(STDKEY_C);
}
