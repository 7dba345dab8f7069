// Run-wide facts of the machine lifecycle that the file and ROM layers ask
// for (defined in machine.cpp).
#pragma once

// 1 when hiscore files may be read and written in this run (no recording,
// no playback, no cheats).
int machine_hiscores_allowed();
// Marks that a start-up failure message was printed: later failure messages
// of the same run are suppressed.
void machine_note_failure_printed();
// Asks for a full redraw: the next draw hook gets the full-refresh flag (the
// display sets it whenever it wiped the screen bitmap).
void machine_request_full_refresh();
