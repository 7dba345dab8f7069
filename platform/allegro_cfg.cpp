// The one file that includes allegro.h: Allegro 4's configuration routines
// behind the small interface of config_file.h. The library is started with
// no system driver (no display, keyboard or sound), and the signal handlers
// that its start installs are put back to what they were.
#include <sys/stat.h>

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cctype>

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include "platform/config_file.h"

namespace {

bool started = false;
bool selected = false;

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

void config_file_select(const char* path) {
  start_library();
  set_config_file(path);
  selected = true;
}

void config_file_release() {
  if (!selected) return;
  flush_config_file();
  // An in-memory empty configuration: nothing more reaches the file.
  set_config_data("", 0);
  selected = false;
}

bool config_file_selected() { return selected; }

void config_file_flush() {
  if (selected) flush_config_file();
}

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
