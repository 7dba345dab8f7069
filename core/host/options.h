// Run options. Every option's value comes, in rising priority, from its
// default, orvo.cfg, the chosen system's own section of orvo.cfg and the
// command line. Reading an option that the file lacks writes its default
// back, so after one run the file lists every key.
#pragma once
#include <cstdio>
#include <set>
#include <string>

struct OsdFile;

inline constexpr int IMAGE_ROM_MAX = 3;
inline constexpr int IMAGE_FLOPPY_MAX = 4;
inline constexpr int IMAGE_HARD_DISK_MAX = 2;
inline constexpr int IMAGE_CASSETTE_MAX = 2;

struct RunOptions {
  FILE* errorlog = nullptr;
  OsdFile* record = nullptr;
  OsdFile* playback = nullptr;
  int debug = 0;
  int cheat = 0;
  int samplerate = 22050;  // Hz, 5000..50000 (0 without a sound card)
  int samplebits = 8;      // 8 or 16
  int use_samples = 1;
  int use_emulated_ym3812 = 1;
  int color_depth = 0;  // 8, 16, or 0 for automatic
  int norotate = 0, ror = 0, rol = 0, flipx = 0, flipy = 0;
  int beam = 0x10000;  // 16.16 fixed point, 0x10000..0x100000
  int flicker = 0;     // 0..255
  int translucency = 1, antialias = 1;
  int use_artwork = 1;
  // Image names: the command-line words that are not options.
  std::string rom_names[IMAGE_ROM_MAX];
  int rom_count = 0;
  std::string floppy_names[IMAGE_FLOPPY_MAX];
  int floppy_count = 0;
  std::string hard_disk_names[IMAGE_HARD_DISK_MAX];
  int hard_disk_count = 0;
  std::string cassette_names[IMAGE_CASSETTE_MAX];
  int cassette_count = 0;
};
extern RunOptions run_options;

// The tweaked-mode register values of section `tweaked`, one row per mode.
inline constexpr int TWEAKED_MODES = 28;
struct TweakedMode {
  const char* mode;  // key prefix: "224x288" gives 224x288_h and 224x288_v
  int h, v;          // defaults
};
extern const TweakedMode tweaked_defaults[TWEAKED_MODES];

// The settings of the platform layer's display, presentation, sound and
// input parts.
struct PlatformOptions {
  int scanlines = 1, stretch = 1;
  int vsync = 0, waitvsync = 0, triplebuffer = 0;
  int tweak = 0;
  std::string vesamode = "vesa3";  // vesa1, vesa2b, vesa2l or vesa3
  int vgafreq = -1;
  int alwayssynced = 0;
  int skiplines = 0, skipcolumns = 0;
  float gamma = 1.0f;  // 0.5..2.0
  int autoframeskip = 1;
  int frameskip = 0;
  int soundcard = -1;  // -1 ask, 0 none, else the device
  int stereo = 1;
  int volume = 0;  // attenuation in dB, -32..0
  int use_mouse = 1;
  int joystick = 0;  // Allegro joystick driver type; 0 none, -1 auto
  int hotrod = 0;
  std::string cheatfile = "CHEAT.DAT";
  std::string historyfile = "SYSINFO.DAT";
  std::string infofile = "ORVOINFO.DAT";
  int gfx_width = 0, gfx_height = 0;  // 0: automatic
  int tweaked[TWEAKED_MODES][2] = {};  // _h, _v per mode of tweaked_defaults
  int monitor = 0;  // 0 standard, 1 ntsc, 2 pal, 3 arcade
  int centerx = 0, centery = 0;
  int waitinterlace = 0;
};
extern PlatformOptions platform_options;

// Set by -ignorecfg: the option readers neither read nor write the file.
extern bool config_ignore;

// The four readers: (section, key, short command-line name or null, default).
int config_read_flag(const char* section, const char* key, const char* short_name, int def);
int config_read_number(const char* section, const char* key, const char* short_name, int def);
float config_read_real(const char* section, const char* key, const char* short_name, float def);
std::string config_read_text(const char* section, const char* key, const char* short_name, const char* def);

// Reads every option into `run_options`, `platform_options` and the file layer.
// A numeric option's value outside its documented range is limited to it,
// and a value that is no number is passed over; either way a line on stderr
// names the option, its range and the value used (the run goes on).
void config_apply_options(int argc, char** argv, int system_index);
// The same with the system's short name (null: no system section).
void config_apply_options_for(int argc, char** argv, const char* system);
// Reads only rompath, samplepath and -romdir and builds the search lists.
void config_set_search_paths(int argc, char** argv, int system_index);
// The same with the system's short name (null: no system section).
void config_set_search_paths_for(int argc, char** argv, const char* system);
// Reads `inp` of section `directory` into the file layer's input-log directory.
std::string config_input_log_dir();

// True when the command-line word `word` (with its dash) is an option that
// takes the following word as its value.
bool config_option_takes_value(const char* word);
// True when `word` (with its dash) is an option the readers know: a key read
// so far (a yes/no key also with "no" or "auto" before it), -ignorecfg,
// -log, a value option, or a resolution such as -640x480.
bool config_option_known(const char* word);
// The index of the first word from `from` on that is neither an option nor
// the value of one ("-soundcard 0" is one option): the system name or an
// image; 0 when there is none.
int config_first_name_word(int argc, char** argv, int from);
// The keys (and short names) that the number, real and text readers were
// asked for so far; each must be known to config_option_takes_value.
const std::set<std::string>& config_value_keys_read();
// The keys (and short names) that the yes/no reader was asked for so far.
const std::set<std::string>& config_flag_keys_read();

// --- image names (the command-line words that are not options) ---
int image_add_name(const char* name);
// Files every word after the system word (at `system_word_index`) that is no
// option: aliases from the system's own section are expanded. 0, or 1 when a
// list was full (the front end then ends the run with status 1).
int image_collect_names(int argc, char** argv, const char* system_name, int system_word_index);
void machine_print_usage();
void machine_print_disclaimer();
