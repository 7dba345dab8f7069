// Everything the error log receives while it lives, for the tests that check
// the system's own messages.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/errorlog.h"

class LogCapture {
 public:
  LogCapture() : stream_(open_memstream(&data_, &size_)) { errorlog_attach(stream_); }
  ~LogCapture() {
    errorlog_attach(nullptr);
    std::fclose(stream_);
    std::free(data_);
  }
  std::string text() {
    std::fflush(stream_);
    return std::string(data_, size_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  FILE* stream_ = nullptr;
};
