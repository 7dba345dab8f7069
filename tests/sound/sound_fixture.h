// Shared set-up of the sound tests: a capture of the mixer's calls to the
// platform's voices, a hand-driven frame clock and an error-log capture.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/driver.h"
#include "harness/tone_meter.h"
#include "log_capture.h"

// One call into the platform's voices, as the capture recorded it.
struct VoiceCall {
  std::string op;  // "play8", "queue16", "set_volume", ...
  int voice = 0;
  int length = 0;
  int rate = 0;
  int volume = 0;
  int pan_or_loop = 0;
};
extern std::vector<VoiceCall> voice_calls;
// What the capture answers when asked whether a voice has stopped (1 at the
// start: every voice stopped).
extern int voice_stopped[16];

// While it lives the mixer's voices are the capture (voice_calls emptied at
// the start); then the platform's voices come back.
class VoiceCapture {
 public:
  VoiceCapture();
  ~VoiceCapture();
  VoiceCapture(const VoiceCapture&) = delete;
  VoiceCapture& operator=(const VoiceCapture&) = delete;
};

// Seconds since the current frame began, as the sound system sees it.
void set_frame_time(double seconds);

// A running machine with the given sound rows: audio at `rate` Hz and `bits`,
// `fps` frames per second; the frame clock starts at 0. Stopped at tear-down.
class SoundMachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  int start(std::initializer_list<SoundSlot> sounds, int rate = 44100, int bits = 16, int fps = 60);

  MachineSetup setup_{};
  VoiceCapture voices_;
};
