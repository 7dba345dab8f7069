#include "core/host/options.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "platform/config_file.h"
#include "platform/host_floppy.h"

RunOptions run_options;
PlatformOptions platform_options;
bool config_ignore = false;

const TweakedMode tweaked_defaults[TWEAKED_MODES] = {
    {"224x288", 95, 84},     {"240x256", 103, 35},    {"256x240", 85, 67},     {"256x256", 108, 35},
    {"256x256_hor", 85, 96}, {"288x224", 95, 12},     {"240x320", 90, 140},    {"320x240", 95, 12},
    {"336x240", 95, 12},     {"384x224", 108, 12},    {"384x240", 108, 12},    {"384x256", 108, 35},
    {"224x288arc", 93, 56},  {"288x224arc", 93, 9},   {"256x240arc", 93, 9},   {"256x256arc", 93, 23},
    {"320x240arc", 105, 9},  {"320x256arc", 105, 23}, {"352x240arc", 106, 9},  {"352x256arc", 106, 23},
    {"368x224arc", 106, 9},  {"368x240arc", 106, 9},  {"368x256arc", 106, 23}, {"512x224arc", 191, 9},
    {"512x256arc", 191, 23}, {"512x448arc", 191, 9},  {"512x512arc", 191, 23}, {"640x480arc", 193, 9},
};

