// The OPN core alone: started with callbacks that record what it asks of the
// interface, rendered into buffers.
#include "sound/fm_opn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "harness/tone_meter.h"
#include "log_capture.h"

namespace {

constexpr int CLOCK = 7670442;  // the Genesis' YM2612
constexpr int RATE = 44100;

struct TimerCall {
  int chip, timer, count;
  double step;
  bool operator==(const TimerCall&) const = default;
};
std::vector<TimerCall> timer_calls;
std::vector<int> irq_states;
int update_requests = 0;

void record_timer(int chip, int timer, int count, double step) { timer_calls.push_back({chip, timer, count, step}); }
void record_irq(int, int state) { irq_states.push_back(state); }
void record_update(int) { ++update_requests; }

struct Stereo {
  std::vector<int16_t> left, right;
};

class OpnTest : public ::testing::Test {
 protected:
  void SetUp() override { start(RATE); }
  void TearDown() override { opn2_shutdown(); }

  void start(int rate) {
    opn2_shutdown();
    ASSERT_EQ(opn2_init(1, CLOCK, rate, record_timer, record_irq, record_update), 0);
    timer_calls.clear();
    irq_states.clear();
    update_requests = 0;
  }

  // Register r (0x000-0x0FF part I, 0x100-0x1FF part II) = v.
  void write(int r, int v) {
    int part = r >= 0x100 ? 2 : 0;
    opn2_write(0, part, r & 0xff);
    opn2_write(0, part + 1, v);
  }

  Stereo render(int count) {
    Stereo s{std::vector<int16_t>(count), std::vector<int16_t>(count)};
    int16_t* buffers[2] = {s.left.data(), s.right.data()};
    opn2_update(0, buffers, count);
    return s;
  }

