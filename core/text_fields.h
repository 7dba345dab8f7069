// Splitting a text at separator characters: search paths (';'), name lists
// (','), path steps ('/' or '\').
#pragma once
#include <string_view>

// Calls `visit(field)` for each piece of `text` between separators, empty
// pieces included, until `visit` returns false. False when it stopped early.
template <typename Visit>
bool for_each_field(std::string_view text, std::string_view separators, Visit visit) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    if (!visit(text.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}