namespace {

// The shared copy of the command line and the chosen system.
int cmd_argc = 0;
char** cmd_argv = nullptr;
const char* system_section = nullptr;

struct NamedValue {
  const char* name;
  int value;
};

// Allegro joystick driver types by name.
constexpr NamedValue joystick_table[] = {
    {"none", 0},
    {"auto", -1},
    {"standard", 0x53544420},
    {"dual", 0x32504144},
    {"4button", 0x34425554},
    {"6button", 0x36425554},
    {"8button", 0x38425554},
    {"fspro", 0x4650524F},
    {"wingex", 0x57494E47},
    {"sidewinder", 0x53572020},
    {"gamepadpro", 0x4750524F},
    {"grip", 0x47524950},
    {"grip4", 0x47524934},
    {"sneslpt1", 0x534E4531},
    {"sneslpt2", 0x534E4532},
    {"sneslpt3", 0x534E4533},
    {"psxlpt1", 0x50535831},
    {"psxlpt2", 0x50535832},
    {"psxlpt3", 0x50535833},
    {"n64lpt1", 0x4E363431},
    {"n64lpt2", 0x4E363432},
    {"n64lpt3", 0x4E363433},
    {"wingwarrior", 0x57574152},
};

constexpr NamedValue monitor_table[] = {{"standard", 0}, {"ntsc", 1}, {"pal", 2}, {"arcade", 3}};

constexpr const char* vesamode_names[] = {"vesa1", "vesa2b", "vesa2l", "vesa3"};

// Every command-line option that takes the following word as its value: the
// number, real and text options of the configuration file, the directory and
// tweaked keys, and the command-line-only words. The image-name collector
// skips those values.
constexpr const char* value_options[] = {
    "vesamode", "vgafreq", "depth", "skiplines", "skipcolumns", "beam", "flicker", "gamma",
    "frameskip", "fs", "soundcard", "samplerate", "sr", "samplebits", "sb", "volume",
    "joystick", "joy", "cheatfile", "cf", "historyfile", "orvoinfofile", "resolution",
    "hi", "cfg", "snap", "memcard", "sta", "artwork", "crc", "inp", "rompath", "samplepath",
    "monitor", "centerx", "centery", "romdir", "record", "playback", "hostfloppya", "hostfloppyb",
};

// Every key a number, real or text reader was asked for, and every key the
// yes/no reader was.
std::set<std::string> config_value_keys, config_flag_keys;

bool word_is(const char* word, const char* prefix, const char* name) {
  if (!name || word[0] != '-') return false;
  size_t n = std::strlen(prefix);
  return strncasecmp(word + 1, prefix, n) == 0 && strcasecmp(word + 1 + n, name) == 0;
}

bool word_names(const char* word, const char* key, const char* short_name) {
  return word_is(word, "", key) || word_is(word, "", short_name);
}

// The value of a number, real or text option given on the command line: the
// word after the last "-key" or "-short"; null when none. *typed: that
// option word as the user wrote it.
const char* command_line_value(const char* key, const char* short_name, const char** typed = nullptr) {
  config_value_keys.insert(key);
  if (short_name) config_value_keys.insert(short_name);
  const char* value = nullptr;
  for (int i = 1; i < cmd_argc; i++)
    if (word_names(cmd_argv[i], key, short_name) && i + 1 < cmd_argc) {
      value = cmd_argv[i + 1];
      if (typed) *typed = cmd_argv[i];
    }
  return value;
}

// --- the values a numeric option may take ---

// The documented values of the numeric options. A bad value never stops the
// run, but it is never taken silently either: a number outside the range is
// limited to it (samplebits and depth take their fallback), and a value that
// is no number is passed over, the option keeping the value it would have
// without it; each with a line on stderr naming the option, its range and
// the value used. The other number and real options take any number, and
// only a number (whole numbers saturate at the ends of an int).
struct ValueRule {
  const char* key;
  double low, high;
  bool ends_only;      // low and high alone (8 or 16), nothing between
  const char* word;    // a word taken besides the numbers, or null
  const char* other;   // ends_only: what any other number becomes
  const char* range;   // as the messages show it
};
constexpr ValueRule value_rules[] = {
    {"depth",      8,    16,    true,  "auto",  "auto", "8, 16 or auto"},
    {"beam",       1,    16,    false, nullptr, nullptr, "range 1..16"},
    {"flicker",    0,    100,   false, nullptr, nullptr, "range 0..100"},
    {"gamma",      0.5,  2.0,   false, nullptr, nullptr, "range 0.5..2.0"},
    {"frameskip",  0,    11,    false, "auto",  nullptr, "range 0..11, or auto"},
    {"samplerate", 5000, 50000, false, nullptr, nullptr, "range 5000..50000"},
    {"samplebits", 8,    16,    true,  nullptr, "8",    "8 or 16"},
    {"volume",     -32,  0,     false, nullptr, nullptr, "range -32..0"},
};

const ValueRule* rule_of(const char* key) {
  for (const ValueRule& r : value_rules)
    if (strcasecmp(r.key, key) == 0) return &r;
  return nullptr;
}

enum class Number { Whole, Real };

constexpr char kNotWhole[] = "is not a whole number";
constexpr char kNotNumber[] = "is not a number";
constexpr char kOutOfRange[] = "is out of range";

// What a value of an option is: one of its values as it stands, a number
// outside its range (`limited` holds what it becomes), or no number at all.
struct Checked {
  const char* why = nullptr;  // null: a value as it stands
  bool limited = false;       // a number, limited to `value` / `text`
  double value = 0;
  std::string text;           // the value as the option takes it
};

std::string shown(double v, Number kind);

// `base`: 10 on the command line; 0 for orvo.cfg, whose numbers the
// configuration routines read as C does (0x10, 010).
Checked check_value(const char* text, Number kind, const ValueRule* rule, int base) {
  Checked c;
  c.text = text;
  if (rule && rule->word && strcasecmp(text, rule->word) == 0) return c;
  char* end = nullptr;
  errno = 0;
  if (kind == Number::Real) {
    c.value = std::strtod(text, &end);
    if (end == text || *end || !std::isfinite(c.value)) return c.why = kNotNumber, c;
  } else {
    const long long n = std::strtoll(text, &end, base);
    if (end == text || *end) return c.why = kNotWhole, c;
    c.value = double(std::clamp<long long>(n, INT_MIN, INT_MAX));
    if (errno == ERANGE || n != (long long)c.value) c.why = kOutOfRange, c.limited = true;
  }
  if (rule && (rule->ends_only ? c.value != rule->low && c.value != rule->high
                               : c.value < rule->low || c.value > rule->high)) {
    c.why = kOutOfRange, c.limited = true;
    if (rule->ends_only) {
      c.text = rule->other;
      c.value = rule->word && c.text == rule->word ? 0 : std::strtod(rule->other, nullptr);
      return c;
    }
    c.value = std::clamp(c.value, rule->low, rule->high);
  }
  if (c.limited) c.text = shown(c.value, kind);
  return c;
}

std::string range_note(const ValueRule* rule, const char* why) {
  if (rule) return std::string(" (") + rule->range + ")";
  if (why == kOutOfRange) return " (range " + std::to_string(INT_MIN) + ".." + std::to_string(INT_MAX) + ")";
  return "";
}

// "-volume: 1000 is out of range (range -32..0); 0 is used"
void warn_typed(const char* typed, const char* text, const Checked& c, const ValueRule* rule, const std::string& used) {
  std::fprintf(stderr, "%s: %s %s%s; %s is used\n", typed, text, c.why, range_note(rule, c.why).c_str(),
               used.c_str());
}

// One value of a key as orvo.cfg holds it, and the section it stands in.
struct Stored {
  const char* section;
  std::string text;
};

void warn_stored(const Stored& s, const char* key, const char* why, const ValueRule* rule, const std::string& used) {
  std::fprintf(stderr, "orvo.cfg: [%s] %s = %s %s%s; %s is used instead\n", s.section, key, s.text.c_str(), why,
               range_note(rule, why).c_str(), used.c_str());
}

// The texts orvo.cfg holds for a key: [section], then the system's own
// section. *missing: [section] lacks the key.
std::vector<Stored> stored_texts(const char* section, const char* key, bool* missing) {
  std::vector<Stored> out;
  *missing = false;
  if (config_ignore) return out;
  static const char sentinel[] = "#";
  const char* v = config_get_string(section, key, sentinel);
  if (v == sentinel)
    *missing = true;
  else
    out.push_back({section, v});
  if (system_section && (v = config_get_string(system_section, key, sentinel)) != sentinel)
    out.push_back({system_section, v});
  return out;
}

std::string shown(double v, Number kind) {
  char text[32];
  std::snprintf(text, sizeof text, kind == Number::Real ? "%g" : "%.0f", v);
  return text;
}

// An option's value: the values orvo.cfg holds for it, then the command
// line's, each checked by `check(text, base)` (`base` as check_value takes
// it). A number out of range is taken as limited, a text that is no value
// not at all; each with its line, which names the value used (`value.text`
// for one not taken). A key that [section] lacks, or holds as the readers'
// missing mark (`missing_mark`), gets its default written.
template <typename Check, typename Write>
Checked read_checked(const char* section, const char* key, const char* short_name, const ValueRule* rule,
                     Checked value, double missing_mark, Check check, Write write_default) {
  bool missing = false;
  for (const Stored& s : stored_texts(section, key, &missing)) {
    const Checked c = check(s.text.c_str(), 0);
    if (!c.why && s.section == section && c.value == missing_mark) {
      missing = true;
      continue;
    }
    if (c.why) warn_stored(s, key, c.why, rule, c.limited ? c.text : value.text);
    if (!c.why || c.limited) value = c;
  }
  if (missing) write_default();
  const char* typed = nullptr;
  if (const char* w = command_line_value(key, short_name, &typed)) {
    const Checked c = check(w, 10);
    if (c.why) warn_typed(typed, w, c, rule, c.limited ? c.text : value.text);
    if (!c.why || c.limited) value = c;
  }
  return value;
}

// A number or real option; a value is told as its number is shown.
template <typename Write>
double read_numeric(const char* section, const char* key, const char* short_name, double def, Number kind,
                    double missing_mark, Write write_default) {
  const ValueRule* rule = rule_of(key);
  auto check = [&](const char* text, int base) {
    Checked c = check_value(text, kind, rule, base);
    c.text = shown(c.value, kind);
    return c;
  };
  return read_checked(section, key, short_name, rule, Checked{.value = def, .text = shown(def, kind)}, missing_mark,
                      check, write_default)
      .value;
}

// Decimal text as an int: values beyond the int range saturate instead of
// wrapping (atoi's overflow is undefined), so "-sr 4294989296" is not 22000.
int decimal_int(const char* text) {
  return int(std::clamp<long>(std::strtol(text, nullptr, 10), INT_MIN, INT_MAX));
}

int flag_from_text(const char* text) {
  if (strcasecmp(text, "no") == 0) return 0;
  if (strcasecmp(text, "yes") == 0) return 1;
  if (strcasecmp(text, "auto") == 0) return -1;
  return decimal_int(text);
}

const char* flag_text(int v) { return v == 0 ? "no" : v == 1 ? "yes" : v == -1 ? "auto" : nullptr; }

// The file's text for a key: section, then the system's section. A key the
// section lacks gets its default written.
std::string file_text(const char* section, const char* key, const char* def) {
  bool missing = false;
  std::string value = def;
  for (const Stored& s : stored_texts(section, key, &missing)) value = s.text;
  if (missing) config_set_string(section, key, def);
  return value;
}

int lookup(const NamedValue* table, size_t n, const std::string& name, int fallback, bool* found) {
  for (size_t i = 0; i < n; i++)
    if (strcasecmp(table[i].name, name.c_str()) == 0) {
      *found = true;
      return table[i].value;
    }
  *found = false;
  return fallback;
}

void read_directories() {
  FileDirectories& d = file_dirs;
  d.hi = config_read_text("directory", "hi", nullptr, "HI");
  d.cfg = config_read_text("directory", "cfg", nullptr, "CFG");
  d.snap = config_read_text("directory", "snap", nullptr, "SNAP");
  d.memcard = config_read_text("directory", "memcard", nullptr, "MEMCARD");
  d.sta = config_read_text("directory", "sta", nullptr, "STA");
  d.artwork = config_read_text("directory", "artwork", nullptr, "ARTWORK");
  d.crc = config_read_text("directory", "crc", nullptr, "CRC");
}

void read_tweaked() {
  for (int i = 0; i < TWEAKED_MODES; i++) {
    std::string h = std::string(tweaked_defaults[i].mode) + "_h";
    std::string v = std::string(tweaked_defaults[i].mode) + "_v";
    platform_options.tweaked[i][0] = config_read_number("tweaked", h.c_str(), nullptr, tweaked_defaults[i].h);
    platform_options.tweaked[i][1] = config_read_number("tweaked", v.c_str(), nullptr, tweaked_defaults[i].v);
  }
}

// rompath, samplepath and -romdir: the search lists of the file layer.
void read_search_paths() {
  std::string rompath = config_read_text("directory", "rompath", nullptr, ".;ROMS");
  std::string samplepath = config_read_text("directory", "samplepath", nullptr, ".;SAMPLES");
  fileio_romdir.clear();
  for (int i = 1; i + 1 < cmd_argc; i++)
    if (strcasecmp(cmd_argv[i], "-romdir") == 0) fileio_romdir = cmd_argv[i + 1];
  if (!fileio_romdir.empty() && !fileio_plain_name(fileio_romdir.c_str())) {
    // -romdir names a set directory inside the search path, not a path.
    std::fprintf(stderr, "-romdir %.64s: a set name may not hold a path, ignored\n", fileio_romdir.c_str());
    fileio_romdir.clear();
  }
  decompose_rom_sample_path(rompath.c_str(), samplepath.c_str());
}

// "-640x480" (a dash, a digit, and an x) is a resolution too.
void read_resolution() {
  std::string value = config_read_text("config", "resolution", nullptr, "auto");
  for (int i = 1; i < cmd_argc; i++) {
    const char* w = cmd_argv[i];
    if (word_names(w, "resolution", nullptr)) {
      if (i + 1 < cmd_argc) value = cmd_argv[i + 1];
    } else if (w[0] == '-' && std::isdigit(static_cast<unsigned char>(w[1])) && std::strpbrk(w, "xX")) {
      value = w + 1;
    }
  }
  platform_options.gfx_width = platform_options.gfx_height = 0;
  if (strcasecmp(value.c_str(), "auto") == 0) return;
  std::string head = value.substr(0, 10);
  size_t x = head.find_first_of("xX");
  platform_options.gfx_width = decimal_int(head.substr(0, x).c_str());
  if (x != std::string::npos) platform_options.gfx_height = decimal_int(head.c_str() + x + 1);
}

const char* system_name_of(int system_index) { return system_index >= 0 ? drivers[system_index]->name : nullptr; }

void store_command_line(int argc, char** argv, const char* system) {
  cmd_argc = argc;
  cmd_argv = argv;
  system_section = system;
  config_ignore = false;
  for (int i = 1; i < argc; i++)
    if (strcasecmp(argv[i], "-ignorecfg") == 0) config_ignore = true;
}

}  // namespace

