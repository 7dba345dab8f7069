// Cheat databases and the cheat help file.
//
// A database holds the cheats of every system, one a line:
//   system:cpu:address:data:type:description[:more]
// with the cpu and type in decimal, address and data in hexadecimal. Lines
// of other systems and lines beginning with ";" are passed over. Databases
// are read and appended with zlib's gzip routines, so they may be plain or
// gzip-compressed text; an existing plain file is appended as plain text,
// any other as a new gzip member. The names come from the `cheatfile`
// option (several separated by ";") and from the cheat list's file-name
// screen; each must name a file of the current directory.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "ui/cheat_engine.h"
#include "ui/ui.h"

namespace {

// Words of the descriptions of cheats for the second to fourth player,
// passed over while sologame is on.
constexpr const char* other_player_words[] = {"2UP", "PL2", "3UP", "PL3", "4UP", "PL4",
                                              "2up", "pl2", "3up", "pl3", "4up", "pl4"};

bool other_player(const char* line) {
  for (const char* w : other_player_words)
    if (std::strstr(line, w)) return true;
  return false;
}

// A name from the option or the file-name screen stays in the current
// directory; any other is refused (and logged).
bool name_allowed(const char* name) {
  if (fileio_plain_name(name)) return true;
  logerror("Cheat file name refused (not a plain file name): %s\n", name);
  return false;
}

// The fields of a line: runs of ":" count as one separator.
int split_fields(char* line, char** fields, int max) {
  int n = 0;
  char* p = line;
  while (n < max) {
    while (*p == ':') p++;
    if (!*p) break;
    fields[n++] = p;
    while (*p && *p != ':') p++;
    if (*p) *p++ = 0;
  }
  return n;
}

// A description cut to its record: the line's end removed, at most 39
// characters kept.
void copy_text(char (&to)[CHEAT_TEXT_MAX], const char* from) {
  size_t n = std::strcspn(from, "\r\n");
  if (n > CHEAT_TEXT_MAX - 1) n = CHEAT_TEXT_MAX - 1;
  std::memcpy(to, from, n);
  to[n] = 0;
}

int parse_number(const char* text, int base) { return int(std::strtol(text, nullptr, base)); }

void clear_middle_rows() {
  if (!Machine->screen || cheat_font_h() <= 0) return;
  const int y = (cheat_rows() / 2) * cheat_font_h();
  ui_fill_rect(0, y - cheat_font_h(), Machine->ui_width, 2 * cheat_font_h(), 0);
}

bool is_gzip_file(const char* name, bool* exists) {
  FILE* f = std::fopen(name, "rb");
  *exists = f != nullptr;
  if (!f) return true;  // a new database is written compressed
  const int a = std::fgetc(f), b = std::fgetc(f);
  std::fclose(f);
  return a == 0x1f && b == 0x8b;
}

}  // namespace

const char* cheat_system_name() { return Machine->game && Machine->game->name ? Machine->game->name : ""; }

const char* cheat_address_format(int cpu, int labelled) {
  static constexpr const char* fixed[] = {"%04X", "%05X", "%06X", "%07X", "%08X"};
  static char text[32];
  const int digits = cheat_address_digits(cpu);
  const char* format = digits >= 4 && digits <= 8 ? fixed[digits - 4] : "%X";
  if (!labelled) return format;
  const int pad = digits >= 4 && digits <= 8 ? 8 - digits : 4;
  std::snprintf(text, sizeof text, "Addr:  %*s%s", pad, "", format);
  return text;
}

bool cheat_parse_line(const char* line, const char* system, CheatEntry* out) {
  const size_t len = std::strlen(system);
  if (len == 0 || std::strncmp(line, system, len) != 0 || line[len] != ':') return false;
  if (line[0] == ';') return false;
  char copy[256];
  std::snprintf(copy, sizeof copy, "%s", line);
  char* f[7] = {};
  const int n = split_fields(copy, f, 7);
  if (n < 6) return false;
  CheatEntry c;  // every field starts at zero: a bad number reads as 0
  c.cpu = parse_number(f[1], 10);
  if (!cheat_cpu_valid(c.cpu)) return false;  // no such CPU in this machine
  c.address = parse_number(f[2], 16) & cheat_address_mask(c.cpu);
  c.data = parse_number(f[3], 16);
  c.type = parse_number(f[4], 10);
  copy_text(c.name, f[5]);
  if (n > 6) copy_text(c.more, f[6]);
  c.countdown = 0;
  cheat_set_limits(&c);
  *out = c;
  return true;
}

void cheat_file_load(int append, const char* file_name) {
  if (!append) cheat.count = cheat.active_count = 0;
  if (!name_allowed(file_name)) return;
  gzFile f = gzopen(file_name, "r");
  if (!f) return;
  const char* system = cheat_system_name();
  char line[90];
  while (gzgets(f, line, sizeof line)) {
    const size_t len = std::strlen(system);
    if (std::strncmp(line, system, len) != 0 || line[len] != ':' || line[0] == ';') continue;
    if (cheat.count >= CHEAT_LIST_MAX) break;
    if (cheat.sologame && other_player(line)) continue;
    if (cheat_parse_line(line, system, &cheat.list[cheat.count])) cheat.count++;
  }
  gzclose(f);
  clear_middle_rows();
}

