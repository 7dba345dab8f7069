// The UI core: font variants, menus with scrolling, message windows and the
// message line, and the per-frame routine's keyboard mode, pause and
// single-frame step.
#include <set>
#include <string>
#include <vector>

#include "ui/ui_fixture.h"
#include "video/tiles.h"

namespace {

class UiCore : public UiFixture {};

TEST_F(UiCore, FontVariantFollowsTheAreaAndTallPixels) {
  struct Case {
    int w, h, flags, font_w, font_h;
  } cases[] = {{320, 312, 0, 6, 8}, {640, 419, 0, 6, 8}, {640, 480, 0, 12, 16}, {640, 480, VIDEO_TALL_PIXELS, 12, 8}};
  for (const Case& c : cases) {
    Machine->ui_width = c.w;
    Machine->ui_height = c.h;
    setup.video_flags = c.flags;
    TileSet* f = ui_font_build();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->width, c.font_w);
    EXPECT_EQ(f->height, c.font_h);
    EXPECT_EQ(Machine->ui_font_width, c.font_w);
    EXPECT_EQ(Machine->ui_font_height, c.font_h);
    EXPECT_EQ(f->total_colors, 2u);
    tileset_free(f);
  }
}

TEST_F(UiCore, TextIsDrawnInTheAreaAndReadsBack) {
  ui_draw_string("Hello, ORVO 0123", 12, 16);
  EXPECT_EQ(text_at(12, 16, 16), "Hello, ORVO 0123");
  // The area's origin moves the text.
  clear_screen();
  ui_orient_rect(40, 20, SCREEN_W - 1, SCREEN_H - 1);
  ui_draw_string("Moved", 0, 0);
  EXPECT_EQ(text_at(40, 20, 5), "Moved");
}

TEST_F(UiCore, TextListBreaksLinesAtNewlinesAndBeforeWordsThatDoNotFit) {
  // 53 cells across: "aaaa ... " words of 9 + space; the sixth word would end
  // at cell 59 with its spare cell.
  const std::string words = "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggg\nnext";
  const UiTextItem items[] = {{words.c_str(), 1, 0, 10}, {nullptr, 0, 0, 0}};
  ui_draw_text_list(items, 0, 1);
  EXPECT_EQ(shown, 1);
  int color = 0;
  EXPECT_EQ(char_at(0, 10, &color), 'a');
  EXPECT_EQ(color, 1);
  EXPECT_EQ(text_at(40 * 6, 10, 9), "eeeeeeeee");
  EXPECT_EQ(text_at(0, 19, 13), "fffffffff ggg");  // font height + 1 lower
  EXPECT_EQ(text_at(0, 28, 4), "next");
}

TEST_F(UiCore, BoxesStayInsideTheArea) {
  ui_orient_rect(10, 10, 109, 59);
  ui_draw_box(-5, -5, 200, 200);
  EXPECT_EQ(Machine->screen->row8(10)[10], ui_font_colortable[1]);
  EXPECT_EQ(Machine->screen->row8(59)[109], ui_font_colortable[1]);
  EXPECT_EQ(Machine->screen->row8(60)[50], 0);
  EXPECT_EQ(Machine->screen->row8(30)[110], 0);
  ui_draw_box(50, 20, 100, 10);  // runs past the right edge: cut there
  EXPECT_EQ(Machine->screen->row8(30)[109], ui_font_colortable[1]);
  EXPECT_EQ(Machine->screen->row8(30)[112], 0);
}

TEST_F(UiCore, AreaUndoesTheUiOrientation) {
  Machine->ui_orientation = ORIENT_TRANSPOSE | ORIENT_MIRROR_X;
  ui_orient_rect(10, 20, 109, 219);  // 100 wide, 200 high on screen
  EXPECT_EQ(Machine->ui_width, 200);
  EXPECT_EQ(Machine->ui_height, 100);
  EXPECT_EQ(Machine->ui_y, SCREEN_W - 110);
  EXPECT_EQ(Machine->ui_x, 20);
}

// 40 rows in an area of 25 visible rows (312 / 12 - 1).
struct LongMenu {
  std::vector<std::string> texts;
  std::vector<const char*> items;
  LongMenu() {
    for (int i = 0; i < 40; i++) texts.push_back("Row " + std::to_string(i));
    for (auto& t : texts) items.push_back(t.c_str());
    items.push_back(nullptr);
  }
};

