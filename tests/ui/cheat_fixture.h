// The cheat engine on the UI fixture: a fake CPU row over a flat 64 KB
// memory (one or two CPUs of 16 address bits, with a write map of ROM, RAM,
// a bank and a handler), the system "sys", the current directory in a
// temporary directory, and a key script that the cheat screens read: each
// key (with Shift when asked) is held for one shown frame and released for
// the next. A script that runs out presses Esc until the screens have left.
#pragma once
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/host/options.h"
#include "platform/keycodes.h"
#include "temp_dir.h"
#include "ui/cheat_engine.h"
#include "ui/cheat_search.h"
#include "ui/ui_fixture.h"

namespace cheat_test {

inline uint8_t memory[2][0x10000];
inline int cpus = 1;
inline int reads = 0;
inline bool closed = false;  // a runaway screen is closed like the window

inline void game_write(int address, int value, int cpu = 0) { memory[cpu][address & 0xffff] = uint8_t(value); }

inline void ignore_write(int, int) {}
constexpr MemWriteRange write_map[] = {
    {.start = 0x0000, .end = 0xbfff, .handler = MAP_ROM},
    {.start = 0xc000, .end = 0xdfff, .handler = MAP_RAM},
    {.start = 0xe000, .end = 0xefff, .handler = MAP_BANK1},
    {.start = 0xf000, .end = 0xf0ff, .handler = ignore_write},
    {},
};
static_assert(map_rows_valid(write_map));

constexpr CheatBus fake_bus = {
    [] { return cpus; },
    [](int) { return 16; },
    [](int cpu, int a) {
      reads++;
      return int(memory[cpu & 1][a & 0xffff]);
    },
    [](int cpu, int a, int d) { memory[cpu & 1][a & 0xffff] = uint8_t(d); },
    [](int) { return &write_map[0]; },
};

}  // namespace cheat_test

class CheatFixture : public UiFixture {
 public:
  TempDir dir;
  std::deque<std::pair<int, bool>> keys;  // raw key, with Shift
  bool holding = false;
  int overrun = 0;
  std::string saved_cheatfile;
  std::vector<std::string> messages;  // every message of the cheat screens
  static inline std::vector<std::string>* message_sink = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    driver.name = "sys";
    run_options.cheat = 1;
    saved_cheatfile = platform_options.cheatfile;
    std::memset(cheat_test::memory, 0, sizeof cheat_test::memory);
    cheat_test::cpus = 1;
    cheat_bus = cheat_test::fake_bus;
    cheat = CheatState{};
    search_free_tables();
    search = SearchState{};
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    platform_options.cheatfile = "CHEAT.DAT";
    cheat_test::closed = false;
    ui_platform.window_closed = [] { return cheat_test::closed ? 1 : 0; };
    script = [this](int) { step_keys(); };
    message_sink = &messages;
    ui_message_listener = [](const char* text) { message_sink->push_back(text); };
  }
  void TearDown() override {
    cheat_engine_close();
    cheat_bus_reset();
    ui_message_listener = nullptr;
    platform_options.cheatfile = saved_cheatfile;
    std::filesystem::current_path(old_dir_);
    UiFixture::TearDown();
  }

  void type(std::initializer_list<int> raw) {
    for (int k : raw) keys.push_back({k, false});
  }
  void type_shifted(int raw) { keys.push_back({raw, true}); }
  void type_text(const std::string& text) {
    for (char c : text) {
      if (c >= 'a' && c <= 'z') type({KEY_A + (c - 'a')});
      else if (c >= 'A' && c <= 'Z') type_shifted(KEY_A + (c - 'A'));
      else if (c >= '1' && c <= '9') type({KEY_1 + (c - '1')});
      else if (c == '0') type({KEY_0});
      else if (c == '.') type({KEY_STOP});
      else if (c == ' ') type({KEY_SPACE});
    }
  }

  // The engine at the start of a run over CHEAT.DAT of `text`.
  void open_with(const std::string& text) {
    dir.write("CHEAT.DAT", text);
    cheat_engine_open();
  }
  bool script_done() const { return keys.empty(); }
  void step_keys_public() { step_keys(); }

 private:
  std::filesystem::path old_dir_;
  void step_keys() {
    if (holding) {
      host.keys.clear();
      holding = false;
      return;
    }
    if (keys.empty()) {
      // Nothing left to type: leave every screen.
      if (++overrun == 2000) {
        ADD_FAILURE() << "a cheat screen does not leave on Esc";
        cheat_test::closed = true;
      }
      host.keys.insert(KEY_ESC);
      holding = true;
      return;
    }
    auto [k, shift] = keys.front();
    keys.pop_front();
    host.keys.insert(k);
    if (shift) host.keys.insert(KEY_LSHIFT);
    holding = true;
  }
};
