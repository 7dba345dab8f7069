#include "core/errorlog.h"

#include <algorithm>
#include <cstring>
#include <string>

FILE* errorlog = nullptr;

namespace {

// Lines longer than this are written as they come and never collapsed.
constexpr size_t kLongestLine = 4096;

// The log's state for its stream. Text goes out as it comes, except text
// that may turn out to be one more copy of the last line: while the line
// under way is the start of the last one it is held back, and when it ends
// as a copy it is counted instead of written. `written` counts the stream's
// bytes (from its position when attached), so that the file stays within
// the cap.
struct LogState {
  FILE* stream = nullptr;
  std::string line;   // the line under way (its first kLongestLine bytes)
  bool held = true;   // `line` is held back: the start of `last`
  std::string last;   // the last line ended, its end included; empty for one too long
  long repeats = 0;   // copies of `last` since it was written, not yet written
  long written = 0;
  bool stopped = false;
};

LogState state;
bool errorlog_owned = false;  // opened here, so closed here

void start(FILE* f) {
  state = LogState{};
  state.stream = f;
  if (f) {
    const long at = std::ftell(f);  // -1 for a pipe or a terminal
    state.written = at > 0 ? at : 0;
  }
}

constexpr char kStopLine[] = "error log stopped at its cap of %ld MB\n";
constexpr long kStopRoom = 64;  // kept below the cap for the stop line
static_assert(sizeof kStopLine + 8 < kStopRoom);

// Writes text unless it would reach into the stop line's room; then the
// stop line is written instead and the log takes nothing more.
void put(const char* text, size_t n) {
  if (state.stopped || n == 0) return;
  if (state.written + long(n) > ERRORLOG_CAP - kStopRoom) {
    state.written += std::fprintf(state.stream, kStopLine, ERRORLOG_CAP >> 20);
    state.stopped = true;
    return;
  }
  state.written += long(std::fwrite(text, 1, n, state.stream));
}
void put(const std::string& s) { put(s.data(), s.size()); }

// The copies counted: a single one is written as the line again.
void put_repeats() {
  if (state.repeats == 1) {
    put(state.last);
  } else if (state.repeats > 1) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "last line repeated %ld more times\n", state.repeats);
    put(text, size_t(n));
  }
  state.repeats = 0;
}

// Writes what is held back: the count of copies, then the line under way.
void release() {
  put_repeats();
  if (state.held) put(state.line);
  state.held = false;
}

// A piece of text: up to and including a line end, or the rest of a call.
void take_piece(const char* text, size_t n) {
  const bool ends = text[n - 1] == '\n';
  if (state.held) {
    const size_t at = state.line.size();
    if (at + n <= state.last.size() && state.last.compare(at, n, text, n) == 0) {
      state.line.append(text, n);
      if (ends) {  // the whole last line again (its only line end is its last byte)
        ++state.repeats;
        state.line.clear();
      }
      return;
    }
    release();
  }
  put(text, n);
  if (state.line.size() <= kLongestLine) state.line.append(text, std::min(n, kLongestLine + 1 - state.line.size()));
  if (ends) {
    state.line.size() <= kLongestLine ? state.last.swap(state.line) : state.last.clear();
    state.line.clear();
    state.held = true;
  }
}

void take(const char* text, size_t n) {
  while (n > 0 && !state.stopped) {
    const char* end = static_cast<const char*>(std::memchr(text, '\n', n));
    const size_t piece = end ? size_t(end - text) + 1 : n;
    take_piece(text, piece);
    text += piece;
    n -= piece;
  }
}

}  // namespace

void errorlog_close() {
  if (errorlog && errorlog == state.stream) {
    release();
    std::fflush(errorlog);
  }
  if (errorlog && errorlog_owned) std::fclose(errorlog);
  errorlog = nullptr;
  errorlog_owned = false;
  start(nullptr);
}

void errorlog_attach(FILE* f) {
  errorlog_close();
  errorlog = f;
  start(f);
}

bool errorlog_open(const char* path) {
  FILE* f = std::fopen(path, "w");
  if (!f) return false;
  errorlog_attach(f);
  errorlog_owned = true;
  return true;
}

void errorlog_flush() {
  if (!errorlog || errorlog != state.stream) return;
  release();
  state.held = state.line.empty();  // a new line may be a copy again
  std::fflush(errorlog);
}

void vlogerror(const char* fmt, va_list args) {
  if (!errorlog) return;
  // A handle put in place without errorlog_attach: its own count from its
  // position (what was held back for the earlier one is dropped: it may be
  // closed by now).
  if (errorlog != state.stream) start(errorlog);
  if (state.stopped) return;
  char small[512];
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, fmt, args);
  if (n >= 0 && size_t(n) < sizeof small) {
    take(small, size_t(n));
  } else if (n > 0) {
    std::string large(size_t(n) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), fmt, again);
    take(large.data(), size_t(n));
  }
  va_end(again);
  std::fflush(errorlog);
}

void logerror(const char* fmt, ...) {
  if (!errorlog) return;
  va_list args;
  va_start(args, fmt);
  vlogerror(fmt, args);
  va_end(args);
}
