// The one file that includes allegro.h: Allegro 4's configuration routines
// behind the small interface of config_file.h. The library is started with
// no system driver (no display, keyboard or sound), and the signal handlers
// that its start installs are put back to what they were.
//
// Allegro reads and rewrites a configuration file by name, in place. The
// user's orvo.cfg is never given to it: Allegro works on a copy in an
// anonymous memory file (memfd_create), named /proc/self/fd/N, so nothing
// lies beside orvo.cfg by name during a run and no link put there can be
// written through. At a flush the copy's bytes replace orvo.cfg whole
// (safe_replace_file: a new temporary file and a rename) when they differ.
//
// Each of Allegro's look-ups walks its whole list of lines, and pays most for
// each header on the way, so the number of look-ups a start makes stays small
// and fixed, and a file holds few sections: the sections are listed once
// (Allegro's listing compares each name with every name listed before it),
// and a section the settings do not hold (most systems' own) answers its
// defaults without a walk.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include "core/errorlog.h"
#include "core/machine_services.h"
#include "platform/config_file.h"
#include "platform/files/safe_file.h"

namespace {

bool started = false;
bool selected = false;
// The file the user keeps (orvo.cfg) and the bytes it holds.
std::string target_path;
std::string target_bytes;
bool target_exists = false;
// The memory file Allegro reads and rewrites (-1: the settings are held in
// Allegro's memory only), and the bytes it held when it last matched the
// user's file: as filled at the start, then as last written.
int working_fd = -1;
std::string working_bytes;
// A value was set since the user's file last matched the settings.
bool changed = false;

// Names as Allegro compares them (ustricmp): each character in lower case.
using Folded = std::u32string;
// The sections the settings hold ("[config]").
std::set<Folded> sections;

// ---- the bytes of a settings file ----

// Lines as Allegro splits them: a line ends at LF or CR, and CR LF or LF CR
// is one line end. `each(text, end)` gets each line's text and its line end
// (empty for a last line without one).
template <typename Each>
void each_line(std::string_view bytes, Each each) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      each(bytes.substr(pos), std::string_view());
      return;
    }
    size_t next = end + 1;
    if (next < bytes.size() && (bytes[next] == '\r' || bytes[next] == '\n') && bytes[next] != bytes[end]) next++;
    each(bytes.substr(pos, end - pos), bytes.substr(end, next - end));
    pos = next;
  }
}

// A line that may be a header: its first byte that is neither a blank nor
// part of a character beyond ASCII (Allegro skips the Unicode spaces too) is
// '['. Every header Allegro finds is one.
bool header_line(std::string_view text) {
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || static_cast<unsigned char>(c) >= 0x80) continue;
    return c == '[';
  }
  return false;
}

// Whether `bytes` stay within the bounds of a settings file, which a file is
// read within and written within.
bool within_bounds(std::string_view bytes) {
  if (bytes.size() > CONFIG_MAX_BYTES) return false;
  size_t lines = 0, headers = 0;
  each_line(bytes, [&](std::string_view text, std::string_view) {
    lines++;
    headers += header_line(text);
  });
  return lines <= CONFIG_MAX_LINES && headers <= CONFIG_MAX_SECTIONS;
}

// Allegro puts a new key after the last line of its section's first run of
// lines that are not empty, and that run goes on across a header that has no
// empty line before it: the key lands in the next section, where it is never
// found, and is added again at every run. An empty line before each such
// header keeps new keys in their own sections. Nothing else changes; the
// empty line ends as the line before it does, so it pairs with no CR or LF.
std::string with_empty_line_before_headers(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 64);
  bool first = true;
  bool previous_empty = false;
  std::string_view previous_end;
  each_line(bytes, [&](std::string_view text, std::string_view end) {
    if (header_line(text) && !first && !previous_empty) out.append(previous_end);
    out.append(text).append(end);
    first = false;
    previous_empty = text.empty();
    previous_end = end;
  });
  return out;
}

enum class FileRead { Absent, Read, TooLarge, Unreadable };

// A regular file's bytes, read up to the bounds of a settings file. A file
// that is missing is Absent; one that is there but is no regular file or
// cannot be read is Unreadable (*why says why), and must not be replaced.
FileRead read_settings_file(const std::string& path, std::string* bytes, std::string* why = nullptr) {
  bytes->clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return FileRead::Absent;
    if (why) *why = std::strerror(errno);
    return FileRead::Unreadable;
  }
  struct stat st;
  FileRead result = FileRead::Read;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result = FileRead::Unreadable;
    if (why) *why = "not a regular file";
  } else {
    bytes->reserve(size_t(std::min<off_t>(std::max<off_t>(st.st_size, 0), CONFIG_MAX_BYTES)));
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = FileRead::Unreadable;
        if (why) *why = std::strerror(errno);
      }
      if (n <= 0) break;
      if (bytes->size() + size_t(n) > CONFIG_MAX_BYTES) {
        result = FileRead::TooLarge;
        break;
      }
      bytes->append(chunk, size_t(n));
    }
  }
  ::close(fd);
  if (result == FileRead::Read && !within_bounds(*bytes)) result = FileRead::TooLarge;
  if (result != FileRead::Read) bytes->clear();
  return result;
}

