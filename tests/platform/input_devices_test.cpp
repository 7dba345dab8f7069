/*
 * Checks how the input layer turns SDL's events and joystick state into key codes, joystick codes,
 * mouse movement and keyboard LED bits. A test sets platform_options, opens the devices, feeds SDL
 * and then asks the osd_ functions what they see. Key queries pick up pushed events by themselves,
 * while a release takes effect with input_keys_next_update(); joystick state set on a virtual
 * device is read after osd_sample_joysticks(). SDL is started once for the suite, so its event
 * queue is shared by the tests, whereas the options and the open devices are put back after each
 * one.
 */
#include "platform/input_devices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/host/options.h"
#include "input/inptport.h"
#include "platform/keycodes.h"

namespace {

// SDL runs headless on its dummy video driver; key and mouse events are
// pushed into its queue, joysticks are SDL's virtual ones.
class InputDevices : public ::testing::Test {
 protected:
  // Copied while the fixture object is built, so before SetUp() changes the options; TearDown()
  // puts this copy back.
  PlatformOptions saved = platform_options;
  void SetUp() override {
    platform_options.joystick = 0;
    platform_options.use_mouse = 1;
    platform_options.hotrod = 0;
  }
  static void SetUpTestSuite() {
    // SDL picks its video driver inside SDL_Init, so the variable has to be set before that call.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  // Runs also after tests that opened nothing or closed the devices themselves, so
  // input_close_devices() has to put up with being called again.
  void TearDown() override {
    input_close_devices();
    platform_options = saved;
  }

  // Fills in the scancode and leaves the keysym's symbol at zero, so the tests cover keys by
  // position, whatever the keyboard layout.
  static void key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
  }
  static void motion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
  }
  // Counts rows up to the one with a null name, which closes a table; the checks on t[105] and
  // t[3] look at that closing row.
  static int rows(const KeyCodeRow* t) {
    int n = 0;
    while (t[n].name) n++;
    return n;
  }
};

TEST_F(InputDevices, KeyTableHasItsFixedRowsAndStandardCodes) {
  const KeyCodeRow* t = osd_key_code_table();
  ASSERT_EQ(rows(t), 105);
  EXPECT_EQ(t[105].code, 0);
  EXPECT_EQ(t[105].standard_code, 0);
  // Standard codes are consecutive except that LWIN, RWIN and MENU share STDKEY_OTHER and use up
  // no number. The 105 rows thus need 102 codes, 0xff01 to 0xff66.
  int next = 0xff01;
  for (int i = 0; i < 105; i++) {
    std::string name = t[i].name;
    if (name == "LWIN" || name == "RWIN" || name == "MENU") {
      EXPECT_EQ(t[i].standard_code, STDKEY_OTHER);
      continue;
    }
    EXPECT_EQ(t[i].standard_code, next++) << name;
  }
  struct Probe {
    int row;
    const char* name;
    int code, standard;
  };
  // The table's own codes may jump where the standard ones do not: from row 92 to row 93 the code
  // goes from 93 to 97, the standard code from 0xff5d to 0xff5e.
  for (const Probe& p : {Probe{0, "A", 1, 0xff01}, Probe{36, "0 PAD", 37, 0xff25}, Probe{92, "PAUSE", 93, 0xff5d},
                         Probe{93, "LSHIFT", 97, 0xff5e}, Probe{104, "CAPSLOCK", 108, 0xff66}}) {
    EXPECT_STREQ(t[p.row].name, p.name);
    EXPECT_EQ(t[p.row].code, p.code);
    EXPECT_EQ(t[p.row].standard_code, p.standard);
  }
}

TEST_F(InputDevices, PushedKeysAreHeldUpToAndIncludingCapsLock) {
  input_open_devices();
  struct Case {
    SDL_Scancode sc;
    int code;
  };
  for (const Case& c : {Case{SDL_SCANCODE_A, KEY_A}, Case{SDL_SCANCODE_KP_8, KEY_8_PAD}, Case{SDL_SCANCODE_0, KEY_0},
                        Case{SDL_SCANCODE_LCTRL, KEY_LCONTROL}, Case{SDL_SCANCODE_CAPSLOCK, KEY_CAPSLOCK},
                        Case{SDL_SCANCODE_NONUSBACKSLASH, KEY_BACKSLASH2}}) {
    EXPECT_EQ(osd_key_code_active(c.code), 0);
    key(c.sc, true);
    EXPECT_EQ(osd_key_code_active(c.code), 1) << c.code;
    input_keys_next_update();
    EXPECT_EQ(osd_key_code_active(c.code), 1) << c.code;  // still down
    key(c.sc, false);
    input_keys_next_update();
    EXPECT_EQ(osd_key_code_active(c.code), 0);
  }
  // The first code past the last key and a negative one must read as not held.
  EXPECT_EQ(osd_key_code_active(KEY_CAPSLOCK + 1), 0);
  EXPECT_EQ(osd_key_code_active(-1), 0);
}

