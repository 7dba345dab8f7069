#include "platform/sound_output.h"

#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "log_capture.h"
#include "platform/audio_kit.h"
#include "platform/host_clock.h"
#include "platform/present.h"
#include "temp_dir.h"

namespace {

// A stand-in sound card: it takes at most `per_update` frames at each update
// (0: none, as a stalled card), plays at its own pace when `paced`, and keeps
// everything it played.
struct CardLog {
  std::vector<int16_t> samples;
};
class TestCard : public AudioDevice {
 public:
  TestCard(const char* name, bool paced, int per_update, std::shared_ptr<CardLog> log)
      : name_(name), paced_(paced), per_update_(per_update), log_(std::move(log)) {}
  const char* name() const override { return name_; }
  int open(AudioInfo& info) override {
    channels_ = (info.format & AUDIO_FORMAT_STEREO) ? 2 : 1;
    return 0;
  }
  void close() override {}
  int take(int frames) override { return per_update_ < 0 ? frames : std::min(frames, per_update_); }
  void write(const int16_t* s, int frames) override {
    if (log_) log_->samples.insert(log_->samples.end(), s, s + frames * channels_);
  }
  bool paced() const override { return paced_; }

 private:
  const char* name_;
  bool paced_;
  int per_update_;
  std::shared_ptr<CardLog> log_;
  int channels_ = 1;
};

// Runs of equal values: (value, count).
std::vector<std::pair<int, int>> runs(const std::vector<int16_t>& s) {
  std::vector<std::pair<int, int>> out;
  for (int16_t v : s) {
    if (out.empty() || out.back().first != v) out.push_back({v, 0});
    ++out.back().second;
  }
  return out;
}

class SoundOutput : public ::testing::Test {
 protected:
  PlatformOptions saved_platform = platform_options;
  RunOptions saved_run = run_options;
  MachineSetup setup{};
  std::shared_ptr<CardLog> card = std::make_shared<CardLog>();
  FakeClock clock;  // moves only at reads (set_step) and when told

  void SetUp() override {
    ASSERT_EQ(sound_register_drivers(), 0);
    setup.frame_rate = 60;
    Machine->setup = &setup;
    Machine->audio_rate = 22050;
    platform_options.soundcard = AUDIO_DEVICE_NULL;
    platform_options.volume = 0;
    present.throttle = 1;
    set_host_clock(&clock);
  }
  void TearDown() override {
    sound_close_output();
    set_host_clock(nullptr);
    present.throttle = 1;
    audio_kit_set_tap(nullptr);
    if (sound_device_input != stdin) std::fclose(sound_device_input);
    sound_device_input = stdin;
    Machine->setup = nullptr;
    Machine->audio_rate = 0;
    platform_options = saved_platform;
    run_options = saved_run;
  }

