/*
 * Checks how a table of InputPort rows and the state of a simulated host turn into the port values
 * that inport_read() returns. Each test installs a table with use_ports(), changes keys, joystick
 * buttons or stick positions, runs an update through frame() or inports_update(), and reads the
 * ports afterwards. The order matters: a key change shows in the ports only once an update has
 * followed it. Digital rows, analog rows, recording with playback, and faulty tables are covered
 * in that order, and the tests share Machine->ports, run_options and the fixture's host.
 */
#include "input/inptport.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "input/input_fixture.h"
#include "log_capture.h"

namespace {

class InputPorts : public InputFixture {};

// Port 0: a button, a latch, an impulse of 3, the vertical-blank bit and a 4-way stick.
constexpr InputPort digital_rows[] = {
    port_start(),
    port_bit(0x01, 0x01, IPT_FIRE1),                      // active low
    port_bit(0x02, 0x00, IPT_FIRE2 | IPF_LATCH),
    port_impulse(0x04, 0x00, IPT_COIN_A, 3),
    port_bit(0x08, 0x00, IPT_VBLANK, IP_NAME_DEFAULT, KEYSEL_NONE, KEYSEL_NONE),
    port_start(),
    port_bit(0x01, 0x00, IPT_STICK_UP | IPF_4WAY),
    port_bit(0x02, 0x00, IPT_STICK_DOWN | IPF_4WAY),
    port_bit(0x04, 0x00, IPT_STICK_LEFT | IPF_4WAY),
    port_bit(0x08, 0x00, IPT_STICK_RIGHT | IPF_4WAY),
    port_start(),
    port_bit(0x01, 0x00, IPT_STICK_UP | IPF_P2),
    port_bit(0x02, 0x00, IPT_STICK_DOWN | IPF_P2),
    port_end(),
};
static_assert(ports_valid(digital_rows));

TEST_F(InputPorts, EmptyTableLeavesPortsZeroAndRecordsNothing) {
  constexpr InputPort rows[] = {port_end()};
  use_ports(rows);
  OsdFile rec;
  rec.file = std::tmpfile();
  run_options.record = &rec;
  // A key that drives a button in other tables is held to show that it has no effect where no row
  // refers to it.
  hold(KEY_LCONTROL);
  frame();
  EXPECT_EQ(inport_read(0), 0);
  EXPECT_EQ(std::ftell(rec.file), 0);
  std::fclose(rec.file);
}

// The row's default bit is 1, so a press clears it: the port reads 1 when idle and 0 when held.
// inport0_r() answers the same bit for an arbitrary offset.
TEST_F(InputPorts, ButtonFlipsAgainstItsDefault) {
  use_ports(digital_rows);
  frame();
  EXPECT_EQ(inport_read(0) & 0x01, 0x01);
  hold(KEY_LCONTROL);  // P1 Button 1
  frame();
  EXPECT_EQ(inport_read(0) & 0x01, 0x00);
  EXPECT_EQ(inport0_r(0x1234) & 0x01, 0x00);
}

// The press at i = 0 drives updates 0, 1 and 2. Neither the release at i = 1 nor the second press
// at i = 2 changes that length, and the key held on through i = 7 does not start another pulse.
TEST_F(InputPorts, ImpulseOfThreeDrivesExactlyThreeUpdates) {
  use_ports(digital_rows);
  hold(KEY_3);  // Coin A
  std::vector<int> seen;
  for (int i = 0; i < 8; i++) {
    if (i == 1) release(KEY_3);  // a short press drives as long as a held one
    if (i == 2) hold(KEY_3);     // pressing again during the pulse starts nothing
    frame();
    seen.push_back(inport_read(0) >> 2 & 1);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));
  // The key is still down from i = 2. The release needs an update of its own, so that the next
  // hold counts as a new press and starts a second pulse.
  release(KEY_3);
  frame();
  hold(KEY_3);
  int active = 0;
  for (int i = 0; i < 6; i++) {
    frame();
    active += inport_read(0) >> 2 & 1;
  }
  EXPECT_EQ(active, 3);
}

