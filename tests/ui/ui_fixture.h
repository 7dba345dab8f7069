// The user interface on a fixture system: a 320 x 312 screen (the 6 x 8
// font, 25 menu rows), a scripted keyboard whose keys change between the
// frames the UI shows, and readers that decode the drawn UI text back from
// the screen bitmap.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/host/options.h"
#include "input/scripted_host.h"
#include "ui/ui.h"

class UiFixture : public ::testing::Test {
 public:
  static constexpr int SCREEN_W = 320, SCREEN_H = 312;
  ScriptedHost host;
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
  void use_ports(const InputPort* rows) { use_port_rows(ports, driver, rows); }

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
