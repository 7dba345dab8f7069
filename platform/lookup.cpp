// Choosing the system from the command line's word: an exact short name, or
// the description that the word resembles most.
#include <strings.h>

#include <cctype>
#include <cstring>

#include "platform/frontend.h"

namespace {

// Letters match in either case; other characters only when identical.
bool same_char(char a, char b) {
  const unsigned char ua = static_cast<unsigned char>(a), ub = static_cast<unsigned char>(b);
  if (std::isalpha(ua) && std::isalpha(ub)) return std::tolower(ua) == std::tolower(ub);
  return a == b;
}

}  // namespace

int frontend_name_mismatch_score(const char* typed, const char* description) {
  if (!typed[0]) return 0;
  int score = 0;
  bool matching = true;
  const char* t = typed;
  for (const char* d = description; *d && *t; d++) {
    const bool match = same_char(*d, *t);
    if (match) t++;
    if (match != matching) {
      matching = match;
      if (!match) score++;
    }
  }
  return score + int(std::strlen(t));
}

int frontend_find_system(const char* word, bool* fuzzy, const SystemDriver* const* list) {
  *fuzzy = false;
  for (int i = 0; list[i]; i++)
    if (strcasecmp(word, list[i]->name) == 0) return i;
  // Lowest score wins; on a tie a working clone replaces the candidate.
  int best = 9999, found = -1;
  for (int i = 0; list[i]; i++) {
    const SystemDriver* d = list[i];
    const int score = frontend_name_mismatch_score(word, d->description);
    if (score < best || (score == best && d->cloneof && !(d->flags & SYSTEM_BROKEN))) {
      best = score;
      found = i;
    }
  }
  *fuzzy = found >= 0;
  return found;
}