// The press toggles the bit, not the level: mask 0x02 goes from 0 to 1 in the first frame, stays
// there for the three further held frames and after the release, and returns to 0 at the second
// press.
TEST_F(InputPorts, LatchFlipsOncePerPressAndKeepsItsState) {
  use_ports(digital_rows);
  auto latched = [] { return inport_read(0) >> 1 & 1; };
  frame();
  EXPECT_EQ(latched(), 0);
  hold(KEY_ALT);  // P1 Button 2
  for (int i = 0; i < 4; i++) {
    frame();
    EXPECT_EQ(latched(), 1);
  }
  release(KEY_ALT);
  frame();
  EXPECT_EQ(latched(), 1);
  EXPECT_EQ(Machine->ports[2].default_value, 0x02);  // kept in the row, saved with the settings
  hold(KEY_ALT);
  frame();
  EXPECT_EQ(latched(), 0);
}

TEST_F(InputPorts, VblankBitFlipsBackAtTheEndOfVerticalBlank) {
  use_ports(digital_rows);
  // The update and the end of vertical blank are called separately here because the bit has to be
  // read between them.
  inports_update();
  EXPECT_EQ(inport_read(0) & 0x08, 0x08);
  inports_vblank_done();
  EXPECT_EQ(inport_read(0) & 0x08, 0x00);
}

TEST_F(InputPorts, FourWayKeepsTheNewestDirection) {
  use_ports(digital_rows);
  hold(KEY_UP);
  frame();
  EXPECT_EQ(inport_read(1), 0x01);
  hold(KEY_RIGHT);
  frame();
  EXPECT_EQ(inport_read(1), 0x08);
  // Another update with both keys still down must not swap the direction: the newest one stays
  // chosen until it is released, and then the older Up, still held, comes back.
  frame();
  EXPECT_EQ(inport_read(1), 0x08);
  release(KEY_RIGHT);
  frame();
  EXPECT_EQ(inport_read(1), 0x01);
}

TEST_F(InputPorts, OppositeDirectionsCancel) {
  use_ports(digital_rows);
  hold(KEY_R);  // P2 Up
  hold(KEY_F);  // P2 Down
  frame();
  EXPECT_EQ(inport_read(2), 0x00);
  release(KEY_F);
  frame();
  EXPECT_EQ(inport_read(2), 0x01);
  hold(KEY_UP);  // 4-way stick of player 1 too: up and down cancel there as well
  hold(KEY_DOWN);
  frame();
  EXPECT_EQ(inport_read(1), 0x00);
}

TEST_F(InputPorts, JoystickDrivesTheSameBits) {
  use_ports(digital_rows);
  host.joys.insert(joycode_button(1, 1));
  frame();
  EXPECT_EQ(inport_read(0) & 0x01, 0x00);
}

// Index 0 of the table is the port_start row, so p[1] is the "A key" row. "As above" is followed
// through several rows: p[3] refers to p[2], which refers to p[1], and ends at STDKEY_Q.
TEST_F(InputPorts, EffectiveCodesFollowSelectorsAndFlags) {
  constexpr InputPort rows[] = {
      port_start(),
      port_bit(0x01, 0, IPT_OTHER, "A key", STDKEY_Q, KEYSEL_NONE),
      port_bit(0x02, 0, IPT_OTHER, "same", KEYSEL_AS_ABOVE, KEYSEL_AS_ABOVE),
      port_bit(0x04, 0, IPT_OTHER, "same again", KEYSEL_AS_ABOVE, KEYSEL_AS_ABOVE),
      port_bit(0x08, 0, IPT_FIRE1 | IPF_CHEAT_ONLY),
      port_bit(0x10, 0, IPT_FIRE1 | IPF_DISABLED),
      port_bit(0x20, 0, IPT_FIRE1 | IPF_P2),
      port_end(),
  };
  use_ports(rows);
  const InputPort* p = Machine->ports;
  EXPECT_EQ(inport_row_key(&p[3]), STDKEY_Q);
  EXPECT_EQ(inport_row_joy(&p[3]), KEYSEL_NONE);
  EXPECT_EQ(inport_row_key(&p[4]), KEYSEL_NONE);  // cheat-only without the cheat option
  run_options.cheat = true;
  EXPECT_EQ(inport_row_key(&p[4]), STDKEY_LCONTROL);
  // The cheat option, on by now, brings back the cheat-only row but not a disabled one.
  EXPECT_EQ(inport_row_key(&p[5]), KEYSEL_NONE);
  EXPECT_EQ(inport_row_key(&p[6]), STDKEY_A);  // "P2 Button 1"
  EXPECT_STREQ(inport_row_name(&p[6]), "P2 Button 1");
  EXPECT_STREQ(inport_row_name(&p[1]), "A key");
  hold(KEY_Q);
  frame();
  // One key drives the three rows that resolve to it: 0x01 + 0x02 + 0x04 = 0x07.
  EXPECT_EQ(inport_read(0) & 0x07, 0x07);
}

