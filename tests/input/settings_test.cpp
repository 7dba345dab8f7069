/*
 * Saves a small machine's settings to a temporary directory, reloads them and checks what comes
 * back. A run writes two files: inputtest.cfg, named after the driver, and default.cfg with the
 * input codes shared by all drivers. The damage tests make good files with run_and_save, alter
 * their bytes, put the machine back with fresh_machine and load again, so a value that differs
 * from the driver's table must have come from the file. Ports, counters, mixer levels and
 * directories are globals, which is why the fixture sets them up and restores them around each
 * test.
 */
#include "input/settings.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/machine_services.h"
#include "core/romload.h"
#include "corruptions.h"
#include "input/input_fixture.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace {

// The tests address these rows by index: 1 and 2 are the buttons, 3 is the DIP switch with its
// choices in 4 to 6, 8 and 9 are the paddle and its extra row. A row put in between shifts those
// indexes and the file offsets built on them.
constexpr InputPort settings_rows[] = {
    port_start(),
    port_bit(0x01, 0x01, IPT_FIRE1),
    port_bit(0x02, 0x00, IPT_FIRE2 | IPF_LATCH),
    port_dip_name(0x0c, 0x04, "Lives"),
    port_dip_setting(0x00, "2"),
    port_dip_setting(0x04, "3"),
    port_dip_setting(0x08, "5"),
    port_start(),
    port_analog(0xff, 0x80, IPT_PADDLE_AXIS),
    port_analog_ext(0x10, 0xf0, 40, 8),
    port_end(),
};
static_assert(ports_valid(settings_rows));
// The end row is not counted: 11 entries give N = 10.
constexpr int N = int(std::size(settings_rows)) - 1;

class SettingsFiles : public InputFixture {
 protected:
  std::optional<TempDir> temp;
  std::string dir, saved_cfg_dir;
  MixerLevelHooks saved_hooks;

