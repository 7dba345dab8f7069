// The error log: one text stream (error.log, opened for -log) into which every
// subsystem prints its run-time warnings. Nothing is written while it is closed.
//
// The log stays readable and bounded whatever the emulated program does: a
// run of identical lines is written as the line once and then, when the run
// ends, "last line repeated N more times" (a single copy is written as the
// line again); the file stops at ERRORLOG_CAP bytes with the line "error log
// stopped at its cap of 16 MB", and later text is dropped unformatted. Text
// goes out as it comes, except what may be a copy of the last line, which
// waits until it is one or is not.
#pragma once
#include <cstdarg>
#include <cstdio>

// The open log, or null. Chips may test it before building an expensive line.
extern FILE* errorlog;

// The largest file the log makes, its last line included.
inline constexpr long ERRORLOG_CAP = 16L << 20;

// Makes `f` the log (null closes nothing and just stops logging). The text
// still held for the earlier stream is written to it, and a stream that this
// module opened itself is closed. An attached stream's count towards the cap
// starts at its position.
void errorlog_attach(FILE* f);
// Opens `path` for writing as the log; false when it cannot be created.
bool errorlog_open(const char* path);
void errorlog_close();
// Writes what the log holds back (the copies counted so far, the start of a
// line that may be a copy), so that the file shows everything logged.
void errorlog_flush();

// printf-style text into the log; no effect while no log is open or after
// it has stopped at its cap.
void logerror(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void vlogerror(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));
