// Standard error into a pipe for the length of a scope. A pipe is no file,
// so a file-size limit standing in for a full disk does not cut what is said
// (gtest's capture goes to a file). Up to 64 KB are kept.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class StderrPipe {
 public:
  StderrPipe() {
    std::fflush(stderr);
    if (pipe(fds_) != 0) return;
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    fcntl(fds_[1], F_SETFL, O_NONBLOCK);  // more than the pipe holds is dropped, never waited on
    saved_ = dup(STDERR_FILENO);
    dup2(fds_[1], STDERR_FILENO);
  }
  ~StderrPipe() {
    restore();
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  StderrPipe(const StderrPipe&) = delete;
  StderrPipe& operator=(const StderrPipe&) = delete;

  // What was written so far; standard error is back in its place after it.
  std::string text() {
    restore();
    std::string said;
    char chunk[4096];
    ssize_t n = 0;
    while (fds_[0] >= 0 && (n = read(fds_[0], chunk, sizeof chunk)) > 0) said.append(chunk, size_t(n));
    return said;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  int fds_[2] = {-1, -1};
  int saved_ = -1;
};