  void SetUp() override {
    // The base goes first because use_ports below writes through Machine, which must already point
    // at the test's own record.
    InputFixture::SetUp();
    temp.emplace(in_memory_base());
    dir = temp->path();
    ASSERT_FALSE(dir.empty());
    saved_cfg_dir = file_dirs.cfg;
    file_dirs.cfg = dir;
    use_ports(settings_rows);
    // The settings file alone: the mixer record passes through untouched.
    saved_hooks = settings_mixer_hooks;
    settings_mixer_hooks = {};
  }
  void TearDown() override {
    settings_mixer_hooks = saved_hooks;
    file_dirs.cfg = saved_cfg_dir;
    temp.reset();
    InputFixture::TearDown();
  }
  std::string path(const char* name) const { return dir + "/" + name + ".cfg"; }
  std::vector<uint8_t> bytes(const char* name) const {
    std::ifstream f(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  void write(const char* name, const std::vector<uint8_t>& b) const {
    std::ofstream f(path(name), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  // A run that changes every kind of setting and saves.
  void run_and_save() {
    inports_load_config();
    Machine->ports[1].key = STDKEY_K;                                   // key
    Machine->ports[1].joy = stdjoy_button(2, 3);                        // joystick
    Machine->ports[3].default_value = 0x08;                             // DIP
    Machine->ports[2].default_value = 0x02;                             // latch state
    // Sensitivity sits in bits 8 to 15 and delta from bit 16 up; 77 and 9 differ from the driver's
    // 40 and 8, so a lost value shows.
    Machine->ports[9].type = IPT_ANALOG_EXT | 77 << 8 | 9 << 16;        // sensitivity, delta
    Machine->ports[8].type |= IPF_REVERSE;                              // reverse
    coin_count[0] = 12;
    coin_count[3] = 0x01020304;
    dispensed_tickets = 99;
    for (int i = 0; i < MIXER_LEVELS_BYTES; i++) settings_mixer_levels[i] = uint8_t(i);
    default_inputs[find_row(IPT_COIN_A)].key = STDKEY_F6;                  // a default key
    inports_save_config();
  }
  // The type must be in the table, since nothing else ends the search. The whole word is compared,
  // flags included.
  static int find_row(uint32_t type) {
    int i = 0;
    while (default_inputs[i].type != type) i++;
    return i;
  }
  // Undoes in memory what run_and_save changed, except default_inputs, which the save itself has
  // already put back to the built-in codes.
  void fresh_machine() {
    use_ports(settings_rows);
    for (unsigned int& c : coin_count) c = 0;
    dispensed_tickets = 0;
    std::memset(settings_mixer_levels, 0, sizeof settings_mixer_levels);
  }
  bool ports_as_driver() const {
    for (int i = 0; i < N; i++)
      if (std::memcmp(&Machine->ports[i], &settings_rows[i], sizeof(InputPort)) != 0) return false;
    return true;
  }
};

TEST_F(SettingsFiles, RoundTripKeepsEverySetting) {
  run_and_save();
  EXPECT_EQ(default_inputs[find_row(IPT_COIN_A)].key, STDKEY_3);  // the table is back to its built-in codes
  std::vector<uint8_t> file = bytes("inputtest");
  // A 12-byte header, then each row twice at 12 bytes (all the driver's rows first, then all the
  // current ones), four 4-byte coin counters, the ticket count and 32 mixer bytes: 12 + 240 + 16 +
  // 4 + 32 = 304.
  ASSERT_EQ(file.size(), size_t(12 + 24 * N + 16 + 4 + 32));
  EXPECT_EQ(std::memcmp(file.data(), "ORVOCFG\0\0\0\0\x0a", 12), 0);  // magic, then N big-endian

  fresh_machine();
  EXPECT_EQ(inports_load_config(), 1);
  EXPECT_EQ(Machine->ports[1].key, STDKEY_K);
  EXPECT_EQ(Machine->ports[1].joy, stdjoy_button(2, 3));
  EXPECT_EQ(Machine->ports[3].default_value, 0x08);
  EXPECT_EQ(Machine->ports[2].default_value, 0x02);
  EXPECT_EQ(Machine->ports[9].type, uint32_t(IPT_ANALOG_EXT | 77 << 8 | 9 << 16));
  EXPECT_TRUE(Machine->ports[8].type & IPF_REVERSE);
  EXPECT_STREQ(Machine->ports[3].name, "Lives");
  EXPECT_EQ(coin_count[0], 12u);
  EXPECT_EQ(coin_count[3], 0x01020304u);
  EXPECT_EQ(dispensed_tickets, 99u);
  for (int i = 0; i < MIXER_LEVELS_BYTES; i++) EXPECT_EQ(settings_mixer_levels[i], i);
  EXPECT_EQ(default_inputs[find_row(IPT_COIN_A)].key, STDKEY_F6);
  // The loaded latch and DIP show in the ports at once.
  EXPECT_EQ(inport_read(0) & 0x0e, 0x0a);
}

TEST_F(SettingsFiles, NoFileGivesZeroAndStillOneUpdate) {
  EXPECT_EQ(inports_load_config(), 0);
  // The first button's default level 0x01 plus the DIP default 0x04.
  EXPECT_EQ(inport_read(0), 0x05);
  EXPECT_EQ(inport_read(1), 0x80);
}

TEST_F(SettingsFiles, DamagedFilesAreRejectedOrReadAsFarAsValid) {
  run_and_save();
  const std::vector<uint8_t> good = bytes("inputtest");
  const size_t current_rows = 12 + 12 * N;
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool rows_applied;  // stored current rows (all or a prefix) applied
    int rows_kept;      // rows taken from the file
    bool coins;
  };
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
  auto patch = [&](size_t at, uint8_t v) {
    std::vector<uint8_t> b = good;
    b[at] = v;
    return b;
  };
  // Offsets follow the layout: driver rows start at 12, current rows at 132, coins at 252. A fault
  // in the header or the driver rows drops the whole file, as the stored driver rows must match
  // the running driver's. A fault in the current rows ends the reading there and keeps the rows
  // before it: the cut at 132 + 24 + 5 = 161 falls inside row 2, so rows 0 and 1 stay.
  const Case cases[] = {
      {"empty", {}, false, 0, false},
      {"magic only", cut(5), false, 0, false},
      {"wrong magic", patch(3, 'X'), false, 0, false},
      {"count past the end", patch(8, 0xff), false, 0, false},
      {"count one less", patch(11, N - 1), false, 0, false},
      {"driver row changed", patch(12 + 12 * 1 + 5, 0x03), false, 0, false},
      {"cut in the driver rows", cut(12 + 12 * 3 + 7), false, 0, false},
      {"cut in the current rows", cut(current_rows + 12 * 2 + 5), true, 2, false},
      {"cut in the coins", cut(current_rows + 12 * N + 6), true, N, true},  // the first counter was read
      {"foreign current row type", patch(current_rows + 12 * 1 + 3, IPT_FIRE5), true, 1, false},
      {"zero sensitivity", patch(current_rows + 12 * 9 + 2, 0), true, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("inputtest", c.file);
    fresh_machine();
    LogCapture log;
    // The result tells that a file was found, not that it was accepted: even the empty one gives
    // 1.
    EXPECT_EQ(inports_load_config(), 1);
    EXPECT_NE(log.text(), "");  // every rejection says so
    if (!c.rows_applied) {
      EXPECT_TRUE(ports_as_driver());
    } else {
      // The kept rows are a prefix, so row i was applied when rows_kept > i. With zero sensitivity
      // rows_kept is 9: row 1 has its stored key, while row 9 keeps the driver's 40.
      EXPECT_EQ(Machine->ports[1].key, c.rows_kept > 1 ? uint16_t(STDKEY_K) : KEYSEL_DEFAULT);
      EXPECT_EQ(Machine->ports[9].type & 0xff00, c.rows_kept > 9 ? 77u << 8 : 40u << 8);
    }
    EXPECT_EQ(coin_count[0], c.coins ? 12u : 0u);
    EXPECT_EQ(dispensed_tickets, 0u);
  }
}

TEST_F(SettingsFiles, ShortMixerRecordLeavesTheRestAt255) {
  run_and_save();
  std::vector<uint8_t> file = bytes("inputtest");
  // Of the 32 level bytes at the end of the file 12 remain, so index 11 is the last one stored.
  file.resize(file.size() - 20);
  write("inputtest", file);
  fresh_machine();
  EXPECT_EQ(inports_load_config(), 1);
  EXPECT_EQ(dispensed_tickets, 99u);
  EXPECT_EQ(settings_mixer_levels[11], 11);
  EXPECT_EQ(settings_mixer_levels[12], 255);
}

TEST_F(SettingsFiles, LayoutSwitchDropsKeyChoicesItChangesButKeepsJoysticks) {
  inports_load_config();
  int up = find_row(IPT_STICK_UP), coin = find_row(IPT_COIN_A);
  default_inputs[up].key = STDKEY_W;
  default_inputs[up].joy = stdjoy_button(1, 5);
  default_inputs[coin].key = STDKEY_C;
  inports_save_config();
  std::vector<uint8_t> def = bytes("default");
  EXPECT_EQ(def.size(), size_t(8 + 12 * (DEFAULT_INPUT_ROWS - 1)));

  // A stored key counts only while the built-in key of its row is the one it was saved against.
  // The switch changes that for "P1 Up", so W gives way to the new built-in key; the coin row's
  // built-in key stays the same and its C survives. Joystick choices do not depend on the key
  // layout.
  platform_options.hotrod = true;  // the built-in key of "P1 Up" becomes 8 on the keypad
  inports_load_config();
  EXPECT_EQ(default_inputs[up].key, KEY_8_PAD);
  EXPECT_EQ(default_inputs[up].joy, stdjoy_button(1, 5));
  EXPECT_EQ(default_inputs[coin].key, STDKEY_C);
  inports_save_config();

  platform_options.hotrod = false;
  inports_load_config();
  EXPECT_EQ(default_inputs[up].key, STDKEY_UP);
}

TEST_F(SettingsFiles, WrongDefaultsMagicIsIgnored) {
  // These eight magic bytes are the ones that open a driver's own settings file, as the round trip
  // shows; default.cfg needs a different magic, so the 12 bytes of row data after them must change
  // nothing.
  write("default", {'O', 'R', 'V', 'O', 'C', 'F', 'G', 0, 0, 0, 0, 0x21, 0xff, 0x01, 0xff, 0x2a, 0xff, 0x02, 0, 0});
  inports_load_config();
  EXPECT_EQ(default_inputs[find_row(IPT_COIN_A)].key, STDKEY_3);
}

// Every damaged form of both files: each is rejected or applied only where
// the user may change a row, never beyond.
TEST_F(SettingsFiles, EveryDamagedFormIsRejectedOrFits) {
  run_and_save();
  auto as_text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
  auto as_bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  const std::string cfg = as_text(bytes("inputtest")), def = as_text(bytes("default"));
  ASSERT_GT(def.size(), 8u);
  // The two 4-byte numbers to distort: the row count at offset 8 and the first coin counter at 12
  // + 240 = 252.
  const std::vector<LengthField> fields = {{8, 4, true}, {size_t(12 + 24 * N), 4, true}};
  for_each_corruption(cfg, fields, [&](const std::string& damaged, const std::string& what) {
    fresh_machine();
    write("inputtest", as_bytes(damaged));
    EXPECT_EQ(inports_load_config(), 1) << what;
    for (int i = 0; i < N; i++) {
      const InputPort& p = Machine->ports[i];
      EXPECT_EQ(p.mask, settings_rows[i].mask) << what;
      EXPECT_EQ(p.type & IPT_TYPE_MASK, settings_rows[i].type & IPT_TYPE_MASK) << what;
      // This compares pointers, not text: the name must still be the driver's own string, never
      // something built from the file.
      EXPECT_EQ(p.name, settings_rows[i].name) << what;
    }
  });
  // No values are checked here; the test asks only that loading returns for each damaged form.
  for_each_corruption(def, {}, [&](const std::string& damaged, const std::string&) {
    write("default", as_bytes(damaged));
    inputs_load_defaults();
  });
}

// A settings file that cannot be written is reported on stderr and fails
// the run; the run itself goes on.
TEST_F(SettingsFiles, FileThatCannotBeWrittenIsReported) {
  // A directory that cannot be made: its parent is a plain file.
  std::fclose(std::fopen((dir + "/plain").c_str(), "w"));
  file_dirs.cfg = dir + "/plain/CFG";
  // The flag outlives a test, so it is cleared before the run, to prove that this save set it, and
  // again afterwards for the tests that follow.
  machine_clear_save_failed();
  testing::internal::CaptureStderr();
  run_and_save();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Could not write the settings file inputtest.cfg"), std::string::npos) << said;
  EXPECT_TRUE(machine_save_failed());
  machine_clear_save_failed();
  EXPECT_FALSE(std::filesystem::exists(dir + "/plain/CFG"));
  EXPECT_EQ(inports_load_config(), 0);
}

}  // namespace
