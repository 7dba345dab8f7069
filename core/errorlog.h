// The error log: one text stream (error.log, opened for -log) into which every
// subsystem prints its run-time warnings. Nothing is written while it is closed.
#pragma once
#include <cstdio>

// The open log, or null. Chips may test it before building an expensive line.
extern FILE* errorlog;

// Makes `f` the log (null closes nothing and just stops logging). An earlier
// stream that this module opened itself is closed first.
void errorlog_attach(FILE* f);
// Opens `path` for writing as the log; false when it cannot be created.
bool errorlog_open(const char* path);
void errorlog_close();

// printf-style line into the log; no effect while no log is open.
void logerror(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