// "8 MB, 250000 lines, 1000 sections"
std::string bounds_text() {
  char text[64];
  std::snprintf(text, sizeof text, "%zu MB, %zu lines, %zu sections", CONFIG_MAX_BYTES >> 20, CONFIG_MAX_LINES,
                CONFIG_MAX_SECTIONS);
  return text;
}

// A line "path text", on stderr and in the error log; the run goes on.
void say(const std::string& path, const std::string& text) {
  char line[512];
  std::snprintf(line, sizeof line, "%.300s %s\n", path.c_str(), text.c_str());
  std::fputs(line, stderr);
  logerror("%s", line);
}

void say_too_large(const std::string& path, const char* consequence) {
  say(path, "holds more than a settings file may (" + bounds_text() + "); " + consequence);
}

// ---- the working copy ----

// A memory file holding `bytes`, which Allegro opens by the returned name to
// read it and to rewrite it; -1 (and `why`) when the kernel has no memory
// files, the name does not open it or the bytes do not fit.
int make_working_copy(std::string_view bytes, std::string* name, std::string* why) {
  const int fd = memfd_create("orvo.cfg", MFD_CLOEXEC);
  if (fd < 0) {
    *why = std::string("memfd_create: ") + std::strerror(errno);
    return -1;
  }
  *name = "/proc/self/fd/" + std::to_string(fd);
  const int by_name = ::open(name->c_str(), O_RDWR | O_CLOEXEC);
  struct stat a, b;
  if (by_name < 0) {
    *why = *name + ": " + std::strerror(errno);
  } else if (fstat(fd, &a) != 0 || fstat(by_name, &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino) {
    *why = *name + " opens another file";
  } else if (!safe_write_all(fd, bytes)) {
    *why = std::string("write: ") + std::strerror(errno ? errno : EIO);
  } else {
    ::close(by_name);
    return fd;
  }
  if (by_name >= 0) ::close(by_name);
  ::close(fd);
  return -1;
}

bool read_working_copy(std::string* bytes) {
  struct stat st;
  if (fstat(working_fd, &st) != 0) return false;
  bytes->resize(size_t(st.st_size));
  size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t n = pread(working_fd, bytes->data() + done, bytes->size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// A file-size limit (ulimit -f) cuts a memory file as it cuts any other: a
// copy as long as the limit may have been cut short.
bool may_be_cut_by_size_limit(size_t size) {
  struct rlimit limit;
  return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size >= limit.rlim_cur;
}

void report(const std::string& what) {
  machine_report_save_failure("%s could not be written (%s); the previous file is kept", target_path.c_str(),
                              what.c_str());
}

// Allegro writes its copy only when it holds a change it has not written;
// after a write that failed it holds none. Removing a key that no file can
// hold (its name has a space and an '=') changes nothing and makes it write.
void make_allegro_write() { set_config_string(nullptr, "orvo = unwritten", nullptr); }

bool write_out() {
  if (!selected) return true;
  if (working_fd < 0) {
    if (!changed) return true;
    report("no working copy can be made");
    return false;
  }
  if (changed) make_allegro_write();
  flush_config_file();
  std::string bytes;
  if (!read_working_copy(&bytes)) {
    report("the working copy cannot be read");
    return false;
  }
  if (changed && may_be_cut_by_size_limit(bytes.size())) {
    report("the settings were cut short");
    return false;
  }
  if (bytes != working_bytes && !(target_exists && bytes == target_bytes)) {
    // The empty lines put before headers, or the new keys, may take the
    // settings past what the next run reads.
    if (!within_bounds(bytes)) {
      report("it would hold more than a settings file may: " + bounds_text());
      return false;
    }
    std::string why;
    if (!safe_replace_file(target_path, bytes, &why)) {
      report(why);
      return false;
    }
    target_bytes = bytes;
    target_exists = true;
  }
  working_bytes = std::move(bytes);
  changed = false;
  return true;
}

Folded folded(const char* name) {
  Folded out;
  for (int c; (c = utolower(ugetxc(&name))) != 0;) out.push_back(char32_t(c));
  return out;
}

// Allegro's form of a section's name: in brackets.
Folded section_name(const char* section) {
  std::string name = section;
  if (name.front() != '[') name.insert(name.begin(), '[');
  if (name.back() != ']') name.push_back(']');
  return folded(name.c_str());
}

void list_sections() {
  sections.clear();
  const char** names = nullptr;
  const int n = list_config_sections(&names);
  for (int i = 0; i < n; i++) sections.insert(folded(names[i]));
  free_config_entries(&names);
}

// False only for a named section the settings do not hold: no key of it can
// be found. A name Allegro gives its own meaning ("#...") is looked in.
bool may_hold(const char* section) {
  if (!section || !*section || *section == '#' || (*section == '[' && section[1] == '#')) return true;
  return sections.count(section_name(section)) != 0;
}

// A value set; one that is not empty makes its section.
void note_set(const char* section, bool makes_section) {
  changed = true;
  if (makes_section && section && *section) sections.insert(section_name(section));
}

void start_library() {
  if (started) return;
  struct sigaction saved[NSIG];
  for (int s = 1; s < NSIG; s++) sigaction(s, nullptr, &saved[s]);
  install_allegro(SYSTEM_NONE, &errno, atexit);
  for (int s = 1; s < NSIG; s++) sigaction(s, &saved[s], nullptr);
  started = true;
}

}  // namespace

void config_library_start() { start_library(); }

bool config_file_select(const char* path) {
  start_library();
  config_file_release();
  target_path = path;
  // Temporary files of runs killed while they replaced the file, and the
  // working copies that earlier versions kept beside it.
  safe_temp_remove_stale(target_path);
  std::string unreadable;
  const FileRead read = read_settings_file(target_path, &target_bytes, &unreadable);
  target_exists = read == FileRead::Read;
  changed = false;
  if (read == FileRead::TooLarge) {
    say_too_large(target_path, "it is neither read nor written, and the defaults are used");
    return false;
  }
  if (read == FileRead::Unreadable) {
    // The user's settings are there but out of reach: they are kept as they
    // are, never replaced by the defaults.
    say(target_path, "cannot be read (" + unreadable + "); it is not written, and the defaults are used");
    return false;
  }
  working_bytes = with_empty_line_before_headers(target_bytes);
  std::string name, why;
  working_fd = make_working_copy(working_bytes, &name, &why);
  selected = true;
  if (working_fd < 0) {
    std::fprintf(stderr, "%s: no working copy can be made (%s); changed settings are not kept\n", path, why.c_str());
    set_config_data(working_bytes.data(), int(working_bytes.size()));
    list_sections();
    return false;
  }
  set_config_file(name.c_str());
  list_sections();
  return true;
}

bool config_file_release() {
  if (!selected) return true;
  const bool ok = write_out();
  // An in-memory empty configuration: nothing more reaches the file, and no
  // later descriptor of this number is ever written by name.
  set_config_data("", 0);
  if (working_fd >= 0) ::close(working_fd);
  working_fd = -1;
  working_bytes.clear();
  sections.clear();
  changed = false;
  selected = false;
  return ok;
}

bool config_file_selected() { return selected; }

bool config_file_flush() { return write_out(); }

const char* config_get_string(const char* section, const char* key, const char* def) {
  return selected && may_hold(section) ? get_config_string(section, key, def) : def;
}

int config_get_int(const char* section, const char* key, int def) {
  return selected && may_hold(section) ? get_config_int(section, key, def) : def;
}

float config_get_float(const char* section, const char* key, float def) {
  return selected && may_hold(section) ? get_config_float(section, key, def) : def;
}

void config_set_string(const char* section, const char* key, const char* value) {
  if (!selected) return;
  set_config_string(section, key, value);
  note_set(section, value && *value);
}

void config_set_int(const char* section, const char* key, int value) {
  if (!selected) return;
  set_config_int(section, key, value);
  note_set(section, true);
}

void config_set_float(const char* section, const char* key, float value) {
  if (!selected) return;
  set_config_float(section, key, value);
  note_set(section, true);
}

std::vector<std::string> config_section_keys(const char* section) {
  std::vector<std::string> keys;
  if (!selected) return keys;
  const char** names = nullptr;
  int n = list_config_entries(section, &names);
  for (int i = 0; i < n; i++) keys.emplace_back(names[i]);
  free_config_entries(&names);
  return keys;
}

ConfigLookup config_lookup_in(const char* path, const char* section, const char* key, std::string* value) {
  std::string bytes;
  const FileRead read = read_settings_file(path, &bytes);
  if (read == FileRead::TooLarge) say_too_large(path, "it is not read");
  if (read != FileRead::Read) return ConfigLookup::NoFile;
  start_library();
  // The configuration stack keeps orvo.cfg aside while the other file's
  // bytes are looked up in memory: nothing is ever written to that file.
  push_config_state();
  set_config_data(bytes.data(), int(bytes.size()));
  const char* v = get_config_string(section, key, nullptr);
  const bool found = v != nullptr;
  if (found) *value = v;
  pop_config_state();
  return found ? ConfigLookup::Found : ConfigLookup::Missing;
}
