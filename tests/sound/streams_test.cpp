#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "sound/sound_fixture.h"
#include "sound/streams.h"

namespace {

// A stream source that records each render call and writes a ramp of sample
// indices, so the buffer shows which call wrote which sample.
struct RenderLog {
  std::vector<int> counts;
  int next = 0;
};
RenderLog render_log;

void ramp16(int, void* buffer, int count) {
  render_log.counts.push_back(count);
  auto* out = static_cast<int16_t*>(buffer);
  for (int i = 0; i < count; ++i) out[i] = static_cast<int16_t>(render_log.next++);
}

void constant16(int param, void* buffer, int count) {
  auto* out = static_cast<int16_t*>(buffer);
  for (int i = 0; i < count; ++i) out[i] = static_cast<int16_t>(param);
}

void channel_ids16(int, void** buffers, int count) {
  render_log.counts.push_back(count);
  for (int ch = 0; ch < 3; ++ch)
    for (int i = 0; i < count; ++i) static_cast<int16_t*>(buffers[ch])[i] = static_cast<int16_t>(ch * 1000 + i);
}

class StreamTest : public SoundMachineTest {
 protected:
  void SetUp() override {
    SoundMachineTest::SetUp();
    render_log = {};
  }
};

struct RateCase {
  int rate, fps, length, effective;
};

TEST_F(StreamTest, FrameLengthAndEffectiveRate) {
  for (RateCase c : {RateCase{44100, 60, 735, 44100}, {44100, 50, 882, 44100}, {22050, 60, 367, 22020}}) {
    SCOPED_TRACE(c.rate * 100 + c.fps);
    ASSERT_EQ(start({}, c.rate, 16, c.fps), 0);
    int ch = snd_stream_open("test", 100, c.rate, 16, 0, ramp16);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(snd_stream_frame_length(ch), c.length);
    EXPECT_EQ(snd_stream_rate(ch), c.effective);
    EXPECT_EQ(snd_stream_bits(ch), 16);
    snd_system_stop();
  }
}

TEST_F(StreamTest, CatchUpRendersExactlyTheSamplesDue) {
  ASSERT_EQ(start({}), 0);
  int ch = snd_stream_open("test", 100, 44100, 16, 0, ramp16);
  snd_stream_catch_up(ch);  // the frame has just begun: nothing is due
  EXPECT_TRUE(render_log.counts.empty());

  set_frame_time(0.25 / 60);  // 183.75 samples into the frame
  snd_stream_catch_up(ch);
  set_frame_time(0.5 / 60);  // 367.5
  snd_stream_catch_up(ch);
  snd_stream_catch_up(ch);  // nothing new is due
  EXPECT_EQ(render_log.counts, (std::vector<int>{183, 184}));
  EXPECT_EQ(snd_stream_position(ch), 367);

  set_frame_time(3.0 / 60);  // an overlong frame stops at the end of the buffer
  snd_stream_catch_up(ch);
  EXPECT_EQ(snd_stream_position(ch), 735);

  snd_system_update();  // nothing left to render; the frame goes to the mixer
  EXPECT_EQ(render_log.counts, (std::vector<int>{183, 184, 368}));
  EXPECT_EQ(snd_stream_position(ch), 0);
  auto* buffer = static_cast<int16_t*>(snd_stream_buffer(ch));
  for (int i = 0; i < 735; ++i) ASSERT_EQ(buffer[i], i);
  ASSERT_EQ(voice_calls.size(), 1u + 1u);  // the claim's level, then the frame
  EXPECT_EQ(voice_calls[1].op, "queue16");
  EXPECT_EQ(voice_calls[1].length, 735 * 2);
  EXPECT_EQ(voice_calls[1].rate, 44100);
}

TEST_F(StreamTest, UntouchedFrameIsRenderedWholeAtTheEnd) {
  ASSERT_EQ(start({}), 0);
  snd_stream_open("test", 100, 44100, 16, 0, ramp16);
  snd_system_update();
  EXPECT_EQ(render_log.counts, (std::vector<int>{735}));
}

TEST_F(StreamTest, MinimumIntervalHoldsBackShortCatchUps) {
  ASSERT_EQ(start({}), 0);
  int ch = snd_stream_open("test", 100, 44100, 16, 0, ramp16);  // 22 us a sample
  set_frame_time(2.5 / 44100);
  snd_stream_catch_up(ch, 100);  // 2 samples = 44 us
  EXPECT_TRUE(render_log.counts.empty());
  set_frame_time(5.5 / 44100);
  snd_stream_catch_up(ch, 100);  // 5 samples = 110 us
  EXPECT_EQ(render_log.counts, (std::vector<int>{5}));
}

TEST_F(StreamTest, JoinedStreamRendersAllChannelsFromOnePosition) {
  ASSERT_EQ(start({}), 0);
  const char* names[3] = {"A", "B", "C"};
  int levels[3] = {50, 50, 50};
  int first = snd_stream_open_multi(3, names, levels, 44100, 16, 7, channel_ids16);
  ASSERT_EQ(first, 0);
  set_frame_time(0.5 / 60);
  snd_stream_catch_up(first);
  for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(snd_stream_position(ch), 367);
  snd_system_update();
  EXPECT_EQ(render_log.counts, (std::vector<int>{367, 368}));
  for (int ch = 0; ch < 3; ++ch) {
    auto* b = static_cast<int16_t*>(snd_stream_buffer(ch));
    EXPECT_EQ(b[366], ch * 1000 + 366);
    EXPECT_EQ(b[367], ch * 1000 + 0);  // the second call began at the same position in each
  }
  int queued = 0;
  for (const VoiceCall& c : voice_calls) queued += c.op == "queue16";
  EXPECT_EQ(queued, 3);
}

TEST_F(StreamTest, LowPassFilter) {
  ASSERT_EQ(start({}), 0);
  int plain = snd_stream_open("plain", 100, 44100, 16, 10000, constant16);
  int tiny = snd_stream_open("tiny rc", 100, 44100, 16, 10000, constant16);
  int rc = snd_stream_open("rc", 100, 44100, 16, 10000, constant16);
  snd_stream_set_filter(plain, 10000, 10000, 0, 0);  // C = 0: no filter
  snd_stream_set_filter(tiny, 1, 1, 0, 1);           // k = 0: samples pass
  snd_stream_set_filter(rc, 10000, 10000, 0, 10000); // 5 kohm, 10 nF
  snd_system_update();

  for (int ch : {plain, tiny}) {
    auto* b = static_cast<int16_t*>(snd_stream_buffer(ch));
    for (int i = 0; i < 735; ++i) ASSERT_EQ(b[i], 10000) << ch;
  }
  // Step response from 0: the first sample keeps (1 - k) of the step.
  auto* b = static_cast<int16_t*>(snd_stream_buffer(rc));
  int k = static_cast<int>(65536 * std::exp(-1 / (5000 * double(static_cast<float>(10000e-12))) / 44100));
  EXPECT_EQ(b[0], 10000 + (k * (0 - 10000)) / 65536);
  for (int i = 1; i < 735; ++i) ASSERT_GE(b[i], b[i - 1]);
  EXPECT_GT(b[734], 9990);
  int last = b[734];
  snd_system_update();  // the filter memory carries into the next frame
  EXPECT_GE(b[0], last);
}

TEST_F(StreamTest, OutputRateZeroNeverRendersOrDivides) {
  ASSERT_EQ(start({}, 0), 0);
  int ch = snd_stream_open("silent", 100, 0, 16, 0, ramp16);
  ASSERT_GE(ch, 0);
  EXPECT_EQ(snd_stream_frame_length(ch), 0);
  set_frame_time(0.5 / 60);
  snd_stream_catch_up(ch);
  snd_system_update();
  snd_system_stop();

  ASSERT_EQ(start({}, 44100, 16, 0), 0);  // nor does a frame rate of 0
  ch = snd_stream_open("no frames", 100, 44100, 16, 0, ramp16);
  EXPECT_EQ(snd_stream_frame_length(ch), 0);
  EXPECT_EQ(snd_frame_position(735), 0);
  snd_stream_catch_up(ch);
  snd_system_update();
  EXPECT_EQ(render_log.counts, (std::vector<int>{}));
}

TEST_F(StreamTest, UnusedSlotIgnoresCatchUpAndQueries) {
  ASSERT_EQ(start({}), 0);
  snd_stream_catch_up(5);
  snd_stream_catch_up(-1);
  EXPECT_EQ(snd_stream_frame_length(5), 0);
  EXPECT_EQ(snd_stream_buffer(5), nullptr);
}

}  // namespace
