/*
 * Replaces the mixer's platform voices with functions that append each command to voice_calls, and
 * runs the sound system on a frame time set by hand. The voices_ member installs the capture when
 * the fixture is constructed, before SetUp runs. Each test then calls start(), and TearDown stops
 * the system while its setup is still valid.
 */
#include "sound/sound_fixture.h"

#include <cstdlib>

#include "core/errorlog.h"
#include "core/timer.h"
#include "sound/mixer.h"
#include "sound/sndintrf.h"

std::vector<VoiceCall> voice_calls;

namespace {
// The sample pointer is dropped; just the numbers are kept. The last field holds the loop flag for
// play calls and the pan for queue calls.
void capture_play8(int voice, const int8_t*, int length, int rate, int volume, int loop) {
  voice_calls.push_back({"play8", voice, length, rate, volume, loop});
}
void capture_play16(int voice, const int16_t*, int length, int rate, int volume, int loop) {
  voice_calls.push_back({"play16", voice, length, rate, volume, loop});
}
void capture_queue8(int voice, const int8_t*, int length, int rate, int volume, int pan) {
  voice_calls.push_back({"queue8", voice, length, rate, volume, pan});
}
void capture_queue16(int voice, const int16_t*, int length, int rate, int volume, int pan) {
  voice_calls.push_back({"queue16", voice, length, rate, volume, pan});
}
void capture_set_volume(int voice, int volume) { voice_calls.push_back({"set_volume", voice, 0, 0, volume, 0}); }
void capture_set_rate(int voice, int rate) { voice_calls.push_back({"set_rate", voice, 0, rate, 0, 0}); }
void capture_halt(int voice) { voice_calls.push_back({"halt", voice, 0, 0, 0, 0}); }
// A voice outside 0 to 15 reads as stopped instead of indexing past the array.
int capture_stopped(int voice) { return voice >= 0 && voice < 16 ? voice_stopped[voice] : 1; }
}  // namespace

int voice_stopped[16] = {};

VoiceCapture::VoiceCapture() {
  voice_calls.clear();
  for (int& s : voice_stopped) s = 1;
  mixer_voices = {capture_play8,      capture_play16,   capture_queue8, capture_queue16,
                  capture_set_volume, capture_set_rate, capture_halt,   capture_stopped};
}
VoiceCapture::~VoiceCapture() { mixer_voices_reset(); }

namespace {
double frame_time = 0;
double frame_clock() { return frame_time; }
}  // namespace

void set_frame_time(double seconds) { frame_time = seconds; }

void SoundMachineTest::SetUp() {
  timer_system_reset_cpus(0, nullptr, nullptr);  // an empty pool, no CPUs
  voice_calls.clear();
  set_frame_time(0);
  snd_frame_clock_override(frame_clock);
}

void SoundMachineTest::TearDown() {
  // Must come before Machine->setup is cleared, as the stop may still need the rows.
  snd_system_stop();
  snd_frame_clock_override(nullptr);
  Machine->setup = nullptr;
  Machine->audio_rate = 0;
}

int SoundMachineTest::start(std::initializer_list<SoundSlot> sounds, int rate, int bits, int fps) {
  // Rebuilt on each start, so rows of an earlier start don't linger. Machine keeps its address,
  // hence a member and not a local.
  setup_ = MachineSetup{};
  setup_.frame_rate = fps;
  int i = 0;
  for (const SoundSlot& s : sounds) setup_.sounds[i++] = s;
  Machine->setup = &setup_;
  Machine->audio_rate = rate;
  Machine->audio_bits = bits;
  return snd_system_start();
}
