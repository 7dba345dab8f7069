// The front end's listing, verification and identification commands. They
// run before any machine exists, on the driver list, and end the program
// with their result.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/audit.h"
#include "core/cpuintrf.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/romload.h"
#include "formats/zipfile.h"
#include "machine/listinfo.h"
#include "platform/frontend.h"
#include "sound/sndintrf.h"

IdentRun ident_run;

namespace {

using DriverList = const SystemDriver* const*;

// Listing codes of the command words.
enum ListCode : int {
  LIST_NONE = 0,
  LIST_SHORT = 1,
  LIST_INFO = 2,
  LIST_FULL = 3,
  LIST_SAMDIR = 4,
  LIST_ROMS = 5,
  LIST_SAMPLES = 6,
  LIST_DETAILS = 8,
  LIST_GAMES = 9,
  LIST_CLONES = 10,
  LIST_WRONGORIENTATION = 11,
  LIST_WRONGFPS = 12,
  LIST_CRC = 13,
  LIST_DUPCRC = 14,
  LIST_WRONGMERGE = 15,
  LIST_SOURCEFILE = 16,
  LIST_EXTENSIONS = 17,
};

// `argument`: what a command that needs the name filter wants there (its
// absence is reported with it); null for the commands that take none.
struct CommandWord {
  const char* word;
  int code;
  const char* argument;
};
constexpr const char kSystem[] = "SYSTEM (a short name, see orvo -list)";
constexpr CommandWord list_words[] = {
    {"-list",             LIST_SHORT,            nullptr},
    {"-listinfo",         LIST_INFO,             nullptr},
    {"-listfull",         LIST_FULL,             nullptr},
    {"-listsamdir",       LIST_SAMDIR,           nullptr},
    {"-listroms",         LIST_ROMS,             kSystem},
    {"-listsamples",      LIST_SAMPLES,          kSystem},
    {"-listdetails",      LIST_DETAILS,          nullptr},
    {"-listgames",        LIST_GAMES,            nullptr},
    {"-listclones",       LIST_CLONES,           nullptr},
    {"-wrongorientation", LIST_WRONGORIENTATION, nullptr},
    {"-wrongfps",         LIST_WRONGFPS,         nullptr},
    {"-listcrc",          LIST_CRC,              nullptr},
    {"-listdupcrc",       LIST_DUPCRC,           nullptr},
    {"-listwrongmerge",   LIST_WRONGMERGE,       nullptr},
    {"-sourcefile",       LIST_SOURCEFILE,       kSystem},
    {"-listextensions",   LIST_EXTENSIONS,       nullptr},
};

// Verification flags.
constexpr int VERIFY_ROMS = 1;
constexpr int VERIFY_SAMPLES = 2;
constexpr int VERIFY_GOOD_TOO = 4;
constexpr int VERIFY_NO_DETAILS = 8;
struct VerifyWord {
  const char* word;
  int flags;
};
constexpr VerifyWord verify_words[] = {
    {"-verifyroms", VERIFY_ROMS},
    {"-verifysets", VERIFY_ROMS | VERIFY_GOOD_TOO | VERIFY_NO_DETAILS},
    {"-vset", VERIFY_ROMS | VERIFY_GOOD_TOO},
    {"-verifysamples", VERIFY_SAMPLES | VERIFY_GOOD_TOO},
    {"-vsam", VERIFY_SAMPLES | VERIFY_GOOD_TOO},
};
// What the verification commands want after them.
constexpr const char* kVerifyArgument = "NAME (a system name or a pattern such as s*)";

// Systems this program has whose pictures are rightly taller than wide
// (-wrongorientation leaves them out). None so far.
constexpr const char* orientation_exceptions[] = {nullptr};

bool is_orientation_exception(const char* name) {
  for (const char* n : orientation_exceptions)
    if (n && strcasecmp(n, name) == 0) return true;
  return false;
}

struct Listing {
  DriverList list;
  std::string filter;
  bool clones = true;

