// Run-wide facts of the machine lifecycle that the lower layers set and read:
// whether a start-up failure was reported, whether hiscores may be kept, and
// the full-refresh flag that the next draw hook gets. The lifecycle owns the run; the flags live here so that
// the ROM loader, the display and the user interface can reach them.
#pragma once

// Marks that a start-up failure message was printed: later failure messages
// of the same run are suppressed.
void machine_note_failure_printed();
bool machine_failure_printed();
// A new run: no failure printed yet.
void machine_clear_failure_printed();

// A file the run was to keep (settings, a save state, a snapshot, a
// recording, orvo.cfg) could not be written: the message (printf format, one
// line) goes to stderr and the error log, and the run ends with a failing
// status.
void machine_report_save_failure(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool machine_save_failed();
// A new run: nothing failed to save yet.
void machine_clear_save_failed();

// A request from outside the program (a signal) to end the run as the
// user's cancel key ends it: settings saved, files closed. Safe to call from
// a signal handler.
void machine_request_quit();
bool machine_quit_requested();
void machine_clear_quit_request();

// 1 when hiscore files may be read and written in this run (no recording,
// no playback, no cheats); the lifecycle sets it as a run starts.
int machine_hiscores_allowed();
void machine_set_hiscores_allowed(bool allowed);

// The full-refresh flag handed to the next draw hook (set by the display when
// it wiped the screen bitmap and by the user interface).
extern int machine_full_refresh;
// Asks for a full redraw: the next draw hook gets the full-refresh flag.
void machine_request_full_refresh();
