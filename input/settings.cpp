#include "input/settings.h"

#include <cstring>
#include <vector>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/input.h"
#include "core/machine_services.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/mixer.h"

uint32_t dispensed_tickets = 0;
uint8_t settings_mixer_levels[MIXER_LEVELS_BYTES] = {};
MixerLevelHooks settings_mixer_hooks = {mix_levels_from_record, mix_levels_to_record};

namespace {

constexpr char CFG_MAGIC[8] = {'O', 'R', 'V', 'O', 'C', 'F', 'G', 0};
constexpr char DEF_MAGIC[8] = {'O', 'R', 'V', 'O', 'D', 'E', 'F', 0};
constexpr const char* DEFAULTS_NAME = "default";

// ---- big-endian integers: read one byte at a time, written into a buffer ----

bool get_u8(OsdFile* f, uint8_t* v) { return osd_fgetbytes(f, v, 1) == 1; }
bool get_u16(OsdFile* f, uint16_t* v) {
  uint8_t hi, lo;
  if (!get_u8(f, &hi) || !get_u8(f, &lo)) return false;
  *v = uint16_t(hi << 8 | lo);
  return true;
}
bool get_u32(OsdFile* f, uint32_t* v) {
  uint16_t hi, lo;
  if (!get_u16(f, &hi) || !get_u16(f, &lo)) return false;
  *v = uint32_t(hi) << 16 | lo;
  return true;
}
void put_u16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  put_u16(out, uint16_t(v >> 16));
  put_u16(out, uint16_t(v));
}

bool magic_ok(OsdFile* f, const char (&magic)[8]) {
  char buf[8];
  return osd_fgetbytes(f, buf, 8) == 8 && std::memcmp(buf, magic, 8) == 0;
}

OsdFile* open_read(const char* name) { return osd_fopen(name, nullptr, FILEKIND_MACHINE_CFG, 0); }

// The whole file is built first and written in one go; the file layer
// replaces the old file only when the new one is complete. A failed write is
// logged and the old file stays.
void store(const char* name, const std::vector<uint8_t>& bytes) {
  OsdFile* f = osd_fopen(name, nullptr, FILEKIND_MACHINE_CFG, 1);
  if (!f) {
    machine_report_save_failure("Could not write the settings file %s.cfg", name);
    return;
  }
  int written = osd_fputbytes(f, bytes.data(), int(bytes.size()));
  bool complete = osd_frelease(f) == 0;
  if (!complete || written != int(bytes.size()))
    machine_report_save_failure("Could not write the settings file %s.cfg; the previous file is kept", name);
}

int driver_row_count(const InputPort* rows) {
  int n = 0;
  if (rows)
    while ((rows[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
  return n;
}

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
  uint32_t changeable = ipt_is_analog(t) ? IPF_REVERSE : 0;
  return ((stored.type ^ driver.type) & ~changeable) == 0;
}

DefaultInput pristine[DEFAULT_INPUT_ROWS];
bool pristine_taken = false;

void take_pristine() {
  std::memcpy(pristine, default_inputs, sizeof pristine);
  pristine_taken = true;
}

}  // namespace

int inport_entry_read(OsdFile* f, InputPort* row) {
  uint32_t type;
  uint16_t mask, def, key, joy;
  if (!get_u32(f, &type) || !get_u16(f, &mask) || !get_u16(f, &def) || !get_u16(f, &key) || !get_u16(f, &joy))
    return -1;
  row->type = type;
  row->mask = mask;
  row->default_value = def;
  row->key = key;
  row->joy = joy;
  return 0;
}

void inport_entry_write(std::vector<uint8_t>& out, const InputPort* row) {
  put_u32(out, row->type);
  put_u16(out, row->mask);
  put_u16(out, row->default_value);
  put_u16(out, row->key);
  put_u16(out, row->joy);
}

void inputs_load_defaults() {
  // Every load starts from the built-in table, so a layout option switched
  // off takes effect even when several machines run in one process.
  for (int i = 0; i < DEFAULT_INPUT_ROWS; i++) default_inputs[i] = builtin_default_inputs[i];
  osd_adjust_default_keys(default_inputs);
  take_pristine();
  OsdFile* f = open_read(DEFAULTS_NAME);
  if (!f) return;
  if (!magic_ok(f, DEF_MAGIC)) {
    logerror("%s.cfg is not a default-keys file: ignored\n", DEFAULTS_NAME);
    osd_frelease(f);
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
      if (d.key == builtin_key) d.key = user_key;
      if (d.joy == builtin_joy) d.joy = user_joy;
    }
  }
  osd_frelease(f);
}

