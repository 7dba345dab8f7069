// The configuration calls with no configuration file behind them: every read
// answers its default, writes are dropped, and no other file is read. The
// core's tests link this in place of the Allegro-backed file of the program.
#include "platform/config_file.h"

void config_library_start() {}
bool config_file_select(const char*) { return false; }
bool config_file_release() { return true; }
bool config_file_selected() { return false; }
bool config_file_flush() { return true; }

const char* config_get_string(const char*, const char*, const char* def) { return def; }
int config_get_int(const char*, const char*, int def) { return def; }
float config_get_float(const char*, const char*, float def) { return def; }
void config_set_string(const char*, const char*, const char*) {}
void config_set_int(const char*, const char*, int) {}
void config_set_float(const char*, const char*, float) {}
std::vector<std::string> config_section_keys(const char*) { return {}; }

ConfigLookup config_lookup_in(const char*, const char*, const char*, std::string*) { return ConfigLookup::NoFile; }
