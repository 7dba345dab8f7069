// The configuration file (orvo.cfg): sections of "key = value" texts read and
// written through the Allegro library's configuration routines. Only
// allegro_cfg.cpp sees Allegro; everything else uses these calls. Keys and
// sections compare without regard to case. Until a file is selected every
// read answers its default and writes are dropped.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// What a settings file (orvo.cfg, a CRC database) may hold: bytes, lines and
// sections (header lines). A larger file is neither read nor written; stderr
// and the error log say so.
inline constexpr size_t CONFIG_MAX_BYTES = size_t(8) << 20;
inline constexpr size_t CONFIG_MAX_LINES = 250000;
inline constexpr size_t CONFIG_MAX_SECTIONS = 1000;

// Starts the Allegro library (once; no system driver); the signal handlers
// are left as they were.
void config_library_start();
// Starts the library (once) and makes `path` the configuration file; a file
// selected before is written out first. Temporary files of runs killed while
// writing `path` are removed. False (and a message on stderr) when the file
// is larger than its bounds (then nothing is selected: every read answers
// its default and the file is left alone) or when no working copy can be
// made (then the settings are read, and a change fails the flush).
bool config_file_select(const char* path);
// Writes pending changes to disk and forgets the file: later reads give
// defaults, later writes are dropped.
bool config_file_release();
bool config_file_selected();
// Writes pending changes. The file is replaced whole (a temporary file and a
// rename) and only by complete settings; on any failure the previous file is
// kept, and stderr and the error log say so: false.
bool config_file_flush();

// The value, or `def` itself (the same pointer) when the key is missing.
const char* config_get_string(const char* section, const char* key, const char* def);
int config_get_int(const char* section, const char* key, int def);
float config_get_float(const char* section, const char* key, float def);
void config_set_string(const char* section, const char* key, const char* value);
void config_set_int(const char* section, const char* key, int value);
void config_set_float(const char* section, const char* key, float value);
// Keys of one section, in file order.
std::vector<std::string> config_section_keys(const char* section);

// Looks `key` of `section` up in another file of the same format (a CRC
// database) without disturbing the selected file: Found (and *value), Missing,
// or NoFile when the file is missing, unreadable or larger than its bounds
// (which stderr and the error log say). The file is read at each call.
enum class ConfigLookup { Found, Missing, NoFile };
ConfigLookup config_lookup_in(const char* path, const char* section, const char* key, std::string* value);
