// A full disk for the length of a scope: the writes of files replaced whole
// (safe_write_all) take `room` bytes in all, then fail with ENOSPC.
#pragma once
#include <cerrno>
#include <cstddef>

#include "platform/files/safe_file.h"

class FullDisk {
 public:
  explicit FullDisk(size_t room) {
    room_ = room;
    real_write_ = safe_file_write;
    safe_file_write = write;
  }
  ~FullDisk() { safe_file_write = real_write_; }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  static ssize_t write(int fd, const void* bytes, size_t count) {
    if (room_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    const ssize_t n = real_write_(fd, bytes, count < room_ ? count : room_);
    if (n > 0) room_ -= size_t(n);
    return n;
  }
  static inline size_t room_ = 0;
  static inline ssize_t (*real_write_)(int, const void*, size_t) = nullptr;
};