  // Channel ch (0-5) as one carrier S4 (algorithm 7, the others silent) with
  // attack 31, no decay, at the given block and F-number; not keyed.
  void single_carrier(int ch, int block, int fnum, int tl = 0) {
    int base = (ch >= 3 ? 0x100 : 0) + ch % 3;
    write(0xb0 + base, 7);
    for (int op = 0; op < 4; ++op) {
      int o = base + 4 * op;
      write(0x30 + o, 0x01);                          // MUL 1
      write(0x40 + o, op == 3 ? tl : 0x7f);           // S4 at tl, others off
      write(0x50 + o, 0x1f);                          // AR 31
      write(0x60 + o, 0);
      write(0x70 + o, 0);
      write(0x80 + o, 0x0f);                          // SL 0, RR 15
    }
    write(0xa4 + base, (block << 3) | (fnum >> 8));
    write(0xa0 + base, fnum & 0xff);
  }
  void key(int ch, int slots = 0xf0) { write(0x28, slots | (ch >= 3 ? 4 + ch - 3 : ch)); }
};

int peak(const std::vector<int16_t>& v) {
  int m = 0;
  for (int16_t s : v) m = std::max(m, std::abs(int(s)));
  return m;
}

TEST_F(OpnTest, SharedTablesSpotValues) {
  const int* level = opn2_level_table();
  const int* sine = opn2_sine_table();
  const int* curve = opn2_envelope_curve();
  ASSERT_TRUE(level && sine && curve);
  struct Spot {
    const int* table;
    int index, value;
  };
  const Spot spots[] = {
      {level, 0, 67108863},      {level, 128, 47509436}, {level, 1000, 4517569}, {level, 4094, 1069},
      {level, 4095, 0},          {level, 8191, 0},       {level, 8192, -67108863}, {level, 8192 + 128, -47509436},
      {sine, 0, 4095},           {sine, 1, 2144},        {sine, 256, 128},       {sine, 512, 0},
      {sine, 768, 128},          {sine, 1024, 4095},     {sine, 1536, 8192},     {sine, 2047, 8192 + 2144},
      {curve, 0, 4088},          {curve, 2048, 15},      {curve, 4095, 0},       {curve, 4096, 0},
      {curve, 4096 + 1000, 1000}, {curve, 8192, 4095},
  };
  for (const Spot& s : spots) EXPECT_EQ(s.table[s.index], s.value) << s.index;
}

TEST_F(OpnTest, FullScaleCarrierPeaksAt16383OnBothSides) {
  single_carrier(0, 0, 0x100);
  key(0);
  Stereo s = render(8000);  // one wave takes about 6,800 samples
  EXPECT_EQ(*std::max_element(s.left.begin(), s.left.end()), 16383);
  EXPECT_EQ(*std::max_element(s.right.begin(), s.right.end()), 16383);
  EXPECT_EQ(*std::min_element(s.left.begin(), s.left.end()), -16384);  // the shift rounds down
}

TEST_F(OpnTest, TotalLevel127IsSilent) {
  single_carrier(0, 4, 0x400, 0x7f);
  key(0);
  EXPECT_EQ(peak(render(2000).left), 0);
}

TEST_F(OpnTest, KeyRegisterSelectsChannels) {
  struct Case {
    int value;
    bool sounds;
  };
  // Channel 1 of part I and channel 4 of part II are programmed; select 3 and
  // 7 name no channel.
  const Case cases[] = {{0xf0, true}, {0xf4, true}, {0xf3, false}, {0xf7, false}, {0x00, false}};
  for (const Case& c : cases) {
    start(RATE);
    single_carrier(0, 4, 0x400);
    single_carrier(3, 4, 0x400);
    write(0x28, c.value);
    EXPECT_EQ(peak(render(500).left) > 0, c.sounds) << std::hex << c.value;
  }
}

TEST_F(OpnTest, ModeRegisterLoadsAndStopsTheTimers) {
  const double step = 144.0 / CLOCK;
  write(0x24, 0);
  write(0x25, 0);
  write(0x26, 0);
  write(0x27, 0x01);  // load A
  write(0x27, 0x01);  // already running: no new request
  write(0x27, 0x03);  // load B as well
  write(0x27, 0x02);  // A stops
  write(0x27, 0x00);  // B stops
  write(0x27, 0x00);  // nothing runs: nothing to stop
  write(0x24, 0xff);  // TA = 1020
  write(0x27, 0x01);
  const std::vector<TimerCall> expected = {{0, 0, 1024, step}, {0, 1, 4096, step}, {0, 0, 0, step},
                                           {0, 1, 0, step},    {0, 0, 4, step}};
  EXPECT_EQ(timer_calls, expected);
}

TEST_F(OpnTest, TimerBaseStandsWithSoundOff) {
  start(0);  // output rate 0: a zero step would make the timer re-fire at once forever
  write(0x27, 0x01);
  ASSERT_EQ(timer_calls.size(), 1u);
  EXPECT_DOUBLE_EQ(timer_calls[0].step, 144.0 / CLOCK);
}

TEST_F(OpnTest, TimerFlagsRaiseAndDropTheInterrupt) {
  write(0x27, 0x05);  // run A, flag A enabled
  EXPECT_EQ(opn2_timer_over(0, 0), 1);
  EXPECT_EQ(opn2_read(0, 0), 1);
  EXPECT_EQ(opn2_timer_over(0, 0), 1);  // still raised: no second call
  EXPECT_EQ(irq_states, std::vector<int>{1});
  ASSERT_EQ(timer_calls.size(), 3u);  // the start and one reload per expiry
  EXPECT_EQ(timer_calls[2].count, 1024);
  write(0x27, 0x15);  // reset flag A
  EXPECT_EQ(opn2_read(0, 0), 0);
  EXPECT_EQ(irq_states, (std::vector<int>{1, 0}));

  write(0x27, 0x02);  // B runs with its flag disabled: no flag, no interrupt
  EXPECT_EQ(opn2_timer_over(0, 1), 0);
  EXPECT_EQ(opn2_read(0, 0), 0);
  write(0x27, 0x0a);
  EXPECT_EQ(opn2_timer_over(0, 1), 1);
  EXPECT_EQ(opn2_read(0, 0), 2);
}

TEST_F(OpnTest, ReadsReturnTheStatusAndLogUnmappedAddresses) {
  write(0x27, 0x05);
  opn2_timer_over(0, 0);
  LogCapture log;
  EXPECT_EQ(opn2_read(0, 0), 1);
  EXPECT_EQ(log.take(), "");
  EXPECT_EQ(opn2_read(0, 1), 1);
  EXPECT_EQ(log.take(), "YM2612 #0:A=1 read unmapped area\n");
  EXPECT_EQ(opn2_read(0, 0), 1);  // reading does not clear the flag
}

TEST_F(OpnTest, DacReplacesChannel6ThroughItsPan) {
  single_carrier(5, 4, 0x400);
  key(5);
  write(0x1b6, 0x80);  // channel 6 left only
  write(0x2b, 0x80);   // DAC on: channel 6's FM is not computed
  write(0x2a, 0x80);   // no sign conversion: 0x80 << 18 = 0x2000000
  Stereo s = render(100);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(s.left[i], 0x2000000 >> 12) << i;
    ASSERT_EQ(s.right[i], 0) << i;
  }
}

TEST_F(OpnTest, DacEnableAsksNoUpdateButDataDoes) {
  write(0x2b, 0x80);
  EXPECT_EQ(update_requests, 0);
  write(0x2a, 0x10);
  write(0x40, 0x10);
  write(0x140, 0x10);
  EXPECT_EQ(update_requests, 3);
}

TEST_F(OpnTest, CsmKeysChannel3AtEachTimerAExpiry) {
  single_carrier(2, 4, 0x400);
  write(0x27, 0x81);  // CSM, run A
  key(2);             // ignored for channel 3 in CSM mode
  EXPECT_EQ(peak(render(200).left), 0);
  opn2_timer_over(0, 0);
  EXPECT_GT(peak(render(200).left), 16000);
}

