// Information screens: the usage notice answered with O then K, the known
// problems with the working clones, the machine information with its clock
// texts, the image information and the history window.
#include <cstdio>
#include <string>

#include "core/cpuintrf.h"
#include "core/host/files.h"
#include "cpu/cpu_table.h"
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "sound/sndintrf.h"
#include "ui/ui_fixture.h"

namespace {

// Drives screens that run their own frame loop, where the test gets no control until they return:
// the script looks for texts and works the keys at each shown frame. Found texts add up over
// several calls until a test clears them.
class UiInfo : public UiFixture {
 protected:
  // Runs a screen with keys pressed at given frames (each held one frame).
  std::vector<std::pair<int, int>> presses;  // frame, raw key
  std::vector<std::string> seen;             // texts looked for, found at any frame
  // Only texts listed here can get into seen, so a text expected to be absent must be listed too,
  // or its check proves nothing.
  std::vector<std::string> looked_for;
  void SetUp() override {
    UiFixture::SetUp();
    cpu_set_core_table(cpu_cores);
    script = [this](int n) {
      for (const std::string& t : looked_for)
        if (find_text(t)) seen.push_back(t);
      // {3, KEY_O} holds O at frame 3 and releases it at frame 4. If the screen returns on the
      // frame of the press, that release does not run and the key stays down after the call.
      for (auto& [f, k] : presses) {
        if (f == n) hold(k);
        if (f + 1 == n) release(k);
      }
      if (n > 200) hold(KEY_ESC);  // never hang a failing test
    };
  }
  bool was_seen(const std::string& t) const { return std::find(seen.begin(), seen.end(), t) != seen.end(); }
};

TEST_F(UiInfo, DisclaimerNeedsOThenK) {
  looked_for = {"TO PLAY \"UI Test"};  // the window wraps before "System"
  presses = {{1, KEY_K}, {3, KEY_O}, {5, KEY_K}};
  EXPECT_EQ(ui_show_disclaimer(), 0);
  EXPECT_EQ(shown, 6);  // K first did nothing; then the clearing frame
  EXPECT_TRUE(was_seen("TO PLAY \"UI Test"));

  // The frame numbers in presses are compared with shown, so it goes back to 0 before each further
  // call.
  shown = 0;
  presses = {{2, KEY_ESC}};
  EXPECT_EQ(ui_show_disclaimer(), 1);
  EXPECT_EQ(shown, 2);

  // The UI left and right keys stand for O and K.
  shown = 0;
  presses = {{1, KEY_LEFT}, {3, KEY_RIGHT}};
  EXPECT_EQ(ui_show_disclaimer(), 0);
  EXPECT_EQ(shown, 4);
}

TEST_F(UiInfo, WarningsFollowTheFlagsAndNameWorkingClones) {
  SystemDriver parent = driver, clone_a = driver, clone_b = driver, clone_c = driver, other = driver;
  parent.name = "parent";
  clone_a.name = "clonea";
  clone_b.name = "cloneb";
  clone_c.name = "clonec";
  other.name = "other";
  // The running system will be a broken clone, so its whole family matters: parent and cloneb lack
  // SYSTEM_BROKEN and are named, clonec has it and is left out, and other has no link to the
  // family.
  clone_a.cloneof = clone_b.cloneof = clone_c.cloneof = &parent;
  clone_a.flags = SYSTEM_BROKEN;
  clone_c.flags = SYSTEM_BROKEN;
  const SystemDriver* list[] = {&other, &parent, &clone_a, &clone_b, &clone_c, nullptr};
  // The list and its drivers are locals and TearDown does not restore this global, so the test
  // puts it back itself.
  const SystemDriver* const* saved = ui_system_list;
  ui_system_list = list;
  Machine->game = &clone_a;

  looked_for = {"THIS SYSTEM DOESN'T WORK PROPERLY", "There are working clones of this game. They are:",
                "parent", "cloneb", "clonec", "other", "Type OK to continue", "CPU:"};
  // O and K answer the warning; SPACE then closes the machine information that follows, whose
  // "CPU:" heading is among the expected texts.
  presses = {{1, KEY_O}, {3, KEY_K}, {5, KEY_SPACE}};
  EXPECT_EQ(ui_show_warnings(), 0);
  for (const char* t : {"THIS SYSTEM DOESN'T WORK PROPERLY", "There are working clones of this game. They are:",
                        "parent", "cloneb", "Type OK to continue", "CPU:"})
    EXPECT_TRUE(was_seen(t)) << t;
  EXPECT_FALSE(was_seen("clonec"));
  EXPECT_FALSE(was_seen("other"));
  ui_system_list = saved;
}

TEST_F(UiInfo, WarningTextsByFlag) {
  struct Case {
    int flags;
    const char* lead;
    const char* line;
  } cases[] = {
      {SYSTEM_COLORS_IMPERFECT, "There are known problems with this system:", "The colors aren't 100% accurate."},
      {SYSTEM_COLORS_WRONG, "There are known problems with this system:", "The colors are completely wrong."},
      {SYSTEM_SOUND_IMPERFECT, "There are known problems with this system:", "The sound emulation isn't 100% accurate."},
      {SYSTEM_SILENT | SYSTEM_IS_COMPUTER, "The emulated system is a computer:", "The game lacks sound."},
  };
  for (const Case& c : cases) {
    driver.flags = c.flags;
    seen.clear();
    looked_for = {c.lead, c.line, "The keyboard emulation may not be 100% accurate."};
    shown = 0;
    // One frame is enough: the script reads the screen before it presses the key that declines.
    presses = {{1, KEY_ESC}};
    EXPECT_EQ(ui_show_warnings(), 1);
    EXPECT_TRUE(was_seen(c.lead)) << c.line;
    EXPECT_TRUE(was_seen(c.line)) << c.line;
    EXPECT_EQ(was_seen("The keyboard emulation may not be 100% accurate."), (c.flags & SYSTEM_IS_COMPUTER) != 0);
  }
}

TEST_F(UiInfo, ComputerWithoutProblemsGoesStraightToMachineInformation) {
  driver.flags = SYSTEM_IS_COMPUTER;
  looked_for = {"Type OK to continue", "Press any key"};
  // O and K are not scripted: an OK prompt would go unanswered until the Escape after frame 200,
  // and the call would not return 0 after five frames.
  presses = {{1, KEY_SPACE}};
  EXPECT_EQ(ui_show_warnings(), 0);
  EXPECT_FALSE(was_seen("Type OK to continue"));
  EXPECT_TRUE(was_seen("Press any key"));
  EXPECT_EQ(shown, 1 + 4);  // the information until the key, then four clear frames
}

TEST_F(UiInfo, MachineInformationListsClocksSoundAndScreen) {
  // One clock on each side of 1 MHz: 894886 is expected as 894.886 kHz with three decimals,
  // 3579545 as 3.579545 MHz with six, so no digit is lost.
  setup.cpus[0] = {.type = CPU_M6502, .clock = 894886};
  setup.cpus[1] = {.type = CPU_M6502 | CPU_SOUND_ONLY, .clock = 3579545};
  static const Ay8910Config ay = {.count = 2, .clock = 1789772};
  static const DacConfig dac = {.count = 1};
  setup.sounds[0] = {.kind = SOUND_AY8910, .config = &ay};
  setup.sounds[1] = {.kind = SOUND_DAC, .config = &dac};
  char text[1024];
  ui_machine_info_text(text, sizeof text, 0);
  const std::string s = text;
  EXPECT_NE(s.find("UI Test System\n1983 Fixture\n\nCPU:\n"), std::string::npos) << s;
  EXPECT_NE(s.find("M6502 894.886 kHz\n"), std::string::npos) << s;
  EXPECT_NE(s.find("M6502 3.579545 MHz (sound)\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\nSound:\n2xAY-8910 1.789772 MHz\nDAC\n"), std::string::npos) << s;
  // The visible rectangle from SetUp has inclusive edges: 0 to 255 and 0 to 191 make 256 x 192.
  EXPECT_NE(s.find("\nScreen resolution:\n256 x 192 (H) 60 Hz\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\n\t\x1a Return to Main Menu \x1b"), std::string::npos);

  // The last argument picks the closing text: 0 gives the menu's return line, 1 an ORVO line and
  // the key prompt.
  ui_machine_info_text(text, sizeof text, 1);
  EXPECT_NE(std::string(text).find("\n\tORVO "), std::string::npos);
  EXPECT_NE(std::string(text).find("\n\tPress any key"), std::string::npos);

  setup.video_flags = VIDEO_IS_VECTOR;
  setup.sound_flags = SOUND_STEREO_OUTPUT;
  ui_machine_info_text(text, sizeof text, 0);
  EXPECT_NE(std::string(text).find("\nSound (stereo):\n"), std::string::npos);
  EXPECT_NE(std::string(text).find("\nVector Game\n"), std::string::npos);

  // Drawn: the clock lines read back from the window.
  setup.video_flags = 0;
  EXPECT_EQ(ui_show_machine_info(1), 1);
  EXPECT_TRUE(find_text("M6502 894.886 kHz"));
  EXPECT_TRUE(find_text("M6502 3.579545 MHz (sound)"));
}

TEST_F(UiInfo, ImageInformationOnlyForOneImage) {
  run_options.rom_names[0] = "game.rom";
  run_options.rom_count = 1;
  // These data are global and the fixture does not reset them, so the test clears them at its end.
  image_crc_info.crc = 0x1234abcd;
  image_crc_info.length = 8192;
  looked_for = {"game.rom", "1234abcd", "8192 bytes", "Press any key to Begin"};
  presses = {{1, KEY_SPACE}};
  EXPECT_EQ(ui_show_image_info(0), 0);
  for (const std::string& t : looked_for) EXPECT_TRUE(was_seen(t)) << t;
  EXPECT_EQ(shown, 1);

  run_options.rom_names[1] = "second.rom";
  run_options.rom_count = 2;
  shown = 0;
  // With two images the screen is skipped: no frame is shown, although SPACE is still scripted for
  // frame 1.
  EXPECT_EQ(ui_show_image_info(0), 0);
  EXPECT_EQ(ui_show_image_info(1), 0);  // the menu entry returns at once
  EXPECT_EQ(shown, 0);
  image_crc_info = ImageCrcInfo{};
}

TEST_F(UiInfo, HistoryWithoutTextSaysSo) {
  EXPECT_EQ(ui_show_history(1), 1);
  EXPECT_TRUE(find_text("History not available"));
  hold(KEY_ENTER);
  EXPECT_EQ(ui_show_history(1), 0);
}

TEST_F(UiInfo, HistoryScrollsWithArrowsAndWrapsLongLines) {
  auto saved = ui_history_loader;
  ui_history_loader = [](const SystemDriver*, char* buffer, int size) {
    std::string text;
    for (int i = 0; i < 30; i++) text += "Line " + std::to_string(i) + "\n";
    text += std::string(40, 'a') + " " + std::string(20, 'b') + "\n";  // 61 > 50 cells: wrapped
    std::snprintf(buffer, size_t(size), "%s", text.c_str());
    return 0;
  };
  // 25 lines fit a message window here; the history shows 17.
  int state = ui_show_history(1);
  EXPECT_EQ(state, 1);
  EXPECT_TRUE(find_text("Line 0"));
  EXPECT_TRUE(find_text("Line 15"));
  // This would be the seventeenth row, but the down arrow takes its place while more text follows.
  EXPECT_FALSE(find_text("Line 16"));
  EXPECT_TRUE(find_text(std::string(1, UI_GLYPH_DOWN_ARROW)));
  EXPECT_FALSE(find_text(std::string(1, UI_GLYPH_UP_ARROW)));
  // The state is 1 plus the number of the top line, and the call with the key up makes the next
  // hold a new press. Twenty presses are more than the 17 steps from 1 to 18, so the result also
  // shows that scrolling stops at the last page.
  for (int i = 0; i < 20; i++) {
    clear_screen();
    hold(KEY_DOWN);
    state = ui_show_history(state);
    release(KEY_DOWN);
    clear_screen();
    state = ui_show_history(state);
  }
  EXPECT_EQ(state, 1 + 34 - 17);  // 34 lines: 30, the wrapped one in two, a blank line, the return line
  EXPECT_TRUE(find_text(std::string(1, UI_GLYPH_UP_ARROW)));
  EXPECT_TRUE(find_text(std::string(40, 'a')));
  EXPECT_TRUE(find_text(std::string(20, 'b')));
  EXPECT_TRUE(find_text("\x1a Return to Main Menu \x1b"));
  EXPECT_FALSE(find_text(std::string(1, UI_GLYPH_DOWN_ARROW)));
  hold(KEY_TAB);
  EXPECT_EQ(ui_show_history(state), -1);  // the menu key closes the whole menu
  ui_history_loader = saved;
}

}  // namespace
