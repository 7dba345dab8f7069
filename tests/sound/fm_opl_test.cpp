// The OPL core alone: chips created with handlers that record what they ask
// of the interface, rendered into buffers.
#include "sound/fm_opl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "harness/tone_meter.h"
#include "log_capture.h"

namespace {

constexpr int CLOCK = 3579545;
constexpr int RATE = 44100;

struct TimerCall {
  int param;
  double period;
  bool operator==(const TimerCall&) const = default;
};
std::vector<TimerCall> timer_calls;
std::vector<int> irq_states;

void record_timer(int param, double period) { timer_calls.push_back({param, period}); }
void record_irq(int, int state) { irq_states.push_back(state); }

class OplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timer_calls.clear();
    irq_states.clear();
    chip_ = create(OPL_TYPE_YM3812, CLOCK, RATE);
  }
  void TearDown() override {
    for (OplChip* c : made_) opl_destroy(c);
  }
  OplChip* create(int variant, int clock, int rate) {
    OplChip* c = opl_create(variant, clock, rate);
    EXPECT_NE(c, nullptr);
    made_.push_back(c);
    opl_set_timer_handler(c, record_timer, 10);
    opl_set_irq_handler(c, record_irq, 0);
    return c;
  }
  void write(int r, int v, OplChip* c = nullptr) {
    opl_port_write(c ? c : chip_, 0, r);
    opl_port_write(c ? c : chip_, 1, v);
  }
  std::vector<int16_t> render(int n, OplChip* c = nullptr) {
    std::vector<int16_t> out(n);
    opl_update(c ? c : chip_, out.data(), n);
    return out;
  }
  // Channel ch with both operators heard (algorithm 1) or operator 1
  // modulating operator 2; operator 1 silent unless given a level.
  void note(int ch, int block, int fnum, int ar = 15, int mul = 1, int op1_tl = 63, int algorithm = 1,
            OplChip* c = nullptr) {
    const int offsets[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
    int o = offsets[ch];
    write(0x20 + o, 0x20 | mul, c);  // sustained
    write(0x23 + o, 0x20 | mul, c);
    write(0x40 + o, op1_tl, c);
    write(0x43 + o, 0, c);
    write(0x60 + o, op1_tl == 63 ? 0 : ar << 4, c);  // a silent operator 1 never attacks
    write(0x63 + o, ar << 4, c);
    write(0x80 + o, 0x0f, c);
    write(0x83 + o, 0x0f, c);
    write(0xc0 + ch, algorithm, c);
    write(0xa0 + ch, fnum & 0xff, c);
    write(0xb0 + ch, 0x20 | (block << 2) | (fnum >> 8), c);
  }

  OplChip* chip_ = nullptr;
  std::vector<OplChip*> made_;
};

int peak(const std::vector<int16_t>& v) {
  int m = 0;
  for (int16_t s : v) m = std::max(m, std::abs(int(s)));
  return m;
}

TEST_F(OplTest, TablesSpotValues) {
  const int* level = opl_level_table();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level[0], 67108863);
  EXPECT_EQ(level[128], 47509436);
  EXPECT_EQ(level[4095], 0);
  EXPECT_EQ(level[8192 + 128], -47509436);
  struct Spot {
    int wave, index, position;
  };
  // Sine, half sine, absolute sine, pulse sine at a rising quarter, the peak,
  // the negative peak and the last quarter.
  const Spot spots[] = {
      {0, 0, 4095}, {0, 512, 0}, {0, 1536, 8192},  {0, 1, 2144},
      {1, 512, 0},  {1, 1536, 4096}, {2, 1536, 0},  {2, 1025, 2144},
      {3, 256, 128}, {3, 768, 4096}, {3, 1280, 128}, {3, 1792, 4096},
  };
  for (const Spot& s : spots) EXPECT_EQ(opl_waveform(s.wave)[s.index], s.position) << s.wave << " " << s.index;
}

TEST_F(OplTest, FreshChipRendersZeros) {
  EXPECT_EQ(peak(render(1000)), 0);
}

// With a frequency base of exactly 1 (clock = 72 x rate), block 7, F-number
// 256 and multiple 8 step the phase by a quarter wave a sample: the first
// sample lies on the peak of the sine.
TEST_F(OplTest, AttackRate15ReachesFullLevelOnTheFirstSample) {
  struct Case {
    int ar;
    bool full;
  };
  const Case cases[] = {{15, true}, {14, false}, {0, false}};
  for (const Case& c : cases) {
    OplChip* chip = create(OPL_TYPE_YM3812, 72 * 50000, 50000);
    note(0, 7, 256, c.ar, 8, 63, 1, chip);
    std::vector<int16_t> out = render(1, chip);
    EXPECT_EQ(out[0] == 8191, c.full) << c.ar << ": " << out[0];
  }
}

