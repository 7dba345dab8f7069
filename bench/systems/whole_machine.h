// One whole-machine benchmark: each iteration is one whole run of a system
// through the system harness (the program's front end and lifecycle, start-up
// included), unthrottled on one core, with the video drawn and the sound
// rendered at 44.1 kHz every frame and played by the audio kit's null device.
// Reports emulated frames per second and the multiple of real time.
#pragma once
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

#include "harness/system_run.h"
#include "platform/audio_kit.h"

// `frames` frames of `system` on `image` from `rompath`, whose real time runs
// at `frame_rate` frames a second; `failure` is the message of a run that
// did not start; `options` are more words for its command line.
inline void bench_whole_machine(benchmark::State& state, const char* system, const std::string& rompath,
                                const char* image, int frames, int frame_rate, const char* failure,
                                std::initializer_list<const char*> options = {}) {
  long long total = 0;
  for (auto _ : state) {
    SystemRun run(system);
    run.rompath(rompath).image(image).sound_device(AUDIO_DEVICE_NULL);
    for (const char* word : options) run.option(word);
    if (!run.run(frames)) {
      state.SkipWithError(failure);
      return;
    }
    total += run.frames_run();
  }
  state.counters["frames/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
  state.counters["x real time"] = benchmark::Counter(double(total) / frame_rate, benchmark::Counter::kIsRate);
}
