// Captures the error log while it lives: what the code under test logged.
#pragma once
#include <cstdio>
#include <string>

#include "core/errorlog.h"

class LogCapture {
 public:
  LogCapture() : file_(std::tmpfile()) { errorlog_attach(file_); }
  ~LogCapture() {
    errorlog_attach(nullptr);
    if (file_) std::fclose(file_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Everything logged so far.
  std::string text() {
    std::string out;
    if (!file_) return out;
    if (errorlog == file_) errorlog_flush();
    std::fflush(file_);
    std::rewind(file_);
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) out.append(buf, n);
    return out;
  }
  // Everything logged so far; the capture starts empty again.
  std::string take() {
    std::string out = text();
    errorlog_attach(nullptr);
    if (file_) std::fclose(file_);
    file_ = std::tmpfile();
    errorlog_attach(file_);
    return out;
  }

 private:
  FILE* file_;
};
