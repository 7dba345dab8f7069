/*
 * Keeps the player's settings between runs in two kinds of binary file: one shared file of default
 * keys, and one per system with its input rows, counters and mixer levels. Loading rebuilds the
 * default table first, then lays the stored choices over it, and accepts a system file only if its
 * copy of the driver's rows still matches. Saving writes the defaults and then the system file,
 * and leaves the default table back at its unmodified state. All file traffic goes through one
 * replaceable access object, and integers are stored big-endian so the layout does not depend on
 * the host.
 */
#include "settings.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "driver.h"
#include "errorlog.h"
#include "inptport.h"
#include "input.h"
#include "platform/input_devices.h"

uint32_t coin_counters[4] = {};
uint32_t dispensed_tickets = 0;
uint8_t settings_mixer_levels[MIXER_LEVELS_BYTES] = {};
MixerLevelHooks settings_mixer_hooks;

namespace {

constexpr char CFG_MAGIC[8] = {'O', 'R', 'V', 'O', 'C', 'F', 'G', 0};
constexpr char DEF_MAGIC[8] = {'O', 'R', 'V', 'O', 'D', 'E', 'F', 0};
constexpr const char* DEFAULTS_NAME = "default";

// ---- files: <dir>/<name>.cfg, written through <name>.cfg.tmp ----

class DirectoryFiles final : public ConfigFileAccess {
 public:
  std::string dir = "CFG";

  FILE* open(const char* name, bool write) override {
    // Refusing separators and a leading dot keeps the path inside the directory, and null or empty
    // names never reach the string building.
    if (!name_ok(name)) return nullptr;
    std::string path = dir + "/" + name + ".cfg";
    if (!write) return std::fopen(path.c_str(), "rb");
    mkdir(dir.c_str(), 0777);  // may exist already
    return std::fopen((path + ".tmp").c_str(), "wb");
  }
  void close(FILE* f, const char* name, bool write, bool ok) override {
    // Closing flushes the buffered bytes, so a full disk may show up only here; the result must be
    // known before the rename replaces the old file.
    bool flushed = std::fclose(f) == 0;
    if (!write) return;
    std::string path = dir + "/" + name + ".cfg";
    std::string tmp = path + ".tmp";
    if (ok && flushed && std::rename(tmp.c_str(), path.c_str()) == 0) return;
    std::remove(tmp.c_str());  // the old file stays as it was
    logerror("Could not write the settings file %s\n", path.c_str());
  }

