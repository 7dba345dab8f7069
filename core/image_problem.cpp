#include "core/image_problem.h"

#include "core/host/files.h"

namespace {
std::string problem_file, problem_reason;
}  // namespace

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
  return (problem_file.empty() ? std::string() : problem_file + ": ") + problem_reason + "\n";
}

void image_problem_clear() { problem_file.clear(), problem_reason.clear(); }