const std::set<std::string>& config_value_keys_read() { return config_value_keys; }
const std::set<std::string>& config_flag_keys_read() { return config_flag_keys; }

bool config_option_takes_value(const char* word) {
  if (!word || word[0] != '-') return false;
  for (const char* name : value_options)
    if (strcasecmp(word + 1, name) == 0) return true;
  for (const TweakedMode& m : tweaked_defaults)
    for (const char* suffix : {"_h", "_v"})
      if (strcasecmp(word + 1, (std::string(m.mode) + suffix).c_str()) == 0) return true;
  return false;
}

bool config_option_known(const char* word) {
  if (!word || word[0] != '-') return false;
  if (config_option_takes_value(word)) return true;
  const char* name = word + 1;
  // "-640x480" is a resolution.
  if (std::isdigit(static_cast<unsigned char>(name[0])) && std::strpbrk(name, "xX")) return true;
  for (const char* w : {"ignorecfg", "log"})
    if (strcasecmp(name, w) == 0) return true;
  for (const std::string& key : config_value_keys)
    if (strcasecmp(name, key.c_str()) == 0) return true;
  for (const std::string& key : config_flag_keys)
    for (const char* prefix : {"", "no", "auto"})
      if (word_is(word, prefix, key.c_str())) return true;
  return false;
}