// A tap shorter than a frame (down and up before the input update reads the
// keys) reads as held until the next update, and only until then.
TEST_F(InputDevices, TapShorterThanAFrameCountsForOneUpdate) {
  input_open_devices();
  for (const int code : {KEY_ESC, KEY_SPACE, KEY_F12}) {
    SCOPED_TRACE(code);
    // Ends the update of the previous key, so that each tap starts in a fresh one.
    input_keys_next_update();
    const SDL_Scancode sc = code == KEY_ESC ? SDL_SCANCODE_ESCAPE : code == KEY_SPACE ? SDL_SCANCODE_SPACE
                                                                                      : SDL_SCANCODE_F12;
    key(sc, true);
    key(sc, false);
    // Both events are already queued, so the key is physically up by now; the press has to be
    // remembered apart from the current state.
    EXPECT_EQ(osd_key_code_active(code), 1);
    EXPECT_EQ(osd_key_code_active(code), 1);  // every query of this update
    input_keys_next_update();
    EXPECT_EQ(osd_key_code_active(code), 0);
  }
}

TEST_F(InputDevices, PauseReadsHeldForElevenQueriesPerPress) {
  input_open_devices();
  for (int press = 0; press < 2; press++) {
    key(SDL_SCANCODE_PAUSE, true);
    key(SDL_SCANCODE_PAUSE, false);  // its release changes nothing
    // The queries themselves use up the hold: eleven answer yes, the twelfth ends the loop, and
    // the next press starts a full count again.
    int held = 0;
    while (osd_key_code_active(KEY_PAUSE)) held++;
    EXPECT_EQ(held, 11);
    EXPECT_EQ(osd_key_code_active(KEY_PAUSE), 0);
  }
}

