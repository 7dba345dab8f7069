// Frame presentation on the fake clock: the skip and wait tables, throttling,
// automatic frame skipping, the speed text and the keys.
#include <cstring>
#include <numeric>

#include "platform/display_fixture.h"

namespace {

constexpr int64_t PERIOD = UCLOCKS_PER_SEC / 60;  // 19886 counts at 60 fps

class PresentTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    platform_options.scanlines = 0;
    screen = osd_open_display(256, 192, 8, VIDEO_TRACKS_DIRTY);
    ASSERT_NE(screen, nullptr);
    Machine->ui_font_width = 6;
    Machine->ui_font_height = 8;
  }
  // Presents `frames` frames; returns the clock at each shown one.
  std::vector<int64_t> run(int frames, int64_t work = 0) {
    std::vector<int64_t> shown;
    for (int i = 0; i < frames; ++i) {
      clock.advance(work);
      const bool skipped = osd_frame_is_skipped();
      osd_present_frame();
      if (!skipped) shown.push_back(clock.now());
    }
    return shown;
  }
  PixelBitmap* screen = nullptr;
};

TEST(PresentTables, EachLevelSkipsItsCountAndWaitsTwelvePeriods) {
  for (int level = 0; level < FRAMESKIP_LEVELS; ++level) {
    int skipped = 0, waits = 0;
    for (int i = 0; i < FRAMESKIP_LEVELS; ++i) {
      skipped += skip_table[level][i];
      waits += wait_table[level][i];
      EXPECT_EQ(skip_table[level][i] == 1, wait_table[level][i] == 0) << level << " " << i;
    }
    EXPECT_EQ(skipped, level);
    EXPECT_EQ(waits, 12) << level;
  }
}

TEST_F(PresentTest, LevelElevenShowsOneFrameInTwelveAfterTwelvePeriods) {
  platform_options.autoframeskip = 0;
  platform_options.frameskip = 11;
  const auto shown = run(48);
  ASSERT_EQ(shown.size(), 4u);
  for (size_t i = 2; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], 12 * UCLOCKS_PER_SEC / 60);
}

TEST_F(PresentTest, LevelZeroShowsEveryFrameOnePeriodApart) {
  platform_options.autoframeskip = 0;
  platform_options.frameskip = 0;
  const auto shown = run(30);
  ASSERT_EQ(shown.size(), 30u);
  for (size_t i = 14; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], PERIOD);
  EXPECT_EQ(present.speed_percent, 100);
}

TEST_F(PresentTest, FrameskipKeysCycleThroughAutomatic) {
  struct Case {
    int key, autoskip, level, want_auto, want_level;
  } cases[] = {
      {UIKEY_SKIP_MORE, 0, 11, 1, 0}, {UIKEY_SKIP_LESS, 0, 0, 1, 0},
      {UIKEY_SKIP_MORE, 1, 3, 0, 0},  {UIKEY_SKIP_LESS, 1, 3, 0, 11},
      {UIKEY_SKIP_MORE, 0, 4, 0, 5},  {UIKEY_SKIP_LESS, 0, 4, 0, 3},
  };
  for (const Case& c : cases) {
    platform_options.autoframeskip = c.autoskip;
    platform_options.frameskip = c.level;
    present.throttle = 0;  // keep the automatic adjustment out of it
    present.shown_frames = 7;
    scripted_ui.pressed = {c.key};
    osd_present_frame();
    EXPECT_EQ(platform_options.autoframeskip, c.want_auto) << c.key << " " << c.level;
    EXPECT_EQ(platform_options.frameskip, c.want_level) << c.key << " " << c.level;
    EXPECT_EQ(present.fps_countdown, 120);  // the speed text shows for two seconds
    EXPECT_EQ(present.shown_frames, 0);
  }
  scripted_ui.pressed = {UIKEY_THROTTLE};
  osd_present_frame();
  EXPECT_EQ(present.throttle, 1);
}

TEST_F(PresentTest, AutomaticFrameskipRisesWhenSlow) {
  platform_options.autoframeskip = 1;
  platform_options.frameskip = 0;
  // Every frame costs two periods: 50 % speed.
  run(13, 2 * PERIOD);
  EXPECT_EQ(present.speed_percent, 50);
  EXPECT_EQ(platform_options.frameskip, 3);  // adjust 1 - (90 - 50) / 5 = -7: three steps up
  run(12, 2 * PERIOD);
  EXPECT_EQ(platform_options.frameskip, 7);
  run(120, 2 * PERIOD);
  EXPECT_EQ(platform_options.frameskip, 11);  // never beyond the last level
}

TEST_F(PresentTest, AutomaticFrameskipFallsAtFullSpeed) {
  platform_options.autoframeskip = 1;
  platform_options.frameskip = 5;
  run(12 * 3);
  EXPECT_EQ(platform_options.frameskip, 4);  // after three cycles at 100 % or more
  run(12 * 30);
  EXPECT_EQ(platform_options.frameskip, 0);
}

TEST_F(PresentTest, UnthrottledAndStoppedClocksNeverDivideByZero) {
  present.throttle = 0;
  run(40);  // the fake clock does not move at all
  EXPECT_EQ(present.speed_percent, 100);
  present.throttle = 1;
  platform_options.vsync = 1;
  run(3);  // waits for retraces; each one moves the clock
  EXPECT_GT(clock.retraces(), 0);
}