int config_first_name_word(int argc, char** argv, int from) {
  for (int i = from; i < argc; i++) {
    if (argv[i][0] != '-') return i;
    if (config_option_takes_value(argv[i])) i++;
  }
  return 0;
}

int config_read_flag(const char* section, const char* key, const char* short_name, int def) {
  config_flag_keys.insert(key);
  if (short_name) config_flag_keys.insert(short_name);
  const char* def_text = flag_text(def);
  std::string deftext = def_text ? def_text : std::to_string(def);
  int value = flag_from_text(file_text(section, key, deftext.c_str()).c_str());
  for (int i = 1; i < cmd_argc; i++) {
    const char* w = cmd_argv[i];
    if (word_is(w, "", key) || word_is(w, "", short_name)) value = 1;
    else if (word_is(w, "no", key) || word_is(w, "no", short_name)) value = 0;
    else if (word_is(w, "auto", key) || word_is(w, "auto", short_name)) value = -1;
  }
  return value;
}

int config_read_number(const char* section, const char* key, const char* short_name, int def) {
  return int(read_numeric(section, key, short_name, def, Number::Whole, -777,
                          [&] { config_set_int(section, key, def); }));
}

float config_read_real(const char* section, const char* key, const char* short_name, float def) {
  return float(read_numeric(section, key, short_name, def, Number::Real, 9999.0f,
                            [&] { config_set_float(section, key, def); }));
}

