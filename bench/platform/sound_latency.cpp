// Latency of the sound output: from a throttled frame's samples being queued
// to SDL's audio thread mixing them, on SDL's dummy audio driver (which plays
// in real time) at the default settings. Prints the mean and the worst frame;
// the target is under 50 ms. Frame i carries the sample value i, so the audio
// tap can tell which frame it is mixing.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/driver.h"
#include "core/host/options.h"
#include "platform/audio_kit.h"
#include "platform/host_clock.h"
#include "platform/present.h"
#include "platform/sound_output.h"

int main() {
  using Clock = std::chrono::steady_clock;
  constexpr int FRAMES = 120;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MachineSetup setup{};
  setup.frame_rate = 60;
  Machine->setup = &setup;
  Machine->audio_rate = 22050;
  present.throttle = 1;
  if (sound_register_drivers() != 0) return 1;
  platform_options.soundcard = AUDIO_DEVICE_SDL;
  if (sound_open_output() != 0) {
    std::fprintf(stderr, "no SDL audio device\n");
    return 1;
  }
  static std::atomic<int64_t> heard[FRAMES + 1];
  audio_kit_set_tap([](const int16_t* s, int frames, int) {
    const int64_t now = Clock::now().time_since_epoch().count();
    for (int i = 0; i < frames; ++i) {
      const int v = s[i] / 256;
      if (v > 0 && v <= FRAMES && heard[v] == 0) heard[v] = now;
    }
  });
  const int length = Machine->audio_rate / 60;
  std::vector<int64_t> queued(FRAMES + 1);
  for (int i = 1; i <= FRAMES; ++i) {
    std::vector<int8_t> frame(length, int8_t(i));
    queued[i] = Clock::now().time_since_epoch().count();
    osd_voice_queue8(0, frame.data(), length, Machine->audio_rate, 100, VOICE_PAN_CENTRE);
    sound_pump_output();
  }
  sound_close_output();
  audio_kit_set_tap(nullptr);
  double worst = 0, sum = 0;
  int counted = 0, lost = 0;
  for (int i = 10; i < FRAMES - 3; ++i) {  // past the start-up, before the close
    if (heard[i] == 0) {
      ++lost;
      continue;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::duration(heard[i] - queued[i])).count();
    worst = worst > ms ? worst : ms;
    sum += ms;
    ++counted;
  }
  std::printf("queued-to-playing latency at %d Hz, 60 fps: mean %.1f ms, worst %.1f ms (target < 50 ms)%s\n",
              Machine->audio_rate, counted ? sum / counted : 0.0, worst, lost ? ", some frames never played" : "");
  return 0;
}