TEST_F(OplTest, SumsBeyondTheLimitsClip) {
  OplChip* chip = create(OPL_TYPE_YM3812, 72 * 50000, 50000);
  for (int ch = 0; ch < 9; ++ch) note(ch, 7, 256, 15, 8, 0, 1, chip);  // 18 operators at full level
  std::vector<int16_t> out = render(3, chip);
  EXPECT_EQ(out[0], 32767);   // a quarter wave
  EXPECT_EQ(out[2], -32768);  // three quarters
}

TEST_F(OplTest, ReleaseRate0HoldsUnlessKeyScaled) {
  struct Case {
    int ksr_bit, block;
    bool fades;
  };
  // Key code = block x 2 + F-number bit 9. The rate index is the key code >> 2
  // with KSR off, the key code itself with KSR on; rate table entries 0-3 are 0.
  const Case cases[] = {{0x00, 7, false}, {0x10, 1, false}, {0x10, 2, true}, {0x10, 7, true}};
  for (const Case& c : cases) {
    OplChip* chip = create(OPL_TYPE_YM3812, CLOCK, RATE);
    note(0, c.block, 0x100, 15, 1, 63, 1, chip);
    write(0x23, 0x01 | c.ksr_bit, chip);  // not sustained: decays on to the release
    write(0x83, 0x00, chip);              // SL 0, RR 0
    write(0x63, 0xf0, chip);              // DR 0
    write(0xb0, (c.block << 2) | 1, chip);  // key off
    int before = peak(render(4000, chip));
    ASSERT_GT(before, 8000);
    render(RATE, chip);
    int after = peak(render(4000, chip));
    EXPECT_EQ(after < before * 0.95, c.fades) << c.ksr_bit << " " << c.block << ": " << before << " " << after;
  }
}

TEST_F(OplTest, TimerPeriodsAre72ClocksAStep) {
  const double base = 72.0 / CLOCK;
  write(2, 0);
  write(3, 0);
  write(4, 0x01);  // timer 1: 1,024 steps
  write(4, 0x03);  // timer 2 as well: 4,096 steps
  write(4, 0x02);  // timer 1 stops
  write(2, 0xff);
  write(4, 0x03);  // timer 1 with 4 steps
  const std::vector<TimerCall> expected = {{10, 1024 * base}, {11, 4096 * base}, {10, 0}, {10, 4 * base}};
  EXPECT_EQ(timer_calls, expected);
  timer_calls.clear();
  opl_timer_over(chip_, 1);  // the timer keeps running
  EXPECT_EQ(timer_calls, (std::vector<TimerCall>{{11, 4096 * base}}));
}

TEST_F(OplTest, InterruptMaskAndReset) {
  write(4, 0x01);  // timer 1 unmasked
  EXPECT_EQ(opl_timer_over(chip_, 0), 0x80);
  EXPECT_EQ(opl_port_read(chip_, 0), 0xc0);
  opl_timer_over(chip_, 0);
  EXPECT_EQ(irq_states, std::vector<int>{1});  // once
  write(4, 0x80);
  EXPECT_EQ(irq_states, (std::vector<int>{1, 0}));
  EXPECT_EQ(opl_port_read(chip_, 0), 0);

  write(4, 0x41);  // timer 1 masked: the flag is set but hidden, no interrupt
  EXPECT_EQ(opl_timer_over(chip_, 0), 0);
  EXPECT_EQ(opl_port_read(chip_, 0), 0);
  write(4, 0x01);  // unmasking a set flag raises the line
  EXPECT_EQ(opl_port_read(chip_, 0), 0xc0);
  EXPECT_EQ(irq_states, (std::vector<int>{1, 0, 1}));
}

TEST_F(OplTest, DataReadsLogOnlyTheVariantsPorts) {
  OplChip* y8950 = create(OPL_TYPE_Y8950, CLOCK, RATE);
  LogCapture log;
  struct Case {
    OplChip* chip;
    int address;
    const char* line;
  };
  const Case cases[] = {{chip_, 5, ""},
                        {chip_, 0x19, ""},
                        {y8950, 5, "OPL:read unmapped KEYBOARD port\n"},
                        {y8950, 0x19, "OPL:read unmapped I/O port\n"},
                        {y8950, 6, ""}};
  for (const Case& c : cases) {
    opl_port_write(c.chip, 0, c.address);
    EXPECT_EQ(opl_port_read(c.chip, 1), 0);
    EXPECT_EQ(log.take(), c.line) << c.address;
  }
}

TEST_F(OplTest, WaveSelectOnlyWhileEnabled) {
  OplChip* ym3526 = create(OPL_TYPE_YM3526, CLOCK, RATE);
  for (OplChip* c : {chip_, ym3526}) {
    note(0, 4, 0x200, 15, 1, 63, 1, c);
    write(0xe3, 1, c);  // half sine: ignored while wave select is off
    std::vector<int16_t> out = render(2000, c);
    EXPECT_LT(*std::min_element(out.begin(), out.end()), -8000);
    write(1, 0x20, c);  // only the YM3812 has wave select
    write(0xe3, 1, c);
    out = render(2000, c);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()) >= 0, c == chip_);
  }
}

