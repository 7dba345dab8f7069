/*
 * Starts a sound system whose mixer voices are captured, calls the sample player and the Votrax
 * speech functions, and checks what reaches the voices and the error log. One fixture attaches
 * hand-made samples to Machine; the other writes small WAV files to a temporary directory for the
 * speech code to load. Both start helpers clear voice_calls last, so a test sees just the calls it
 * caused. The playing and busy answers are steered through voice_stopped.
 */
#include "sound/samples_sound.h"

#include <gtest/gtest.h>

#include <string>

#include "core/host/files.h"
#include "core/host/options.h"
#include "formats/samples.h"
#include "log_capture.h"
#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "sound/sound_fixture.h"
#include "sound/votrax.h"
#include "temp_dir.h"

namespace {

Sample* make_sample(int resolution, int frequency) {
  auto* s = new Sample;
  s->resolution = resolution;
  s->frequency = frequency;
  s->length = 8;
  s->data.assign(8, 0x10);
  return s;
}

class SamplesSound : public SoundMachineTest {
 protected:
  // Two channels; samples 0 (8-bit), 1 (its file was missing), 2 (16-bit).
  void start_samples(int rate) {
    // A failed ASSERT returns from this helper only; the test that called it runs on.
    ASSERT_EQ(start({{SOUND_SAMPLES, &config_}}, rate), 0);
    auto* set = new SampleSet;
    set->total = 3;
    set->sample = {make_sample(8, 11025), nullptr, make_sample(16, 22050)};
    Machine->samples = set;  // freed by the sound system's stop
    // Claiming a mixer channel already sends its level to the voice, so those calls are dropped
    // before the test counts its own.
    voice_calls.clear();
  }
  // A member, not a local, because the sound slot keeps its address while the machine runs.
  SampleSetConfig config_{2, 100, nullptr};
};

TEST_F(SamplesSound, StartRetuneVolumeStopAndQuery) {
  start_samples(44100);
  EXPECT_STREQ(mix_channel_get_name(1), "Sample #1");
  LogCapture log;
  sample_start(1, 0, 1);
  sample_start(0, 1, 0);  // a missing file: nothing, not even a log line
  sample_start(0, 2, 0);
  // Comparing the whole log, two lines for three starts, also proves that the missing sample
  // printed nothing.
  EXPECT_EQ(log.text(), "play 8 bit sample 0, channel 1\nplay 16 bit sample 2, channel 0\n");
  ASSERT_EQ(voice_calls.size(), 2u);
  EXPECT_EQ(voice_calls[0].op, "play8");
  EXPECT_EQ(voice_calls[0].voice, 1);
  EXPECT_EQ(voice_calls[0].rate, 11025);
  // The third argument of sample_start, the loop flag, arrives here.
  EXPECT_EQ(voice_calls[0].pan_or_loop, 1);
  EXPECT_EQ(voice_calls[1].op, "play16");

  voice_calls.clear();
  // Volumes of 0 to 255 are scaled by the configured level of 100: 255 gives 100, and 128 * 100 /
  // 255 = 50.19 is cut to 50.
  sample_adjust_volume(0, 255);
  sample_adjust_volume(1, 128);
  sample_adjust_freq(1, 8000);
  sample_stop(0);
  ASSERT_EQ(voice_calls.size(), 4u);
  EXPECT_EQ(voice_calls[0].volume, 100);
  EXPECT_EQ(voice_calls[1].volume, 50);
  EXPECT_EQ(voice_calls[2].op, "set_rate");
  EXPECT_EQ(voice_calls[2].rate, 8000);
  EXPECT_EQ(voice_calls[3].op, "halt");

  // sample_playing is the inverse of the voice's stopped flag. Channel 0 keeps the 1 set by
  // VoiceCapture and so reads as not playing.
  voice_stopped[1] = 0;
  EXPECT_EQ(sample_playing(1), 1);
  EXPECT_EQ(sample_playing(0), 0);
}

TEST_F(SamplesSound, BadChannelsAndSampleNumbersAreLoggedAndRefused) {
  start_samples(44100);
  struct {
    // Lambdas without captures convert to plain function pointers, so one table can hold calls to
    // different functions.
    void (*call)();
    const char* line;
  } cases[] = {
      {[] { sample_start(2, 0, 0); }, "error: sample_start() called with channel = 2, but only 2 channels allocated\n"},
      {[] { sample_start(-1, 0, 0); }, "error: sample_start() called with channel = -1, but only 2 channels allocated\n"},
      {[] { sample_start(0, 3, 0); }, "error: sample_start() called with samplenum = 3, but only 3 samples available\n"},
      {[] { sample_start(0, -1, 0); }, "error: sample_start() called with samplenum = -1, but only 3 samples available\n"},
      {[] { sample_adjust_volume(5, 1); }, "error: sample_adjust() called with channel = 5, but only 2 channels allocated\n"},
      {[] { sample_stop(2); }, "error: sample_stop() called with channel = 2, but only 2 channels allocated\n"},
      {[] { sample_playing(-3); }, "error: sample_playing() called with channel = -3, but only 2 channels allocated\n"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps the line of one call out of the comparison for the next.
    LogCapture log;
    c.call();
    EXPECT_EQ(log.text(), c.line);
  }
  // Checked once after the loop: none of the refused calls may have reached a voice.
  EXPECT_TRUE(voice_calls.empty());
}

TEST_F(SamplesSound, SoundOffSilencesEveryCall) {
  start_samples(0);
  // With sound on, a running voice would make sample_playing return 1. The 0 expected below shows
  // that an output rate of 0 overrides the voice's answer.
  voice_stopped[0] = 0;
  sample_start(0, 0, 0);
  sample_adjust_freq(0, 8000);
  sample_adjust_volume(0, 255);
  sample_stop(0);
  EXPECT_EQ(sample_playing(0), 0);
  EXPECT_TRUE(voice_calls.empty());
}

// A small 8-bit WAV file.
std::string wav8() {
  std::string w = "RIFF";
  // Writes the low byte first, as WAV requires: 40 becomes 28 00 00 00.
  auto put32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w += char(v >> (8 * i)); };
  // The RIFF size leaves out its own 8-byte header: 36 bytes of format and chunk headers plus 4
  // data bytes.
  put32(36 + 4);
  w += "WAVEfmt ";
  put32(16);
  // Two 16-bit fields in one write: format 1 (PCM) in the low half, one channel in the high half.
  // The block size and bits per sample are packed the same way below.
  put32(1 | 1 << 16);
  put32(8000);
  put32(8000);
  put32(1 | 8 << 16);
  w += "data";
  put32(4);
  w += std::string("\x80\x90\x70\x80", 4);
  return w;
}

class Votrax : public SoundMachineTest {
 protected:
  void SetUp() override {
    SoundMachineTest::SetUp();
    // The files are named after phonemes. Only these two exist, which is what leaves "EH2" without
    // a sample.
    dir_.write("votrax/A1", wav8());
    dir_.write("votrax/STOP", wav8());
    fileio_reset();
    decompose_rom_sample_path("", dir_.path().c_str());
    run_options.use_samples = 1;
  }
  void TearDown() override {
    // The samples go before the base class stops the sound system they were loaded for.
    votrax_samples_free();
    fileio_reset();
    SoundMachineTest::TearDown();
  }
  int speak_on(int rate) {
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
    EXPECT_EQ(start({}, rate), 0);
    const int ch = mix_channel_claim(100);
    votrax_samples_load(ch);
    voice_calls.clear();
    return ch;
  }
  TempDir dir_;
};

TEST_F(Votrax, PhonemeIntonationVolumeAndRate) {
  const int ch = speak_on(44100);
  LogCapture log;
  // The top two bits are the intonation and the low six the phoneme: 0xc5 is 3 and 5, while 0x05
  // below is 0 and 5.
  votrax_speak_byte(0xc5);  // "A1" at intonation 3
  EXPECT_EQ(log.text(), "Speech : A1 at intonation 3\n");
  ASSERT_EQ(voice_calls.size(), 2u);
  EXPECT_EQ(voice_calls[0].op, "set_volume");
  EXPECT_EQ(voice_calls[0].volume, 239 * 100 / 255);  // 93 on the mixer's scale
  EXPECT_EQ(voice_calls[1].op, "play8");
  EXPECT_EQ(voice_calls[1].voice, ch);
  // Intonation 3 plays 768 Hz (3 * 256) above the file's own 8000 Hz.
  EXPECT_EQ(voice_calls[1].rate, 8768);
  EXPECT_EQ(voice_calls[1].pan_or_loop, 0);

  voice_calls.clear();
  votrax_speak_byte(0x05);  // the same sample at intonation 0
  ASSERT_EQ(voice_calls.size(), 2u);
  EXPECT_EQ(voice_calls[1].rate, 8000);
  EXPECT_EQ(voice_calls[0].volume, 230 * 100 / 255);

  voice_calls.clear();
  votrax_speak_byte(0x01);  // "EH2": no sample, nothing plays
  EXPECT_TRUE(voice_calls.empty());
  votrax_speak_byte(0x3f);  // STOP halts first, then plays its own sample
  ASSERT_EQ(voice_calls.size(), 3u);
  EXPECT_EQ(voice_calls[0].op, "halt");
  EXPECT_EQ(voice_calls[2].op, "play8");
}

TEST_F(Votrax, BusyLine) {
  const int ch = speak_on(44100);
  voice_stopped[ch] = 0;
  EXPECT_EQ(votrax_busy(), 1);
  voice_stopped[ch] = 1;
  EXPECT_EQ(votrax_busy(), 0);
  // speak_on starts a machine again, so the first one is stopped here. With sound off the line
  // reads -1, distinct from the 0 of an idle voice.
  snd_system_stop();
  speak_on(0);
  EXPECT_EQ(votrax_busy(), -1);
}

}  // namespace
