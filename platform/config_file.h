// The configuration file (orvo.cfg): sections of "key = value" texts read and
// written through the Allegro library's configuration routines. Only
// allegro_cfg.cpp sees Allegro; everything else uses these calls. Keys and
// sections compare without regard to case. Until a file is selected every
// read answers its default and writes are dropped.
#pragma once
#include <map>
#include <string>
#include <vector>

// Starts the Allegro library (once; no system driver); the signal handlers
// are left as they were.
void config_library_start();
// Starts the library (once) and makes `path` the configuration file; a file
// selected before is written out first. Temporary files of runs killed while
// writing `path` are removed. False (and a message on stderr) when no working
// copy can be made: then nothing is selected.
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

// Reads one section of another file of the same format into `table` (keys in
// lower case) without disturbing the selected file. False when the file is
// missing.
bool config_read_table(const char* path, const char* section, std::map<std::string, std::string>* table);
