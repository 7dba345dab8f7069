// Cheat records at work: every type frame by frame against a game that
// writes the byte, linked activation and the same-address rules, the limit
// of 15, the value prompt of the value types, the toggle key and the
// emulated-keyboard mode.
#include <string>
#include <vector>

#include "ui/cheat_fixture.h"

namespace {

using cheat_test::game_write;
using cheat_test::memory;

// Each test fills the shared `cheat` state and then runs the engine against the fixture's game
// memory. Records go into `cheat.list` and are switched with cheat_toggle, or straight into
// `cheat.active` when the prompts and rules of activation must stay out of the way. One call of
// cheat_apply_active is one frame's pass over the active records, so a game write belongs before
// it. The later tests go through the fixture's keys and frames instead: keys are queued before the
// call that opens a prompt, because that call returns only when the prompt ends.
class CheatApply : public CheatFixture {
 protected:
  // Starting from the blank entry gives the fields that are not named here, such as the limits and
  // the texts, their normal values.
  CheatEntry record(int type, int address, int data) {
    CheatEntry c = cheat_blank_entry();
    c.type = type;
    c.address = address;
    c.data = data;
    return c;
  }
  // Only the list is replaced. Cheats that are already active stay so, and a test that loads twice
  // has to empty the active table in between.
  void load(std::initializer_list<CheatEntry> list) {
    cheat.count = 0;
    for (const CheatEntry& c : list) cheat.list[cheat.count++] = c;
  }
};

// Frames count from 1, and the write comes before the engine's pass of the same frame.
struct GameWrite {
  int frame, value;
};
struct TypeCase {
  const char* what;
  int type, data, initial;
  std::vector<GameWrite> game;
  int frame;     // the frame whose end is checked
  int expected;  // the byte then
};

// Type 2 writes in frame 1, passes over frames 2 to 61 and writes again in 62. Type 5 sees the
// byte change in frame 10, arms, lets 60 frames pass and restores the value in 71. In types 8 to
// 11 the byte found on arming is the backup: with type 11 the game writes 8 in frame 10 and 4 in
// frame 11, and since 8 - 4 is 4, frame 12 leaves the byte alone.
TEST_F(CheatApply, EveryTypeFrameByFrame) {
  const TypeCase cases[] = {
      {"0 writes every frame", 0, 9, 0, {{3, 5}}, 3, 9},
      {"500 acts as 0", 500, 9, 0, {{3, 5}}, 3, 9},
      {"1 writes once", 1, 9, 0, {{2, 5}}, 2, 5},
      {"1 writes in its first frame", 1, 9, 0, {}, 1, 9},
      {"2 skips 60 frames", 2, 9, 0, {{2, 5}}, 61, 5},
      {"2 writes again in frame 62", 2, 9, 0, {{2, 5}}, 62, 9},
      {"3 skips 120 frames", 3, 9, 0, {{2, 5}}, 121, 5},
      {"3 writes again in frame 122", 3, 9, 0, {{2, 5}}, 122, 9},
      {"4 writes again in frame 302", 4, 9, 0, {{2, 5}}, 302, 9},
      {"5 waits 60 frames after a change", 5, 3, 3, {{10, 2}}, 70, 2},
      {"5 puts the value back at f + 61", 5, 3, 3, {{10, 2}}, 71, 3},
      {"505 acts as 5", 505, 3, 3, {{10, 2}}, 71, 3},
      {"6 puts the value back at f + 121", 6, 3, 3, {{10, 2}}, 131, 3},
      {"8 skips the frame after arming", 8, 3, 3, {{10, 2}}, 11, 2},
      {"8 puts the value back at f + 2", 8, 3, 3, {{10, 2}}, 12, 3},
      {"8 leaves backup - 1 alone", 8, 3, 3, {{10, 2}, {11, 1}}, 12, 1},
      {"8 and another change", 8, 3, 3, {{10, 2}, {11, 0}}, 12, 3},
      {"9 leaves backup - 2 alone", 9, 3, 5, {{10, 4}, {11, 2}}, 12, 2},
      {"11 leaves backup - 4 alone", 11, 9, 9, {{10, 8}, {11, 4}}, 12, 4},
      {"8 waits again after disarming", 8, 3, 3, {{10, 2}, {11, 1}, {20, 2}}, 22, 3},
      {"8 with backup 0: -1 matches no byte", 8, 3, 3, {{10, 0}, {11, 0xff}}, 12, 3},
      {"20 sets bits every frame", 20, 0x80, 0x01, {{5, 0x02}}, 5, 0x82},
      {"21 sets bits once", 21, 0x80, 0x01, {{2, 0x01}}, 2, 0x01},
      {"21 in its first frame", 21, 0x80, 0x01, {}, 1, 0x81},
      {"22 sets bits again at frame 62", 22, 0x80, 0x01, {{2, 0x01}}, 62, 0x81},
      {"40 clears bits every frame", 40, 0x0f, 0xff, {{5, 0xff}}, 5, 0xf0},
      {"41 clears bits once", 41, 0x0f, 0xff, {{2, 0xff}}, 2, 0xff},
      {"42 clears bits again at frame 62", 42, 0x01, 0xff, {{2, 0xff}}, 61, 0xff},
      {"542 acts as 42", 542, 0x01, 0xff, {{2, 0xff}}, 62, 0xfe},
      {"60 waits for the game to change the byte", 60, 7, 1, {}, 30, 1},
      {"60 writes when the byte changes", 60, 7, 1, {{5, 4}}, 5, 7},
      {"60 writes once", 60, 7, 1, {{5, 4}, {6, 4}}, 6, 4},
      {"70 writes once", 70, 7, 1, {{2, 4}}, 1, 7},
      {"73 does not write again", 73, 7, 1, {{2, 4}}, 2, 4},
      {"an unknown type does nothing", 12, 7, 1, {}, 3, 1},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.what);
    memory[0][0xc000] = uint8_t(c.initial);
    cheat.active_count = 0;
    // Going round cheat_toggle keeps the value prompt of types such as 60 from opening.
    cheat.active[cheat.active_count++] = record(c.type, 0xc000, c.data);
    cheat.enabled = 1;
    for (int f = 1; f <= c.frame; f++) {
      // The game writes first, so the engine sees the new byte in the same frame: type 0 turns the
      // 5 of frame 3 back into 9, while type 1, already spent, leaves the 5 of frame 2.
      for (const GameWrite& w : c.game)
        if (w.frame == f) game_write(0xc000, w.value);
      cheat_apply_active();
    }
    EXPECT_EQ(memory[0][0xc000], c.expected);
  }
}

