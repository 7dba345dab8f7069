#include "input/input.h"

#include <vector>

#include "input/input_fixture.h"

namespace {

class InputCodes : public InputFixture {};

TEST_F(InputCodes, RepeatAnswersAtOnceThenAfterThreeSpeedsThenEverySpeed) {
  struct Case {
    int fps, speed;
    std::vector<int> answers;  // 1-based query numbers that answer 1
  };
  const Case cases[] = {
      {60, 8, {1, 26, 35, 44}},  // the counter must exceed 24, then 8
      {30, 8, {1, 14, 19, 24}},  // half the frames, same real time: exceed 12, then 4
  };
  for (const Case& c : cases) {
    setup.frame_rate = c.fps;
    input_codes_reset();
    hold(KEY_UP);
    std::vector<int> got;
    for (int q = 1; q <= c.answers.back(); q++)
      if (key_pressed_repeat(STDKEY_UP, c.speed)) got.push_back(q);
    EXPECT_EQ(got, c.answers) << c.fps << " fps";
    release(KEY_UP);
    EXPECT_EQ(key_pressed_repeat(STDKEY_UP, c.speed), 0);
  }
}

TEST_F(InputCodes, RawAndStandardCodeShareOneRow) {
  hold(KEY_A);
  EXPECT_EQ(key_is_down(STDKEY_A), 1);
  EXPECT_EQ(key_is_down(KEY_A), 1);
  EXPECT_EQ(key_pressed_once(STDKEY_A), 1);
  EXPECT_EQ(key_pressed_once(KEY_A), 0);  // same seen flag
  release(KEY_A);
  EXPECT_EQ(key_pressed_once(KEY_A), 0);
  hold(KEY_A);
  EXPECT_EQ(key_pressed_once(KEY_A), 1);
  EXPECT_EQ(key_is_down(STDKEY_NONE), 0);
  EXPECT_EQ(key_is_down(0x1234), 0);
}

TEST_F(InputCodes, CodeNames) {
  EXPECT_STREQ(key_code_name(STDKEY_NONE), "None");
  EXPECT_STREQ(key_code_name(0x1234), "n/a");
  EXPECT_STREQ(key_code_name(STDKEY_ENTER_PAD), "ENTER PAD");
  EXPECT_STREQ(key_code_name(KEY_BACKSLASH), "\\");
  EXPECT_STREQ(joy_code_name(STDJOY_NONE), "None");
  EXPECT_STREQ(joy_code_name(stdjoy_button(1, 2)), "J1 B2");
}

TEST_F(InputCodes, PollNewGivesKeysInListOrder) {
  hold(KEY_Z);
  hold(KEY_B);
  hold(KEY_LWIN);
  EXPECT_EQ(key_poll_new(), STDKEY_B);
  EXPECT_EQ(key_poll_new(), STDKEY_Z);
  EXPECT_EQ(key_poll_new(), KEY_LWIN);  // no standard code: the raw code
  EXPECT_EQ(key_poll_new(), STDKEY_NONE);
  release(KEY_B);
  EXPECT_EQ(key_poll_new(), STDKEY_NONE);
  hold(KEY_B);
  EXPECT_EQ(key_poll_new(), STDKEY_B);
  host.joys.insert(JOYCODE_MOUSE_BUTTON1);
  EXPECT_EQ(joy_poll_new(), JOYCODE_MOUSE_BUTTON1);
  EXPECT_EQ(joy_poll_new(), STDJOY_NONE);
}

TEST_F(InputCodes, UiKeyTriesTheJoystickOnlyWhenTheKeyDoesNotAnswer) {
  hold(KEY_ENTER);                         // "UI Select" key
  host.joys.insert(joycode_button(1, 1));  // and its joystick input
  EXPECT_EQ(ui_key_pressed(UIKEY_SELECT), 1);
  // The key answered, so the joystick was not looked at: it is new now.
  EXPECT_EQ(ui_key_pressed(UIKEY_SELECT), 1);
  EXPECT_EQ(ui_key_pressed(UIKEY_SELECT), 0);
  release(KEY_ENTER);
  EXPECT_EQ(ui_key_pressed(UIKEY_SELECT), 0);
  host.joys.clear();
  EXPECT_EQ(ui_key_pressed(UIKEY_SELECT), 0);
  hold(KEY_ENTER);
  EXPECT_EQ(ui_key_pressed(UIKEY_SELECT), 1);
}

TEST_F(InputCodes, WaitCodeMarksTheKeySeenAndNeverHangsWithoutKeyboard) {
  host.awaited = {KEY_B};
  hold(KEY_B);
  EXPECT_EQ(key_wait_code(), STDKEY_B);
  EXPECT_EQ(key_pressed_once(STDKEY_B), 0);  // already counted as pressed
  host.awaited = {KEY_MENU};
  EXPECT_EQ(key_wait_code(), KEY_MENU);
  EXPECT_EQ(key_wait_code(), STDKEY_NONE);  // nothing to wait on
}

}  // namespace
