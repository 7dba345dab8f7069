// The window tests' run of a cartridge: "orvo <words>" through ProgramRun in
// a real SDL window (the program's own display, presentation and window),
// with no settings and the sound on the null device, for a number of frames.
// It keeps the last frame's RGB, whether the window was open then, and what
// the program printed; expect_window_run() checks a whole run, with
// window_shows() (program_run.h) looking for each colour in the pixels read
// back from the window.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "harness/frame_check.h"
#include "harness/program_run.h"
#include "harness/system_run.h"

struct WindowRun {
  int status = -1;
  std::vector<uint8_t> picture;  // the last frame, RGB
  bool window_open = false;
  std::string output;
};

inline WindowRun run_in_window(std::vector<std::string> words, int frames) {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ProgramRun run;
  WindowRun result;
  program_run.at_last_frame = [&] {
    result.picture = screen_frame().rgb;
    result.window_open = sdl_window_is_open();
  };
  for (const char* w : {"-ignorecfg", "-frameskip", "0", "-soundcard"}) words.emplace_back(w);
  words.push_back(std::to_string(AUDIO_DEVICE_NULL));
  testing::internal::CaptureStdout();
  result.status = run.run(words, frames);
  result.output = testing::internal::GetCapturedStdout();
  return result;
}

// The run exits 0 after `frames` frames, the last frame is the golden one
// (fnv1a of its RGB) and the open window shows every colour (0xRRGGBB).
inline void expect_window_run(std::vector<std::string> words, int frames, uint64_t golden,
                              std::initializer_list<uint32_t> colours) {
  const WindowRun r = run_in_window(std::move(words), frames);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(program_run.frames, frames) << r.output;
  EXPECT_EQ(fnv1a(r.picture), golden) << r.output;
  EXPECT_TRUE(r.window_open);
  ASSERT_FALSE(program_run.window_pixels.empty());
  for (uint32_t c : colours) EXPECT_TRUE(window_shows(c)) << std::hex << c;
}