// Type 1 leaves the active table once it has written, and the pass goes on with the next place.
// The record that moved down into place 0 therefore misses this frame but not the following one.
TEST_F(CheatApply, RemovedRecordMovesTheNextOneUpForTheNextFrame) {
  cheat.active[0] = record(1, 0xc000, 1);
  cheat.active[1] = record(0, 0xc001, 2);
  cheat.active_count = 2;
  cheat.enabled = 1;
  cheat_apply_active();
  EXPECT_EQ(memory[0][0xc000], 1);
  EXPECT_EQ(memory[0][0xc001], 0);  // moved into the freed place after its turn
  cheat_apply_active();
  EXPECT_EQ(memory[0][0xc001], 2);
  EXPECT_EQ(cheat.active_count, 1);
}

TEST_F(CheatApply, LinkedRecordsComeAndGoTogether) {
  // Types from 500 up hang on the record before them, so records 0 to 2 form one group; the plain
  // type 0 of record 3 ends it.
  load({record(0, 0xc000, 1), record(500, 0xc001, 2), record(540, 0xc002, 4), record(0, 0xc003, 8)});
  cheat_toggle(0);
  ASSERT_EQ(cheat.active_count, 3);
  EXPECT_EQ(cheat.enabled, 1);
  EXPECT_EQ(cheat.used, 1);
  EXPECT_TRUE(cheat_is_active(0) && cheat_is_active(1) && cheat_is_active(2) && !cheat_is_active(3));
  cheat_toggle(3);
  EXPECT_EQ(cheat.active_count, 4);
  // The whole group goes at once and the table closes up, which brings the record at C003 from
  // place 3 to place 0.
  cheat_toggle(0);
  ASSERT_EQ(cheat.active_count, 1);
  EXPECT_EQ(cheat.active[0].address, 0xc003);
}

