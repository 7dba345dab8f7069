// Display opening: bitmaps, mode choice and entry with its fallbacks,
// geometry, pens and the dirty grid.
#include <cmath>
#include <cstring>

#include "platform/display_fixture.h"

namespace {

TEST_F(DisplayTest, BitmapMarginsPitchAndDepth) {
  PixelBitmap* b = osd_make_bitmap(1, 3, 16);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->depth, 16);
  // Width 1 is padded to 8, plus 16 pixels each side.
  EXPECT_EQ(static_cast<uint8_t*>(b->line[1]) - static_cast<uint8_t*>(b->line[0]), 80);
  // The margin rows are real rows of the same block: writable and zero.
  for (int y : {-16, -1, 3, 3 + 15}) {
    uint16_t* row = static_cast<uint16_t*>(b->line[y]);
    EXPECT_EQ(row[-16], 0);
    row[-16] = 0x1234;
    row[23] = 0x4321;
  }
  EXPECT_EQ(static_cast<uint8_t*>(b->line[0]) - static_cast<uint8_t*>(b->storage), (16 * 40 + 16) * 2);
  osd_discard_bitmap(b);

  PixelBitmap* odd = osd_make_bitmap(1, 1, 12);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->depth, 8);
  EXPECT_EQ(static_cast<uint8_t*>(odd->line[1]) - static_cast<uint8_t*>(odd->line[0]), 40);
  osd_discard_bitmap(odd);
  osd_discard_bitmap(nullptr);

  Machine->orientation = ORIENT_TRANSPOSE;
  PixelBitmap* turned = osd_make_bitmap(320, 200, 8);
  EXPECT_EQ(turned->width, 200);
  EXPECT_EQ(turned->height, 320);
  osd_discard_bitmap(turned);
}

TEST_F(DisplayTest, WipeOfTheScreenMarksEverythingChanged) {
  machine(64, 64, VIDEO_TRACKS_DIRTY);
  PixelBitmap* screen = osd_open_display(64, 64, 8, VIDEO_TRACKS_DIRTY);
  ASSERT_NE(screen, nullptr);
  std::memset(screen->line[10], 0x55, 64);
  display_swap_dirty_grids();
  osd_wipe_bitmap(screen);
  EXPECT_EQ(screen->row8(10)[63], 0);
  EXPECT_EQ(display.dirty_current[0], 1);
  EXPECT_EQ(display.dirty_current[DIRTY_ROWS * DIRTY_COLUMNS - 1], 1);
}

// A reset copies a fresh state in: its grid pointers must name the display's
// own grids, not those of the temporary it came from.
TEST_F(DisplayTest, ResetKeepsTheDirtyGridsInTheDisplay) {
  display_reset_state();
  EXPECT_EQ(display.dirty_current, display.dirty_grid[0]);
  EXPECT_EQ(display.dirty_previous, display.dirty_grid[1]);
}

TEST_F(DisplayTest, FrameskipIsLimitedWhenTheDisplayOpens) {
  platform_options.frameskip = 20;
  ASSERT_NE(osd_open_display(256, 192, 8, 0), nullptr);
  EXPECT_EQ(platform_options.frameskip, 11);
}

TEST_F(DisplayTest, WidthWithoutHeightFails) {
  platform_options.gfx_width = 640;  // -640x
  capture_console();
  EXPECT_EQ(osd_open_display(256, 192, 8, 0), nullptr);
  EXPECT_EQ(console(), "Please specify height AND width (e.g. -640x480)\n");
}

// A vertical machine (288x224 screen shown turned) takes the 224x288 tweaked
// mode only when its orientation transposes.
TEST_F(DisplayTest, TweakedModeFollowsTheOrientation) {
  platform_options.tweak = 1;
  machine(288, 224, 0, ORIENT_TRANSPOSE);
  ASSERT_NE(osd_open_display(288, 224, 8, 0), nullptr);
  EXPECT_EQ(display.gfx_width, 224);
  EXPECT_EQ(display.gfx_height, 288);
  EXPECT_EQ(display.use_vesa, 0);
  EXPECT_EQ(display.update_screen, blitscreen_dirty0_vga);
  EXPECT_EQ(display_hardware().mode, HwMode::Vga);
  osd_release_display();

  display_reset_state();
  machine(224, 288);  // the same picture, not turned: no horizontal mode is as tall
  ASSERT_NE(osd_open_display(224, 288, 8, 0), nullptr);
  EXPECT_EQ(display.use_vesa, 1);
  EXPECT_NE(log().find("Did not find a tweaked VGA mode. Using VESA.\n"), std::string::npos);
}

