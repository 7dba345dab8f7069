// The one file that includes allegro.h: Allegro 4's configuration routines
// behind the small interface of config_file.h. The library is started with
// no system driver (no display, keyboard or sound), and the signal handlers
// that its start installs are put back to what they were.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cctype>

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include "core/machine_services.h"
#include "platform/config_file.h"
#include "platform/files/safe_file.h"

namespace {

bool started = false;
bool selected = false;
// The file the user keeps (orvo.cfg), the private copy that Allegro reads and
// rewrites in place, and the bytes the user's file holds. The user's file is
// only ever replaced whole, through a temporary file and a rename.
std::string target_path;
std::string working_path;
std::string target_bytes;
bool target_exists = false;

bool read_file(const std::string& path, std::string* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  char chunk[4096];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Every section's keys and values of the current configuration.
using ConfigTable = std::map<std::string, std::map<std::string, std::string>>;
ConfigTable current_table() {
  ConfigTable table;
  const char** sections = nullptr;
  const int n = list_config_sections(&sections);
  std::vector<std::string> names = {""};
  for (int i = 0; i < n; i++) names.emplace_back(sections[i]);
  free_config_entries(&sections);
  for (const std::string& section : names) {
    const char* s = section.empty() ? nullptr : section.c_str();
    const char** keys = nullptr;
    const int k = list_config_entries(s, &keys);
    for (int i = 0; i < k; i++) {
      const char* v = get_config_string(s, keys[i], "");
      table[section][keys[i]] = v ? v : "";
    }
    free_config_entries(&keys);
  }
  return table;
}

ConfigTable selected_table;  // the settings read, when they are held in memory only

void report(const std::string& what) {
  machine_report_save_failure("%s could not be written (%s); the previous file is kept", target_path.c_str(),
                              what.c_str());
}

// Allegro writes its copy; the bytes it wrote must read back as the settings
// it holds (a full disk cuts them) before they replace the user's file.
bool write_out() {
  if (!selected) return true;
  if (working_path.empty()) {  // no working copy could be made
    if (current_table() == selected_table) return true;
    report("no temporary file can be made");
    return false;
  }
  const ConfigTable held = current_table();
  // Allegro writes only what it has not written: setting a value again makes
  // it write the whole file even after a write that failed.
  for (const auto& [section, keys] : held) {
    const auto key = std::find_if(keys.begin(), keys.end(), [](const auto& kv) { return !kv.second.empty(); });
    if (key == keys.end()) continue;
    set_config_string(section.empty() ? nullptr : section.c_str(), key->first.c_str(), key->second.c_str());
    break;
  }
  flush_config_file();
  std::string bytes;
  if (!read_file(working_path, &bytes)) {
    report("the working copy cannot be read");
    return false;
  }
  if (target_exists && bytes == target_bytes) return true;
  if (!target_exists && bytes.empty()) return true;
  push_config_state();
  set_config_data(bytes.data(), int(bytes.size()));
  const bool complete = current_table() == held;
  pop_config_state();
  if (!complete) {
    report("the settings were cut short");
    return false;
  }
  std::string why;
  if (!safe_replace_file(target_path, bytes, &why)) {
    report(why);
    return false;
  }
  target_bytes = bytes;
  target_exists = true;
  return true;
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
  safe_temp_remove_stale(target_path);
  struct stat st;
  target_exists = stat(path, &st) == 0 && S_ISREG(st.st_mode) && read_file(target_path, &target_bytes);
  if (!target_exists) target_bytes.clear();
  // The working copy lies beside the file, or in the temporary directory
  // when that directory may not be written.
  int fd = safe_temp_open(target_path, &working_path);
  if (fd < 0) {
    const char* tmp = std::getenv("TMPDIR");
    const size_t slash = target_path.rfind('/');
    const std::string aside = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvo-" +
                              target_path.substr(slash == std::string::npos ? 0 : slash + 1);
    safe_temp_remove_stale(aside);
    fd = safe_temp_open(aside, &working_path);
  }
  bool ok = fd >= 0;
  if (!ok) std::fprintf(stderr, "%s: no temporary file can be made; changed settings are not kept\n", path);
  if (ok) {
    ok = ::write(fd, target_bytes.data(), target_bytes.size()) == ssize_t(target_bytes.size());
    ok = ::close(fd) == 0 && ok;
  }
  selected = true;
  if (!ok) {
    // The settings are read from memory; changes cannot be kept.
    if (fd >= 0) unlink(working_path.c_str());
    working_path.clear();
    set_config_data(target_bytes.data(), int(target_bytes.size()));
    selected_table = current_table();
    return false;
  }
  set_config_file(working_path.c_str());
  return true;
}

bool config_file_release() {
  if (!selected) return true;
  const bool ok = write_out();
  // An in-memory empty configuration: nothing more reaches the file.
  set_config_data("", 0);
  if (!working_path.empty()) unlink(working_path.c_str());
  working_path.clear();
  selected = false;
  return ok;
}

bool config_file_selected() { return selected; }

bool config_file_flush() { return write_out(); }

const char* config_get_string(const char* section, const char* key, const char* def) {
  return selected ? get_config_string(section, key, def) : def;
}

int config_get_int(const char* section, const char* key, int def) {
  return selected ? get_config_int(section, key, def) : def;
}

float config_get_float(const char* section, const char* key, float def) {
  return selected ? get_config_float(section, key, def) : def;
}

void config_set_string(const char* section, const char* key, const char* value) {
  if (selected) set_config_string(section, key, value);
}

void config_set_int(const char* section, const char* key, int value) {
  if (selected) set_config_int(section, key, value);
}

void config_set_float(const char* section, const char* key, float value) {
  if (selected) set_config_float(section, key, value);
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

bool config_read_table(const char* path, const char* section, std::map<std::string, std::string>* table) {
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  start_library();
  // The configuration stack keeps orvo.cfg aside while the other file is
  // read; the other file is never written, so nothing is flushed into it.
  push_config_state();
  set_config_file(path);
  const char** names = nullptr;
  int n = list_config_entries(section, &names);
  for (int i = 0; i < n; i++) {
    std::string key = names[i];
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    const char* value = get_config_string(section, names[i], "");
    table->emplace(key, value ? value : "");
  }
  free_config_entries(&names);
  pop_config_state();
  return true;
}