TEST_F(CheatApply, DeactivatingKeepsAnArmedCheatThatFollows) {
  load({record(0, 0xc000, 1), record(5, 0xc001, 3)});
  cheat_toggle(0);
  cheat_toggle(1);
  cheat_apply_active();  // the byte is 0, not 3: the waiting cheat arms
  // Arming is kept in the type itself, as 1000 added to it: 5 becomes 1005.
  ASSERT_EQ(cheat.active[1].type, 1005);
  cheat_toggle(0);
  ASSERT_EQ(cheat.active_count, 1);
  // The record moves down with its armed type. Were it taken from the list afresh, it would be
  // type 5 again and its wait would be lost.
  EXPECT_EQ(cheat.active[0].type, 1005);
}

TEST_F(CheatApply, SameAddressRules) {
  // A second plain cheat on an active address deactivates the first.
  load({record(0, 0xc000, 1), record(0, 0xc000, 2)});
  cheat_toggle(0);
  cheat_toggle(1);
  // The second toggle only takes the first cheat off; it does not put its own record in the place.
  EXPECT_EQ(cheat.active_count, 0);
  // Two bit cheats with different masks on one address both apply.
  load({record(20, 0xc000, 0x01), record(20, 0xc000, 0x02)});
  cheat_toggle(0);
  cheat_toggle(1);
  ASSERT_EQ(cheat.active_count, 2);
  cheat_apply_active();
  EXPECT_EQ(memory[0][0xc000], 0x03);
  // For bit cheats the mask counts as well as the address, so only the record with mask 0x02 goes.
  cheat_toggle(1);
  ASSERT_EQ(cheat.active_count, 1);
  EXPECT_EQ(cheat.active[0].data, 0x01);
}

TEST_F(CheatApply, FifteenActiveAtMostAndCommentsRefused) {
  cheat.count = 0;
  // Every record has its own address, or the same-address rule would take cheats off before the
  // limit is reached.
  for (int i = 0; i < 17; i++) cheat.list[cheat.count++] = record(0, 0xc000 + i, i);
  cheat.list[cheat.count++] = record(CHEAT_TYPE_COMMENT, 0, 0);
  // Toggles 0 to 14 fill the table; 15 and 16 are refused and leave the message.
  for (int i = 0; i < 17; i++) cheat_toggle(i);
  EXPECT_EQ(cheat.active_count, CHEAT_ACTIVE_MAX);
  EXPECT_STREQ(cheat.message, "(Limit Of Active Cheats)");
  cheat_toggle(17);
  EXPECT_STREQ(cheat.message, "Comment NOT Activated");
  cheat_all_off();
  EXPECT_EQ(cheat.active_count, 0);
  // With record 0 a watch, 16 plain cheats remain, still one more than the table holds, so the
  // limit is tested again.
  cheat.list[0] = record(CHEAT_TYPE_WATCH, 0xc000, 0);
  cheat_all_on();
  EXPECT_EQ(cheat.active_count, CHEAT_ACTIVE_MAX);
  EXPECT_EQ(cheat.active[0].address, 0xc001);  // the watch line is passed over
}