TEST_F(InputDevices, MouseReadingIsSpreadOverTwoCalls) {
  input_open_devices();
  motion(-3, 7);
  motion(-2, 0);
  int dx, dy;
  // The two motions add up to (-5, 7). The first call hands out half, rounded towards zero, as
  // (-2, 3); the second gives the remaining (-3, 4), so no movement is lost.
  osd_mouse_delta(0, &dx, &dy);
  EXPECT_EQ(dx, -2);
  EXPECT_EQ(dy, 3);
  motion(100, 100);  // not read until the next first call
  osd_mouse_delta(0, &dx, &dy);
  EXPECT_EQ(dx, -3);
  EXPECT_EQ(dy, 4);
  // Player 1 has no mouse and gets zeros. The call does not disturb player 0's pairs: the next one
  // is a first call again and returns 100 / 2 = 50.
  osd_mouse_delta(1, &dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  osd_mouse_delta(0, &dx, &dy);
  EXPECT_EQ(dx, 50);
  // The other 50 is still due here; with the mouse switched off the call gives 0 instead.
  platform_options.use_mouse = false;
  osd_mouse_delta(0, &dx, &dy);
  EXPECT_EQ(dx, 0);
}

TEST_F(InputDevices, MouseButtonsAreJoystickCodes) {
  input_open_devices();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL numbers the middle button 2 and the right one 3, but the right one is expected as mouse
  // button 2.
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  EXPECT_EQ(osd_joy_code_active(JOYCODE_MOUSE_BUTTON1), 0);
  EXPECT_NE(osd_joy_code_active(JOYCODE_MOUSE_BUTTON2), 0);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  EXPECT_EQ(osd_joy_code_active(JOYCODE_MOUSE_BUTTON2), 0);
}

TEST_F(InputDevices, WithoutJoystickTheTableHoldsTheMouseRows) {
  platform_options.joystick = -1;  // asked for, none there
  testing::internal::CaptureStdout();
  input_open_devices();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Joystick not found.\n");
  // Finding no device sets the option back to 0, and with it no calibration is asked for.
  EXPECT_EQ(platform_options.joystick, 0);
  const KeyCodeRow* t = osd_joy_code_table();
  ASSERT_EQ(rows(t), 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(t[i].code, 0x4101 + 0x100 * i);
    EXPECT_EQ(t[i].standard_code, STDJOY_OTHER);
  }
  EXPECT_STREQ(t[2].name, "MOUSE B3");
  EXPECT_EQ(t[3].code, 0);
  EXPECT_EQ(osd_joy_code_active(joycode_button(1, 1)), 0);
  EXPECT_EQ(osd_joy_calibration_wanted(), 0);
}

TEST_F(InputDevices, VirtualJoystickGivesSticksHatsAndButtons) {
  // Two axes, six buttons and one hat.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 6, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  platform_options.joystick = -1;
  input_open_devices();
  // SDL_JoystickFromInstanceID finds opened joysticks only, so this must follow
  // input_open_devices(); a non-null result also shows that the device was opened.
  SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(js, nullptr);

  const KeyCodeRow* t = osd_joy_code_table();
  // Three mouse rows, then four stick directions (rows 3 to 6), four hat directions (7 to 10) and
  // six buttons (11 to 16).
  ASSERT_EQ(rows(t), 3 + 4 + 4 + 6);
  EXPECT_STREQ(t[3].name, "J1 Stick 1 X -");
  EXPECT_EQ(t[3].code, 0x4109);
  EXPECT_EQ(t[3].standard_code, stdjoy_left(1));
  EXPECT_EQ(t[6].code, 0x8209);
  EXPECT_EQ(t[6].standard_code, stdjoy_down(1));
  EXPECT_STREQ(t[7].name, "J1 Hat 1 X -");
  EXPECT_EQ(t[7].standard_code, STDJOY_OTHER);
  EXPECT_STREQ(t[11].name, "J1 B1");
  EXPECT_EQ(t[16].standard_code, stdjoy_button(1, 6));
  for (int i = 0; t[i].name; i++) EXPECT_LE(std::string(t[i].name).size(), 20u);

  SDL_JoystickSetVirtualAxis(js, 0, -32768);
  SDL_JoystickSetVirtualAxis(js, 1, 20000);
  SDL_JoystickSetVirtualButton(js, 2, SDL_PRESSED);
  SDL_JoystickSetVirtualHat(js, 0, SDL_HAT_RIGHT);
  osd_sample_joysticks();
  // The arguments are joystick, stick, axis and direction, counted from 1, with direction 1 the
  // negative side. The hat follows the real stick as stick 2.
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 1, 1, 1)), 1);
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 1, 1, 2)), 0);
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 1, 2, 2)), 1);
  EXPECT_EQ(osd_joy_code_active(joycode_button(1, 3)), 1);
  EXPECT_EQ(osd_joy_code_active(joycode_button(1, 7)), 0);  // no such button
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 2, 1, 2)), 1);
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 2, 1, 3)), 0);  // no such direction
  EXPECT_EQ(osd_joy_code_active(joycode_axis(2, 1, 1, 1)), 0);  // no second joystick
  int x, y;
  osd_joy_analog_position(0, &x, &y);
  // Axis values are divided by 256: -32768 gives -128, and 20000 gives 78.
  EXPECT_EQ(x, -128);
  EXPECT_EQ(y, 78);
  osd_joy_analog_position(1, &x, &y);
  EXPECT_EQ(x, 0);
  input_close_devices();
  SDL_JoystickDetachVirtual(index);
}

TEST_F(InputDevices, GameControllerGetsTheControllerLayout) {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));
  platform_options.joystick = -1;
  input_open_devices();
  SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(js, nullptr);
  const KeyCodeRow* t = osd_joy_code_table();
  // Three mouse rows, three sticks of four directions and eleven buttons. SDL's controller has
  // fifteen buttons; the four of the d-pad get no rows, as they act as directions of the left
  // stick.
  ASSERT_EQ(rows(t), 3 + 3 * 4 + 11);
  EXPECT_STREQ(t[3].name, "J1 Left X -");
  EXPECT_EQ(t[3].standard_code, stdjoy_left(1));
  EXPECT_STREQ(t[14].name, "J1 Triggers R +");
  EXPECT_STREQ(t[15].name, "J1 A");
  EXPECT_EQ(t[15].standard_code, stdjoy_button(1, 1));
  EXPECT_STREQ(t[25].name, "J1 RB");

  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  osd_sample_joysticks();
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 1, 2, 1)), 1);  // the d-pad drives the left stick's up
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 1, 2, 2)), 0);
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 1, 1, 2)), 1);
  EXPECT_EQ(osd_joy_code_active(joycode_button(1, 2)), 1);
  EXPECT_EQ(osd_joy_code_active(joycode_button(1, 1)), 0);
  // Stick 3 holds the triggers, the right one on its second axis.
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 3, 2, 2)), 1);
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 3, 1, 2)), 0);
  int x, y;
  osd_joy_analog_position(0, &x, &y);
  EXPECT_EQ(x, 127);
  EXPECT_EQ(y, 0);  // the d-pad is not analog
  input_close_devices();
  SDL_JoystickDetachVirtual(index);
}