TEST_F(DisplayTest, Tweaked320x240OnlyWithScanlines) {
  platform_options.tweak = 1;
  machine(320, 240);
  platform_options.scanlines = 0;
  display_choose_mode(8);
  EXPECT_EQ(display.use_vesa, 1);
  platform_options.scanlines = 1;
  display_reset_state();
  display_choose_mode(8);
  EXPECT_EQ(display.gfx_width, 320);
  EXPECT_EQ(display.use_vesa, -1);
}

// Mode choice of VESA sizes: (visible size, flags, scanlines, stretch) -> mode.
TEST_F(DisplayTest, VesaSizeChoice) {
  struct Case {
    int w, h, flags, scanlines, stretch, gw, gh;
  } cases[] = {
      {256, 192, 0, 1, 1, 640, 480},  // doubled with scanlines
      {256, 192, 0, 0, 1, 320, 240},
      {320, 240, 0, 1, 1, 640, 480},
      {512, 480, 0, 1, 1, 640, 480},  // too big doubled: shown once
      {400, 300, 0, 0, 0, 400, 300},
      {640, 480, 0, 0, 1, 640, 480},
      {384, 256, 0, 0, 0, 400, 300},
      // Lines doubled to 320x400: 640x480 and 800x600 are kept for pictures
      // that could not be multiplied once more in a larger mode.
      {320, 200, VIDEO_TALL_PIXELS, 0, 1, 1024, 768},
  };
  for (const Case& c : cases) {
    display_reset_state();
    platform_options.scanlines = c.scanlines;
    platform_options.stretch = c.stretch;
    machine(c.w, c.h, c.flags);
    display_choose_mode(8);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(display.gfx_width, c.gw);
    EXPECT_EQ(display.gfx_height, c.gh);
    EXPECT_EQ(display.auto_sized, 1);
  }
}

// The card offers only a VESA1 640x480 mode: every driver is tried from the
// configured one down, then the automatic size doubles and they are tried again.
TEST_F(DisplayTest, VesaFallbackOrder) {
  DisplayHardware& hw = display_hardware();
  hw.offered = {{VESA1, 640, 480, 8, 1024}};
  platform_options.scanlines = 0;
  ASSERT_NE(osd_open_display(256, 192, 8, 0), nullptr);
  const std::vector<DisplayHardware::Attempt> want = {
      {VESA3, 320, 240, 8, 0}, {VESA2L, 320, 240, 8, 0}, {VESA2B, 320, 240, 8, 0}, {VESA1, 320, 240, 8, 0},
      {VESA3, 640, 480, 8, 0}, {VESA2L, 640, 480, 8, 0}, {VESA2B, 640, 480, 8, 0}, {VESA1, 640, 480, 8, 0},
  };
  EXPECT_EQ(hw.attempts, want);
  EXPECT_EQ(platform_options.vesamode, "vesa1");
  EXPECT_NE(log().find("Found matching VESA1 mode\nVirtual screen size 640x480\n"), std::string::npos);
}

TEST_F(DisplayTest, SixteenBitRetriesAtFifteenThenFailsWithTheSizeMessage) {
  DisplayHardware& hw = display_hardware();
  hw.offered = {{VESA2L, 640, 480, 15, 1024}};
  platform_options.vesamode = "vesa3";
  platform_options.gfx_width = 640;
  platform_options.gfx_height = 480;
  ASSERT_NE(osd_open_display(256, 192, 16, 0), nullptr);
  const std::vector<DisplayHardware::Attempt> want = {
      {VESA3, 640, 480, 16, 0}, {VESA3, 640, 480, 15, 0}, {VESA2L, 640, 480, 16, 0}, {VESA2L, 640, 480, 15, 0}};
  EXPECT_EQ(hw.attempts, want);
  osd_release_display();

  // A size the user chose is not changed: after VESA1 the opening fails.
  display_reset_state();
  hw.attempts.clear();
  platform_options.gfx_width = 1280;
  platform_options.gfx_height = 1024;
  platform_options.vesamode = "vesa2b";
  capture_console();
  EXPECT_EQ(osd_open_display(256, 192, 8, 0), nullptr);
  EXPECT_EQ(console().rfind("\nNo 8-bit 1280x1024 VESA mode available.\n", 0), 0u);
  EXPECT_EQ(hw.attempts.size(), 2u);  // VESA2B, VESA1
}

