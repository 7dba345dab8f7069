/*
 * Writes sections of hexadecimal variables to an open file and reads them back into typed arrays.
 * When writing, text goes out as it is produced, and a header is added only when a store names a
 * section other than the current one. When reading, the whole text is held in memory and one
 * section at a time is parsed into a variable list, from which loads convert elements to the
 * wanted type. A handle serves one direction: stores ignore a reading handle, loads a writing one.
 */
#include "core/state.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/machine_services.h"

namespace {

// On reading, a line may have at most 255 characters. Sixteen bytes take up to 47, so with a
// suffix such as ".0010=" a name has room for 202.
constexpr size_t kMaxLine = 256;

bool same_section(const StateFile* s, const char* module, int instance) {
  return !s->module.empty() && s->instance == instance && strcasecmp(s->module.c_str(), module) == 0;
}

std::string section_header(const char* module, int instance) {
  char buf[kMaxLine];
  std::snprintf(buf, sizeof buf, "[%s.%d]", module, instance);
  return buf;
}

// Writes `count` elements of `width` bytes: one "name=" line when they fit in
// 16 bytes, else continued "name.IIII=" lines of 16 bytes each.
template <class T>
void store(StateFile* s, const char* module, int instance, const char* name, const T* values, int count) {
  if (!s || !s->writing || count < 0) return;
  state_begin_section(s, module, instance);
  constexpr int width = sizeof(T);
  // Elements per line: 16, 8 or 4. Nine 16-bit values therefore become two lines, name.0000 with
  // eight and name.0008 with one.
  constexpr int per_line = 16 / width;
  auto emit_values = [&](int first, int n) {
    std::string line;
    char digits[12];
    for (int k = 0; k < n; k++) {
      // The unsigned type of the same width comes first, so an int8_t of -1 prints as FF; widened
      // directly it would print as FFFFFFFF and read back as a 32-bit element.
      uint32_t v = uint32_t(std::make_unsigned_t<T>(values[first + k]));
      std::snprintf(digits, sizeof digits, "%0*X", width * 2, v);
      if (k) line += ' ';
      line += digits;
    }
    return line;
  };
  if (count <= per_line) {
    state_emit(s, "%s=%s\n", name, emit_values(0, count).c_str());
    return;
  }
  for (int first = 0; first < count; first += per_line) {
    int n = count - first < per_line ? count - first : per_line;
    state_emit(s, "%s.%04X=%s\n", name, first, emit_values(first, n).c_str());
  }
}

// Reads the next line of the file into `line` (without its end). Returns
// false at the end of the file. `ended` tells whether a line end was seen.
bool next_line(StateFile* s, size_t& pos, std::string& line, bool& ended) {
  const std::string& t = s->text;
  if (pos >= t.size()) return false;
  size_t end = t.find_first_of("\r\n", pos);
  // Without a line end the remaining text is still returned as a line, and the caller decides: the
  // header search accepts it, the variable lines do not.
  ended = end != std::string::npos;
  if (!ended) end = t.size();
  line.assign(t, pos, end - pos);
  pos = end;
  if (ended) {
    // CR, LF or CR LF ends a line.
    if (t[pos] == '\r' && pos + 1 < t.size() && t[pos + 1] == '\n') pos++;
    pos++;
  }
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses the blank-separated values of one line into `var`. The first value's
// digit count fixes the width; only 2, 4 and 8 digits are valid.
bool parse_values(const char* p, StateVariable& var, bool first_line, const char* section) {
  int width = 0;
  while (*p) {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) break;
    uint32_t v = 0;
    int digits = 0;
    for (; *p && *p != ' ' && *p != '\t'; p++, digits++) {
      int d = hex_digit(*p);
      // A ninth digit is refused before the shift, which would push the top four bits out of the
      // 32-bit value.
      if (d < 0 || digits >= 8) {
        logerror("state_load_section: Bad value in '%s' of section '%s'\n", var.name.c_str(), section);
        return false;
      }
      v = v << 4 | uint32_t(d);
    }
    if (digits != 2 && digits != 4 && digits != 8) {
      logerror("state_load_section: Bad value width in '%s' of section '%s'\n", var.name.c_str(), section);
      return false;
    }
    // "01B0 02" fails at its second value, with 01B0 already added. A continuation line is checked
    // only within itself and leaves the variable's recorded width alone.
    if (!width) {
      width = digits / 2;
      if (first_line) var.width = width;
    }
    if (digits / 2 != width) {
      logerror("state_load_section: Bad value width in '%s' of section '%s'\n", var.name.c_str(), section);
      return false;
    }
    var.values.push_back(v);
  }
  return true;
}

// The first match in file order wins, so a repeated name is hidden by its earlier entry. The
// pointer holds only until `variables` next grows or is cleared.
StateVariable* find_variable(StateFile* s, const char* name) {
  for (auto& v : s->variables)
    if (strcasecmp(v.name.c_str(), name) == 0) return &v;
  return nullptr;
}

// Copies the first elements of the variable into `dest`, converting from the
// stored width to T element by element; zero-fills when it is missing.
template <class T>
void load(StateFile* s, const char* module, int instance, const char* name, T* dest, int count, const char* form) {
  if (!s || s->writing || count < 0) return;
  state_load_section(s, module, instance);
  StateVariable* var = find_variable(s, name);
  // A missing section ends here too, since its variable list is empty.
  if (!var) {
    logerror(form, name, module, instance);
    std::memset(dest, 0, sizeof(T) * size_t(count));
    return;
  }
  // The smaller count bounds the copy, so a longer stored array cannot overrun `dest`.
  size_t n = var->values.size() < size_t(count) ? var->values.size() : size_t(count);
  // Keeps the low bits and extends no sign from a narrower stored width: 01B0 read as uint8_t
  // gives B0, and FF read as int16_t gives 255.
  for (size_t i = 0; i < n; i++) dest[i] = T(std::make_unsigned_t<T>(var->values[i]));
}

}  // namespace

