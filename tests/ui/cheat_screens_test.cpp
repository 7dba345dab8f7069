// The cheat screens driven by scripted keys: text entry and its two key
// tables, menus with spacer rows, the watches and their screen, the cheat
// list and the edit screen, and a hostile database under the menus.
#include <string>

#include "ui/cheat_fixture.h"

namespace {

using cheat_test::memory;

class CheatScreens : public CheatFixture {};

TEST_F(CheatScreens, TextEntryKeyTables) {
  struct Case {
    const char* start;
    int max_length, hex;
    std::vector<std::pair<int, bool>> keys;  // raw key, with Shift
    const char* result;
  };
  const Case cases[] = {
      {"", 10, 0, {{KEY_2, true}, {KEY_A, false}, {KEY_A, true}, {KEY_SLASH, true}}, "@aA?"},
      {"", 10, 1, {{KEY_G, false}, {KEY_A, false}, {KEY_F, true}, {KEY_9, true}}, "AF9"},
      {"abc", 3, 0, {{KEY_D, false}}, "abc"},                    // full: typing does nothing
      {"abc", 4, 0, {{KEY_INSERT, false}, {KEY_D, false}}, "abcd"},  // Insert at the end does nothing
      {"abc", 5, 0, {{KEY_HOME, false}, {KEY_INSERT, false}, {KEY_X, false}}, "xabc"},
      {"abc", 9, 0, {{KEY_LEFT, false}, {KEY_X, false}}, "abx"},  // overwrites at the cursor
      {"abc", 9, 0, {{KEY_BACKSPACE, false}}, "ab"},
      {"abc", 9, 0, {{KEY_DEL, false}, {KEY_Z, false}}, "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    for (const auto& k : c.keys) keys.push_back(k);
    type({KEY_ENTER});
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.start);
    EXPECT_EQ(cheat_text_entry(0, 100, text, c.max_length, c.hex), 1);
    EXPECT_STREQ(text, c.result);
  }
  char text[16] = "keep";
  type({KEY_X, KEY_ESC});
  EXPECT_EQ(cheat_text_entry(0, 100, text, 10, 0), 2);
  EXPECT_STREQ(text, "keep");
}

TEST_F(CheatScreens, MenuSkipsSpacerRows) {
  const char* rows[] = {"", "Only", ""};
  int selection = 0, state = 0;
  for (int key : {KEY_DOWN, KEY_UP, KEY_UP, KEY_HOME, KEY_END}) {
    type({key});
    cheat_menu_select({rows, 3, 0}, &selection, &state);  // the key is held
    cheat_menu_select({rows, 3, 0}, &selection, &state);  // and released
    EXPECT_EQ(selection, 1);
  }
  const char* three[] = {"A", "", "B"};
  selection = 0;
  type({KEY_DOWN});
  cheat_menu_select({three, 3, 0}, &selection, &state);
  EXPECT_EQ(selection, 2);
  type({KEY_DOWN});
  cheat_menu_select({three, 3, 0}, &selection, &state);
  cheat_menu_select({three, 3, 0}, &selection, &state);
  EXPECT_EQ(selection, 0);  // wraps
}

TEST_F(CheatScreens, AddressDigitKeys) {
  EXPECT_EQ(cheat_step_digit(0, 0xf123, 1), 0x0123);  // F becomes 0 without carry
  EXPECT_EQ(cheat_step_digit(0, 0x1234, 4), 0x1235);
  EXPECT_EQ(cheat_step_digit(0, 0x123f, 4), 0x1230);
  EXPECT_EQ(cheat_step_digit(0, 0x1234, 5), 0x1234);  // beyond 16 bits: nothing
}

TEST_F(CheatScreens, WatchLineIsDrawnOnlyWhenSetAndMovesLeftToFit) {
  cheat_engine_open();
  memory[0][0xc000] = 0xab;
  watch_state.shown = 1;
  watch_state.watches[0].address = 0xc000;
  frame();
  EXPECT_FALSE(find_text("AB"));  // no watch was added: not drawn
  watch_state.set = 1;
  frame();
  EXPECT_TRUE(find_text("AB"));
  // Twenty watches need 20 x 2 digits and 19 half-width spaces.
  for (int i = 0; i < WATCH_COUNT; i++) watch_state.watches[i].address = 0xc000;
  const int width = 40 * 6 + 19 * 3;
  watch_state.x = 300;
  frame();
  EXPECT_EQ(watch_state.x, SCREEN_W - width);
  ui_orient_rect(0, 0, 199, SCREEN_H - 1);  // narrower than the line
  frame();
  EXPECT_EQ(watch_state.x, 0);
}

TEST_F(CheatScreens, WatchScreenKeys) {
  cheat_engine_open();
  watch_state.watches[0].address = 0xf123;
  type({KEY_1, KEY_5, KEY_RIGHT, KEY_DOWN, KEY_ENTER, KEY_LEFT, KEY_DOWN, KEY_DOWN, KEY_PGUP, KEY_L, KEY_K,
        KEY_ESC});
  watch_menu();
  EXPECT_TRUE(script_done());
  EXPECT_EQ(watch_state.watches[0].address, 0x0124);
  EXPECT_EQ(watch_state.watches[1].address, 0x0123);  // copied, then one less
  EXPECT_EQ(watch_state.watches[2].address, 0xffff);  // still disabled
  EXPECT_EQ(watch_state.watches[3].address, 0xffff);  // 0xffff + 0x100 stops at the top
  EXPECT_EQ(watch_state.x, 1);
  EXPECT_EQ(watch_state.y, 1);
  EXPECT_EQ(watch_state.set, 1);
  // F1 makes a cheat of the selected watch, Delete and F7 disable.
  memory[0][0x0124] = 0x42;
  type({KEY_UP, KEY_UP, KEY_UP, KEY_F1, KEY_DEL, KEY_ESC});
  watch_menu();
  ASSERT_EQ(cheat.count, 1);
  EXPECT_STREQ(cheat.list[0].name, "0124 = 42");
  EXPECT_EQ(cheat.list[0].data, 0x42);
  EXPECT_EQ(watch_state.watches[0].address, 0xffff);
  type({KEY_F7, KEY_ESC});
  watch_menu();
  EXPECT_EQ(watch_first_free(), 1);
  EXPECT_EQ(watch_state.set, 0);
}

TEST_F(CheatScreens, CheatListActivatesEditsAndDeletes) {
  open_with(
      "sys:0:C000:09:000:Infinite Lives\n"
      "sys:0:C001:00:999:A comment\n");
  // Main menu -> cheat list; Enter activates the first cheat, F12 tells it.
  type({KEY_ENTER, KEY_ENTER, KEY_F12});
  std::string info;
  script = [&](int) {
    if (keys.empty() && info.empty()) info = cheat.message;
    step_keys_public();
  };
  cheat_main_menu();
  EXPECT_EQ(info, "C000 = 09 [Type 0]");
  ASSERT_EQ(cheat.active_count, 1);
  EXPECT_EQ(cheat.active[0].address, 0xc000);

  // The edit screen: the value row steps 9 -> 10, the type row 0 -> 1 -> 2,
  // Enter on the name row edits the name.
  script = [&](int) { step_keys_public(); };
  type({KEY_HOME, KEY_F3, KEY_ENTER, KEY_DEL});
  type_text("Lives");
  type({KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_ESC, KEY_ESC});
  cheat_list_menu();
  EXPECT_TRUE(script_done());
  EXPECT_STREQ(cheat.list[0].name, "Lives");
  EXPECT_EQ(cheat.list[0].data, 10);
  EXPECT_EQ(cheat.list[0].type, 2);
  EXPECT_EQ(cheat.list[0].maximum, 255);

  // Delete takes the cheat out of the list (and the active one with it).
  cheat.list[0].data = 9;
  cheat.list[0].type = 0;
  type({KEY_HOME, KEY_DEL, KEY_ESC});
  cheat_list_menu();
  EXPECT_EQ(cheat.count, 1);
  EXPECT_EQ(cheat.active_count, 0);
}

TEST_F(CheatScreens, CommentNameEditing) {
  open_with("sys:0:0000:00:999:Old\n");
  type({KEY_F3, KEY_DEL});
  type_text("New text");
  type({KEY_ENTER, KEY_ESC});
  cheat_list_menu();
  EXPECT_STREQ(cheat.list[0].name, "New text");
}

TEST_F(CheatScreens, HostileDatabaseAndHelpThroughTheMenus) {
  std::string text;
  text += "sys:9:C000:01:000:Bad CPU\n";
  text += "sys:0:C000:01:000:" + std::string(200, 'L') + ":" + std::string(200, 'M') + "\n";
  text += "sys:0:" + std::string(100, 'F') + ":" + std::string(100, 'F') + ":000:x\n";
  text += std::string(5000, ':') + "\n";
  for (int i = 0; i < 300; i++) text += "sys:0:C0" + std::to_string(i % 100) + ":01:020:cheat " + std::to_string(i) + "\n";
  std::string help;
  for (int i = 0; i < 1200; i++) help += std::string(i % 70, 'h') + "\n";
  dir.write("CHEAT.HLP", help);
  open_with(text);
  EXPECT_EQ(cheat.count, CHEAT_LIST_MAX);
  for (int i = 0; i < cheat.count; i++) {
    EXPECT_LT(std::strlen(cheat.list[i].name), size_t(CHEAT_TEXT_MAX));
    EXPECT_EQ(cheat.list[i].cpu, 0);
    EXPECT_LE(cheat.list[i].address, 0xffff);
  }
  // The general help pages through the whole file; every cheat listed, all on.
  type({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_END, KEY_PGUP, KEY_ESC});
  type({KEY_HOME, KEY_ENTER, KEY_PGDN, KEY_PGDN, KEY_END, KEY_F10, KEY_END, KEY_ESC});
  type_shifted(KEY_F7);
  type({KEY_ESC, KEY_ESC});
  cheat_main_menu();
  EXPECT_TRUE(script_done());
  EXPECT_EQ(cheat.active_count, CHEAT_ACTIVE_MAX);
}

}  // namespace
