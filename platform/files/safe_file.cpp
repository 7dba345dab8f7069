/*
 * Replaces a file by way of a temporary sibling and clears siblings that ended processes left. The
 * replacement opens the sibling, sets its mode, writes, optionally syncs, closes and renames, and
 * the first failing step ends in unlinking it. The pid that goes into the temporary name is what
 * the cleanup later parses to tell a live writer from a dead one, so both must agree on the name's
 * form.
 */
#include "platform/files/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// The directory part of a path ("." for a bare name) and the rest.
void split(const std::string& path, std::string* dir, std::string* name) {
  // "cfg/a.cfg" gives "cfg" and "a.cfg"; "/a.cfg" gives "/" and "a.cfg".
  const size_t slash = path.rfind('/');
  *dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ssize_t (*safe_file_write)(int fd, const void* bytes, size_t count) = ::write;

bool safe_write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = safe_file_write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // If 4 of 10 bytes were taken, the next call offers 6 from offset 4.
    done += size_t(n);
  }
  return true;
}

int safe_temp_open(const std::string& target, std::string* temp) {
  *temp = target + ".tmp." + std::to_string(getpid()) + ".XXXXXX";
  // mkostemp fills in the X's in place, so *temp then holds the name to rename or unlink.
  return mkostemp(temp->data(), O_CLOEXEC);
}

void safe_temp_remove_stale(const std::string& target) {
  std::string dir, name;
  split(target, &dir, &name);
  const std::string prefix = name + ".tmp.";
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    const char* entry = e->d_name;
    if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) continue;
    // "<pid>.XXXXXX" after the prefix, the pid of a process that has ended.
    char* end = nullptr;
    const long pid = std::strtol(entry + prefix.size(), &end, 10);
    // For target "a.cfg", "a.cfg.tmp.812.Qx3ZpL" passes: 812 is read, then a dot and six
    // characters.
    if (pid <= 0 || end == entry + prefix.size() || *end != '.' || std::strlen(end + 1) != 6) continue;
    // Signal 0 only probes; an error other than ESRCH, such as EPERM, leaves the file alone.
    if (pid == long(getpid()) || kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = dir + "/" + entry;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
  }
  closedir(d);
}

bool safe_replace_file(const std::string& target, std::string_view bytes, std::string* why, bool sync) {
  auto fail = [&](const char* what, int err) {
    if (why) *why = std::string(what) + ": " + std::strerror(err);
    return false;
  };
  std::string temp;
  const int fd = safe_temp_open(target, &temp);
  if (fd < 0) return fail("no temporary file", errno);
  // The new file keeps the old one's permissions, or gets the usual ones.
  struct stat st;
  mode_t mode = 0;
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
  } else {
    // umask can be read only by setting it, hence the restore; 022 yields mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int err = 0;
  const char* what = nullptr;
  if (fchmod(fd, mode) != 0) err = errno, what = "permissions";
  else if (!safe_write_all(fd, bytes)) err = errno ? errno : EIO, what = "write";
  else if (sync && fsync(fd) != 0) err = errno, what = "sync";
  // The close runs after a failed step too, but `what` keeps the first error.
  if (::close(fd) != 0 && !what) err = errno, what = "close";
  if (!what && std::rename(temp.c_str(), target.c_str()) != 0) err = errno, what = "rename";
  if (what) {
    unlink(temp.c_str());
    return fail(what, err);
  }
  return true;
}
