// Files replaced whole: the new bytes go to a temporary file beside the
// target, "<target>.tmp.<pid>.XXXXXX", renamed over the target only when every
// write, the flush and the close succeeded. A run killed while writing leaves
// at most such a temporary file, which the next run removes.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

// A new temporary file beside `target` (mode 0600 until the caller changes
// it); its descriptor, or -1 with errno set.
int safe_temp_open(const std::string& target, std::string* temp);

// Removes the temporary files beside `target` whose process no longer runs.
void safe_temp_remove_stale(const std::string& target);

// Replaces `target` by `bytes` through a temporary file; false, with the
// target as it was, when anything fails (`why` then says what). `sync` waits
// until the bytes are on the disk before the rename (settings); a file
// rewritten at every change (a virtual floppy) leaves that to the kernel.
bool safe_replace_file(const std::string& target, std::string_view bytes, std::string* why = nullptr,
                       bool sync = true);

// Writes all of `bytes` to `fd` through safe_file_write, again after a short
// or interrupted write; false when a write fails (errno set) or takes nothing.
bool safe_write_all(int fd, std::string_view bytes);

// The writes of safe_write_all (safe_replace_file's into its temporary file,
// the settings' working copy): ::write, unless a test puts a full disk in
// its place.
extern ssize_t (*safe_file_write)(int fd, const void* bytes, size_t count);