TEST_F(DisplayTest, TripleBufferNeedsThreePages) {
  DisplayHardware& hw = display_hardware();
  hw.offered = {{VESA3, 640, 480, 8, 2048}};
  platform_options.gfx_width = 640;
  platform_options.gfx_height = 480;
  platform_options.triplebuffer = 1;
  platform_options.vsync = 1;
  ASSERT_NE(osd_open_display(256, 192, 8, 0), nullptr) << log();
  // Three pages of 1024 do not fit 2048: the plain virtual width is taken.
  EXPECT_EQ(platform_options.triplebuffer, 0);
  EXPECT_NE(log().find("Triple buffer disabled\n"), std::string::npos);
  osd_release_display();

  display_reset_state();
  hw.offered = {{VESA3, 640, 480, 8, 4096}};
  platform_options.triplebuffer = 1;
  platform_options.vsync = 1;
  ASSERT_NE(osd_open_display(256, 192, 8, 0), nullptr);
  EXPECT_EQ(hw.vesa.virtual_width, 3072);
  EXPECT_EQ(platform_options.vsync, 0);
}

TEST_F(DisplayTest, GeometryCentresAndMultiplies) {
  platform_options.gfx_width = 800;
  platform_options.gfx_height = 600;
  ASSERT_NE(osd_open_display(256, 192, 8, 0), nullptr);
  EXPECT_EQ(display.xmultiply, 3);
  EXPECT_EQ(display.ymultiply, 3);
  EXPECT_EQ(display.gfx_xoffset, 16);
  EXPECT_EQ(display.gfx_yoffset, 12);
  EXPECT_EQ(display.gfx_display_columns, 256);
  EXPECT_EQ(display.gfx_display_lines, 192);
  EXPECT_EQ(scripted_ui.rect[2], 255);
  EXPECT_EQ(display.update_screen, vesa8_blitters[vesa8_slot(3, 3, 1, 0)]);
  osd_release_display();

  // A picture larger than the mode: the middle part is shown, panning limits set.
  display_reset_state();
  platform_options.gfx_width = 320;
  platform_options.gfx_height = 240;
  machine(400, 300);
  setup.visible_rect = {8, 407, 4, 303};
  ASSERT_NE(osd_open_display(416, 312, 8, 0), nullptr);
  EXPECT_EQ(display.gfx_display_columns, 320);
  EXPECT_EQ(display.gfx_display_lines, 240);
  EXPECT_EQ(display.gfx_xoffset, 0);
  EXPECT_EQ(display.skipcolumns, 8 + 40);
  EXPECT_EQ(display.skiplines, 4 + 30);
  EXPECT_EQ(display.skipcolumns_max, 8 + 80);
  EXPECT_EQ(display.skiplines_min, 4);
}

TEST_F(DisplayTest, SixteenBitPensFollowGamma) {
  platform_options.gfx_width = 640;
  platform_options.gfx_height = 480;
  ASSERT_NE(osd_open_display(256, 192, 16, 0), nullptr);
  std::vector<uint16_t> pens(32768);
  const DisplayHardware& hw = display_hardware();
  auto pen = [&](int r, int g, int b) { return pens[(r * 32 + g) * 32 + b]; };
  for (float gamma : {1.0f, 0.5f}) {
    display.gamma = gamma;
    osd_assign_pens(32768, nullptr, pens.data());
    for (int c : {0, 1, 15, 16, 30, 31}) {
      const int want = static_cast<int>(std::pow(c / 31.0, 1.0 / gamma) * 255);
      EXPECT_EQ(pen(c, 0, 0), hw.makecol(want, 0, 0)) << gamma << " " << c;
      EXPECT_EQ(pen(0, c, 0), hw.makecol(0, want, 0)) << gamma << " " << c;
    }
  }
  EXPECT_EQ(pen(15, 0, 0), hw.makecol(59, 0, 0));  // (15/31)^2 x 255
  EXPECT_EQ(pen(31, 31, 31), 0xffff);
  EXPECT_EQ(display.ui_colors[1], 0xffff);
  uint8_t r, g, b;
  osd_read_pen_rgb(pen(31, 0, 31), &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 255);
}

