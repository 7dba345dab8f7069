// The ROM and sample set audit: checks a system's ROM files (under its own
// name, its parent's and its grandparent's, by file name and then by CRC
// name, in the ROM search path) and its sample files, without loading them.
//
// Per ROM the audit finds one of the AuditRomStatus values; per set a
// verdict (AuditResult) that the front end turns into "is good", "is bad" or
// "is best available" and into its exit status. Problems are reported one
// line per ROM through the caller's printer:
//   "<set>   : <rom>        NOT FOUND"
//   "<set>   : <rom>        NOT FOUND - NO GOOD DUMP KNOWN"
//   "<set>   : <rom>        WRONG LENGTH (expected: 00004000 found: 00002000)"
//   "<set>   : <rom>        WRONG CRC (expected: 12345678 found: 9abcdef0)"
//   "<set>   : <rom>        NO GOOD DUMP KNOWN"
// and, for samples, "<set>   : <sample>     NOT FOUND".
#pragma once
#include <cstdint>
#include <vector>

struct SystemDriver;

// Verdicts of a set. The front end's exit status follows them: 0 when every
// checked set is good or the best available, 2 when one is bad, 1 when none
// was found.
enum AuditResult : int {
  AUDIT_CORRECT = 0,          // every file found and right
  AUDIT_NOT_FOUND = 1,        // no file of the set found
  AUDIT_INCORRECT = 2,        // a required file missing, or a wrong length or CRC
  AUDIT_CLONE_NOT_FOUND = 3,  // a clone whose own files are all missing (only its parent's found)
  AUDIT_BEST_AVAILABLE = 4,   // right as far as good dumps are known
};

enum AuditRomStatus : int {
  AUDIT_ROM_GOOD = 0,
  AUDIT_ROM_NOT_FOUND,          // missing, and a good dump exists
  AUDIT_ROM_NOT_FOUND_NO_DUMP,  // missing, but no good dump is known anyway
  AUDIT_ROM_WRONG_LENGTH,
  AUDIT_ROM_WRONG_CRC,
  AUDIT_ROM_NO_GOOD_DUMP,  // found; no good dump known to compare with
};

struct AuditRecord {
  const char* name = nullptr;
  uint32_t expected_length = 0, length = 0;
  uint32_t expected_crc = 0, crc = 0;
  int status = AUDIT_ROM_GOOD;
  bool own_set = false;  // found under the system's own name
};

// printf-style line output of the audit.
using AuditPrinter = int (*)(const char* fmt, ...);
// Prints nothing (the set verdicts without per-ROM details).
int audit_print_nothing(const char* fmt, ...);
// Prints to standard output.
int audit_print_stdout(const char* fmt, ...);

// One record per ROM file of the driver's list, in list order.
std::vector<AuditRecord> audit_rom_records(const SystemDriver* driver);
// The verdict of a system's ROM set; problems printed through `print`.
int audit_verify_rom_set(const SystemDriver* driver, AuditPrinter print);

// True when a sound slot of the setup plays samples and the driver's sample
// list has a first entry.
bool audit_has_samples(const SystemDriver* driver);
// The verdict of a system's sample set: AUDIT_CORRECT, AUDIT_NOT_FOUND (no
// sample found) or AUDIT_INCORRECT (some missing).
int audit_verify_sample_set(const SystemDriver* driver, AuditPrinter print);