// Takes over the file at once: a text that is too large releases it here, otherwise state_close
// does. Null is passed through, so callers need not test the result of opening.
StateFile* state_attach(OsdFile* file, bool writing) {
  if (!file) return nullptr;
  auto* s = new StateFile;
  s->file = file;
  s->writing = writing;
  if (!writing) {
    // Save states are small: read the whole text once. A file far beyond any
    // machine's state is refused rather than read into memory.
    char buf[4096];
    int n;
    while ((n = osd_fgetbytes(file, buf, sizeof buf)) > 0) {
      if (s->text.size() + size_t(n) > STATE_MAX_TEXT) {
        logerror("state_open: state file larger than %zu bytes ignored\n", STATE_MAX_TEXT);
        osd_frelease(file);
        delete s;
        return nullptr;
      }
      s->text.append(buf, size_t(n));
    }
  }
  return s;
}

StateFile* state_create(const char* name) {
  StateFile* s = state_attach(osd_fopen(nullptr, name, FILEKIND_SAVESTATE, 1), true);
  if (!s) machine_report_save_failure("The state %s could not be written", name ? name : "");
  if (s) s->name = name ? name : "";
  return s;
}

StateFile* state_open(const char* name) {
  return state_attach(osd_fopen(nullptr, name, FILEKIND_SAVESTATE, 0), false);
}

// A failed release is reported only for a writing handle. The message needs the stored name, so
// the handle is deleted last.
void state_close(StateFile* s) {
  if (!s) return;
  state_free_variables(s);
  // A state file replaces the previous one only when it was written whole.
  if (osd_frelease(s->file) != 0 && s->writing)
    machine_report_save_failure("The state %s could not be written; the previous file is kept", s->name.c_str());
  delete s;
}

void state_free_variables(StateFile* s) {
  if (s) s->variables.clear();
}

// Looks only at what is already parsed and loads nothing itself, so the section must have been
// loaded before.
bool state_has_variable(StateFile* s, const char* name) { return s && find_variable(s, name); }

void state_emit(StateFile* s, const char* fmt, ...) {
  if (!s || !s->file) return;
  va_list args;
  va_start(args, fmt);
  // The first pass measures the text and the second fills a string of that size. Each pass needs
  // its own list, because vsnprintf uses up the one it is given.
  va_list copy;
  va_copy(copy, args);
  int len = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string text(len > 0 ? size_t(len) : 0, '\0');
  if (len > 0) std::vsnprintf(text.data(), size_t(len) + 1, fmt, args);
  va_end(args);
  if (osd_fputbytes(s->file, text.data(), int(text.size())) < int(text.size()))
    logerror("emit: Error while saving state '%s'\n", text.c_str());
}

// Store the variables of one section together: coming back to an earlier section writes its header
// again, and the reader stops at the first match.
void state_begin_section(StateFile* s, const char* module, int instance) {
  if (!s || same_section(s, module, instance)) return;
  if (s->any_section) state_emit(s, "\n");
  state_emit(s, "%s\n", section_header(module, instance).c_str());
  s->any_section = true;
  s->module = module;
  s->instance = instance;
}

