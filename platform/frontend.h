// The program's front end: the steps of `main` (error log, libraries, signal
// handlers, configuration file, front-end commands, input playback and
// recording, the choice of the system, image names and options), the system
// lookup and the listing, verification and identification commands. Every
// function that walks the systems takes the driver list as a parameter, the
// program's own list by default, so that tests run them on fixture lists.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/driver.h"

struct OsdFile;

// What frontend_run_command answers when the line holds no command.
inline constexpr int FRONTEND_NO_COMMAND = 1234;

// --- system lookup ---
// The fuzzy lookup's mismatch score of a typed word against a description:
// the runs of description characters the word skips plus the typed
// characters left unplaced; lower is better.
int frontend_name_mismatch_score(const char* typed, const char* description);
// Exact match of a short name (ignoring case), else the best fuzzy match of
// the descriptions; -1 when the list has no candidate. *fuzzy tells which.
int frontend_find_system(const char* word, bool* fuzzy, const SystemDriver* const* list = drivers);

// --- the steps of main ---
struct FrontendRun {
  const SystemDriver* const* list = drivers;
  int argc = 0;
  char** argv = nullptr;
  const char* playback_name = nullptr;
  OsdFile* playback = nullptr;
  OsdFile* record = nullptr;
  const char* record_name = nullptr;
  FILE* log = nullptr;
  int system_index = -1;
  int system_word_index = -1;  // 0 when the system came from a playback header
  const char* system_word = nullptr;
  bool from_playback = false;
};

// Step 1: -ignorecfg, -log (error.log; an earlier handle is closed) and the
// -playback name.
void frontend_prescan(FrontendRun& run);
// Step 8: opens the playback file and reads its header; a header naming a
// system chooses it. A file shorter than the header plays from its start.
// False (message printed) when the recording cannot be read: the run does
// not start.
bool frontend_open_playback(FrontendRun& run);
// Step 9: the system word (the first word that is neither an option nor an
// option's value) and the lookup; false (message printed) when no system
// can be chosen.
bool frontend_choose_system(FrontendRun& run);
// After step 11: a line on stderr for each option word that no reader and no
// command knows; the run goes on.
void frontend_warn_unknown_options(int argc, char** argv);
// Step 13: the last -record word becomes the recording; its 32-byte header
// names the system. False (message printed) when it cannot be written: the
// run does not start.
bool frontend_open_record(FrontendRun& run);
// Step 15: closes the log, the playback and the record files; a recording
// that could not be written whole is reported (machine_report_save_failure).
void frontend_close_files(FrontendRun& run);
// The whole program: the 15 steps; the exit status.
int frontend_main(int argc, char** argv, const SystemDriver* const* list = drivers);
// Answers the playback's "[press return]"; reads one character by default.
extern int (*frontend_read_key)();

// --- listing, verification and identification commands ---
int frontend_run_command(int argc, char** argv, const SystemDriver* const* list = drivers);
// Every command word frontend_run_command knows (with its dash).
std::vector<std::string> frontend_command_words();
// 0 when the name matches the pattern (8 characters, '*' and '?').
int frontend_match_pattern(const char* pattern, const char* name);
void frontend_report_rom_match(const char* name, uint32_t crc, uint64_t length,
                               const SystemDriver* const* list = drivers);
void frontend_ident_file(const char* path, const SystemDriver* const* list = drivers);
void frontend_ident_path(const char* path, int descend, const SystemDriver* const* list = drivers);
void frontend_ident_zip(const char* path, const SystemDriver* const* list = drivers);
void frontend_ident_dir(const char* path, const SystemDriver* const* list = drivers);

// The identification state of -isknown.
enum IdentState : int { IDENT_ERROR = 0, IDENT_KNOWN = 1, IDENT_UNKNOWN = 2, IDENT_PARTKNOWN = 3 };
struct IdentRun {
  int state = IDENT_ERROR;
  bool quiet = false;
  bool failed = false;  // a path could not be read: the command fails
  int examined = 0;     // files and members reported
};
extern IdentRun ident_run;