TEST_F(DisplayTest, EightBitPensAndTheirUpload) {
  ASSERT_NE(osd_open_display(256, 192, 8, 0), nullptr);
  uint8_t rgb[256 * 3];
  std::memset(rgb, 100, sizeof rgb);
  auto grey = [&](int i, int v) { rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = uint8_t(v); };
  grey(45, 17);
  grey(77, 0);   // the darkest
  grey(90, 0);   // as dark, but later
  grey(5, 250);  // the brightest
  uint16_t pens[256];
  osd_assign_pens(16, rgb, pens);
  EXPECT_EQ(pens[0], 255);
  EXPECT_EQ(pens[15], 240);
  EXPECT_EQ(display.shadow[1][0], 255);  // white for the UI
  EXPECT_EQ(display.shadow[255][0], 100);
  EXPECT_EQ(display.shadow[0][0], 0);

  // 256 colours: the darkest colour and colour 0 exchange pens.
  grey(15, 60);
  osd_assign_pens(256, rgb, pens);
  EXPECT_EQ(pens[0], 77);
  EXPECT_EQ(pens[77], 0);
  EXPECT_EQ(pens[90], 90);
  EXPECT_EQ(display.shadow[0][0], 0);
  EXPECT_EQ(display.shadow[77][0], 100);
  EXPECT_EQ(display.shadow[45][0], 17);
  const uint16_t ui[4] = {0, 5, 5, 0};
  EXPECT_TRUE(std::equal(ui, ui + 4, display.ui_colors));

  // The palette reaches the DAC at the next shown frame, with gamma.
  display.gamma = 0.5f;
  osd_modify_pen(7, 255, 128, 0);
  osd_present_frame();
  const uint8_t* dac = display_hardware().vga.dac[7];
  EXPECT_EQ(dac[0], 63);
  EXPECT_EQ(dac[1], static_cast<int>(std::pow(128 / 255.0, 2.0) * 63));
  EXPECT_EQ(dac[2], 0);
  EXPECT_EQ(display.palette_changed, 0);

  // Brightness changes flag every pen but the UI text pen.
  std::memset(display.pen_changed, 0, sizeof display.pen_changed);
  osd_store_brightness(50);
  EXPECT_EQ(display.pen_changed[display.ui_colors[1]], 0);
  EXPECT_EQ(display.pen_changed[display.ui_colors[0]], 1);
}

TEST_F(DisplayTest, DirtyAreasAreTranslatedAndClipped) {
  machine(320, 240, VIDEO_TRACKS_DIRTY);
  platform_options.gfx_width = 320;
  platform_options.gfx_height = 240;
  setup.visible_rect = {0, 351, 0, 239};
  ASSERT_NE(osd_open_display(352, 240, 8, VIDEO_TRACKS_DIRTY), nullptr);
  ASSERT_EQ(display.skipcolumns, 16);  // the middle 320 columns are shown
  std::memset(display.dirty_current, 0, DIRTY_ROWS * DIRTY_COLUMNS);
  osd_flag_dirty_area(0, 0, 15, 15);  // left of the shown part
  EXPECT_EQ(std::count(display.dirty_current, display.dirty_current + DIRTY_ROWS * DIRTY_COLUMNS, 1), 0);
  osd_flag_dirty_area(30, 20, 50, 40);  // shown columns 14-34, lines 20-40
  for (int cy = 0; cy < 4; ++cy)
    for (int cx = 0; cx < 4; ++cx)
      EXPECT_EQ(display.dirty_current[cy * DIRTY_COLUMNS + cx], cy >= 1 && cy <= 2 && cx <= 2) << cx << "," << cy;
  osd_flag_dirty_area(-100, 230, 1000, 1000);  // clipped to the shown area
  EXPECT_EQ(display.dirty_current[14 * DIRTY_COLUMNS + 19], 1);
  EXPECT_EQ(display.dirty_current[14 * DIRTY_COLUMNS + 20], 0);
  EXPECT_EQ(display.dirty_current[15 * DIRTY_COLUMNS + 0], 0);
}

}  // namespace
