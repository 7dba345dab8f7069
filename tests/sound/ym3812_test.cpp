// The YM3812 interface in a running sound system, with both back ends: the
// emulated one (streams, timers on the core's timers) and the real-chip one,
// whose card writes an OplPort capture records as register/value pairs.
#include "sound/ym3812.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/host/options.h"
#include "core/timer.h"
#include "harness/tone_meter.h"
#include "sound/fm_opl.h"
#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "sound/sound_fixture.h"
#include "sound/streams.h"

namespace {

constexpr int CLOCK = 3579545;

std::vector<std::pair<int, int>> card;  // (register, value) as the card received them
int card_selected = -1;
void capture_select(int, int reg) { card_selected = reg; }
void capture_write(int, int value) { card.push_back({card_selected, value}); }

std::vector<int> irq_states;
std::vector<double> irq_times;
void irq_handler(int state) {
  irq_states.push_back(state);
  irq_times.push_back(timer_now());
}

class Ym3812Test : public SoundMachineTest {
 protected:
  void SetUp() override {
    SoundMachineTest::SetUp();
    card.clear();
    card_selected = -1;
    irq_states.clear();
    irq_times.clear();
    ym3812_opl_port = {capture_select, capture_write};
  }
  void TearDown() override {
    SoundMachineTest::TearDown();
    run_options.use_emulated_ym3812 = 1;
    ym3812_port_feed(nullptr);
  }
  int start_chip(bool emulated, int clock = CLOCK) {
    run_options.use_emulated_ym3812 = emulated;
    config_.clock = clock;
    return start({{SOUND_YM3812, &config_}});
  }
  void write(int r, int v) {
    ym3812_0_control_write(0, r);
    ym3812_0_data_write(0, v);
  }
  void next_timers() {
    int cpu, cycles;
    timer_next_cpu_slice(&cpu, &cycles);
  }