  bool shown(const SystemDriver* d) const {
    return frontend_match_pattern(filter.c_str(), d->name) == 0 && (clones || !d->cloneof);
  }
};

int system_count(DriverList list) {
  int n = 0;
  while (list[n]) n++;
  return n;
}

const SystemDriver* system_named(DriverList list, const std::string& name) {
  for (int i = 0; list[i]; i++)
    if (strcasecmp(list[i]->name, name.c_str()) == 0) return list[i];
  return nullptr;
}

// The description as the listings show it: cut at its first " (", a leading
// "The " moved to the end as ", The", and the cut-off part from the "(" on
// after a blank when `with_bracket`.
std::string listed_description(const char* description, bool with_bracket) {
  std::string d = description;
  std::string bracket;
  const size_t cut = d.find(" (");
  if (cut != std::string::npos) {
    bracket = d.substr(cut + 1);
    d.resize(cut);
  }
  if (d.compare(0, 4, "The ") == 0) d = d.substr(4) + ", The";
  if (with_bracket && !bracket.empty()) d += " " + bracket;
  return d;
}

// The source file without its directory part.
const char* source_file_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

int visible_width(const MachineSetup* s) { return s->visible_rect.max_x - s->visible_rect.min_x + 1; }
int visible_height(const MachineSetup* s) { return s->visible_rect.max_y - s->visible_rect.min_y + 1; }

// The sample slots of a system: each sound slot that plays samples, when the
// driver's sample list has a first entry.
int sample_slots(const SystemDriver* d) {
  if (!d->setup || !d->sample_names || !d->sample_names[0]) return 0;
  int n = 0;
  for (const SoundSlot& slot : d->setup->sounds) {
    if (slot.kind == SOUND_NONE) break;
    if (slot.kind == SOUND_SAMPLES) n++;
  }
  return n;
}

void list_short(const Listing& l) {
  std::printf("\nORVO currently supports the following games:\n\n");
  int shown = 0;
  for (int i = 0; l.list[i]; i++) {
    if (!l.shown(l.list[i])) continue;
    std::printf("%-8s", l.list[i]->name);
    std::printf(++shown % 8 == 0 ? "\n" : "  ");
  }
  if (shown % 8) std::printf("\n");
  std::printf("\n");
  const int total = system_count(l.list);
  if (shown != total) std::printf("Total ROM sets displayed: %4d - ", shown);
  std::printf("Total ROM sets supported: %4d\n", total);
}

void list_full(const Listing& l) {
  std::printf("Name:     Description:\n");
  for (int i = 0; l.list[i]; i++) {
    const SystemDriver* d = l.list[i];
    if (!l.shown(d)) continue;
    std::printf("%-10s\"%s\"\n", d->name, listed_description(d->description, l.clones).c_str());
  }
}

void list_games(const Listing& l) {
  for (int i = 0; l.list[i]; i++) {
    const SystemDriver* d = l.list[i];
    if (!l.shown(d)) continue;
    // A year longer than its column ("1978 (prototypes), oct. 1979-1981")
    // still keeps a blank before the maker.
    std::printf("%-4s %-36s %s\n", d->year, d->manufacturer, listed_description(d->description, l.clones).c_str());
  }
}

void list_samdir(const Listing& l) {
  std::printf("Name:     Samples dir:\n");
  for (int i = 0; l.list[i]; i++) {
    const SystemDriver* d = l.list[i];
    if (!l.shown(d)) continue;
    const char* first = d->sample_names ? d->sample_names[0] : nullptr;
    for (int n = sample_slots(d); n > 0; n--)
      std::printf("%-10s%s\n", d->name, first[0] == '*' ? first + 1 : d->name);
  }
}

void list_samples(const SystemDriver* d) {
  for (int n = sample_slots(d); n > 0; n--)
    for (const char* const* s = d->sample_names; *s; s++)
      if ((*s)[0] != '*') std::printf("%s\n", *s);
}

void list_details(const Listing& l) {
  std::printf(" romname driver     ");
  for (int i = 1; i <= MAX_CPU; i++) std::printf("cpu %d    ", i);
  for (int i = 1; i <= MAX_SOUND; i++) std::printf("sound %d     ", i);
  std::printf("name\n");
  std::printf("-------- ---------- ");
  for (int i = 0; i < MAX_CPU; i++) std::printf("-------- ");
  for (int i = 0; i < MAX_SOUND; i++) std::printf("----------- ");
  std::printf("--------------------------\n");
  for (int i = 0; l.list[i]; i++) {
    const SystemDriver* d = l.list[i];
    if (!l.shown(d) || !d->setup) continue;
    std::printf("%-8s %-10s ", d->name, source_file_name(d->source_path));
    for (const CpuSlot& cpu : d->setup->cpus) {
      const char* name = coreinfo_name(cpu.type & CPU_TYPE_MASK);
      std::printf(cpu.type & CPU_SOUND_ONLY ? "[%-6s] " : "%-8s ", name);
    }
    for (const SoundSlot& slot : d->setup->sounds) {
      const int count = snd_slot_chip_count(&slot);
      if (count)
        std::printf("%dx%-9s ", count, snd_slot_chip_name(&slot));
      else
        std::printf("%-11s ", snd_slot_chip_name(&slot));
    }
    std::printf("%s\n", d->description);
  }
}

void list_clones(const Listing& l) {
  std::printf("Name:    Clone of:\n");
  for (int i = 0; l.list[i]; i++) {
    const SystemDriver* d = l.list[i];
    if (!d->cloneof) continue;
    if (frontend_match_pattern(l.filter.c_str(), d->name) && frontend_match_pattern(l.filter.c_str(), d->cloneof->name))
      continue;
    std::printf("%-8s %-8s\n", d->name, d->cloneof->name);
  }
}

// Raster systems that are no clones, for the two geometry checks.
bool raster_parent(const SystemDriver* d) {
  return d->setup && !d->cloneof && !(d->setup->video_flags & VIDEO_IS_VECTOR);
}

void list_wrong_orientation(DriverList list) {
  for (int i = 0; list[i]; i++) {
    const SystemDriver* d = list[i];
    if (!raster_parent(d) || is_orientation_exception(d->name)) continue;
    const int w = visible_width(d->setup), h = visible_height(d->setup);
    if (h >= w) std::printf("%s %dx%d\n", d->name, w, h);
  }
}

void list_wrong_fps(DriverList list) {
  for (int i = 0; list[i]; i++) {
    const SystemDriver* d = list[i];
    if (!raster_parent(d)) continue;
    const int w = visible_width(d->setup), h = visible_height(d->setup);
    if (d->setup->frame_rate > 57 && h >= 245 && h <= 256)
      std::printf("%s %dx%d %dHz\n", d->name, w, h, d->setup->frame_rate);
  }
}

// Calls f(row) for every ROM file row of a system.
template <typename F>
void for_each_rom(const SystemDriver* d, F f) {
  for (const RomModule* r = d->roms; r && r->kind != RomRow::End; r++)
    if (r->kind == RomRow::Load) f(*r);
}

bool has_rom_named(const SystemDriver* d, const char* name) {
  bool found = false;
  for_each_rom(d, [&](const RomModule& r) { found = found || strcasecmp(r.name, name) == 0; });
  return found;
}

void print_crc_pair(const RomModule& a, const SystemDriver* da, const RomModule& b, const SystemDriver* db) {
  std::printf("%08x %-12s %-8s <-> %-12s %-8s\n", a.crc, a.name, da->name, b.name, db->name);
}

void list_crc(DriverList list) {
  for (int i = 0; list[i]; i++)
    for_each_rom(list[i], [&](const RomModule& r) { std::printf("%08x %-12s %s\n", r.crc, r.name, list[i]->description); });
}

void list_dup_crc(DriverList list) {
  for (int i = 0; list[i]; i++)
    for_each_rom(list[i], [&](const RomModule& a) {
      if (!a.crc) return;
      for (int j = i + 1; list[j]; j++)
        for_each_rom(list[j], [&](const RomModule& b) {
          if (b.crc == a.crc && std::strcmp(a.name, b.name) != 0) print_crc_pair(a, list[i], b, list[j]);
        });
    });
}

void list_wrong_merge(DriverList list) {
  for (int i = 0; list[i]; i++) {
    const SystemDriver* d = list[i];
    for_each_rom(d, [&](const RomModule& a) {
      if (!a.crc) return;
      for (int j = 0; list[j]; j++) {
        const SystemDriver* o = list[j];
        if (o == d) continue;
        const bool clone = o->cloneof == d;
        const bool sibling = j > i && d->cloneof && o->cloneof == d->cloneof;
        if ((!clone && !sibling) || has_rom_named(o, a.name)) continue;
        for_each_rom(o, [&](const RomModule& b) {
          if (b.crc == a.crc && std::strcmp(a.name, b.name) != 0) print_crc_pair(a, d, b, o);
        });
      }
    });
  }
}

void list_source_files(const Listing& l) {
  for (int i = 0; l.list[i]; i++)
    if (l.shown(l.list[i])) std::printf("%-8s %s\n", l.list[i]->name, l.list[i]->source_path);
}

void list_extensions(const Listing& l) {
  std::printf("\nSYSTEM    IMAGE FILE EXTENSIONS SUPPORTED\n");
  std::printf("--------  -------------------------------\n");
  for (int i = 0; l.list[i]; i++) {
    const SystemDriver* d = l.list[i];
    if (!l.shown(d)) continue;
    std::printf("%-10s", d->name);
    for (const char* const* e = d->file_extensions; e && *e; e++) std::printf(".%-5s", *e);
    std::printf("\n");
  }
}

int run_listing(int code, const Listing& l) {
  switch (code) {
    case LIST_SHORT: list_short(l); break;
    case LIST_INFO: listinfo_all(stdout, l.list); break;
    case LIST_FULL: list_full(l); break;
    case LIST_SAMDIR: list_samdir(l); break;
    case LIST_ROMS:
    case LIST_SAMPLES: {
      const SystemDriver* d = system_named(l.list, l.filter);
      if (!d) {
        std::fprintf(stderr, "System \"%s\" not supported!\n", l.filter.c_str());
        return 1;
      }
      if (code == LIST_ROMS) rom_print_list(d->roms, d->name);
      else list_samples(d);
      break;
    }
    case LIST_DETAILS: list_details(l); break;
    case LIST_GAMES: list_games(l); break;
    case LIST_CLONES: list_clones(l); break;
    case LIST_WRONGORIENTATION: list_wrong_orientation(l.list); break;
    case LIST_WRONGFPS: list_wrong_fps(l.list); break;
    case LIST_CRC: list_crc(l.list); break;
    case LIST_DUPCRC: list_dup_crc(l.list); break;
    case LIST_WRONGMERGE: list_wrong_merge(l.list); break;
    case LIST_SOURCEFILE: list_source_files(l); break;
    case LIST_EXTENSIONS: list_extensions(l); break;
    default: break;
  }
  return 0;
}

int run_verification(int flags, const Listing& l, int argc, char** argv) {
  const bool roms = flags & VERIFY_ROMS;
  int matching = 0;
  for (int i = 0; l.list[i]; i++)
    if (frontend_match_pattern(l.filter.c_str(), l.list[i]->name) == 0) matching++;
  const AuditPrinter print = flags & VERIFY_NO_DETAILS ? audit_print_nothing : audit_print_stdout;
  // The percentage counter rewrites one line of a terminal; in a log or a
  // pipe it would only run the figures together.
  const bool counter = isatty(STDERR_FILENO);
  int good = 0, bad = 0, missing = 0, done = 0;
  for (int i = 0; l.list[i]; i++) {
    const SystemDriver* d = l.list[i];
    if (frontend_match_pattern(l.filter.c_str(), d->name) != 0) continue;
    done++;
    // The system's own section may move its search paths.
    config_set_search_paths_for(argc, argv, d->name);
    int result = -1;
    if (roms) {
      result = audit_verify_rom_set(d, print);
      if (result == AUDIT_NOT_FOUND || result == AUDIT_CLONE_NOT_FOUND) {
        if (matching > 1) std::printf("romset %s not found\n", d->name);
        missing++;
        result = -1;
      } else if (result == AUDIT_INCORRECT || result == AUDIT_BEST_AVAILABLE || (flags & VERIFY_GOOD_TOO)) {
        std::printf("romset %s ", d->name);
        if (d->cloneof) std::printf("[%s] ", d->cloneof->name);
      }
    } else if (audit_has_samples(d)) {
      result = audit_verify_sample_set(d, print);
      if (result == AUDIT_NOT_FOUND) {
        if (matching > 1) std::printf("sampleset %s not found\n", d->name);
        missing++;
        result = -1;
      } else {
        std::printf("sampleset %s ", d->name);
      }
    }
    switch (result) {
      case AUDIT_INCORRECT:
        std::printf("is bad\n");
        bad++;
        break;
      case AUDIT_CORRECT:
        if (flags & VERIFY_GOOD_TOO) std::printf("is good\n");
        good++;
        break;
      case AUDIT_BEST_AVAILABLE:
        std::printf("is best available\n");
        good++;
        break;
      case AUDIT_NOT_FOUND:
        std::printf("oops, should never come along here\n");
        break;
      default:
        break;
    }
    std::fflush(stdout);
    if (counter) std::fprintf(stderr, "%d%%\r", 100 * done / matching);
  }
  // The counter's line is wiped, so that nothing written after it starts
  // behind "100%".
  if (counter && done) std::fprintf(stderr, "    \r");
  const char* kind = roms ? "romset" : "sampleset";
  // One system, or none: its set is not there. A pattern over several
  // systems gets the counts, of sets not found too.
  if (good + bad == 0 && (matching <= 1 || !missing)) {
    std::fprintf(stderr, "%s \"%s\" %s\n", kind, l.filter.c_str(), missing ? "not found!" : "not supported!");
    return 1;
  }
  std::printf("%d %s found, %d were OK.\n", good + bad, roms ? "romsets" : "samplesets", good);
  if (missing) std::printf("%d %s not found.\n", missing, roms ? "romsets" : "samplesets");
  return bad ? 2 : missing ? 1 : 0;
}

bool ends_with_zip(const char* name) {
  const size_t n = std::strlen(name);
  return n > 3 && strcasecmp(name + n - 4, ".zip") == 0;
}

// Why a path that could be read gave nothing to identify.
const char* nothing_in(const char* path) {
  struct stat st;
  if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return "no file with data in it";
  return ends_with_zip(path) ? "no member with data in it" : "empty";
}

// A path that yields nothing to report, and -isknown's ERROR, fail the
// command: nothing was identified.
int run_identification(bool quiet, const char* path, DriverList list) {
  ident_run = {};
  ident_run.quiet = quiet;
  frontend_ident_path(path, 1, list);
  if (!ident_run.failed && ident_run.examined == 0) {
    std::fprintf(stderr, "%s: nothing to identify (%s)\n", path, nothing_in(path));
    ident_run.failed = true;
  }
  if (quiet) {
    static constexpr const char* words[] = {"ERROR     ", "KNOWN     ", "UNKNOWN   ", "PARTKNOWN "};
    std::printf("%s%s\n", words[ident_run.state], path);
  }
  return ident_run.failed || (quiet && ident_run.state == IDENT_ERROR) ? 1 : 0;
}

}  // namespace