TEST_F(OpnTest, PanRoutesEachSide) {
  struct Case {
    int pan;
    bool left, right;
  };
  const Case cases[] = {{0x00, false, false}, {0x40, false, true}, {0x80, true, false}, {0xc0, true, true}};
  for (const Case& c : cases) {
    start(RATE);
    single_carrier(0, 4, 0x400);
    write(0xb4, c.pan);
    key(0);
    Stereo s = render(300);
    EXPECT_EQ(peak(s.left) > 0, c.left) << c.pan;
    EXPECT_EQ(peak(s.right) > 0, c.right) << c.pan;
  }
}

TEST_F(OpnTest, NoteProgrammedFor440HzMeasures440Hz) {
  // f = F-number x 2^block x (clock / 144) / 2^21
  const int block = 4;
  const int fnum = static_cast<int>(440.0 * (1 << 21) * 144 / CLOCK / (1 << block) + 0.5);
  single_carrier(0, block, fnum);
  key(0);
  double f = tone_frequency(render(RATE).left, RATE);
  EXPECT_NEAR(f, 440.0, 440.0 * 0.005);
}

TEST_F(OpnTest, ReleaseFadesAndKeyOnRestarts) {
  single_carrier(0, 4, 0x400);
  write(0x8c, 0x0a);  // S4: RR 10
  key(0);
  render(100);
  key(0, 0x00);
  Stereo s = render(RATE / 2);
  EXPECT_GT(peak(std::vector<int16_t>(s.left.begin(), s.left.begin() + 100)), 10000);
  EXPECT_EQ(peak(std::vector<int16_t>(s.left.end() - 100, s.left.end())), 0);
  key(0);
  EXPECT_GT(peak(render(200).left), 16000);
}

// FNV-1a over the samples, for the golden render.
uint32_t fnv(const Stereo& s) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < s.left.size(); ++i)
    for (int16_t v : {s.left[i], s.right[i]}) {
      h = (h ^ uint16_t(v)) * 16777619u;
    }
  return h;
}

TEST_F(OpnTest, GoldenRenderOfARegisterScript) {
  // Two channels with modulators, feedback, the LFO on both AM and PM, a
  // decay and a release, and the special frequency mode of channel 3.
  // clang-format off
  const int script[][2] = {
    {0x22, 0x0b},                                     // LFO on, rate 3
    {0xb0, 0x3c}, {0xb4, 0xf3},                       // ch1: algorithm 4, FB 7, AMS 3, PM 3
    {0x30, 0x71}, {0x34, 0x02}, {0x38, 0x11}, {0x3c, 0x41},
    {0x40, 0x20}, {0x44, 0x00}, {0x48, 0x18}, {0x4c, 0x04},
    {0x50, 0x1f}, {0x54, 0x5c}, {0x58, 0x9a}, {0x5c, 0xdf},
    {0x60, 0x85}, {0x64, 0x08}, {0x68, 0x83}, {0x6c, 0x04},
    {0x70, 0x02}, {0x74, 0x03}, {0x78, 0x01}, {0x7c, 0x02},
    {0x80, 0x36}, {0x84, 0x47}, {0x88, 0x25}, {0x8c, 0x18},
    {0xa4, 0x22}, {0xa0, 0x69},
    {0xb2, 0x05}, {0xb6, 0xc0},                       // ch3: algorithm 5
    {0x32, 0x01}, {0x36, 0x03}, {0x3a, 0x02}, {0x3e, 0x01},
    {0x42, 0x10}, {0x46, 0x08}, {0x4a, 0x08}, {0x4e, 0x08},
    {0x52, 0x1f}, {0x56, 0x1f}, {0x5a, 0x1f}, {0x5e, 0x1f},
    {0x82, 0x0f}, {0x86, 0x0f}, {0x8a, 0x0f}, {0x8e, 0x0f},
    {0xa6, 0x1a}, {0xa2, 0x00},
    {0x27, 0x40}, {0xad, 0x1c}, {0xa9, 0x80}, {0xae, 0x12}, {0xaa, 0x40}, {0xac, 0x13}, {0xa8, 0x20},
    {0x28, 0xf0}, {0x28, 0xf2},
  };
  // clang-format on
  for (const auto& w : script) write(w[0], w[1]);
  Stereo s = render(4410);
  write(0x28, 0x00);
  Stereo t = render(4410);
  s.left.insert(s.left.end(), t.left.begin(), t.left.end());
  s.right.insert(s.right.end(), t.right.begin(), t.right.end());
  EXPECT_GT(peak(s.left), 1000);
  EXPECT_EQ(fnv(s), 0x95fe51f1u) << std::hex << fnv(s);
}

}  // namespace