std::string config_read_text(const char* section, const char* key, const char* short_name, const char* def) {
  // A text option with a rule (depth, frameskip) is a number or its word.
  // Texts have no missing mark (NAN equals no number).
  const ValueRule* rule = rule_of(key);
  auto check = [&](const char* text, int) {
    return rule ? check_value(text, Number::Whole, rule, 10) : Checked{.text = text};
  };
  return read_checked(section, key, short_name, rule, Checked{.text = def}, NAN, check,
                      [&] { config_set_string(section, key, def); })
      .text;
}

void config_set_search_paths(int argc, char** argv, int system_index) {
  config_set_search_paths_for(argc, argv, system_name_of(system_index));
}

void config_set_search_paths_for(int argc, char** argv, const char* system) {
  store_command_line(argc, argv, system);
  read_search_paths();
}

std::string config_input_log_dir() {
  file_dirs.inp = config_read_text("directory", "inp", nullptr, "INP");
  return file_dirs.inp;
}

void config_apply_options(int argc, char** argv, int system_index) {
  config_apply_options_for(argc, argv, system_name_of(system_index));
}

void config_apply_options_for(int argc, char** argv, const char* system) {
  store_command_line(argc, argv, system);
  RunOptions& o = run_options;
  PlatformOptions& p = platform_options;
  bool found;

  p.scanlines = config_read_flag("config", "scanlines", nullptr, 1);
  p.stretch = config_read_flag("config", "stretch", nullptr, 1);
  o.use_artwork = config_read_flag("config", "artwork", nullptr, 1);
  o.use_samples = config_read_flag("config", "samples", nullptr, 1);
  p.vsync = config_read_flag("config", "vsync", nullptr, 0);
  p.waitvsync = config_read_flag("config", "waitvsync", nullptr, 0);
  p.triplebuffer = config_read_flag("config", "triplebuffer", nullptr, 0);
  p.tweak = config_read_flag("config", "tweak", nullptr, 0);
  p.vesamode = config_read_text("config", "vesamode", nullptr, "vesa3");
  if (std::none_of(std::begin(vesamode_names), std::end(vesamode_names),
                   [&](const char* n) { return strcasecmp(n, p.vesamode.c_str()) == 0; })) {
    logerror("%s is not a valid entry for vesamode\n", p.vesamode.c_str());
    p.vesamode = "vesa3";
  }
  o.antialias = config_read_flag("config", "antialias", nullptr, 1);
  o.translucency = config_read_flag("config", "translucency", nullptr, 1);
  p.vgafreq = config_read_number("config", "vgafreq", nullptr, -1);
  p.alwayssynced = config_read_flag("config", "alwayssynced", nullptr, 0);
  o.color_depth = decimal_int(config_read_text("config", "depth", nullptr, "auto").c_str());
  p.skiplines = config_read_number("config", "skiplines", nullptr, 0);
  p.skipcolumns = config_read_number("config", "skipcolumns", nullptr, 0);
  o.beam = int(config_read_real("config", "beam", nullptr, 1.0f) * 65536.0f);
  o.flicker = int(config_read_real("config", "flicker", nullptr, 0.0f) * 2.55f);
  p.gamma = config_read_real("config", "gamma", nullptr, 1.0f);
  std::string frameskip = config_read_text("config", "frameskip", "fs", "auto");
  if (strcasecmp(frameskip.c_str(), "auto") == 0) {
    p.autoframeskip = 1;
    p.frameskip = 0;
  } else {
    p.autoframeskip = 0;
    p.frameskip = decimal_int(frameskip.c_str());
  }
  o.norotate = config_read_flag("config", "norotate", nullptr, 0);
  o.ror = config_read_flag("config", "ror", nullptr, 0);
  o.rol = config_read_flag("config", "rol", nullptr, 0);
  o.flipx = config_read_flag("config", "flipx", nullptr, 0);
  o.flipy = config_read_flag("config", "flipy", nullptr, 0);
  p.soundcard = config_read_number("config", "soundcard", nullptr, -1);
  o.use_emulated_ym3812 = !config_read_flag("config", "ym3812opl", nullptr, 0);
  o.samplerate = config_read_number("config", "samplerate", "sr", 22050);
  o.samplebits = config_read_number("config", "samplebits", "sb", 8);
  p.stereo = config_read_flag("config", "stereo", nullptr, 1);
  p.volume = config_read_number("config", "volume", nullptr, 0);
  p.use_mouse = config_read_flag("config", "mouse", nullptr, 1);
  std::string joy = config_read_text("config", "joystick", "joy", "none");
  p.joystick = lookup(joystick_table, std::size(joystick_table), joy, 0, &found);
  if (found)
    logerror("using joystick %s = %08x\n", joy.c_str(), unsigned(p.joystick));
  else
    logerror("%s is not a valid entry for a joystick\n", joy.c_str());
  p.hotrod = config_read_flag("config", "hotrod", nullptr, 0);
  o.cheat = config_read_flag("config", "cheat", nullptr, 0);
  o.debug = config_read_flag("config", "debug", nullptr, 0);
  p.cheatfile = config_read_text("config", "cheatfile", "cf", "CHEAT.DAT");
  p.historyfile = config_read_text("config", "historyfile", nullptr, "SYSINFO.DAT");
  p.infofile = config_read_text("config", "orvoinfofile", nullptr, "ORVOINFO.DAT");
  read_resolution();

  read_directories();
  read_tweaked();
  read_search_paths();

  std::string monitor = config_read_text("config", "monitor", nullptr, "standard");
  p.monitor = lookup(monitor_table, std::size(monitor_table), monitor, 0, &found);
  p.centerx = config_read_number("config", "centerx", nullptr, 0);
  p.centery = config_read_number("config", "centery", nullptr, 0);
  p.waitinterlace = config_read_flag("config", "waitinterlace", nullptr, 0);
  pcfloppy_read_options();
}
