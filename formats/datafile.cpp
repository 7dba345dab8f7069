/*
 * Finds a system's text entries by scanning a file line by line and joins them into the caller's
 * buffer. datafile_load_history does one lookup in each of the two files, and a lookup tries the
 * driver first, then follows cloneof until some system has an entry. Nothing is cached, so each
 * attempt opens the file and reads it from the top.
 */
#include "formats/datafile.h"

#include <strings.h>

#include <cstring>
#include <fstream>

#include "core/driver.h"
#include "core/host/options.h"
#include "core/text_fields.h"

namespace {

// Names are trimmed and compared whole, ignoring case: " ColecoA" matches colecoa, while coleco
// does not.
bool lists_system(const std::string& names, const char* system) {
  return !for_each_field(names, ",", [&](std::string_view field) {
    const size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos) return true;
    const std::string name(field.substr(first, field.find_last_not_of(" \t\r") - first + 1));
    return strcasecmp(name.c_str(), system) != 0;
  });
}

// The entry of the system or, for a clone without one, of its parents.
bool find_for_driver(const std::string& path, const SystemDriver* driver, std::string* text) {
  for (const SystemDriver* d = driver; d; d = d->cloneof)
    if (datafile_find_entry(path.c_str(), d->name, text)) return true;
  return false;
}

}  // namespace

bool datafile_find_entry(const char* path, const char* system, std::string* text) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  bool inside = false;
  text->clear();
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inside) {
      if (line.compare(0, 6, "$info=") == 0 && lists_system(line.substr(6), system)) inside = true;
      continue;
    }
    // Tested before the section marks below, which would otherwise swallow "$end" and let the text
    // run on into later entries.
    if (line.compare(0, 4, "$end") == 0) return true;
    if (!line.empty() && line[0] == '$') continue;
    *text += line;
    *text += '\n';
  }
  // An entry cut off by the end of the file still counts.
  return inside;
}

int datafile_load_history(const SystemDriver* driver, char* buffer, int size) {
  if (!driver || !buffer || size <= 0) return 1;
  buffer[0] = '\0';
  std::string history, info, text;
  const bool has_history = find_for_driver(platform_options.historyfile, driver, &history);
  const bool has_info = find_for_driver(platform_options.infofile, driver, &info);
  if (!has_history && !has_info) return 1;
  text = history;
  if (has_history && has_info) text += '\n';
  text += info;
  // One byte is kept for the NUL: with size 10, a text of 25 characters is cut to 9.
  const size_t n = std::min(text.size(), size_t(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return 0;
}
