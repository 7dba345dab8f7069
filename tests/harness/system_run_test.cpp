// The system harness itself, on the Master System test cartridge (whose
// variables at C000h hold the pad bits it read in the last frame): when a
// scripted key is held, when the scripted mouse moves, what a scripted reset
// does, what the frame and sound captures keep through their files, and how a
// bad script fails.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "harness/system_run.h"
#include "input/input.h"

namespace {

constexpr uint32_t PAD = 0xc000;       // the pad bits it read last, 0 = pressed
constexpr uint32_t SPRITE_X = 0xc005;  // one pixel right for each frame Right was read
constexpr int RIGHT = 0x08;
constexpr int SET_UP_FRAMES = 3;       // its variables are kept from the end of frame 4 on

SystemRun& cart(SystemRun& run) { return run.rompath(SMS_CART_DIR).image("test.sms"); }

TEST(SystemRun, KeyIsHeldWhileItsFramesRun) {
  // The cartridge reads the pad in its frame interrupt: a key pressed at
  // frame F for D frames is seen at the end of frames F + 1 .. F + D, and
  // moves the sprite D pixels.
  const struct {
    int at, held;
  } cases[] = {{4, 1}, {4, 4}, {9, 3}, {15, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.at << " for " << c.held);
    SystemRun run("sms");
    std::vector<int> seen, expected;
    for (int n = c.at + 1; n <= c.at + c.held; ++n) expected.push_back(n);
    int x_before = -1;
    cart(run).press("RIGHT", c.at, c.held).each_frame([&](int n) {
      if (n == SET_UP_FRAMES + 1) x_before = SystemRun::peek(SPRITE_X);
      if (n > SET_UP_FRAMES && !(SystemRun::peek(PAD) & RIGHT)) seen.push_back(n);
    });
    const size_t x = run.watch(SPRITE_X, 1);
    ASSERT_TRUE(run.run(20)) << run.output();
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(run.watched(x)[0] - x_before, c.held);
  }
}

TEST(SystemRun, MouseMovesOnceItsFrameHasRun) {
  // The movement scripted for frame F is there when frame F ends; the host
  // gives it once, and two movements of one frame add up.
  SystemRun run("sms");
  std::vector<std::tuple<int, int, int>> seen;
  cart(run).mouse(5, 300, -7).mouse(5, 2, 1).mouse(8, -1, 0).each_frame([&](int n) {
    int dx = 0, dy = 0;
    input_host().mouse_delta(0, &dx, &dy);
    if (dx || dy) seen.emplace_back(n, dx, dy);
  });
  ASSERT_TRUE(run.run(10)) << run.output();
  EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int>>{{5, 302, -6}, {8, -1, 0}}));
}

TEST(SystemRun, FrameAndSoundSurviveTheirFiles) {
  SystemRun run("sms");
  ASSERT_TRUE(cart(run).run(60)) << run.output();
  const RunFrame& f = run.frame();
  ASSERT_EQ(f.rgb.size(), size_t(f.width) * size_t(f.height) * 3);
  ASSERT_GT(f.width, 0);
  const std::string png = run.dir() / "frame.png";
  RunFrame back;
  ASSERT_TRUE(f.write_png(png) && RunFrame::read_png(png, &back));
  EXPECT_EQ(std::tie(back.width, back.height, back.rgb), std::tie(f.width, f.height, f.rgb));

  const RunSound& s = run.sound();
  ASSERT_GT(s.samples.size(), size_t(s.rate) / 2);
  const std::string wav = run.dir() / "sound.copy.wav";
  RunSound copy;
  ASSERT_TRUE(s.write_wav(wav) && RunSound::read_wav(wav, &copy));
  EXPECT_EQ(std::tie(copy.rate, copy.channels, copy.samples), std::tie(s.rate, s.channels, s.samples));
  EXPECT_GT(copy.tone(0.5), 400.0);
}

TEST(SystemRun, ResetRunsTheMachineFromItsStartAgain) {
  // Right held for frames 5-9 moves the sprite from 120 to 125, and for
  // frames 17-19 three more; the cartridge puts it back at 120 when it
  // starts. A reset asked for at frame F happens once frame F has run, as
  // F3's does.
  const struct {
    std::vector<int> resets;
    int x_at_12, x_at_end;
  } cases[] = {{{}, 125, 128}, {{12}, 125, 123}, {{12, 21}, 125, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resets.size() << " resets");
    SystemRun run("sms");
    int x_at_12 = -1;
    cart(run).press("RIGHT", 4, 5).press("RIGHT", 16, 3).each_frame([&](int n) {
      if (n == 12) x_at_12 = SystemRun::peek(SPRITE_X);
    });
    for (int f : c.resets) run.reset(f);
    const size_t x = run.watch(SPRITE_X, 1);
    ASSERT_TRUE(run.run(26)) << run.output();
    EXPECT_EQ(x_at_12, c.x_at_12);
    EXPECT_EQ(run.watched(x)[0], c.x_at_end);
  }
}

TEST(SystemRun, UnknownKeyOrSystemFailsTheRun) {
  SystemRun keys("sms");
  EXPECT_FALSE(cart(keys).press("NO SUCH KEY", 1).run(5));
  EXPECT_NE(keys.output().find("NO SUCH KEY"), std::string::npos) << keys.output();
  EXPECT_EQ(keys.frames_run(), 0);

  SystemRun system("nosuchsystem");
  EXPECT_FALSE(system.run(5));
  EXPECT_NE(system.status(), 0);
  EXPECT_EQ(system.frames_run(), 0);
  EXPECT_FALSE(system.output().empty());
}

}  // namespace