// Port 0: a paddle 0x10-0xf0, sensitivity 40, delta 8, centred at 0x80.
constexpr InputPort paddle_rows[] = {
    port_start(),
    port_analog(0xff, 0x80, IPT_PADDLE_AXIS),
    port_analog_ext(0x10, 0xf0, 40, 8),
    port_start(),
    port_analog(0xff, 0x00, IPT_PEDAL_AXIS),
    port_analog_ext(0x00, 0x7f, 100, 5),
    port_end(),
};
static_assert(ports_valid(paddle_rows));

// The position is kept in units finer than the port's. With sensitivity 40, 0x80 is 128 * 100 / 40
// = 320 units; one frame of Right makes it 328, read as 328 * 40 / 100 = 131, and five frames make
// it 360, read as 144.
TEST_F(InputPorts, PaddleMovesBySensitivityAndStaysInRange) {
  use_ports(paddle_rows);
  inports_mark_analog_init();
  frame();
  EXPECT_EQ(inport_read(0), 0x80);
  hold(KEY_RIGHT);
  int last = 0x80;
  for (int f = 1; f <= 5; f++) {
    frame();
    int v = inport_read(0);
    // 8 scaled units a frame are 3.2 port steps: the bits follow 200 + 8f scaled units.
    EXPECT_EQ(v, (0x80 * 100 / 40 + 8 * f) * 40 / 100);
    EXPECT_GE(v, last);
    last = v;
  }
  // From 144 the upper limit 240 is 30 frames away at 3.2 steps a frame, so 100 frames run well
  // into the limit. The way back down to 0x10 takes 70 of the 200 frames.
  for (int f = 0; f < 100; f++) frame();
  EXPECT_EQ(inport_read(0), 0xf0);
  release(KEY_RIGHT);
  hold(KEY_LEFT);
  for (int f = 0; f < 200; f++) {
    frame();
    ASSERT_GE(inport_read(0), 0x10);
  }
  EXPECT_EQ(inport_read(0), 0x10);
}

TEST_F(InputPorts, PedalAutoReleaseFallsBackOnlyWithKeyY) {
  use_ports(paddle_rows);
  inports_mark_analog_init();
  frame();
  hold(KEY_LCONTROL);  // "Pedal 1"
  for (int f = 0; f < 4; f++) frame();
  // Four frames at delta 5 and sensitivity 100 give 4 * 5 = 20.
  EXPECT_EQ(inport_read(1), 20);
  release(KEY_LCONTROL);
  frame();
  EXPECT_EQ(inport_read(1), 15);  // falls back by delta: "Auto Release" is Y
  // Row 5 is the pedal's port_analog_ext row; its key field holds the auto release choice.
  Machine->ports[5].key = STDKEY_N;
  frame();
  frame();
  EXPECT_EQ(inport_read(1), 15);  // with another key it stays where it was left
}

TEST_F(InputPorts, AnalogStickFollowsTheHostStick) {
  constexpr InputPort rows[] = {
      port_start(),
      port_analog(0xff, 0x80, IPT_ADSTICK_X | IPF_CENTER),
      port_analog_ext(0x00, 0xff, 100, 4),
      port_end(),
  };
  use_ports(rows);
  inports_mark_analog_init();
  frame();
  host.stick_x[0] = 128;
  frame();
  // 0x80 + 128 would be 0x100, one past the range, so the value stops at 0xff; -128 lands exactly
  // on 0x00.
  EXPECT_EQ(inport_read(0), 0xff);
  host.stick_x[0] = -128;
  frame();
  EXPECT_EQ(inport_read(0), 0x00);
  host.stick_x[0] = 0;
  frame();  // the previous position was not 0: the stick still sets the position
  EXPECT_EQ(inport_read(0), 0x80);
  frame();
  EXPECT_EQ(inport_read(0), 0x80);
}

TEST_F(InputPorts, ZeroSensitivityInARuntimeTableDoesNotDivideByZero) {
  std::vector<InputPort> rows = {port_start(), port_analog(0xff, 0x80, IPT_DIAL_AXIS),
                                 port_analog_ext(0, 0xff, 0, 4), port_end()};
  use_ports(rows.data());
  hold(KEY_RIGHT);
  frame();
  frame();
  // A sensitivity of 0 leaves the delta unscaled: two frames of 4 on top of 0x80.
  EXPECT_EQ(inport_read(0), 0x88);
}

