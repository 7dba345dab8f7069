// The audio kit's built-in output devices: no sound, the host's sound output
// through SDL, a silent one and a WAV file writer. The last two take every
// sample the moment it is offered, so they pace nothing (the speed limit
// paces such a run, as it does one without sound; with it off the run is as
// fast as the emulation) and the WAV file holds exactly what was mixed.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio_kit.h"

namespace {

// Takes and drops everything.
class DiscardDevice : public AudioDevice {
 public:
  explicit DiscardDevice(const char* name) : name_(name) {}
  const char* name() const override { return name_; }
  int open(AudioInfo&) override { return 0; }
  void close() override {}
  int take(int frames) override { return frames; }
  void write(const int16_t*, int) override {}
  bool paced() const override { return false; }

 private:
  const char* name_;
};

// The host's default output device. SDL's audio thread pulls the mix in
// blocks of about 5 ms, which keeps the delay between the emulation's
// frames and the speaker short.
class SdlDevice : public AudioDevice {
 public:
  const char* name() const override { return "SDL audio output"; }

  int open(AudioInfo& info) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
    SDL_AudioSpec want{}, have{};
    want.freq = info.rate;
    want.format = AUDIO_S16SYS;
    want.channels = (info.format & AUDIO_FORMAT_STEREO) ? 2 : 1;
    // Just over 5 ms, a multiple of 8 frames.
    want.samples = static_cast<Uint16>((info.rate / 200 + 8) & ~7);
    want.callback = [](void*, Uint8* stream, int len) {
      audio_kit_render(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t)) / channels_);
    };
    channels_ = want.channels;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return 1;
    }
    info.rate = static_cast<uint16_t>(std::min(have.freq, 65535));
    info.format = static_cast<uint16_t>(AUDIO_FORMAT_16BITS | (have.channels == 2 ? AUDIO_FORMAT_STEREO : 0));
    SDL_PauseAudioDevice(device_, 0);
    return 0;
  }

  void close() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The audio thread mixes; the caller's loop only needs to let it run.
  int take(int) override {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return 0;
  }
  void write(const int16_t*, int) override {}
  bool paced() const override { return true; }

 private:
  SDL_AudioDeviceID device_ = 0;
  static inline int channels_ = 1;
};

void put_le(FILE* f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), f);
}

// 16-bit PCM, the open rate and channel count. The sizes in the header are
// filled in at close.
class WavDevice : public AudioDevice {
 public:
  const char* name() const override { return "WAV file writer"; }

  int open(AudioInfo& info) override {
    const char* env = std::getenv(AUDIO_WAV_FILE_ENV);
    const std::string path = env && *env ? env : AUDIO_WAV_FILE_DEFAULT;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return 1;
    channels_ = (info.format & AUDIO_FORMAT_STEREO) ? 2 : 1;
    info.format |= AUDIO_FORMAT_16BITS;
    data_bytes_ = 0;
    std::fputs("RIFF", file_);
    put_le(file_, 36, 4);
    std::fputs("WAVEfmt ", file_);
    put_le(file_, 16, 4);
    put_le(file_, 1, 2);  // PCM
    put_le(file_, channels_, 2);
    put_le(file_, info.rate, 4);
    put_le(file_, info.rate * channels_ * 2, 4);
    put_le(file_, channels_ * 2, 2);
    put_le(file_, 16, 2);
    std::fputs("data", file_);
    put_le(file_, 0, 4);
    return 0;
  }

  void close() override {
    if (!file_) return;
    std::fseek(file_, 4, SEEK_SET);
    put_le(file_, 36 + data_bytes_, 4);
    std::fseek(file_, 40, SEEK_SET);
    put_le(file_, data_bytes_, 4);
    std::fclose(file_);
    file_ = nullptr;
  }

  int take(int frames) override { return frames; }

  void write(const int16_t* samples, int frames) override {
    if (!file_) return;
    const int n = frames * channels_;
    for (int i = 0; i < n; ++i) put_le(file_, static_cast<uint16_t>(samples[i]), 2);
    data_bytes_ += static_cast<uint32_t>(n) * 2;
  }
  bool paced() const override { return false; }

 private:
  FILE* file_ = nullptr;
  int channels_ = 1;
  uint32_t data_bytes_ = 0;
};

}  // namespace

std::vector<std::unique_ptr<AudioDevice>> audio_builtin_devices() {
  std::vector<std::unique_ptr<AudioDevice>> list;
  list.push_back(std::make_unique<DiscardDevice>("No sound"));
  list.push_back(std::make_unique<SdlDevice>());
  list.push_back(std::make_unique<DiscardDevice>("Null output"));
  list.push_back(std::make_unique<WavDevice>());
  return list;
}
