// The audio kit's mixing on a device that keeps what it is handed.
#include "platform/audio_kit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for a sound card: each mixed block is appended to a vector the test owns, so the kit's
// output can be compared sample by sample. The vector is only borrowed and must outlive the
// device.
class KeepDevice : public AudioDevice {
 public:
  explicit KeepDevice(std::vector<int16_t>* out) : out_(out) {}
  const char* name() const override { return "Keep"; }
  int open(AudioInfo& info) override {
    // Remembered because write() counts in frames: two stereo frames are four values, two mono
    // frames are two.
    channels_ = (info.format & AUDIO_FORMAT_STEREO) ? 2 : 1;
    return 0;
  }
  void close() override {}
  // Accepts the whole request, so AUpdateAudioEx(8) leaves eight frames in the vector.
  int take(int frames) override { return frames; }
  void write(const int16_t* s, int frames) override { out_->insert(out_->end(), s, s + frames * channels_); }
  bool paced() const override { return false; }

 private:
  std::vector<int16_t>* out_;
  int channels_ = 1;
};

class AudioKit : public ::testing::Test {
 protected:
  std::vector<int16_t> out;
  AudioVoice voice = -1;

  void open(bool stereo) {
    ASSERT_EQ(AInitialize(), 0);
    AudioInfo info;
    info.device = audio_kit_add_device(std::make_unique<KeepDevice>(&out));
    info.format = AUDIO_FORMAT_16BITS | (stereo ? AUDIO_FORMAT_STEREO : 0);
    // Equal to the rate prime() gives its waves, so a voice frequency of 1000 moves exactly one
    // sample per output frame and 500 moves half a sample.
    info.rate = 1000;
    ASSERT_EQ(AOpenAudio(&info), 0);
    ASSERT_EQ(AOpenVoices(4), 0);
    ASSERT_EQ(ACreateAudioVoice(&voice), 0);
  }
  void TearDown() override {
    ACloseVoices();
    ACloseAudio();
  }
  // An 8-bit wave of these samples, primed on the voice at full volume.
  void prime(AudioWave& w, std::vector<int8_t> samples, uint16_t format, uint32_t loop_start, long frequency) {
    w.length = static_cast<uint32_t>(samples.size());
    w.loop_start = loop_start;
    // The loop reaches to the end of the wave: four samples with loop_start 2 repeat samples 2 and
    // 3.
    w.loop_end = w.length;
    w.rate = 1000;
    w.format = format;
    ASSERT_EQ(ACreateAudioData(&w), 0);
    // The wave's memory exists only after ACreateAudioData, which needs length and format set
    // beforehand.
    std::copy(samples.begin(), samples.end(), reinterpret_cast<int8_t*>(w.data));
    AWriteAudioData(&w, 0, w.length);
    APrimeVoice(voice, &w);
    ASetVoiceFrequency(voice, frequency);
    ASetVoiceVolume(voice, AUDIO_MAX_VOLUME);
    AStartVoice(voice);
  }
};

TEST_F(AudioKit, LoopsFrequencyAndEnd) {
  open(false);
  AudioWave w;
  prime(w, {1, 2, 3, 4}, AUDIO_FORMAT_LOOP, 2, 1000);
  AUpdateAudioEx(8);
  // An 8-bit sample s comes out as s * 256 at full volume.
  EXPECT_EQ(out, (std::vector<int16_t>{256, 512, 768, 1024, 768, 1024, 768, 1024}));

  out.clear();
  prime(w, {1, 2, 3, 4, 5}, AUDIO_FORMAT_LOOP, 2, 7000);  // 7 samples a step: past the end by whole loops
  AUpdateAudioEx(4);
  EXPECT_EQ(out, (std::vector<int16_t>{256, 1280, 768, 1024}));  // 0, 7 -> 4, 11 -> 2, 9 -> 3

  out.clear();
  prime(w, {1, 2, 3}, 0, 0, 500);  // half speed, one shot
  AUpdateAudioEx(8);
  // Each sample lasts two frames, so three samples fill six frames; the last two are silence.
  EXPECT_EQ(out, (std::vector<int16_t>{256, 256, 512, 512, 768, 768, 0, 0}));
  int stopped = 0;
  AGetVoiceStatus(voice, &stopped);
  EXPECT_EQ(stopped, 1);
  ADestroyAudioData(&w);
}

TEST_F(AudioKit, PanAndClipping) {
  open(true);
  AudioWave w;
  prime(w, {100, 100, 100, 100}, AUDIO_FORMAT_LOOP, 0, 1000);
  // 100 * 256 = 25600 is full level. The centre keeps both sides near full level instead of
  // halving them.
  const std::pair<int, std::pair<int, int>> pans[] = {
      {0, {25600, 0}}, {128, {25498, 25600}}, {255, {0, 25600}}};
  for (auto [pan, lr] : pans) {
    out.clear();
    ASetVoicePanning(voice, pan);
    AUpdateAudioEx(1);
    EXPECT_EQ(out, (std::vector<int16_t>{int16_t(lr.first), int16_t(lr.second)})) << pan;
  }
  // A second voice on the same wave: the sum clips.
  AudioVoice second;
  ASSERT_EQ(ACreateAudioVoice(&second), 0);
  APrimeVoice(second, &w);
  ASetVoiceVolume(second, AUDIO_MAX_VOLUME);
  AStartVoice(second);
  out.clear();
  AUpdateAudioEx(1);
  // The first voice is still panned to 255 and puts 25600 on the right, so 7167 more reaches the
  // 16-bit limit, where a sum without clipping would wrap negative.
  EXPECT_EQ(out[1], 32767);
  // A destroyed wave is never read again.
  ADestroyAudioData(&w);
  out.clear();
  AUpdateAudioEx(2);
  EXPECT_EQ(out, (std::vector<int16_t>(4, 0)));
}

}  // namespace
