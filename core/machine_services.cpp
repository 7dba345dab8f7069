/*
 * Keeps run-wide flags in variables that outlive a single run. The failure, save and quit flags
 * stay set until their clear function is called, so a new run has to clear them first.
 */
#include "core/machine_services.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>

#include "core/errorlog.h"

namespace {
bool failure_printed = false;
bool save_failed = false;
// A type that a signal handler may write; volatile makes each poll read it afresh.
volatile std::sig_atomic_t quit_requested = 0;
bool hiscores_allowed = true;
}  // namespace

int machine_full_refresh = 0;

void machine_note_failure_printed() { failure_printed = true; }
bool machine_failure_printed() { return failure_printed; }
void machine_clear_failure_printed() { failure_printed = false; }
int machine_hiscores_allowed() { return hiscores_allowed ? 1 : 0; }
void machine_set_hiscores_allowed(bool allowed) { hiscores_allowed = allowed; }
void machine_request_full_refresh() { machine_full_refresh = 1; }

void machine_report_save_failure(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  // Text beyond 511 characters is cut off; the terminator still fits.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // Passed as an argument, so a percent sign in the finished text is not read as a format.
  std::fprintf(stderr, "%s\n", line);
  logerror("%s\n", line);
  save_failed = true;
}
bool machine_save_failed() { return save_failed; }
void machine_clear_save_failed() { save_failed = false; }
void machine_request_quit() { quit_requested = 1; }
bool machine_quit_requested() { return quit_requested != 0; }
void machine_clear_quit_request() { quit_requested = 0; }