 private:
  static bool name_ok(const char* name) {
    return name && *name && *name != '.' && !std::strchr(name, '/') && !std::strchr(name, '\\');
  }
};
DirectoryFiles directory_files;
ConfigFileAccess* files = &directory_files;

// ---- big-endian integers, one byte at a time ----

bool get_u16(FILE* f, uint16_t* v) {
  int a = std::fgetc(f);
  int b = a == EOF ? EOF : std::fgetc(f);
  if (b == EOF) return false;
  *v = uint16_t(a << 8 | b);
  return true;
}
bool get_u32(FILE* f, uint32_t* v) {
  uint16_t hi, lo;
  if (!get_u16(f, &hi) || !get_u16(f, &lo)) return false;
  *v = uint32_t(hi) << 16 | lo;
  return true;
}
bool put_u16(FILE* f, uint16_t v) { return std::fputc(v >> 8, f) != EOF && std::fputc(v & 0xff, f) != EOF; }
bool put_u32(FILE* f, uint32_t v) { return put_u16(f, uint16_t(v >> 16)) && put_u16(f, uint16_t(v)); }

bool magic_ok(FILE* f, const char (&magic)[8]) {
  char buf[8];
  return std::fread(buf, 1, 8, f) == 8 && std::memcmp(buf, magic, 8) == 0;
}

// Counts the rows before the end row, which must exist; a null list counts as 0.
int driver_row_count(const InputPort* rows) {
  int n = 0;
  if (rows)
    while ((rows[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
  return n;
}

// Compares just the five fields that are stored in the file; the name is not among them.
bool same_entry(const InputPort& a, const InputPort& b) {
  return a.type == b.type && a.mask == b.mask && a.default_value == b.default_value && a.key == b.key &&
         a.joy == b.joy;
}

// A stored current row may differ from the driver's only where the user can
// change it: key, joystick, default (DIP setting, latch state), the analog
// settings of an extension row (sensitivity 1-255, delta, clip) and the
// reverse flag of an analog row. Anything else means the file is not ours.
bool stored_row_fits(const InputPort& stored, const InputPort& driver) {
  if (stored.mask != driver.mask) return false;
  uint32_t t = driver.type & IPT_TYPE_MASK;
  if (t == IPT_ANALOG_EXT)
    return (stored.type & IPT_TYPE_MASK) == t && (stored.type & 0xff00) != 0;
  // XOR leaves the bits that differ; for an analog row the reverse flag is masked out of them, and
  // any other remaining bit rejects the row.
  uint32_t changeable = ipt_is_analog(t) ? IPF_REVERSE : 0;
  return ((stored.type ^ driver.type) & ~changeable) == 0;
}

// The default table as it stood before user choices: the baseline written beside each choice, and
// what a save puts back.
DefaultInput pristine[DEFAULT_INPUT_ROWS];
bool pristine_taken = false;

void take_pristine() {
  std::memcpy(pristine, default_inputs, sizeof pristine);
  pristine_taken = true;
}

}  // namespace

// The object is borrowed, not copied, so it must outlive its use here; null returns to the
// directory files.
void settings_set_file_access(ConfigFileAccess* access) { files = access ? access : &directory_files; }
void settings_set_directory(const char* dir) { directory_files.dir = dir && *dir ? dir : "CFG"; }

int inport_entry_read(FILE* f, InputPort* row) {
  uint32_t type;
  uint16_t mask, def, key, joy;
  // Reads into locals first, so a row cut short leaves *row unchanged. One row takes 4 + 4 * 2 =
  // 12 bytes.
  if (!get_u32(f, &type) || !get_u16(f, &mask) || !get_u16(f, &def) || !get_u16(f, &key) || !get_u16(f, &joy))
    return -1;
  row->type = type;
  row->mask = mask;
  row->default_value = def;
  row->key = key;
  row->joy = joy;
  return 0;
}

int inport_entry_write(FILE* f, const InputPort* row) {
  bool ok = put_u32(f, row->type) && put_u16(f, row->mask) && put_u16(f, row->default_value) &&
            put_u16(f, row->key) && put_u16(f, row->joy);
  return ok ? 0 : -1;
}

void inputs_load_defaults() {
  // Every load starts from the built-in table, so a layout option switched
  // off takes effect even when several machines run in one process.
  for (int i = 0; i < DEFAULT_INPUT_ROWS; i++) default_inputs[i] = builtin_default_inputs[i];
  osd_adjust_default_keys(default_inputs);
  // Must follow the layout adjustment and precede the user's choices, or the saved baseline would
  // no longer be the code that the next load compares against.
  take_pristine();
  FILE* f = files->open(DEFAULTS_NAME, false);
  if (!f) return;
  if (!magic_ok(f, DEF_MAGIC)) {
    logerror("%s.cfg is not a default-keys file: ignored\n", DEFAULTS_NAME);
    files->close(f, DEFAULTS_NAME, false, true);
    return;
  }
  for (;;) {
    uint32_t type;
    uint16_t builtin_key, builtin_joy, user_key, user_joy;
    if (!get_u32(f, &type) || !get_u16(f, &builtin_key) || !get_u16(f, &builtin_joy) || !get_u16(f, &user_key) ||
        !get_u16(f, &user_joy))
      break;
    // A user's choice holds only while the built-in code it replaced still is the built-in code.
    for (int i = 0; default_inputs[i].type != IPT_ROWS_END; i++) {
      DefaultInput& d = default_inputs[i];
      if (d.type != type) continue;
      // With a record of built-in 10 and user 20, a row now at 10 becomes 20, while a row whose
      // built-in code has since become 11 stays at 11. Key and joystick are judged separately.
      if (d.key == builtin_key) d.key = user_key;
      if (d.joy == builtin_joy) d.joy = user_joy;
    }
  }
  files->close(f, DEFAULTS_NAME, false, true);
}

void inputs_save_defaults() {
  // A save with no load before it takes the current table as the baseline.
  if (!pristine_taken) take_pristine();
  FILE* f = files->open(DEFAULTS_NAME, true);
  if (f) {
    bool ok = std::fwrite(DEF_MAGIC, 1, 8, f) == 8;
    for (int i = 0; ok && default_inputs[i].type != IPT_ROWS_END; i++)
      ok = put_u32(f, default_inputs[i].type) && put_u16(f, pristine[i].key) && put_u16(f, pristine[i].joy) &&
           put_u16(f, default_inputs[i].key) && put_u16(f, default_inputs[i].joy);
    files->close(f, DEFAULTS_NAME, true, ok);
  }
  // Runs even when the file could not be opened. The user's choices are gone from memory
  // afterwards and return with the next inputs_load_defaults.
  std::memcpy(default_inputs, pristine, sizeof pristine);
}

namespace {

// Reads the per-system file; true when it was found.
bool load_system_file(const char* name, const InputPort* driver_rows, InputPort* ports) {
  FILE* f = files->open(name, false);
  if (!f) return false;
  int n = driver_row_count(driver_rows);
  uint32_t count = 0;
  // Closes the file and still returns true, since the result says that a file was found, not that
  // its contents were used.
  auto reject = [&](const char* why) {
    logerror("Settings file %s.cfg ignored: %s\n", name, why);
    files->close(f, name, false, true);
    return true;
  };
  if (!magic_ok(f, CFG_MAGIC)) return reject("not a settings file");
  // Checked before any row is read, because the count fixes where the second set of rows and the
  // counters begin.
  if (!get_u32(f, &count) || count != uint32_t(n)) return reject("the system's input ports changed");
  for (int i = 0; i < n; i++) {
    // Starting from the driver's row fills the fields that the file does not hold.
    InputPort stored = driver_rows[i];
    if (inport_entry_read(f, &stored) != 0) return reject("file cut short");
    if (!same_entry(stored, driver_rows[i])) return reject("the system's input ports changed");
  }
  // Null ports skip the current rows and everything after them, as those bytes can only be reached
  // by reading through the rows.
  bool rows_complete = ports != nullptr;
  for (int i = 0; rows_complete && i < n; i++) {
    InputPort stored = ports[i];
    if (inport_entry_read(f, &stored) != 0) {
      logerror("Settings file %s.cfg cut short: %d of %d rows read\n", name, i, n);
      // Rows accepted before this one stay applied; the stream position can no longer be relied
      // on, so the counters and mixer levels are skipped.
      rows_complete = false;
    } else if (!stored_row_fits(stored, driver_rows[i])) {
      logerror("Settings file %s.cfg: row %d does not fit the system's ports; the rest is ignored\n", name, i);
      rows_complete = false;
    } else {
      ports[i] = stored;  // name and reserved words stay the driver's
    }
  }
  for (uint32_t& c : coin_counters) c = 0;
  if (rows_complete) {
    bool all = true;
    for (uint32_t& c : coin_counters) all = all && get_u32(f, &c);
    all = all && get_u32(f, &dispensed_tickets);
    if (all) {
      std::memset(settings_mixer_levels, 255, sizeof settings_mixer_levels);
      size_t got = std::fread(settings_mixer_levels, 1, sizeof settings_mixer_levels, f);
      (void)got;  // a short record leaves the rest at 255
      if (settings_mixer_hooks.loaded) settings_mixer_hooks.loaded(settings_mixer_levels);
    } else {
      logerror("Settings file %s.cfg cut short: counters not read\n", name);
    }
  }
  files->close(f, name, false, true);
  return true;
}

}  // namespace

int inports_load_config() {
  inports_reset();
  inputs_load_defaults();
  bool found = false;
  if (Machine && Machine->game && Machine->game->name && *Machine->game->name)
    found = load_system_file(Machine->game->name, Machine->game->port_rows, Machine->ports);
  // Comes after the stored rows are in place, so that the update below works from the loaded
  // settings.
  inports_mark_analog_init();
  inports_update();
  return found ? 1 : 0;
}

void inports_save_config() {
  // Done first, so the default keys are saved even when no game is set.
  inputs_save_defaults();
  if (!Machine || !Machine->game || !Machine->game->name || !*Machine->game->name) return;
  const char* name = Machine->game->name;
  const InputPort* driver_rows = Machine->game->port_rows;
  FILE* f = files->open(name, true);
  if (!f) return;
  int n = driver_row_count(driver_rows);
  bool ok = std::fwrite(CFG_MAGIC, 1, 8, f) == 8 && put_u32(f, uint32_t(n));
  // The driver's rows go out first as the fingerprint that a later load compares, then the current
  // rows. With 10 rows the file has 8 + 4 + 2 * 120 + 16 + 4 = 272 bytes before the mixer levels.
  for (int i = 0; ok && i < n; i++) ok = inport_entry_write(f, &driver_rows[i]) == 0;
  for (int i = 0; ok && i < n; i++) ok = inport_entry_write(f, Machine->ports ? &Machine->ports[i] : &driver_rows[i]) == 0;
  for (uint32_t c : coin_counters) ok = ok && put_u32(f, c);
  ok = ok && put_u32(f, dispensed_tickets);
  // The hook must run before the write below, as it is the chance to refresh the level bytes; it
  // is called even if an earlier write failed.
  if (settings_mixer_hooks.store) settings_mixer_hooks.store(settings_mixer_levels);
  ok = ok && std::fwrite(settings_mixer_levels, 1, sizeof settings_mixer_levels, f) == sizeof settings_mixer_levels;
  // Passing the combined result lets the directory files drop the temporary file after a failed
  // write and keep the previous settings.
  files->close(f, name, true, ok);
}