  // Opens a test card as the chosen device.
  void open_card(bool paced, int per_update) {
    platform_options.soundcard = audio_kit_add_device(std::make_unique<TestCard>("Test card", paced, per_update, card));
    ASSERT_EQ(sound_open_output(), 0);
  }
  static std::vector<int8_t> frame_of(int value, int length = 367) { return std::vector<int8_t>(length, value); }
};

TEST_F(SoundOutput, SoundcardZeroTouchesNoDevice) {
  platform_options.soundcard = 0;
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_EQ(sound_open_output(), 0);
  EXPECT_EQ(Machine->audio_rate, 0);
  EXPECT_FALSE(audio_kit_is_open());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // Every voice call is then a no-op.
  auto f = frame_of(10);
  osd_voice_play8(0, f.data(), 367, 22050, 100, 0);
  osd_voice_queue8(0, f.data(), 367, 22050, 100, 0);
  EXPECT_EQ(sound_pump_output(), 0);
  EXPECT_EQ(osd_voice_stopped(0), -1);
  EXPECT_EQ(sound_voice_wave(0), nullptr);
}

// The device choice when the `soundcard` option is -1: one key press, or a
// number with more than nine devices; no answer means no sound.
TEST_F(SoundOutput, DeviceChoiceFromInput) {
  TempDir dir;
  setenv(AUDIO_WAV_FILE_ENV, (dir / "out.wav").c_str(), 1);
  struct Case {
    const char* input;
    int extra_devices;  // besides the built-in four and the AWE32
    int chosen;
  };
  const Case cases[] = {
      {"", 0, 0},       // end of input: no sound, nothing waits
      {"x", 0, 0},      // no digit
      {"3", 0, 3},      // the WAV writer
      {"12\n", 8, 12},  // more than nine devices: a number
      {"-4\n", 8, 0},
      {"abc\n", 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ASSERT_EQ(sound_register_drivers(), 0);
    audio_kit_add_device(std::make_unique<TestCard>("Sound Blaster AWE32", false, -1, nullptr));
    for (int i = 0; i < c.extra_devices; ++i)
      audio_kit_add_device(std::make_unique<TestCard>("Extra card", false, -1, nullptr));
    static char input[16];
    std::snprintf(input, sizeof input, "%s", c.input);
    sound_device_input = std::strlen(input) ? fmemopen(input, std::strlen(input), "r") : std::fopen("/dev/null", "r");
    platform_options.soundcard = -1;
    Machine->audio_rate = 22050;
    testing::internal::CaptureStdout();
    EXPECT_EQ(sound_open_output(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(platform_options.soundcard, c.chosen);
    EXPECT_EQ(audio_kit_is_open(), c.chosen != 0);
    EXPECT_EQ(Machine->audio_rate != 0, c.chosen != 0);
    EXPECT_NE(out.find("\nSelect the audio device:\n   0. No sound\n   1. SDL audio output\n"), std::string::npos) << out;
    EXPECT_NE(out.find("   3. WAV file writer\n"), std::string::npos);
    EXPECT_EQ(out.find("AWE32"), std::string::npos);
    sound_close_output();
    std::fclose(sound_device_input);
    sound_device_input = stdin;
  }
  unsetenv(AUDIO_WAV_FILE_ENV);
}

// A standard input that is no terminal and never ends (a pipe held open)
// must not hold the start of a run: the choice is no sound.
TEST_F(SoundOutput, DeviceChoiceWithoutATerminalDoesNotWait) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int saved_stdin = dup(STDIN_FILENO);
  ASSERT_GE(saved_stdin, 0);
  ASSERT_EQ(dup2(fds[0], STDIN_FILENO), STDIN_FILENO);
  sound_device_input = stdin;
  platform_options.soundcard = -1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(sound_open_output(), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(platform_options.soundcard, 0);
  EXPECT_EQ(Machine->audio_rate, 0);
  dup2(saved_stdin, STDIN_FILENO);
  close(saved_stdin);
  close(fds[0]);
  close(fds[1]);
  clearerr(stdin);
}

TEST_F(SoundOutput, OpeningFailures) {
  platform_options.soundcard = 99;  // no such device
  testing::internal::CaptureStdout();
  EXPECT_EQ(sound_open_output(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "audio initialization failed\n");
  EXPECT_FALSE(audio_kit_is_open());
}

TEST_F(SoundOutput, VoiceFrequencyFollowsTheMeasuredRate) {
  EXPECT_EQ(sound_voice_frequency(22050, 22050, 22000), 22100);
  EXPECT_EQ(sound_voice_frequency(11025, 22050, 22050), 11025);
  EXPECT_EQ(sound_voice_frequency(8000, 44100, 44000), 8018);
}

// A card that takes 100 samples per update while the PC timer moves 5424
// counts between two updates plays 22,000 samples a second.
TEST_F(SoundOutput, MeasuredRateBecomesTheMixingRate) {
  LogCapture log;
  clock.set_step(5424);
  open_card(true, 100);
  const int measured = Machine->audio_rate;
  EXPECT_NEAR(measured, 22000, 110);
  EXPECT_EQ(sound_nominal_rate(), 22050);
  auto f = frame_of(1, 500);
  osd_voice_play8(0, f.data(), 500, 22050, 100, 0);
  EXPECT_EQ(audio_kit_voice_frequency(0), sound_voice_frequency(22050, 22050, measured));
  EXPECT_GT(audio_kit_voice_frequency(0), 22050);
  const std::string text = log.text();
  EXPECT_NE(text.find("Using Test card at 16-bit mono 22050 Hz\n"), std::string::npos) << text;
  EXPECT_NE(text.find("set sample rate: 22050\n"), std::string::npos);
  EXPECT_NE(text.find("actual sample rate: " + std::to_string(measured) + "\n"), std::string::npos);
}

// A measured rate more than 10 % off (or a card that plays nothing) leaves the
// nominal rate, with a line in the log.
TEST_F(SoundOutput, AbsurdMeasuredRateKeepsTheNominalOne) {
  for (int per_update : {80, 0}) {
    SCOPED_TRACE(per_update);
    LogCapture log;
    clock.set_step(5424);
    Machine->audio_rate = 22050;
    open_card(true, per_update);
    EXPECT_EQ(Machine->audio_rate, 22050);
    EXPECT_NE(log.text().find("sample rate measured more than 10% off 22050 Hz: using 22050 Hz\n"), std::string::npos);
    sound_close_output();
  }
}

TEST_F(SoundOutput, MasterVolume) {
  const std::pair<int, int> table[] = {{0, 256}, {-1, 228}, {-6, 128}, {-20, 25}, {-32, 6}, {-40, 6}, {5, 256}};
  for (auto [db, value] : table) EXPECT_EQ(sound_master_value(db), value) << db;

  platform_options.volume = -32;
  open_card(false, -1);
  EXPECT_EQ(sound_master_attenuation(), -32);
  EXPECT_EQ(audio_kit_mixer_value(), 6);
  // A constant sample of 100 at full voice volume comes out at 6/256.
  auto f = frame_of(100, 1000);
  osd_voice_play8(0, f.data(), 1000, 22050, 100, 0);
  AUpdateAudioEx(10);
  ASSERT_EQ(card->samples.size(), 10u);
  EXPECT_EQ(card->samples[0], 100 * 256 * 6 / 256);
  osd_set_audible(0);
  EXPECT_EQ(audio_kit_mixer_value(), 0);
  osd_set_audible(1);
  EXPECT_EQ(audio_kit_mixer_value(), 6);
  sound_set_master_attenuation(3);
  EXPECT_EQ(sound_master_attenuation(), 0);
  EXPECT_EQ(audio_kit_mixer_value(), 256);
}

TEST_F(SoundOutput, SampleOfTheSameLengthReusesItsBuffer) {
  open_card(false, -1);
  auto a = frame_of(5, 100), b = frame_of(7, 200);
  osd_voice_play8(2, a.data(), 100, 22050, 100, 0);
  const AudioWave* first = sound_voice_wave(2);
  ASSERT_NE(first, nullptr);
  const uint8_t* data = first->data;
  osd_voice_play8(2, a.data(), 100, 11025, 50, 1);
  EXPECT_EQ(sound_voice_wave(2), first);
  EXPECT_EQ(sound_voice_wave(2)->data, data);
  EXPECT_EQ(sound_voice_wave(2)->format, AUDIO_FORMAT_LOOP);
  osd_voice_play8(2, b.data(), 200, 22050, 100, 0);
  ASSERT_NE(sound_voice_wave(2), nullptr);
  EXPECT_EQ(sound_voice_wave(2)->length, 200u);
  EXPECT_EQ(osd_voice_stopped(2), 0);
  osd_voice_halt(2);
  EXPECT_EQ(osd_voice_stopped(2), 1);
  osd_voice_resume(2);
  EXPECT_EQ(osd_voice_stopped(2), 0);
  // A one-shot sample ends by itself.
  AUpdateAudioEx(367);
  EXPECT_EQ(osd_voice_stopped(2), 1);
}

TEST_F(SoundOutput, VoicesAboveFifteenAreIgnored) {
  open_card(false, -1);
  auto f = frame_of(9);
  for (int voice : {16, 255, -1}) {
    osd_voice_queue8(voice, f.data(), 367, 22050, 100, 0);
    osd_voice_play8(voice, f.data(), 367, 22050, 100, 0);
    osd_voice_set_volume(voice, 50);
    osd_voice_halt(voice);
    EXPECT_EQ(osd_voice_stopped(voice), -1);
  }
  EXPECT_EQ(sound_pump_output(), 0);
}

// Volumes: 0-100, above that 0-255 scaled by 25/255; halved for a panned
// stream; the kit gets x 64 / 100.
TEST_F(SoundOutput, StreamVolumeAndPan) {
  open_card(false, -1);
  struct Case {
    int volume, pan, kit_volume, kit_pan;
  };
  const Case cases[] = {{200, VOICE_PAN_LEFT, 5, 0}, {200, VOICE_PAN_CENTRE, 12, 128}, {100, VOICE_PAN_RIGHT, 32, 255},
                        {100, VOICE_PAN_CENTRE, 64, 128}};
  auto f = frame_of(1);
  for (const Case& c : cases) {
    osd_voice_queue8(3, f.data(), 367, 22050, c.volume, c.pan);
    EXPECT_EQ(sound_pump_output(), 1);
    EXPECT_EQ(audio_kit_voice_volume(3), c.kit_volume) << c.volume << " " << c.pan;
    EXPECT_EQ(audio_kit_voice_pan(3), c.kit_pan);
  }
}

// Without throttling every frame goes to the ring at once; a card that takes
// whatever it is offered then plays each frame exactly once, in order.
TEST_F(SoundOutput, UnthrottledRunsTakeEveryFrame) {
  present.throttle = 0;
  open_card(false, -1);
  for (int i = 1; i <= 12; ++i) {
    auto f = frame_of(i);
    osd_voice_queue8(0, f.data(), 367, Machine->audio_rate, 100, VOICE_PAN_CENTRE);
    EXPECT_EQ(sound_pump_output(), 1) << i;
  }
  const auto r = runs(card->samples);
  ASSERT_EQ(r.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(r[i], std::make_pair(i * 256, 367)) << i;
}

// With throttling the writer waits for the card: a card that plays 100
// samples per update hears every frame whole, once and in order, so no slot
// was written while it played.
TEST_F(SoundOutput, RingNeverOverwritesTheSlotBeingPlayed) {
  open_card(false, 100);
  for (int i = 1; i <= 30; ++i) {
    auto f = frame_of(i);
    osd_voice_queue8(0, f.data(), 367, Machine->audio_rate, 100, VOICE_PAN_CENTRE);
    EXPECT_EQ(sound_pump_output(), 1) << i;
  }
  const auto r = runs(card->samples);
  ASSERT_GE(r.size(), 25u);
  EXPECT_EQ(r[0].first, 0);  // before the first frame started
  for (size_t i = 1; i + 1 < r.size(); ++i) EXPECT_EQ(r[i], std::make_pair(int(i) * 256, 367)) << i;
}

// A 16-bit ring counts its play position in bytes; a frame of another length
// starts a new ring.
TEST_F(SoundOutput, SixteenBitStreamsAndLengthChanges) {
  open_card(false, 100);
  std::vector<int16_t> f(367, 1000);
  osd_voice_queue16(1, f.data(), 734, Machine->audio_rate, 100, VOICE_PAN_CENTRE);
  EXPECT_EQ(sound_pump_output(), 1);
  EXPECT_EQ(sound_voice_wave(1)->length, 3u * 734);
  EXPECT_EQ(sound_voice_wave(1)->format, AUDIO_FORMAT_LOOP | AUDIO_FORMAT_16BITS);
  for (int i = 0; i < 4; ++i) {
    osd_voice_queue16(1, f.data(), 734, Machine->audio_rate, 100, VOICE_PAN_CENTRE);
    EXPECT_EQ(sound_pump_output(), 1);
  }
  std::vector<int16_t> longer(400, 2000);
  osd_voice_queue16(1, longer.data(), 800, Machine->audio_rate, 100, VOICE_PAN_CENTRE);
  EXPECT_EQ(sound_pump_output(), 1);
  EXPECT_EQ(sound_voice_wave(1)->length, 3u * 800);
  EXPECT_TRUE(sound_voice_is_stream(1));
  card->samples.clear();
  AUpdateAudioEx(50);
  EXPECT_EQ(card->samples.front(), 2000);
}

// A stalled card holds a throttled frame for about two frame periods, never
// longer; a halted voice is not waited for at all.
TEST_F(SoundOutput, ThrottledPumpNeverHangs) {
  open_card(false, 0);
  clock.set_step(100);
  auto f = frame_of(3);
  for (int i = 0; i < 2; ++i) {
    osd_voice_queue8(0, f.data(), 367, Machine->audio_rate, 100, VOICE_PAN_CENTRE);
    EXPECT_EQ(sound_pump_output(), 1);
  }
  osd_voice_queue8(0, f.data(), 367, Machine->audio_rate, 100, VOICE_PAN_CENTRE);
  const int64_t start = clock.now();
  EXPECT_EQ(sound_pump_output(), 0);
  const int64_t period = UCLOCKS_PER_SEC / 60;
  EXPECT_GE(clock.now() - start, 2 * period);
  EXPECT_LT(clock.now() - start, 3 * period);
  osd_voice_halt(0);
  EXPECT_EQ(sound_pump_output(), 1);  // the frame still queued goes in now
}

TEST_F(SoundOutput, OplPortsAreSilencedAtClose) {
  static std::vector<std::pair<int, int>> writes;
  writes.clear();
  sound_opl_port_out = [](int port, int value) { writes.push_back({port, value}); };
  open_card(false, -1);
  osd_opl_select_register(1, 0x20);  // only chip 0 exists
  osd_opl_select_register(0, 0x20);
  osd_opl_write_data(0, 0x01);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0], std::make_pair(0x388, 0x20));
  EXPECT_EQ(writes[1], std::make_pair(0x389, 0x01));
  sound_close_output();
  // 22 + 54 + 17 registers, each selected and written.
  ASSERT_EQ(writes.size(), 2u + 2 * (22 + 54 + 17));
  EXPECT_EQ(writes[2], std::make_pair(0x388, 0x40));
  EXPECT_EQ(writes[3], std::make_pair(0x389, 63));
  EXPECT_EQ(writes.back(), std::make_pair(0x389, 0));
  sound_opl_port_out = [](int, int) {};
}

TEST_F(SoundOutput, RealOplChipFallsBackToTheEmulatedOne) {
  LogCapture log;
  run_options.use_emulated_ym3812 = 0;
  platform_options.soundcard = 0;
  EXPECT_EQ(sound_open_output(), 0);
  EXPECT_EQ(run_options.use_emulated_ym3812, 1);
  EXPECT_NE(log.text().find("ym3812opl"), std::string::npos);
}

// The WAV writer's file holds what was played: a header for 16-bit PCM at
// the open rate, then the samples.
TEST_F(SoundOutput, WavDeviceWritesWhatItPlays) {
  TempDir dir;
  const std::string path = dir / "sound.wav";
  setenv(AUDIO_WAV_FILE_ENV, path.c_str(), 1);
  setup.sound_flags = SOUND_STEREO_OUTPUT;
  platform_options.soundcard = AUDIO_DEVICE_WAV;
  ASSERT_EQ(sound_open_output(), 0);
  unsetenv(AUDIO_WAV_FILE_ENV);
  EXPECT_EQ(Machine->audio_rate, 22050);  // nothing to measure
  auto f = frame_of(50);
  present.throttle = 0;
  for (int i = 0; i < 3; ++i) {
    osd_voice_queue8(0, f.data(), 367, 22050, 100, VOICE_PAN_LEFT);
    sound_pump_output();
  }
  sound_close_output();
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 44u + 3 * 367 * 4);
  auto u32 = [&](int at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24; };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), bytes.size() - 8);
  EXPECT_EQ(bytes[22], 2);  // channels
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(40), 3u * 367 * 4);
  // The second frame period plays the first frame: left only, at half volume.
  const int at = 44 + 367 * 4;
  const int16_t left = int16_t(bytes[at] | bytes[at + 1] << 8), right = int16_t(bytes[at + 2] | bytes[at + 3] << 8);
  EXPECT_EQ(left, 50 * 256 * 32 / 64);
  EXPECT_EQ(right, 0);
}

// SDL's own audio thread on its dummy driver, which plays in real time: the
// rate is measured on it. (The latency from queueing a frame to its playing is
// measured by bench/sound_latency.cpp.)
TEST_F(SoundOutput, SdlDeviceOpensAtTheMeasuredRate) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  set_host_clock(nullptr);
  platform_options.soundcard = AUDIO_DEVICE_SDL;
  ASSERT_EQ(sound_open_output(), 0);
  EXPECT_NEAR(Machine->audio_rate, 22050, 2205);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  sound_close_output();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