TEST_F(InputPorts, PlaybackReproducesTheRecordedRun) {
  use_ports(paddle_rows);
  OsdFile rec;
  rec.file = std::tmpfile();
  ASSERT_NE(rec.file, nullptr);
  run_options.record = &rec;
  inports_mark_analog_init();
  std::vector<int> live;
  for (int f = 0; f < 12; f++) {
    if (f == 2) hold(KEY_RIGHT);
    if (f == 6) hold(KEY_LCONTROL);
    if (f == 9) release(KEY_RIGHT);
    inports_update();
    live.push_back(inport_read(0));  // an analog read between the frames
    live.push_back(inport_read(1));
    inports_vblank_done();
  }
  // Recording ends before the replay, which would otherwise write to the file it reads.
  run_options.record = nullptr;
  EXPECT_EQ(std::ftell(rec.file), 12 * (32 + 2 + 2));  // 16 ports a frame, 2 bytes an analog read

  std::rewind(rec.file);
  // With no key held, the replayed movement can come only from the file.
  host.keys.clear();
  inports_reset();
  run_options.playback = &rec;
  inports_mark_analog_init();
  std::vector<int> replay;
  for (int f = 0; f < 12; f++) {
    inports_update();
    // Analog reads take their values from the file too, so the replay must make the same reads in
    // the same order as the recording did.
    replay.push_back(inport_read(0));
    replay.push_back(inport_read(1));
    inports_vblank_done();
  }
  EXPECT_EQ(replay, live);
  // At the end of the file the live input takes over.
  hold(KEY_RIGHT);
  frame();
  // live holds two values a frame, so the last but one is the paddle in the twelfth frame. Right,
  // held now, must have moved it on from there.
  EXPECT_NE(inport_read(0), live[live.size() - 2]);
  run_options.playback = nullptr;
  std::fclose(rec.file);
}

TEST_F(InputPorts, TableNotStartingWithPortStartIsAnError) {
  std::vector<InputPort> rows = {port_bit(0x01, 0x01, IPT_FIRE1), port_end()};
  use_ports(rows.data());
  LogCapture log;
  frame();
  // The row's default is 1, so a 0 shows that the row was not applied to port 0.
  EXPECT_EQ(inport_read(0), 0);
  EXPECT_NE(log.text(), "");
}

TEST_F(InputPorts, PortsPastTheSixteenthAreIgnored) {
  std::vector<InputPort> rows;
  for (int p = 0; p < 18; p++) {
    rows.push_back(port_start());
    rows.push_back(port_bit(0x01, 0x01, IPT_OTHER, "key", STDKEY_A, KEYSEL_NONE));
  }
  rows.push_back(port_end());
  use_ports(rows.data());
  hold(KEY_A);
  frame();
  EXPECT_EQ(inport_read(0), 0);
  EXPECT_EQ(inport_read(15), 0);
  // Indexes outside 0 to 15 answer 0.
  EXPECT_EQ(inport_read(16), 0);
  EXPECT_EQ(inport_read(-1), 0);
  release(KEY_A);
  frame();
  // Port 15 going back to its default of 1 shows that its earlier 0 came from the key, and that
  // the sixteenth port is still served.
  EXPECT_EQ(inport_read(15), 1);
}

TEST_F(InputPorts, TableFaultsAreLoggedAndEmulationGoesOn) {
  std::vector<InputPort> rows = {port_start(), port_bit(0x01, 0, IPT_FIRE1 | IPF_IMPULSE),
                                 port_bit(0x02, 0, IPT_VBLANK, IP_NAME_DEFAULT, KEYSEL_NONE, KEYSEL_NONE),
                                 port_end()};
  use_ports(rows.data());
  setup.vblank_duration = 0;
  FILE* log = std::tmpfile();
  errorlog_attach(log);
  hold(KEY_LCONTROL);
  frame();
  // The log is detached before its file is read back and closed, so that nothing writes to it
  // afterwards.
  errorlog_attach(nullptr);
  std::rewind(log);
  char line[200];
  std::vector<std::string> lines;
  while (std::fgets(line, sizeof line, log)) lines.push_back(line);
  std::fclose(log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "error in input port definition: IPF_IMPULSE with length = 0\n");
  // rfind() with position 0 matches only at the start of the line, so the text after this sentence
  // is left open.
  EXPECT_EQ(lines[1].rfind("Warning: you are using IPT_VBLANK with vblank_duration = 0.", 0), 0u);
  EXPECT_EQ(inport_read(0), 0x00);  // an impulse of length 0 drives nothing
}

}  // namespace
