// The on-screen display adjusters (volume, channel levels, brightness,
// gamma) and the tile and palette viewer.
#include <cstring>
#include <vector>

#include "sound/mixer.h"
#include "ui/ui_fixture.h"
#include "video/tiles.h"
#include "video/vector.h"

namespace {

// The tests step the display adjusters directly, then read back the stored setting, the text on
// screen and single bar pixels. A filled bar pixel has the pen ui_font_colortable[1], an empty one
// ui_font_colortable[0].
class UiAdjust : public UiFixture {
 protected:
  // The bar of ui_osd_draw_bar in the 320 x 312 area: 50 cells of box, 49 of bar.
  static constexpr int BAR_W = 49 * 6, BAR_LEFT = (SCREEN_W - BAR_W) / 2, BAR_TOP = SCREEN_H - 24;
  int bar_pixel(int x) const { return Machine->screen->row8(BAR_TOP + 4)[BAR_LEFT + x]; }
  // These settings live outside the fixture, so each test has to start from known values: full
  // volume, 100% brightness and both gammas at 1.0.
  void SetUp() override {
    UiFixture::SetUp();
    sound_set_master_attenuation(0);
    osd_store_brightness(100);
    osd_store_gamma(1.0f);
    vector_set_gamma(1.0f);
  }
};

TEST_F(UiAdjust, VolumeStaysWithinItsRangeWithFullAndEmptyBar) {
  ui_osd_step(0, +1);
  EXPECT_EQ(sound_master_attenuation(), 0);
  EXPECT_TRUE(find_text("Volume   0dB"));
  EXPECT_EQ(bar_pixel(BAR_W - 2), ui_font_colortable[1]);
  sound_set_master_attenuation(-32);
  // Cleared so that the text and bar of the step before cannot satisfy the next checks.
  clear_screen();
  ui_osd_step(0, -1);
  EXPECT_EQ(sound_master_attenuation(), -32);
  EXPECT_TRUE(find_text("Volume -32dB"));
  EXPECT_EQ(bar_pixel(2), ui_font_colortable[0]);
  clear_screen();
  ui_osd_step(0, +1);
  EXPECT_EQ(sound_master_attenuation(), -31);
  // One of 32 steps is 3 per cent after integer division, so the bar ends near x = 294 * 3 / 100 =
  // 8. Pixels 6 and 13 lie on either side of that end.
  EXPECT_EQ(bar_pixel(BAR_W * 3 / 100 - 2), ui_font_colortable[1]);  // (1 x 100 / 32) per cent
  EXPECT_EQ(bar_pixel(BAR_W * 4 / 100 + 2), ui_font_colortable[0]);
}

TEST_F(UiAdjust, BrightnessAndGammaSteps) {
  // Counted from the end, because the number of channel rows before these two varies.
  const int brightness = ui_osd_count() - 2, gamma = ui_osd_count() - 1;
  ui_osd_step(brightness, +1);
  EXPECT_EQ(osd_fetch_brightness(), 100);
  ui_osd_step(brightness, -1);
  EXPECT_EQ(osd_fetch_brightness(), 95);
  clear_screen();
  // A step of 0 draws the row without changing its value.
  ui_osd_step(brightness, 0);
  EXPECT_TRUE(find_text("Brightness  95%"));

  ui_osd_step(gamma, +1);
  EXPECT_NEAR(osd_fetch_gamma(), 1.05, 1e-5);
  // Thirty steps of 0.05 from 1.05 would reach 2.55; the value has to stop at 2.0. The forty steps
  // down below would likewise pass 0.5.
  for (int i = 0; i < 30; i++) ui_osd_step(gamma, +1);
  EXPECT_NEAR(osd_fetch_gamma(), 2.0, 1e-5);
  clear_screen();
  ui_osd_step(gamma, 0);
  EXPECT_TRUE(find_text("Gamma 2.00"));
  EXPECT_EQ(bar_pixel(BAR_W - 2), ui_font_colortable[1]);
  for (int i = 0; i < 40; i++) ui_osd_step(gamma, -1);
  EXPECT_NEAR(osd_fetch_gamma(), 0.5, 1e-5);
}

TEST_F(UiAdjust, VectorGammaMovesTheVectorCurveOnly) {
  // With this flag the same gamma row changes the vector gamma instead of the display gamma.
  setup.video_flags = VIDEO_IS_VECTOR;
  ui_osd_step(ui_osd_count() - 1, -1);
  EXPECT_NEAR(vector_get_gamma(), 0.95, 1e-5);
  EXPECT_NEAR(osd_fetch_gamma(), 1.0, 1e-5);
}

TEST_F(UiAdjust, ChannelLevelsAbsoluteFineAllAndRelative) {
  mix_reset_all();
  const int tone = mix_channel_claim(mix_level_word(50, 0));
  const int noise = mix_channel_claim(mix_level_word(25, 0));
  mix_channel_set_name(tone, "Tone");
  mix_channel_set_name(noise, "Noise");
  // Called once the channels are claimed and named, so that row 1 below is "Tone".
  ui_osd_init();
  EXPECT_EQ(ui_osd_count(), 1 + 2 + 2);  // volume, the two named channels, brightness, gamma
  ui_osd_step(1, 0);
  EXPECT_TRUE(find_text("Tone Volume  50%"));

  hold(KEY_ALT);
  // Noise follows by the same ratio, rounded down: 25 * 1.1 = 27.
  ui_osd_channel_level(tone, +1);  // 5 points on 50: ratio 1.1
  EXPECT_EQ(mix_channel_get_level(tone), 55);
  EXPECT_EQ(mix_channel_get_level(noise), 27);
  EXPECT_TRUE(find_text("ALL CHANNELS Relative  55%"));
  // The ratio applies to the levels copied at the start: 25 * 60 / 50 = 30. Working from the
  // rounded 27 would give 27 * 60 / 55 = 29.
  ui_osd_channel_level(tone, +1);  // from the copy: 60 / 50
  EXPECT_EQ(mix_channel_get_level(noise), 30);
  release(KEY_ALT);

  ui_osd_channel_level(noise, +1);
  EXPECT_EQ(mix_channel_get_level(noise), 35);
  hold(KEY_LCONTROL);
  ui_osd_channel_level(noise, -1);
  EXPECT_EQ(mix_channel_get_level(noise), 34);
  release(KEY_LCONTROL);
  // From 34, steps of 5 do not land on 0 exactly, so the last one must be cut short.
  for (int i = 0; i < 30; i++) ui_osd_channel_level(noise, -1);
  EXPECT_EQ(mix_channel_get_level(noise), 0);
  for (int i = 0; i < 30; i++) ui_osd_channel_level(noise, +1);
  EXPECT_EQ(mix_channel_get_level(noise), 100);

  // A relative step that would take a named channel above 100 changes nothing.
  mix_channel_set_level(tone, 50);
  // 95 * 1.1 is above 100, so the step is refused for both channels. This also needs a fresh copy
  // of the levels: the earlier 50 and 25 would give 55 and 27.
  mix_channel_set_level(noise, 95);
  hold(KEY_ALT);
  ui_osd_channel_level(tone, +1);
  EXPECT_EQ(mix_channel_get_level(tone), 50);
  EXPECT_EQ(mix_channel_get_level(noise), 95);
  release(KEY_ALT);

  hold(KEY_LSHIFT);
  clear_screen();
  ui_osd_channel_level(noise, -1);
  EXPECT_TRUE(find_text("ALL CHANNELS Volume  90%"));
  // Shift gives every channel the same level, 95 - 5 = 90, rather than lowering tone by 5 to 45.
  EXPECT_EQ(mix_channel_get_level(tone), 90);
  release(KEY_LSHIFT);
  mix_reset_all();
}

// Runs the viewer's own loop, with the script called by frame number to check the screen and work
// the keys. Pens, colour table and tile data are members because Machine and the tile sets point
// into them.
class UiViewer : public UiFixture {
 protected:
  std::vector<uint16_t> pens;
  std::vector<uint8_t> tile_data = std::vector<uint8_t>(100 * 8, 0x81);
  TileLayout layout{};
  std::vector<uint16_t> colortable = {0, 1, 2, 3, 4, 5, 6, 7};
  // Keys held for one shown frame each, by frame number; ESC at the end.
  std::vector<std::pair<int, int>> presses;
  std::vector<std::function<void()>> checks;  // run at frames 1, 2, ...

