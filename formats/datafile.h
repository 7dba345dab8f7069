// The history and information texts shown for the running system. They come
// from two text files named by the options `historyfile` ("SYSINFO.DAT") and
// `orvoinfofile` ("ORVOINFO.DAT"), both in this format:
//
//   # a comment (outside an entry)
//   $info=coleco,colecoa
//   $bio
//   The text, any number of lines,
//   shown as written.
//   $end
//
// "$info=" lists the short names the entry is for, separated by commas; the
// text runs from the line after it up to "$end"; lines beginning with "$"
// inside an entry (such as "$bio") are section marks and not shown. A clone
// without an entry of its own shows its parent's.
#pragma once
#include <string>

struct SystemDriver;

// The text of `system`'s entry in the file at `path`; false when the file or
// the entry is missing.
bool datafile_find_entry(const char* path, const char* system, std::string* text);
// Fills `buffer` (NUL-ended, at most size - 1 characters) with the system's
// history text and, after a blank line, its information text: 0 when a text
// was placed, nonzero when there is none.
int datafile_load_history(const SystemDriver* driver, char* buffer, int size);
