// Why a system's image loader refused the software image. The core prints
// "Image load failed." when a loader fails; the loader names the file and
// the reason here, and the core prints them on the line after it:
//   Image load failed.
//   game.sms: no such file
#pragma once
#include <string>

// Records the file and the reason; the last call of a run holds.
void image_problem_set(const std::string& file, const std::string& reason);
// The file layer's reason for `file` of `system` (no such file, a directory,
// empty, unreadable), else `otherwise` (what the loader itself found wrong);
// always 1, the loader's failure result.
int image_refused(const char* system, const std::string& file, const char* otherwise);
// The reason of a loader that was given no image: how to name one on this
// run's command line, "orvo SYSTEM IMAGE", or, when a recording chose the
// system, "orvo -playback NAME IMAGE".
std::string image_none_named(const char* system);
// The recording that chose this run's system ("" for none).
void image_set_playback_name(const std::string& name);
// "FILE: REASON\n", or "" when no loader gave a reason.
std::string image_problem_line();
void image_problem_clear();