void inputs_save_defaults() {
  if (!pristine_taken) take_pristine();
  std::vector<uint8_t> out(DEF_MAGIC, DEF_MAGIC + 8);
  for (int i = 0; default_inputs[i].type != IPT_ROWS_END; i++) {
    put_u32(out, default_inputs[i].type);
    put_u16(out, pristine[i].key);
    put_u16(out, pristine[i].joy);
    put_u16(out, default_inputs[i].key);
    put_u16(out, default_inputs[i].joy);
  }
  store(DEFAULTS_NAME, out);
  std::memcpy(default_inputs, pristine, sizeof pristine);
}

namespace {

// Reads the per-system file; true when it was found.
bool load_system_file(const char* name, const InputPort* driver_rows, InputPort* ports) {
  OsdFile* f = open_read(name);
  if (!f) return false;
  int n = driver_row_count(driver_rows);
  uint32_t count = 0;
  auto reject = [&](const char* why) {
    logerror("Settings file %s.cfg ignored: %s\n", name, why);
    osd_frelease(f);
    return true;
  };
  if (!magic_ok(f, CFG_MAGIC)) return reject("not a settings file");
  if (!get_u32(f, &count) || count != uint32_t(n)) return reject("the system's input ports changed");
  for (int i = 0; i < n; i++) {
    InputPort stored = driver_rows[i];
    if (inport_entry_read(f, &stored) != 0) return reject("file cut short");
    if (!same_entry(stored, driver_rows[i])) return reject("the system's input ports changed");
  }
  bool rows_complete = ports != nullptr;
  for (int i = 0; rows_complete && i < n; i++) {
    InputPort stored = ports[i];
    if (inport_entry_read(f, &stored) != 0) {
      logerror("Settings file %s.cfg cut short: %d of %d rows read\n", name, i, n);
      rows_complete = false;
    } else if (!stored_row_fits(stored, driver_rows[i])) {
      logerror("Settings file %s.cfg: row %d does not fit the system's ports; the rest is ignored\n", name, i);
      rows_complete = false;
    } else {
      ports[i] = stored;  // name and reserved words stay the driver's
    }
  }
  for (unsigned int& c : coin_count) c = 0;
  if (rows_complete) {
    bool all = true;
    for (unsigned int& c : coin_count) {
      uint32_t v;
      all = all && get_u32(f, &v);
      if (all) c = v;
    }
    all = all && get_u32(f, &dispensed_tickets);
    if (all) {
      osd_fgetbytes(f, settings_mixer_levels, MIXER_LEVELS_BYTES);  // a short record leaves the rest at 255
    } else {
      logerror("Settings file %s.cfg cut short: counters not read\n", name);
    }
  }
  osd_frelease(f);
  return true;
}

}  // namespace

int inports_load_config() {
  inports_reset();
  inputs_load_defaults();
  bool found = false;
  // The mixer always gets a record: the file's, or none stored (255).
  std::memset(settings_mixer_levels, 255, sizeof settings_mixer_levels);
  if (Machine && Machine->game && Machine->game->name && *Machine->game->name)
    found = load_system_file(Machine->game->name, Machine->game->port_rows, Machine->ports);
  if (settings_mixer_hooks.loaded) settings_mixer_hooks.loaded(settings_mixer_levels);
  inports_mark_analog_init();
  inports_update();
  return found ? 1 : 0;
}

void inports_save_config() {
  inputs_save_defaults();
  if (!Machine || !Machine->game || !Machine->game->name || !*Machine->game->name) return;
  const InputPort* driver_rows = Machine->game->port_rows;
  int n = driver_row_count(driver_rows);
  std::vector<uint8_t> out(CFG_MAGIC, CFG_MAGIC + 8);
  put_u32(out, uint32_t(n));
  for (int i = 0; i < n; i++) inport_entry_write(out, &driver_rows[i]);
  for (int i = 0; i < n; i++) inport_entry_write(out, Machine->ports ? &Machine->ports[i] : &driver_rows[i]);
  for (unsigned int c : coin_count) put_u32(out, c);
  put_u32(out, dispensed_tickets);
  if (settings_mixer_hooks.store) settings_mixer_hooks.store(settings_mixer_levels);
  out.insert(out.end(), settings_mixer_levels, settings_mixer_levels + MIXER_LEVELS_BYTES);
  store(Machine->game->name, out);
}