TEST_F(OplTest, NoteProgrammedFor440HzMeasures440Hz) {
  // f = F-number x 2^block x (clock / 72) / 2^20
  const int block = 4;
  const int fnum = static_cast<int>(440.0 * (1 << 20) * 72 / CLOCK / (1 << block) + 0.5);
  note(0, block, fnum);
  EXPECT_NEAR(tone_frequency(render(RATE), RATE), 440.0, 440.0 * 0.005);
}

TEST_F(OplTest, TwoChipsRenderAsEachAlone) {
  // The renderer keeps the working state of one chip: alternating chips must
  // not mix them up.
  OplChip* a = create(OPL_TYPE_YM3812, CLOCK, RATE);
  OplChip* b = create(OPL_TYPE_YM3812, CLOCK * 2, RATE);
  OplChip* a_alone = create(OPL_TYPE_YM3812, CLOCK, RATE);
  for (OplChip* c : {a, b, a_alone}) {
    note(0, 4, 0x244, 15, 1, 20, 0, c);
    write(0x20, 0xe1, c);  // AM and vibrato on operator 1
    write(0xbd, 0xc0, c);  // deep AM and vibrato
  }
  std::vector<int16_t> mixed;
  for (int i = 0; i < 200; ++i) {
    std::vector<int16_t> pa = render(7, a);
    render(5, b);
    mixed.insert(mixed.end(), pa.begin(), pa.end());
  }
  EXPECT_EQ(mixed, render(1400, a_alone));
}

TEST_F(OplTest, RhythmBitsKeyTheirDrums) {
  struct Case {
    int bd;
    bool sounds;
  };
  // Channels 6-8 programmed but keyed only through 0xBD: rhythm mode alone
  // keys nothing, each drum bit its own operators.
  const Case cases[] = {{0x20, false}, {0x30, true}, {0x28, true}, {0x24, true}, {0x22, true}, {0x21, true}};
  for (const Case& c : cases) {
    OplChip* chip = create(OPL_TYPE_YM3812, CLOCK, RATE);
    for (int ch = 6; ch < 9; ++ch) {
      note(ch, 4, 0x200, 15, 1, 0, 0, chip);
      write(0xb0 + ch, 0x12, chip);  // key off again: the melodic key stays clear
    }
    render(RATE / 2, chip);  // the released notes die away
    ASSERT_EQ(peak(render(100, chip)), 0);
    write(0xbd, c.bd, chip);
    EXPECT_EQ(peak(render(2000, chip)) > 0, c.sounds) << std::hex << c.bd;
  }
}

uint32_t fnv(const std::vector<int16_t>& v) {
  uint32_t h = 2166136261u;
  for (int16_t s : v) h = (h ^ uint16_t(s)) * 16777619u;
  return h;
}

TEST_F(OplTest, GoldenRenderWithRhythm) {
  opl_seed_noise(12345);
  // A modulated channel with feedback and vibrato, then rhythm mode with all
  // five drums keyed, a decay and a release.
  // clang-format off
  const int script[][2] = {
    {0x01, 0x20},
    {0x20, 0x61}, {0x23, 0xa2}, {0x40, 0x58}, {0x43, 0x00}, {0x60, 0xf4}, {0x63, 0xc3},
    {0x80, 0x35}, {0x83, 0x47}, {0xe0, 0x02}, {0xc0, 0x0c}, {0xa0, 0x44}, {0xb0, 0x32},
    {0x30, 0x01}, {0x33, 0x01}, {0x50, 0x00}, {0x53, 0x00}, {0x70, 0xf7}, {0x73, 0xf7}, {0x90, 0x25}, {0x93, 0x25},
    {0x31, 0x01}, {0x34, 0x02}, {0x51, 0x05}, {0x54, 0x05}, {0x71, 0xf6}, {0x74, 0xd8}, {0x91, 0x35}, {0x94, 0x36},
    {0x32, 0x01}, {0x35, 0x01}, {0x52, 0x03}, {0x55, 0x03}, {0x72, 0xf5}, {0x75, 0xf5}, {0x92, 0x26}, {0x95, 0x17},
    {0xa6, 0x58}, {0xb6, 0x09}, {0xa7, 0x20}, {0xb7, 0x0a}, {0xa8, 0x80}, {0xb8, 0x09}, {0xc6, 0x04},
    {0xbd, 0xff},
  };
  // clang-format on
  for (const auto& w : script) write(w[0], w[1]);
  std::vector<int16_t> out = render(4410);
  write(0xbd, 0xe0);  // drums released
  write(0xb0, 0x12);
  std::vector<int16_t> tail = render(4410);
  out.insert(out.end(), tail.begin(), tail.end());
  EXPECT_GT(peak(out), 1000);
  EXPECT_EQ(fnv(out), 0x821a547au) << std::hex << fnv(out);
}

}  // namespace
