// The presentation and the sound output together on the fake clock: the
// pump paces the frames while the card takes them, and after a pause the
// first frame neither waits for the card nor for the clock.
#include "platform/audio_kit.h"
#include "platform/display_fixture.h"
#include "platform/sound_output.h"
#include "temp_dir.h"

namespace {

constexpr int64_t PERIOD = UCLOCKS_PER_SEC / 60;

// A card that plays `per_update` samples whenever it is updated (0: stalled).
class StepCard : public AudioDevice {
 public:
  explicit StepCard(int per_update) : per_update_(per_update) {}
  const char* name() const override { return "Step card"; }
  int open(AudioInfo&) override { return 0; }
  void close() override {}
  int take(int frames) override { return std::min(frames, per_update_); }
  void write(const int16_t*, int) override {}
  bool paced() const override { return false; }

 private:
  int per_update_;
};

class SoundPresentTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    platform_options.scanlines = 0;
    platform_options.autoframeskip = 0;
    ASSERT_NE(osd_open_display(256, 192, 8, VIDEO_TRACKS_DIRTY), nullptr);
    present_sound_pump = sound_pump_output;
    ASSERT_EQ(sound_register_drivers(), 0);
  }
  void TearDown() override {
    sound_close_output();
    Machine->audio_rate = 0;
    DisplayTest::TearDown();
  }
  void open_card(int per_update) {
    platform_options.soundcard = audio_kit_add_device(std::make_unique<StepCard>(per_update));
    Machine->audio_rate = 22050;
    ASSERT_EQ(sound_open_output(), 0);
  }
  // One emulated frame: its stream data, then the presentation.
  void frame() {
    std::vector<int8_t> f(367, 1);
    osd_voice_queue8(0, f.data(), 367, Machine->audio_rate, 100, VOICE_PAN_CENTRE);
    osd_present_frame();
  }
};

TEST_F(SoundPresentTest, StalledCardCostsAboutTwoPeriodsAndAPauseNothing) {
  clock.set_step(50);
  open_card(0);
  for (int i = 0; i < 2; ++i) frame();  // the ring has room for these
  int64_t t = clock.now();
  frame();  // waits for the card, gives up, and the presentation does not wait again
  EXPECT_GE(clock.now() - t, 2 * PERIOD);
  EXPECT_LT(clock.now() - t, 3 * PERIOD);

  clock.advance(5 * UCLOCKS_PER_SEC);  // a pause
  t = clock.now();
  frame();
  EXPECT_LT(clock.now() - t, PERIOD / 4);
  EXPECT_EQ(present.throttle, 1);
}

// Devices that take every sample at once (the WAV file writer, the null
// output) do not pace the emulation: the presentation keeps the machine's
// own rate, one frame a period, as it does without sound.
TEST_F(SoundPresentTest, DevicesThatTakeEverythingKeepTheSpeedLimit) {
  TempDir dir;
  setenv(AUDIO_WAV_FILE_ENV, (dir / "out.wav").c_str(), 1);
  for (const int device : {AUDIO_DEVICE_WAV, AUDIO_DEVICE_NULL}) {
    SCOPED_TRACE(device);
    platform_options.soundcard = device;
    Machine->audio_rate = 22050;
    ASSERT_EQ(sound_open_output(), 0);
    present = PresentState{};
    std::vector<int64_t> shown;
    for (int i = 0; i < 30; ++i) {
      frame();
      shown.push_back(clock.now());
    }
    for (size_t i = 14; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], PERIOD) << i;
    sound_close_output();
  }
  unsetenv(AUDIO_WAV_FILE_ENV);
}

}  // namespace