TEST_F(UiCore, LongMenuKeepsTheSelectionCentredWithScrollArrows) {
  LongMenu m;
  ui_draw_menu(m.items.data(), nullptr, nullptr, 20, 0);
  // Box: 9 cells ("Row 20" + 3), 25 rows: (25 x 3 + 1) x 8 / 2 = 304 high, centred.
  const int box_w = 9 * 6, left = (SCREEN_W - box_w) / 2, top = (SCREEN_H - 304) / 2;
  auto row_y = [&](int k) { return top + (3 * k + 1) * 8 / 2; };
  const int centre_x = left + (box_w - 6) / 2;
  EXPECT_EQ(char_at(centre_x, row_y(0)), UI_GLYPH_UP_ARROW);
  EXPECT_EQ(char_at(centre_x, row_y(24)), UI_GLYPH_DOWN_ARROW);
  // The window starts at 20 - 25 / 2 = 8: the selection is its middle row.
  EXPECT_TRUE(find_text("Row 9"));
  EXPECT_FALSE(find_text("Row 7"));
  const int item_x = left + (box_w - 6 * 6) / 2;
  EXPECT_EQ(text_at(item_x, row_y(12), 6), "Row 20");
  EXPECT_EQ(char_at(left + 3, row_y(12)), UI_GLYPH_RIGHT_ARROW);
  EXPECT_EQ(char_at(left + box_w - 9, row_y(12)), UI_GLYPH_LEFT_ARROW);
  EXPECT_EQ(text_at(item_x, row_y(23), 6), "Row 31");

  // At the top no up arrow hides the selected first row.
  clear_screen();
  ui_draw_menu(m.items.data(), nullptr, nullptr, 0, 0);
  EXPECT_EQ(text_at(left + (box_w - 5 * 6) / 2, row_y(0), 5), "Row 0");
  EXPECT_EQ(char_at(centre_x, row_y(24)), UI_GLYPH_DOWN_ARROW);
  // At the end the window stops at count - visible.
  clear_screen();
  ui_draw_menu(m.items.data(), nullptr, nullptr, 39, 0);
  EXPECT_EQ(char_at(centre_x, row_y(0)), UI_GLYPH_UP_ARROW);
  EXPECT_EQ(text_at(item_x, row_y(24), 6), "Row 39");
}

TEST_F(UiCore, MenuValuesAlignRightWithTrianglesAndHighlight) {
  const char* items[] = {"Speed", "Lives", nullptr};
  const char* values[] = {"Fast", "3", nullptr};
  const char highlight[] = {0, 1};
  ui_draw_menu(items, values, highlight, 0, 3);
  // Longest: "Speed" + "Fast" + 1 = 10, + 3 = 13 cells.
  const int box_w = 13 * 6, left = (SCREEN_W - box_w) / 2;
  int x = 0, y = 0;
  ASSERT_TRUE(find_text("Speed", &x, &y));
  EXPECT_EQ(x, left + 9);
  const int value_x = left + box_w - 9 - 4 * 6;
  EXPECT_EQ(text_at(value_x, y, 4), "Fast");
  EXPECT_EQ(char_at(value_x - 6, y), UI_GLYPH_LEFT_TRIANGLE);
  EXPECT_EQ(char_at(left + box_w - 9, y), UI_GLYPH_RIGHT_TRIANGLE);
  int color = 0;
  ASSERT_TRUE(find_text("Lives", &x, &y));
  EXPECT_EQ(char_at(left + box_w - 9 - 6, y, &color), '3');
  EXPECT_EQ(color, 1);
}

TEST_F(UiCore, LongMessageBecomesAWrappedWindow) {
  // A short text is the one-line message near the bottom.
  ui_draw_message_line("Saved");
  EXPECT_EQ(text_at((SCREEN_W - 30) / 2, SCREEN_H - 20, 5), "Saved");

  clear_screen();
  std::string text;
  for (int i = 0; i < 12; i++) text += "word" + std::to_string(i) + " ";
  text += "end";  // 69 characters: wider than the 53 cells of the area
  ui_draw_message_line(text.c_str());
  EXPECT_FALSE(find_text("Saved"));
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Wrapped at the last space within 52 cells: word7 ends the first line.
  ASSERT_TRUE(find_text("word0 word1", &x1, &y1));
  ASSERT_TRUE(find_text("word8 word9", &x2, &y2));  // 53 cells would be one too many
  EXPECT_EQ(y2, y1 + 12);
  EXPECT_EQ(x2, x1);
  EXPECT_LT(y1, SCREEN_H - 40);
  // Message line text given by ui_show_message runs for two seconds of frames.
  ui_show_message("Volume %d", 7);
  for (int i = 0; i < 119; i++) frame();
  EXPECT_TRUE(find_text("Volume 7"));
  frame();
  EXPECT_TRUE(find_text("Volume 7"));
  frame();
  EXPECT_FALSE(find_text("Volume 7"));
}