TEST_F(PresentTest, AfterAPauseNeitherTheSoundNorTheThrottleWaits) {
  platform_options.autoframeskip = 0;
  run(24);
  static int throttle_in_pump = -1;
  present_sound_pump = [] {
    throttle_in_pump = present.throttle;
    return 0;
  };
  clock.advance(5 * UCLOCKS_PER_SEC);
  const int64_t before = clock.now();
  osd_present_frame();
  EXPECT_EQ(throttle_in_pump, 0);
  EXPECT_EQ(present.throttle, 1);
  EXPECT_EQ(clock.now(), before);
  // A frame in time gets the sound update with throttling on.
  osd_present_frame();
  EXPECT_EQ(throttle_in_pump, 1);
}

TEST_F(PresentTest, SpeedTextAndItsRemoval) {
  scripted_ui.pressed = {UIKEY_FPS};
  osd_present_frame();
  EXPECT_EQ(present.show_fps, 1);
  ASSERT_EQ(scripted_ui.strings.size(), 1u);
  EXPECT_EQ(scripted_ui.strings[0], "auto 0 100%  60/60 fps");

  // Turning it off wipes the screen and marks it all for redrawing.
  std::memset(screen->line[100], 0x55, 256);
  display_swap_dirty_grids();
  scripted_ui.pressed = {UIKEY_FPS};
  osd_present_frame();
  EXPECT_EQ(present.show_fps, 0);
  EXPECT_EQ(screen->row8(100)[255], 0);
  EXPECT_EQ(display.dirty_current[5], 1);
  EXPECT_EQ(display.dirty_previous[5], 1);

  // With shift held the key belongs to someone else.
  scripted_ui.held = {STDKEY_LSHIFT};
  scripted_ui.pressed = {UIKEY_FPS};
  osd_present_frame();
  EXPECT_EQ(present.show_fps, 0);
}

// Each figure of the speed text keeps a blank before it, whatever its width.
TEST_F(PresentTest, SpeedTextFiguresStayApart) {
  const struct {
    int autoskip, level, speed;
    const char* text;
  } cases[] = {
      {1, 0, 100, "auto 0 100%  60/60 fps"},
      {0, 11, 5, "fskp11   5%   0/60 fps"},
      {0, 1, 1234, "fskp 1 1234% 679/60 fps"},
      {0, 0, 23456, "fskp 0 23456% 14074/60 fps"},
  };
  for (const auto& c : cases) {
    present = PresentState{};  // no speed measured yet: the figure given stays
    present.show_fps = 1;
    present.throttle = 0;
    present.speed_percent = c.speed;
    platform_options.autoframeskip = c.autoskip;
    platform_options.frameskip = c.level;
    scripted_ui.strings.clear();
    osd_present_frame();
    ASSERT_EQ(scripted_ui.strings.size(), 1u);
    EXPECT_EQ(scripted_ui.strings[0], c.text);
  }
}

// The tile viewer stops the emulation and draws its header on the top line:
// no speed text is drawn over it, and the speed text's key is left alone.
TEST_F(PresentTest, NoSpeedTextOverTheTileViewer) {
  present.show_fps = 1;
  scripted_ui.viewer_open = true;
  osd_present_frame();
  EXPECT_TRUE(scripted_ui.strings.empty());
  std::memset(screen->line[100], 0x55, 256);
  scripted_ui.pressed = {UIKEY_FPS};
  osd_present_frame();
  EXPECT_EQ(present.show_fps, 1);
  EXPECT_EQ(screen->row8(100)[255], 0x55);  // the viewer's page is not wiped
  scripted_ui.viewer_open = false;
  scripted_ui.pressed.clear();
  osd_present_frame();
  EXPECT_EQ(scripted_ui.strings.size(), 1u);
}

TEST_F(PresentTest, PanningKeysMoveWithinTheLimits) {
  osd_release_display();
  display_reset_state();
  platform_options.gfx_width = 320;
  platform_options.gfx_height = 240;
  machine(320, 250);
  ASSERT_NE(osd_open_display(320, 250, 8, 0), nullptr);
  ASSERT_EQ(display.skiplines, 5);
  scripted_ui.held = {STDKEY_PGDN};
  for (int i = 0; i < 8; ++i) osd_present_frame();
  EXPECT_EQ(display.skiplines, 10);  // the maximum
  EXPECT_EQ(scripted_ui.rect[1], 10);
  scripted_ui.held = {STDKEY_PGUP};
  for (int i = 0; i < 12; ++i) osd_present_frame();
  EXPECT_EQ(display.skiplines, 0);
}

TEST_F(PresentTest, VsyncMeasurementAcceptsOnlyNearRates) {
  osd_release_display();
  struct Case {
    double refresh;
    bool ok;
    int rate;
  } cases[] = {{60.0, true, 59}, {120.0, true, 59}, {50.0, false, 0}, {63.0, true, 62}};  // rates truncated
  for (const Case& c : cases) {
    FakeClock retrace(c.refresh);
    retrace.set(UCLOCKS_PER_SEC);
    set_host_clock(&retrace);
    display_reset_state();
    platform_options.vsync = 1;
    PixelBitmap* s = osd_open_display(256, 192, 8, 0);
    EXPECT_EQ(s != nullptr, c.ok) << c.refresh;
    if (c.ok) {
      EXPECT_EQ(present.video_frame_rate, c.rate) << c.refresh;
    }
    osd_release_display();
    set_host_clock(&clock);
  }
  EXPECT_NE(log().find("-vsync option cannot be used with this display mode:\nvideo refresh frequency = 49Hz, "
                       "target frame rate = 60fps\n"),
            std::string::npos)
      << log();
}

}  // namespace
