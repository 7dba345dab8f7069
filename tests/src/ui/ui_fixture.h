// The user interface on a fixture system: a 320 x 312 screen (the 6 x 8
// font, 25 menu rows), a scripted keyboard whose keys change between the
// frames the UI shows, and readers that decode the drawn UI text back from
// the screen bitmap.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/input_devices.h"
#include "platform/keycodes.h"
#include "src/driver.h"
#include "src/inptport.h"
#include "platform/options.h"
#include "src/input.h"
#include "src/ui.h"

class UiHost final : public InputHost {
 public:
  std::set<int> keys, joys;
  const KeyCodeRow* key_table() override { return osd_key_code_table(); }
  int key_active(int raw) override { return keys.count(raw) ? 1 : 0; }
  int await_key() override { return 0; }
  const KeyCodeRow* joy_table() override;
  int joy_active(int raw) override { return joys.count(raw) ? 1 : 0; }
  void sample_joysticks() override {}
  void analog_position(int, int* x, int* y) override { *x = *y = 0; }
  void mouse_delta(int, int* x, int* y) override { *x = *y = 0; }
};

class UiFixture : public ::testing::Test {
 public:
  static constexpr int SCREEN_W = 320, SCREEN_H = 312;
  UiHost host;
  MachineSetup setup;
  SystemDriver driver;
  std::vector<InputPort> ports;

  // Frames shown by the UI's own loops (modal screens, pause, viewer): the
  // script runs at each with the number of the frame (from 1).
  std::function<void(int)> script;
  int shown = 0;
  // Calls of the platform services.
  std::vector<int> audible, paused;
  int resets = 0, snapshots = 0;

  void SetUp() override;
  void TearDown() override;
  void use_ports(const InputPort* rows);

  void hold(int raw) { host.keys.insert(raw); }
  void release(int raw) { host.keys.erase(raw); }
  // One emulated frame: a fresh picture, then the UI.
  int frame();
  // A key pressed for one frame and released for the next.
  void tap(int raw) {
    hold(raw);
    frame();
    release(raw);
    frame();
  }

  // The character drawn at area position (x, y), '\0' when none matches;
  // *color is set to 0 or 1 (highlight).
  char char_at(int x, int y, int* color = nullptr) const;
  bool glyph_at(int x, int y, int code, int color) const;
  std::string text_at(int x, int y, int count) const;
  // Whether a text is drawn anywhere on screen, and where.
  bool find_text(const std::string& text, int* x = nullptr, int* y = nullptr) const;
  void clear_screen();
};