// Consecutive loads from one section share a single parse. The current section is cleared before
// the search, so after a miss the next load searches again.
void state_load_section(StateFile* s, const char* module, int instance) {
  if (!s || same_section(s, module, instance)) return;
  state_free_variables(s);
  s->module.clear();
  s->instance = -1;
  // Sections are searched from the start of the file, so components may load
  // in any order.
  const std::string header = section_header(module, instance);
  size_t pos = 0;
  std::string line;
  bool ended = false;
  bool found = false;
  while (next_line(s, pos, line, ended)) {
    size_t b = line.find('[');
    // The compared header includes its ']', so "[z80.1]" does not match "[z80.10]". Text after it
    // on the line is ignored.
    if (b != std::string::npos && strncasecmp(line.c_str() + b, header.c_str(), header.size()) == 0) {
      found = true;
      break;
    }
  }
  if (!found) {
    logerror("state_load_section: Section '%s' not found\n", header.c_str());
    return;
  }
  // Set before the lines are parsed: when a bad line ends the parse, the variables read so far
  // stay and later loads do not parse the section again.
  s->module = module;
  s->instance = instance;
  while (next_line(s, pos, line, ended)) {
    if (line.size() >= kMaxLine) {
      logerror("state_load_section: Line to long in section '%s'\n", header.c_str());
      return;
    }
    if (!ended) {
      // The file stops inside a line: its values may be cut short.
      logerror("state_load_section: Truncated state while loading state '%s'\n", header.c_str());
      return;
    }
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') return;
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      logerror("state_load_section: Line contains no '=' character\n");
      return;
    }
    std::string name;
    try {
      name = line.substr(0, eq);
      // The suffix only tells a first line from a continuation: "RAM" and "RAM.0000" both give 0
      // and start a variable, while "RAM.0010" gives 16 and appends. Values are kept in file
      // order; the index is not used as a position.
      unsigned index = 0;
      size_t dot = name.find('.');
      if (dot != std::string::npos) {
        for (size_t k = dot + 1; k < name.size() && hex_digit(name[k]) >= 0; k++)
          index = index << 4 | unsigned(hex_digit(name[k]));
        name.resize(dot);
      }
      while (!name.empty() && name.back() == ' ') name.pop_back();
      StateVariable* var;
      if (index != 0) {
        var = find_variable(s, name.c_str());
        if (!var) {
          logerror("state_load_section: Invalid variable continuation found '%s.%04X'\n", name.c_str(), index);
          return;
        }
      } else {
        s->variables.push_back(StateVariable{name, 1, {}});
        // Taken after push_back, which may move the elements.
        var = &s->variables.back();
      }
      if (!parse_values(line.c_str() + eq + 1, *var, index == 0, header.c_str())) return;
    } catch (const std::bad_alloc&) {
      logerror("state_load_section: Out of memory while reading '%s'\n", name.c_str());
      return;
    }
  }
}

void state_store_UINT8(StateFile* s, const char* m, int i, const char* n, const uint8_t* v, int c) { store(s, m, i, n, v, c); }
void state_store_INT8(StateFile* s, const char* m, int i, const char* n, const int8_t* v, int c) { store(s, m, i, n, v, c); }
void state_store_UINT16(StateFile* s, const char* m, int i, const char* n, const uint16_t* v, int c) { store(s, m, i, n, v, c); }
void state_store_INT16(StateFile* s, const char* m, int i, const char* n, const int16_t* v, int c) { store(s, m, i, n, v, c); }
void state_store_UINT32(StateFile* s, const char* m, int i, const char* n, const uint32_t* v, int c) { store(s, m, i, n, v, c); }
void state_store_INT32(StateFile* s, const char* m, int i, const char* n, const int32_t* v, int c) { store(s, m, i, n, v, c); }

// The last argument is the log format for a missing variable; load fills it with name, module and
// instance, so its conversions must keep that order.
void state_load_UINT8(StateFile* s, const char* m, int i, const char* n, uint8_t* v, int c) {
  load(s, m, i, n, v, c, "state_load_UINT8: variable '%s' not found in section [%s.%d]\n");
}
void state_load_INT8(StateFile* s, const char* m, int i, const char* n, int8_t* v, int c) {
  load(s, m, i, n, v, c, "state_load_INT8: variable '%s' not found in section [%s.%d]\n");
}
void state_load_UINT16(StateFile* s, const char* m, int i, const char* n, uint16_t* v, int c) {
  load(s, m, i, n, v, c, "state_load_UINT16: variable '%s' not found in section [%s.%d]\n");
}
void state_load_INT16(StateFile* s, const char* m, int i, const char* n, int16_t* v, int c) {
  load(s, m, i, n, v, c, "state_load_INT16: variable '%s' not found in section [%s.%d]\n");
}
void state_load_UINT32(StateFile* s, const char* m, int i, const char* n, uint32_t* v, int c) {
  load(s, m, i, n, v, c, "state_load_UINT32: variable'%s' not found in section [%s.%d]\n");
}
void state_load_INT32(StateFile* s, const char* m, int i, const char* n, int32_t* v, int c) {
  load(s, m, i, n, v, c, "state_load_INT32: variable'%s' not found in section [%s.%d]\n");
}
