// A machine and a display for the display tests: a fake clock, a scripted UI
// (keys, drawn strings, the UI area), the error log and the console captured.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "input/inptport.h"
#include "input/input.h"
#include "log_capture.h"
#include "platform/blit.h"
#include "platform/display.h"
#include "platform/host_clock.h"
#include "platform/present.h"
#include "platform/tweak.h"
#include "platform/vga_model.h"

struct ScriptedUi {
  std::set<int> pressed;  // UI input types reported once at the next poll
  std::set<int> held;     // key codes held down
  std::vector<std::string> strings;
  int rect[4] = {};
  bool viewer_open = false;  // the tile viewer runs
};
extern ScriptedUi scripted_ui;

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A machine with this visible size (and bitmap size) and flags.
  void machine(int width, int height, int video_flags = 0, int orientation = 0, int fps = 60);
  std::string log() { return log_capture->text(); }  // the error log so far
  std::string console() { return testing::internal::GetCapturedStdout(); }
  void capture_console() { testing::internal::CaptureStdout(); }

  MachineSetup setup;
  SystemDriver driver;
  FakeClock clock;
  std::optional<LogCapture> log_capture;
};