// On the smallest screen (the Game Gear's 160 x 144) a message that the
// spaced lines would cut off closes up to one line apart; one longer than
// even that scrolls on by itself, with its last line (the key to press)
// always shown.
TEST_F(UiCore, MessageWindowClosesUpThenScrollsOnASmallScreen) {
  ui_orient_rect(0, 0, 159, 143);
  std::string text;
  for (int i = 0; i < 14; i++) text += "line " + std::to_string(i) + "\n";
  text += "\tPress any key";
  clear_screen();
  ui_draw_message_window(text.c_str());
  int x0 = 0, y0 = 0, x13 = 0, y13 = 0, xk = 0, yk = 0;
  ASSERT_TRUE(find_text("line 0", &x0, &y0));
  ASSERT_TRUE(find_text("line 13", &x13, &y13));
  ASSERT_TRUE(find_text("Press any key", &xk, &yk));
  EXPECT_EQ(y13, y0 + 13 * 8);
  EXPECT_LE(yk + 8, 144);

  text.clear();
  for (int i = 0; i < 24; i++) text += "line " + std::to_string(i) + "\n";
  text += "\tPress any key";
  std::set<std::string> seen;
  for (int call = 0; call < 50 * 10; call++) {
    clear_screen();
    ui_draw_message_window(text.c_str());
    ASSERT_TRUE(find_text("Press any key", &xk, &yk)) << call;
    ASSERT_LE(yk + 8, 144);
    for (int i = 0; i < 24; i++)
      if (call % 50 == 0 && find_text("line " + std::to_string(i) + " ")) seen.insert(std::to_string(i));
  }
  EXPECT_EQ(seen.size(), 24u) << "every line comes into view";
}

TEST_F(UiCore, CancelQuitsAndOnComputersWaitsForTheKeyboardMode) {
  hold(KEY_ESC);
  EXPECT_EQ(frame(), 1);
  release(KEY_ESC);
  frame();

  driver.flags = SYSTEM_IS_COMPUTER;
  ui_init();
  hold(KEY_ESC);
  EXPECT_EQ(frame(), 0);  // the key belongs to the emulated keyboard
  EXPECT_TRUE(find_text("Keyboard: emulation - ScrLock to toggle"));
  release(KEY_ESC);
  tap(KEY_SCRLOCK);
  EXPECT_TRUE(find_text("Keyboard: user interface - ScrLock to toggle"));
  hold(KEY_ESC);
  EXPECT_EQ(frame(), 1);
}

TEST_F(UiCore, ShiftAtTheSecondPausePressStepsExactlyOneFrame) {
  // Inside the pause loop: at its third frame shift+P leaves it.
  script = [&](int n) {
    if (n == 1) release(KEY_P);
    if (n == 3) {
      hold(KEY_LSHIFT);
      hold(KEY_P);
    }
  };
  hold(KEY_P);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(audible, std::vector<int>{0});
  EXPECT_EQ(paused, std::vector<int>{1});
  // One emulated frame ran; the next frame pauses again without a key.
  release(KEY_LSHIFT);
  shown = 0;
  script = [&](int n) {
    if (n == 1) release(KEY_P);
    if (n == 2) hold(KEY_P);
  };
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(audible, (std::vector<int>{0, 1}));  // sound stayed off across the step
  EXPECT_EQ(paused, (std::vector<int>{1, 0}));
  release(KEY_P);
  shown = 0;
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(shown, 0);  // running again
}

TEST_F(UiCore, PauseRedrawsOnRequestAndCanQuit) {
  static int draws;
  draws = 0;
  setup.vh_draw = [](PixelBitmap*, int full) { draws += full; };
  machine_full_refresh = 1;
  script = [&](int n) {
    if (n == 1) release(KEY_P);
    if (n == 2) hold(KEY_ESC);
  };
  hold(KEY_P);
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(machine_full_refresh, 0);
}

TEST_F(UiCore, OnScreenDisplayOpensClosesAndIgnoresTheKeyWithDebug) {
  tap(KEY_TILDE);
  EXPECT_TRUE(ui_osd_is_open());
  EXPECT_TRUE(find_text("Volume   0dB"));
  tap(KEY_DOWN);
  tap(KEY_DOWN);  // volume, brightness, gamma
  EXPECT_TRUE(find_text("Gamma 1.00"));
  tap(KEY_TILDE);
  EXPECT_FALSE(ui_osd_is_open());
  // Reopens at the remembered adjuster; the setup menu closes it.
  tap(KEY_TILDE);
  EXPECT_TRUE(find_text("Gamma 1.00"));
  tap(KEY_TAB);
  EXPECT_FALSE(ui_osd_is_open());
  EXPECT_TRUE(ui_setup_is_open());
  tap(KEY_ESC);

  run_options.debug = 1;
  tap(KEY_TILDE);
  EXPECT_FALSE(ui_osd_is_open());
}

TEST_F(UiCore, SnapshotAndResetKeysCallThePlatform) {
  tap(KEY_F12);
  tap(KEY_F3);
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(resets, 1);
}

}  // namespace

TEST_F(UiCore, ClosingTheWindowQuitsAlsoFromPauseAndTheDisclaimer) {
  static bool closed;
  closed = false;
  ui_platform.window_closed = [] { return closed ? 1 : 0; };
  EXPECT_EQ(frame(), 0);
  closed = true;
  EXPECT_EQ(frame(), 1);
  closed = false;
  script = [&](int n) {
    if (n == 1) release(KEY_P);
    if (n == 2) closed = true;
  };
  hold(KEY_P);
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(ui_show_disclaimer(), 1);  // still closed: taken as declined
}