int frontend_match_pattern(const char* pattern, const char* name) {
  // Both cut to 8 and widened to 8: '*' makes its place and all later ones
  // '?'; a '?' takes whatever the other string holds there.
  auto expand = [](const char* s) {
    const size_t n = strnlen(s, 8);
    if (n == 0) return std::string(8, '?');  // an empty string counts as "*"
    std::string e(s, n);
    const size_t star = e.find('*');
    if (star != std::string::npos) e.replace(star, std::string::npos, 8 - star, '?');
    return e;
  };
  std::string p = expand(pattern), n = expand(name);
  const size_t len = std::max(p.size(), n.size());
  p.resize(len, '\0');
  n.resize(len, '\0');
  for (size_t i = 0; i < len; i++) {
    if (p[i] == '?') p[i] = n[i];
    else if (n[i] == '?') n[i] = p[i];
  }
  const bool same = std::equal(p.begin(), p.end(), n.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return same ? 0 : 1;
}

void frontend_report_rom_match(const char* name, uint32_t crc, uint64_t length, DriverList list) {
  const bool quiet = ident_run.quiet;
  ident_run.examined++;
  if (!quiet) {
    const char* base = name;
    for (const char* c = name; *c; c++)
      if (*c == '/' || *c == '\\') base = c + 1;
    std::printf("%-12s ", base);
  }
  int matches = 0;
  for (int i = 0; list[i]; i++)
    for_each_rom(list[i], [&](const RomModule& r) {
      if (r.crc != crc) return;
      if (!quiet) {
        if (matches) std::printf("             ");
        std::printf("= %-12s  %s\n", r.name, list[i]->description);
      }
      matches++;
    });
  int& state = ident_run.state;
  if (matches) {
    if (state == IDENT_ERROR) state = IDENT_KNOWN;
    else if (state == IDENT_UNKNOWN) state = IDENT_PARTKNOWN;
    return;
  }
  // A ROM's size is a power of two: anything else is no ROM at all.
  if (length != 0 && (length & (length - 1)) != 0) {
    if (!quiet) std::printf("NOT A ROM\n");
    return;
  }
  if (!quiet) std::printf("NO MATCH\n");
  if (state == IDENT_ERROR) state = IDENT_UNKNOWN;
  else if (state == IDENT_KNOWN) state = IDENT_PARTKNOWN;
}

void frontend_ident_file(const char* path, DriverList list) {
  uint32_t length = 0, crc = 0;
  if (fileio_load_whole(path, nullptr, &length, &crc) != 0) {
    std::fprintf(stderr, "%s: cannot be read\n", path);
    ident_run.failed = true;
    return;
  }
  if (length == 0) return;
  frontend_report_rom_match(path, crc, length, list);
}

void frontend_ident_zip(const char* path, DriverList list) {
  std::string error;
  auto archive = ZipArchive::open(path, &error);
  if (!archive) {
    std::fprintf(stderr, "%s\n", error.c_str());  // it names the archive
    ident_run.failed = true;
    return;
  }
  for (int64_t i = 0; i < archive->count(); i++) {
    // The directory's size and CRC: nothing is inflated, so a member larger
    // than any that is loaded is reported too.
    uint64_t length = 0;
    uint32_t crc = 0;
    if (!archive->directory_entry(i, &length, &crc) || length == 0) continue;
    const std::string member = std::string(path) + "/" + archive->name(i);
    frontend_report_rom_match(member.c_str(), crc, length, list);
  }
}

void frontend_ident_dir(const char* path, DriverList list) {
  DIR* dir = opendir(path);
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* e = readdir(dir))
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  closedir(dir);
  // In name order, so that the report does not depend on the file system.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) frontend_ident_path((std::string(path) + "/" + n).c_str(), 0, list);
}