TEST_F(InputDevices, JoystickTableNeverGrowsPastItsRows) {
  std::vector<int> attached;
  for (int j = 0; j < 3; j++) attached.push_back(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 16, 60, 4));
  platform_options.joystick = -1;
  input_open_devices();
  const KeyCodeRow* t = osd_joy_code_table();
  // 3 mouse rows + 3 x (12 sticks x 2 axes x 2 + 60 buttons) would be 327 rows.
  EXPECT_EQ(rows(t), JOY_TABLE_ROWS - 1);
  EXPECT_EQ(t[JOY_TABLE_ROWS - 1].code, 0);
  input_close_devices();
  // Device indices close up after a detach, so the highest goes first to keep the others valid.
  for (int i = int(attached.size()) - 1; i >= 0; i--) SDL_JoystickDetachVirtual(attached[i]);
}

TEST_F(InputDevices, HotrodLayoutMovesArrowsToTheKeypad) {
  // Works on a copy, as the adjustment changes rows in place and the built-in table is the
  // reference for the check with the option off.
  std::vector<DefaultInput> table(builtin_default_inputs, builtin_default_inputs + DEFAULT_INPUT_ROWS);
  osd_adjust_default_keys(table.data());
  EXPECT_EQ(table[0].key, builtin_default_inputs[0].key);  // option off: nothing changes
  platform_options.hotrod = true;
  osd_adjust_default_keys(table.data());
  // Gives the key of the first row with this type, or -1 if there is none, which matches no
  // expected key.
  auto key_of = [&](uint32_t type) {
    for (const DefaultInput& d : table)
      if (d.type == type) return int(d.key);
    return -1;
  };
  EXPECT_EQ(key_of(UIKEY_SELECT), KEY_LCONTROL);
  EXPECT_EQ(key_of(UIKEY_UP), KEY_8_PAD);
  EXPECT_EQ(key_of(UIKEY_LEFT), KEY_4_PAD);
  EXPECT_EQ(key_of(IPT_STICK_DOWN), KEY_2_PAD);
  EXPECT_EQ(key_of(IPT_STICK_RIGHT), KEY_6_PAD);
  EXPECT_EQ(key_of(IPT_RSTICK_UP), KEY_R);
  EXPECT_EQ(key_of(IPT_RSTICK_RIGHT), KEY_G);
  EXPECT_EQ(key_of(IPT_LSTICK_LEFT), KEY_4_PAD);
  EXPECT_EQ(key_of(IPT_PADDLE_AXIS), KEY_4_PAD);  // every arrow-key default
  EXPECT_EQ(key_of(IPT_STICK_UP | IPF_P2), STDKEY_R);
  EXPECT_EQ(key_of(IPT_COIN_A), STDKEY_3);
}

TEST_F(InputDevices, KeyboardLedsAreKeptAsState) {
  input_open_devices();
  osd_keyboard_led(1, 1);
  osd_keyboard_led(1, 3);  // odd: on, already on
  EXPECT_EQ(input_led_bits(), 0x400);
  EXPECT_EQ(input_led_updates(), 1);
  osd_keyboard_led(2, 1);
  osd_keyboard_led(0, 1);
  EXPECT_EQ(input_led_bits(), 0x700);
  osd_keyboard_led(1, 2);
  osd_keyboard_led(3, 1);  // no such LED
  EXPECT_EQ(input_led_bits(), 0x300);
  // Four real changes: LED 1 on, LEDs 2 and 0 on, LED 1 off. Switching on a lit LED and naming LED
  // 3 do not count.
  EXPECT_EQ(input_led_updates(), 4);
}

TEST_F(InputDevices, AwaitKeyEmptiesTheBufferAndWaits) {
  input_open_devices();
  key(SDL_SCANCODE_Q, true);  // before the wait: dropped
  key(SDL_SCANCODE_Q, false);
  // Pushes M while the main thread is already waiting. Were the old events kept, osd_await_key()
  // would return Q at once.
  std::thread later([] {
    SDL_Delay(30);
    key(SDL_SCANCODE_M, true);
  });
  EXPECT_EQ(osd_await_key(), KEY_M);
  later.join();
  key(SDL_SCANCODE_M, false);
}

}  // namespace