  // The PC's record: one chip, level word 255 (25 %).
  Ym3812Config config_{.count = 1, .clock = CLOCK, .levels = {255}, .irq_handler = {irq_handler}};
};

TEST_F(Ym3812Test, EmulatedChipOpensOneStreamAtAQuarterLevel) {
  ASSERT_EQ(start_chip(true), 0);
  ASSERT_NE(mix_channel_get_name(0), nullptr);
  EXPECT_EQ(std::string(mix_channel_get_name(0)), "YM-3812 #0");
  EXPECT_EQ(mix_channel_get_default_level(0), 25);
  EXPECT_EQ(mix_channel_get_name(1), nullptr);
  EXPECT_NE(ym3812_emulated_chip(0), nullptr);
}

TEST_F(Ym3812Test, RealChipOpensNoStream) {
  ASSERT_EQ(start_chip(false), 0);
  EXPECT_EQ(mix_channel_get_name(0), nullptr);
  EXPECT_EQ(ym3812_emulated_chip(0), nullptr);
  EXPECT_TRUE(card.empty());  // nothing reaches the card at start
}

TEST_F(Ym3812Test, MoreThanTwoChipsFailTheStart) {
  config_.count = 3;
  EXPECT_NE(start_chip(true), 0);
  EXPECT_EQ(mix_channel_get_name(0), nullptr);
}

TEST_F(Ym3812Test, EmulatedTimersRunOnCoreTimers) {
  ASSERT_EQ(start_chip(true), 0);
  write(2, 0);
  write(4, 0x01);  // timer 1: 1,024 steps of 72 clocks
  next_timers();
  ASSERT_EQ(irq_states, std::vector<int>{1});
  EXPECT_NEAR(irq_times[0], 1024 * 72.0 / CLOCK, 1e-9);
  EXPECT_EQ(ym3812_0_status_read(0), 0xc0);
  write(4, 0x80);
  EXPECT_EQ(irq_states, (std::vector<int>{1, 0}));
  EXPECT_EQ(ym3812_0_status_read(0), 0);
  EXPECT_EQ(ym3812_0_data_read(0), 0);
}

TEST_F(Ym3812Test, EmulatedWritesCatchTheStreamUp) {
  ASSERT_EQ(start_chip(true), 0);
  set_frame_time(3.5 / 44100);
  write(0x20, 0x01);  // any pending sample renders before a data write
  EXPECT_EQ(snd_stream_position(0), 3);
  set_frame_time(5.5 / 44100);
  ym3812_0_control_write(0, 0x40);  // an address write renders nothing
  EXPECT_EQ(snd_stream_position(0), 3);
}

TEST_F(Ym3812Test, RealChipFrequencyPairs) {
  struct Case {
    int reg, value;
    std::vector<std::pair<int, int>> sent;
  };
  // F-number 0x241, block 4, key on; then a word of block 4 with key off
  // takes the same pitch in the smallest block: F-number 520, block 1.
  const Case cases[] = {
      {0xa0, 0x41, {{0xa0, 0x41}, {0xb0, 0x00}}},
      {0xb0, 0x32, {{0xa0, 0x41}, {0xb0, 0x32}}},
      {0xb0, 0x10, {{0xa0, 0x08}, {0xb0, 0x06}}},
      {0xa0, 0x41, {{0xa0, 0x08}, {0xb0, 0x06}}},
      {0xa8, 0x80, {{0xa8, 0x80}, {0xb8, 0x00}}},  // channel 8, block 0
  };
  ASSERT_EQ(start_chip(false), 0);
  for (const Case& c : cases) {
    card.clear();
    write(c.reg, c.value);
    EXPECT_EQ(card, c.sent) << std::hex << c.reg << " " << c.value;
  }
}

TEST_F(Ym3812Test, RealChipAtAnotherClockScalesTheFrequency) {
  ASSERT_EQ(start_chip(false, 2 * CLOCK), 0);
  write(0xa0, 0x40);
  card.clear();
  write(0xb0, 0x25);  // F-number 0x140, block 1, key on: the pitch of block 2 on the card
  EXPECT_EQ(card, (std::vector<std::pair<int, int>>{{0xa0, 0x80}, {0xb0, 0x26}}));
}

TEST_F(Ym3812Test, RealChipKeepsTheTimerRegistersAndDropsChannelsThatDoNotExist) {
  ASSERT_EQ(start_chip(false), 0);
  const int regs[][2] = {{2, 0x10}, {3, 0x20}, {4, 0x03}, {4, 0x00}, {0xa9, 0x55}, {0xb9, 0x20}, {0xaf, 1},
                         {0xbd, 0x3f}, {0x20, 0x01}, {0xe0, 0x02}};
  for (const auto& r : regs) write(r[0], r[1]);
  EXPECT_EQ(card, (std::vector<std::pair<int, int>>{{0xbd, 0x3f}, {0x20, 0x01}, {0xe0, 0x02}}));
}

TEST_F(Ym3812Test, RealChipTimersFlagsAndInterrupt) {
  ASSERT_EQ(start_chip(false), 0);
  const double period = 4 * 72.0 / CLOCK;  // register 2 = 0xFF: one step
  write(2, 0xff);
  write(4, 0x01);
  next_timers();
  ASSERT_EQ(irq_states, std::vector<int>{1});
  EXPECT_NEAR(irq_times[0], period, 1e-12);
  EXPECT_EQ(ym3812_0_status_read(0), 0xc0);
  next_timers();
  next_timers();
  EXPECT_EQ(irq_states, std::vector<int>{1});  // later expiries do not call again
  write(4, 0x80);
  EXPECT_EQ(irq_states, (std::vector<int>{1, 0}));
  EXPECT_EQ(ym3812_0_status_read(0), 0);

  write(4, 0x41);  // timer 1 runs masked: no flag at expiry
  next_timers();
  EXPECT_EQ(ym3812_0_status_read(0), 0);
  EXPECT_EQ(irq_states.size(), 2u);
  write(4, 0x00);
  EXPECT_TRUE(card.empty());
}

TEST_F(Ym3812Test, RealChipStatusHidesMaskedFlags) {
  ASSERT_EQ(start_chip(false), 0);
  write(3, 0xff);
  write(4, 0x02);  // timer 2 unmasked
  next_timers();
  EXPECT_EQ(ym3812_0_status_read(0), 0xa0);
  ym3812_0_control_write(0, 4);
  ym3812_0_data_write(0, 0x22);  // mask bit 5 set: hidden, and cleared
  EXPECT_EQ(ym3812_0_status_read(0), 0x00);
}

TEST_F(Ym3812Test, RealChipWritesFedToOurCorePlayTheNote) {
  // A program written for a 4 MHz chip, played on an OPL core at the card's
  // clock through the port: the pitch survives the conversion.
  OplChip* card_chip = opl_create(OPL_TYPE_YM3812, CLOCK, 44100);
  ASSERT_NE(card_chip, nullptr);
  ym3812_port_feed(card_chip);
  const int clock = 4000000;
  ASSERT_EQ(start_chip(false, clock), 0);
  const int block = 4;
  const int fnum = static_cast<int>(440.0 * (1 << 20) * 72 / clock / (1 << block) + 0.5);
  const int regs[][2] = {{0x23, 0x21}, {0x43, 0x00}, {0x63, 0xf0}, {0x83, 0x0f}, {0x40, 0x3f}, {0xc0, 0x01},
                         {0xa0, fnum & 0xff}, {0xb0, 0x20 | (block << 2) | (fnum >> 8)}};
  for (const auto& r : regs) write(r[0], r[1]);
  std::vector<int16_t> out(44100);
  opl_update(card_chip, out.data(), 44100);
  EXPECT_NEAR(tone_frequency(out, 44100), 440.0, 440.0 * 0.005);
  ym3812_port_feed(nullptr);
  opl_destroy(card_chip);
}

}  // namespace
