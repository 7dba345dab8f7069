/*
 * Holds one pending problem, a file name and a reason, in file-local strings from a loader's
 * failure until the line is printed. An empty reason counts as no problem.
 */
#include "core/image_problem.h"

#include "core/host/files.h"

namespace {
std::string problem_file, problem_reason, playback_name;
}  // namespace

std::string image_none_named(const char* system) {
  if (playback_name.empty()) return std::string("no image named (orvo ") + system + " IMAGE)";
  return "no image named: the recording " + playback_name + " is of " + system +
         ", which needs its image too (orvo -playback " + playback_name + " IMAGE)";
}

void image_set_playback_name(const std::string& name) { playback_name = name; }

void image_problem_set(const std::string& file, const std::string& reason) {
  problem_file = file;
  problem_reason = reason;
}

int image_refused(const char* system, const std::string& file, const char* otherwise) {
  const std::string found = osd_image_problem(system, file.c_str());
  image_problem_set(file, found.empty() ? otherwise : found);
  return 1;
}

std::string image_problem_line() {
  if (problem_reason.empty()) return "";
  // An empty file name drops the prefix, so a reason such as "no image named" stands alone.
  return (problem_file.empty() ? std::string() : problem_file + ": ") + problem_reason + "\n";
}

// The playback name stays, as it belongs to the run rather than to one problem.
void image_problem_clear() { problem_file.clear(), problem_reason.clear(); }