  void SetUp() override {
    UiFixture::SetUp();
    // Every pen is at least 2, so a 0 read from a palette cell means that nothing was drawn there.
    for (int i = 0; i < 300; i++) pens.push_back(uint16_t(2 + i % 250));
    Machine->pens = pens.data();
    setup.color_count = 300;
    layout.width = layout.height = 8;
    layout.planes = 1;
    for (int i = 0; i < 8; i++) {
      layout.x_offset[i] = i;
      layout.y_offset[i] = 8 * i;
    }
    // In bits: 8 rows of 8 one-bit pixels. A tile takes 8 bytes, so tile_data holds enough for 100
    // tiles.
    layout.char_increment = 64;
    script = [this](int n) {
      if (n <= int(checks.size()) && checks[size_t(n - 1)]) checks[size_t(n - 1)]();
      // Entries must be in frame order: when a key is pressed in two successive frames, its
      // release has to come before the new hold.
      for (auto& [f, k] : presses) {
        if (f == n) hold(k);
        if (f + 1 == n) release(k);
      }
      if (n == int(checks.size()) + 1) hold(KEY_ESC);
    };
  }
  void TearDown() override {
    // The reference lets the loop clear each slot, leaving no pointer to a freed set.
    for (TileSet*& g : Machine->gfx) {
      tileset_free(g);
      g = nullptr;
    }
    UiFixture::TearDown();
  }
  void add_set(int n, int tiles) {
    layout.total = uint32_t(tiles);
    TileSet* g = tileset_decode(tile_data.data(), &layout);
    g->colortable = colortable.data();
    // One plane needs two pens per colour, so the 8 entries of colortable make 4 colours.
    g->total_colors = 4;
    Machine->gfx[n] = g;
  }
  // The row label and the pen of a colour cell on the palette page.
  std::string row_label(int row) const { return text_at(0, (row + 3) * 8, 3); }
  // Cells start after a three-character label (18 pixels) and are 8 pixels apart; the 2 added each
  // way samples inside the cell.
  int cell_pen(int row, int col) const { return Machine->screen->row8((row + 3) * 8 + 2)[18 + col * 8 + 2]; }
};

TEST_F(UiViewer, ThreeHundredColoursMakeTwoPalettePages) {
  checks = {
      [&] {
        EXPECT_EQ(text_at(0, 0, 7), "PALETTE");
        EXPECT_EQ(text_at(18 + 15 * 8, 16, 1), "F");
        EXPECT_EQ(row_label(0), "  0");
        EXPECT_EQ(row_label(15), "  F");
        EXPECT_EQ(cell_pen(15, 15), pens[255]);
      },
      [&] {
        EXPECT_EQ(row_label(0), " 10");
        EXPECT_EQ(row_label(2), " 12");
        EXPECT_EQ(row_label(3), "   ");
        EXPECT_EQ(cell_pen(0, 0), pens[256]);
        // The second page holds 300 - 256 = 44 colours: two full rows and 12 cells of row 12 hex,
        // so column 11 is the last.
        EXPECT_EQ(cell_pen(2, 11), pens[299]);
        EXPECT_EQ(cell_pen(2, 12), 0);
      },
      [&] { EXPECT_EQ(row_label(2), " 12"); },  // no third page
      [&] { EXPECT_EQ(row_label(15), "  F"); },
  };
  presses = {{1, KEY_PGDN}, {2, KEY_PGDN}, {3, KEY_PGUP}};
  ui_gfx_viewer();
  EXPECT_EQ(shown, 5);
}

TEST_F(UiViewer, SetsStepByTileRowOrPageAndEndAtThePalette) {
  add_set(0, 100);
  add_set(1, 2);
  // Pressed at the odd frames, each result seen at the next frame.
  const std::vector<std::pair<std::vector<int>, const char*>> steps = {
      {{}, "GFXSET 0 COLOR  0 CODE 0-63"},
      {{KEY_LSHIFT, KEY_PGDN}, "GFXSET 0 COLOR  0 CODE 1-63"},     // shift: one tile
      {{KEY_LCONTROL, KEY_PGDN}, "GFXSET 0 COLOR  0 CODE 29-63"},  // control: a row of 40
      {{KEY_PGUP}, "GFXSET 0 COLOR  0 CODE 0-63"},                 // a page, not below 0
      {{KEY_UP}, "GFXSET 0 COLOR  1 CODE 0-63"},
      {{KEY_RIGHT}, "GFXSET 1 COLOR  0 CODE 0-1"},
      {{KEY_RIGHT}, "GFXSET 1 COLOR  0 CODE 0-1"},  // no set 2
      {{KEY_LSHIFT, KEY_PGDN}, "GFXSET 1 COLOR  0 CODE 1-1"},
      {{KEY_LSHIFT, KEY_PGDN}, "GFXSET 1 COLOR  0 CODE 1-1"},  // at the last tile
      {{KEY_LEFT}, "GFXSET 0 COLOR  0 CODE 0-63"},
      {{KEY_LEFT}, "PALETTE"},
  };
  for (size_t i = 0; i < steps.size(); i++) {
    // Step i is pressed at frame 2i - 1 and checked at frame 2i + 1. The frame between releases
    // the key, so that the same key can count as a new press. Step 0 has no keys, so its frame
    // number is never formed.
    for (int k : steps[i].first) presses.push_back({int(2 * i - 1), k});
    // i is captured by value because the checks run after the loop has ended; steps is still alive
    // then.
    checks.push_back([&, i] { EXPECT_TRUE(find_text(steps[i].second)) << steps[i].second; });
    checks.push_back(nullptr);
  }
  ui_gfx_viewer();
  EXPECT_EQ(shown, int(checks.size()) + 1);
}

}  // namespace