TEST_F(CheatApply, ValueTypesAskForTheValue) {
  struct Case {
    int type, maximum;
    std::initializer_list<int> keys;
    int stored;
    const char* shown;  // the value on screen before Enter
  };
  const Case cases[] = {
      {61, 5, {KEY_END}, 5, "006"},           // shown one higher: 1 to 6
      {61, 5, {KEY_HOME, KEY_LEFT}, 5, "006"},  // wraps from the bottom to the top
      {61, 5, {KEY_HOME}, 0, "001"},
      {62, 5, {KEY_HOME}, 1, "001"},          // 1 to 5 as stored
      {62, 5, {KEY_END}, 5, "005"},
      {60, 5, {KEY_RIGHT, KEY_RIGHT}, 2, "002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CheatEntry e = record(c.type, 0xc000, c.maximum);
    // The data passed in is the highest value allowed; this call turns it into the range of the
    // prompt, 0 to 5 for type 61 and 1 to 5 for type 62.
    cheat_set_limits(&e);
    load({e});
    // The cheat of the case before is on the same address, and toggling would take it off instead
    // of asking.
    cheat.active_count = 0;
    type(c.keys);
    std::string last;
    bool entered = false;
    script = [&](int) {
      // The screen is read once, after the queued keys have been used and released but before
      // Enter, since Enter closes the prompt.
      if (keys.empty() && !holding && !entered) {
        last = find_text(c.shown) ? c.shown : "(not shown)";
        type({KEY_ENTER});
        entered = true;
      }
      step_keys_public();
    };
    cheat_toggle(0);
    ASSERT_EQ(cheat.active_count, 1);
    EXPECT_EQ(cheat.active[0].data, c.stored);
    EXPECT_EQ(last, c.shown);
  }
  // Esc abandons the activation.
  script = [&](int) { step_keys_public(); };
  type({KEY_ESC});
  // With the last case's cheat still active, the toggle would switch it off, and a count of 0
  // would say nothing about Esc.
  cheat.active_count = 0;
  cheat_toggle(0);
  EXPECT_EQ(cheat.active_count, 0);
}

// From 0x09 a step right passes over 0x0a to 0x0f and lands on 0x10; a step left from 0x10 goes
// back to 0x09. End goes to 0x99, and one more step right wraps to 0x00. The negative results lie
// outside any byte, so a caller can tell them from an entered value.
TEST_F(CheatApply, BcdPromptSkipsNonDecimalDigitsAndWraps) {
  type({KEY_RIGHT, KEY_ENTER});
  EXPECT_EQ(cheat_value_prompt(0x09, 1, 1, 1, 0, 0, 0x99, "%03d", "Enter the new Value:", 0), 0x10);
  type({KEY_END, KEY_RIGHT, KEY_ENTER});
  EXPECT_EQ(cheat_value_prompt(0x09, 1, 1, 1, 0, 0, 0x99, "%03d", "Enter the new Value:", 0), 0x00);
  type({KEY_LEFT, KEY_ENTER});
  EXPECT_EQ(cheat_value_prompt(0x10, 1, 1, 0, 0, 0, 0x99, "%03d", "Enter the new Value:", 0), 0x09);
  type({KEY_F1});
  EXPECT_EQ(cheat_value_prompt(3, 0, 1, 0, 0, 0, 9, "%03d", "Prompt", 0), -512);
  type({KEY_ENTER});
  EXPECT_EQ(cheat_value_prompt(3, 0, 1, 0, 0, 5, 2, "%03d", "Prompt", 0), -256);  // an empty range
}

TEST_F(CheatApply, ToggleKeyFlipsOnlyWithActiveCheatsAndShowsTheState) {
  // The default key carries an offset of 0xff00, while the fixture's key calls take the raw
  // number.
  const int toggle_raw = inputtype_default_key(UIKEY_CHEAT_TOGGLE) - 0xff00;
  cheat.enabled = 1;
  tap(toggle_raw);
  EXPECT_EQ(cheat.enabled, 1);  // no active cheat: nothing happens
  load({record(0, 0xc000, 9)});
  cheat_toggle(0);
  // A single frame is run with the key down, so that the key acts once and its message is still on
  // the screen for the check below.
  hold(toggle_raw);
  frame();
  release(toggle_raw);
  EXPECT_EQ(cheat.enabled, 0);
  EXPECT_TRUE(find_text("Cheats Off"));
  // Were cheats still on, the next frame would turn this 1 back into 9.
  game_write(0xc000, 1);
  frame();
  EXPECT_EQ(memory[0][0xc000], 1);
}

TEST_F(CheatApply, CheatsStayAppliedInEmulatedKeyboardMode) {
  driver.flags |= SYSTEM_IS_COMPUTER;
  load({record(0, 0xc000, 9)});
  cheat_toggle(0);
  tap(KEY_HOME);  // a hot key belongs to the emulated keyboard: no menu opens
  EXPECT_EQ(shown, 0);
  // The byte can only be 9 if the frames run by the tap still applied the cheat.
  EXPECT_EQ(memory[0][0xc000], 9);
}

}  // namespace
