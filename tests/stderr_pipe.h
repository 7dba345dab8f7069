// Standard output or standard error into a pipe, or onto a pseudo terminal,
// for the length of a scope. A pipe is no file, so a file-size limit standing
// in for a full disk does not cut what is said (gtest's capture goes to a
// file). Up to 64 KB are kept.
#pragma once
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class FdCapture {
 public:
  explicit FdCapture(int fd, bool terminal = false) : fd_(fd) {
    std::fflush(nullptr);
    if (terminal) {
      reader_ = posix_openpt(O_RDWR | O_NOCTTY);
      if (reader_ < 0 || grantpt(reader_) != 0 || unlockpt(reader_) != 0) return;
      writer_ = open(ptsname(reader_), O_RDWR | O_NOCTTY);
      termios raw{};
      tcgetattr(writer_, &raw);
      cfmakeraw(&raw);  // no "\n" to "\r\n"
      tcsetattr(writer_, TCSANOW, &raw);
    } else {
      int ends[2];
      if (pipe(ends) != 0) return;
      reader_ = ends[0], writer_ = ends[1];
    }
    if (writer_ < 0) return;
    fcntl(reader_, F_SETFL, O_NONBLOCK);
    fcntl(writer_, F_SETFL, O_NONBLOCK);  // more than the pipe holds is dropped, never waited on
    saved_ = dup(fd);
    dup2(writer_, fd);
  }
  ~FdCapture() {
    restore();
    for (int end : {reader_, writer_})
      if (end >= 0) close(end);
  }
  FdCapture(const FdCapture&) = delete;
  FdCapture& operator=(const FdCapture&) = delete;

  bool ok() const { return saved_ >= 0; }

  // What was written so far; the descriptor is back in its place after it.
  std::string text() {
    restore();
    std::string said;
    char chunk[4096];
    ssize_t n = 0;
    while (reader_ >= 0 && (n = read(reader_, chunk, sizeof chunk)) > 0) said.append(chunk, size_t(n));
    return said;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(nullptr);
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
  }
  int fd_, reader_ = -1, writer_ = -1, saved_ = -1;
};

class StderrPipe : public FdCapture {
 public:
  StderrPipe() : FdCapture(STDERR_FILENO) {}
};
