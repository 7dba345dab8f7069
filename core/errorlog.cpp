#include "core/errorlog.h"

#include <cstdarg>

FILE* errorlog = nullptr;
static bool errorlog_owned = false;  // opened here, so closed here

void errorlog_close() {
  if (errorlog && errorlog_owned) std::fclose(errorlog);
  errorlog = nullptr;
  errorlog_owned = false;
}

void errorlog_attach(FILE* f) {
  errorlog_close();
  errorlog = f;
}

bool errorlog_open(const char* path) {
  FILE* f = std::fopen(path, "w");
  if (!f) return false;
  errorlog_attach(f);
  errorlog_owned = true;
  return true;
}

void logerror(const char* fmt, ...) {
  if (!errorlog) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(errorlog, fmt, args);
  va_end(args);
  std::fflush(errorlog);
}