void frontend_ident_path(const char* path, int descend, DriverList list) {
  struct stat st;
  if (stat(path, &st) != 0) {
    std::fprintf(stderr, "%s: %s\n", path, std::strerror(errno));
    ident_run.failed = true;
    return;
  }
  if (S_ISDIR(st.st_mode)) {
    if (descend) frontend_ident_dir(path, list);
  } else if (!S_ISREG(st.st_mode)) {
    // A device or a FIFO could be read forever or block.
    std::fprintf(stderr, "%s: not a regular file\n", path);
    ident_run.failed = true;
  } else if (ends_with_zip(path)) {
    frontend_ident_zip(path, list);
  } else {
    frontend_ident_file(path, list);
  }
}

std::vector<std::string> frontend_command_words() {
  std::vector<std::string> words = {"-romident", "-isknown", "-noclones", "-help", "-h", "-?"};
  for (const CommandWord& c : list_words) words.push_back(c.word);
  for (const VerifyWord& v : verify_words) words.push_back(v.word);
  return words;
}

int frontend_run_command(int argc, char** argv, DriverList list) {
  // "/list" acts as "-list". A word with a second "/", the path after
  // -romident or -isknown and a path that exists on this host stay paths.
  std::vector<std::string> words(argv, argv + argc);
  struct stat st;
  for (size_t i = 1; i < words.size(); i++) {
    const bool after_ident = strcasecmp(argv[i - 1], "-romident") == 0 || strcasecmp(argv[i - 1], "-isknown") == 0 ||
                             strcasecmp(argv[i - 1], "/romident") == 0 || strcasecmp(argv[i - 1], "/isknown") == 0;
    if (words[i][0] == '/' && words[i].find('/', 1) == std::string::npos && !after_ident &&
        stat(words[i].c_str(), &st) != 0)
      words[i][0] = '-';
  }

  // The name filter and the path of -romident / -isknown: the first word
  // that is neither an option nor an option's value ("-rompath R" is one
  // option). Any other word that names something (one starting with "."
  // leaves an empty filter) still makes the line no call for help.
  std::vector<char*> ptrs;
  for (std::string& w : words) ptrs.push_back(w.data());
  const int name_at = config_first_name_word(int(ptrs.size()), ptrs.data(), 1);
  Listing l{list, "", true};
  if (name_at) l.filter = words[name_at].substr(0, words[name_at].find('.')).substr(0, 8);
  const bool have_filter = !l.filter.empty();
  const char* path = name_at ? words[name_at].c_str() : nullptr;
  const bool any_name = std::any_of(words.begin() + 1, words.end(), [](const std::string& w) {
    return w[0] != '-' && w.find('.') != 0;
  });

  int code = LIST_NONE, verify = 0, identify = 0;
  bool help = argc <= 1, command_word = false;
  // A command that needs the name filter and has none: its word and what it
  // wants (instead of a search for a system named "").
  std::string lacking;
  auto needs = [&](const char* word, const char* argument, bool have = false) {
    have = have || have_filter;
    if (!have && lacking.empty()) lacking = std::string(word) + " needs " + argument;
    return have;
  };
  for (size_t i = 1; i < words.size(); i++) {
    const char* w = words[i].c_str();
    for (const CommandWord& c : list_words)
      if (strcasecmp(w, c.word) == 0) {
        command_word = true;
        if (!c.argument || needs(c.word, c.argument)) code = c.code;
      }
    for (const VerifyWord& v : verify_words)
      if (strcasecmp(w, v.word) == 0) {
        command_word = true;
        if (needs(v.word, kVerifyArgument)) verify = v.flags;
      }
    // A path such as "." or "../roms" leaves no name filter; it is a path.
    if (strcasecmp(w, "-romident") == 0 &&
        needs("-romident", "FILE or DIR (an image, a zip archive or a directory)", path != nullptr))
      identify = 1;
    if (strcasecmp(w, "-isknown") == 0 && needs("-isknown", "FILE (an image or a zip archive)", path != nullptr))
      identify = 2;
    if (strcasecmp(w, "-romident") == 0 || strcasecmp(w, "-isknown") == 0) command_word = true;
    if (strcasecmp(w, "-noclones") == 0) l.clones = false;
    if (strcasecmp(w, "-?") == 0 || strcasecmp(w, "-h") == 0 || strcasecmp(w, "-help") == 0) help = true;
  }
  if (!command_word && !any_name) help = true;
  if (help) {
    machine_print_usage();
    return 0;
  }
  if (code != LIST_NONE) return run_listing(code, l);
  if (verify) return run_verification(verify, l, argc, argv);
  if (identify) return run_identification(identify == 2, path, list);
  if (!lacking.empty()) {
    std::fprintf(stderr, "%s\n", lacking.c_str());
    return 1;
  }
  return FRONTEND_NO_COMMAND;
}