void cheat_files_load_all(int from_menu) {
  const int skip = platform_options.frameskip, autoskip = platform_options.autoframeskip;
  if (!from_menu) {
    platform_options.frameskip = 0;
    platform_options.autoframeskip = 0;
  } else {
    cheat_wipe();
  }
  cheat.count = cheat.active_count = 0;
  const std::string& option = platform_options.cheatfile;
  const size_t first_end = option.find(';');
  std::snprintf(cheat.file_name, sizeof cheat.file_name, "%s", option.substr(0, first_end).c_str());
  size_t at = 0;
  while (at <= option.size()) {
    size_t end = option.find(';', at);
    if (end == std::string::npos) end = option.size();
    const std::string piece = option.substr(at, end - at);
    if (!piece.empty()) cheat_file_load(1, piece.c_str());
    at = end + 1;
  }
  if (!from_menu) {
    platform_options.frameskip = skip;
    platform_options.autoframeskip = autoskip;
  }
}

int cheat_file_save(int index) {
  const char* name = cheat.file_name;
  if (!name_allowed(name)) return 0;
  bool exists = false;
  const bool gzip = is_gzip_file(name, &exists);
  FILE* plain = nullptr;
  gzFile packed = nullptr;
  if (gzip)
    packed = gzopen(name, "a");
  else
    plain = std::fopen(name, "a");
  if (!plain && !packed) return 0;
  int written = 0;
  const int first = index < 0 ? 0 : index, last = index < 0 ? cheat.count - 1 : index;
  for (int i = first; i <= last && i < cheat.count; i++) {
    const CheatEntry& c = cheat.list[i];
    char address[16], more[CHEAT_TEXT_MAX + 2] = "";
    std::snprintf(address, sizeof address, cheat_address_format(c.cpu, 0), unsigned(c.address));
    if (c.more[0]) std::snprintf(more, sizeof more, ":%s", c.more);
    const int value = cheat_is_value_type(c.type) ? c.maximum : c.data;
    int ok;
    if (packed)
      ok = gzprintf(packed, "%s:%d:%s:%02X:%03d:%s%s\n", cheat_system_name(), c.cpu, address, unsigned(value),
                    c.type, c.name, more) > 0;
    else
      ok = std::fprintf(plain, "%s:%d:%s:%02X:%03d:%s%s\n", cheat_system_name(), c.cpu, address,
                        unsigned(value), c.type, c.name, more) > 0;
    if (ok) written++;
  }
  // A line is only kept when the close puts it on disk.
  const int closed = packed ? gzclose(packed) : std::fclose(plain);
  return closed == 0 ? written : 0;
}

int cheat_help_load(const char* file_name, CheatHelpLine* table) {
  const int middle = (cheat_rows() / 2) * cheat_font_h();
  cheat_text_line(0, 0, middle, "Loading help...");
  int rows = 0;
  gzFile f = gzopen(file_name, "r");
  if (f) {
    char piece[32];
    // The table keeps its end row: at most CHEAT_HELP_ROWS - 1 lines.
    while (rows < CHEAT_HELP_ROWS - 1 && gzgets(f, piece, sizeof piece)) {
      if (piece[0] == ';') continue;
      const size_t n = std::strlen(piece);
      if (n && piece[n - 1] == '\n') piece[n - 1] = 0;
      char* text = static_cast<char*>(std::calloc(CHEAT_HELP_TEXT, 1));
      if (!text) break;
      std::memcpy(text, piece, sizeof piece);
      table[rows] = {rows, text};
      rows++;
    }
    gzclose(f);
  }
  table[rows] = {};
  ui_fill_rect(0, middle, Machine->ui_width, cheat_font_h(), 0);
  return rows;
}

int cheat_help_copy(const char* const* lines, CheatHelpLine* table) {
  int rows = 0;
  for (; lines[rows] && rows < CHEAT_HELP_ROWS - 1; rows++) {
    char* text = static_cast<char*>(std::calloc(CHEAT_HELP_TEXT, 1));
    if (!text) break;
    std::snprintf(text, CHEAT_HELP_TEXT, "%s", lines[rows]);
    table[rows] = {rows, text};
  }
  table[rows] = {};
  return rows;
}

void cheat_help_free(CheatHelpLine* table) {
  for (int i = 0; i < CHEAT_HELP_ROWS && table[i].text; i++) {
    std::free(table[i].text);
    table[i] = {};
  }
}

int cheat_file_name_prompt(int mode, int confirm, char* name) {
  cheat_wipe();
  const int h = cheat_font_h();
  if (mode < 0)
    cheat_text_line(0, 0, 2 * h, "Enter the Cheat Filename");
  else
    cheat_text_line(0, 0, 2 * h, "Enter the Filename to %s:", mode == 0 ? "Load" : "Add");
  char edited[CHEAT_FILE_NAME_MAX];
  std::snprintf(edited, sizeof edited, "%s", name);
  if (cheat_text_entry(0, 4 * h, edited, CHEAT_FILE_NAME_MAX - 1, 0) != 1) return 2;
  std::snprintf(name, CHEAT_FILE_NAME_MAX, "%s", edited);
  if (confirm) {
    cheat_wipe();
    cheat_text_line(0, 0, 2 * h, "Cheat Filename is now:");
    cheat_text_line(0, 0, 4 * h, "%s", name);
    cheat_wait_key();
  }
  return 1;
}
