// The test cartridge on both systems, headless: the frame it draws (golden
// hash of the visible RGB picture, with a few pixels checked by meaning), the
// tone it plays, the pad and Start reads, frame and line interrupts, and the
// bank switch under the running program.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/bitmap.h"
#include "systems/sega/sms.h"
#include "systems/sega/sms_run.h"
#include "systems/sega/sms_video.h"

namespace {

constexpr int RATE = 44100;

struct CartCase {
  const char* name;
  const SystemDriver* driver;
  const char* cart;
  uint64_t golden;  // FNV-1a of the visible picture after FRAMES frames
};
constexpr int FRAMES = 30;

class SmsCart : public ::testing::TestWithParam<CartCase> {};

// Compares a picture with its golden hash; on a mismatch the picture is left
// as a PPM beside the test for a look.
void expect_golden(const CartCase& c, const CartRun& run) {
  int w = 0, h = 0;
  const std::vector<uint8_t> rgb = run.picture(&w, &h);
  const uint64_t hash = fnv1a(rgb);
  if (hash != c.golden) {
    const std::string file = std::string("sms_cart_") + c.name + ".ppm";
    write_ppm(file, rgb, w, h);
    ADD_FAILURE() << "frame hash 0x" << std::hex << hash << " differs from the golden 0x" << c.golden
                  << "; picture written to " << file;
  }
}

TEST_P(SmsCart, BootsDrawsScrollsPlaysAToneAndPagesUnderItself) {
  const CartCase c = GetParam();
  CartRun run(*c.driver, c.cart);
  ASSERT_TRUE(run.ok());
  int frames_at[2] = {}, lines_at[2] = {};
  run.run(FRAMES, [&](int n) {
    if (n == 10 || n == 20) {
      frames_at[n / 10 - 1] = sms_ram[2];
      lines_at[n / 10 - 1] = sms_ram[3];
    }
  });
  // The set-up runs two frames with interrupts off; then one frame interrupt
  // per frame and three line interrupts (lines 63, 127 and 191).
  const int frames = sms_ram[2];
  EXPECT_EQ(frames, FRAMES - 2);
  EXPECT_EQ(frames_at[1] - frames_at[0], 10);
  EXPECT_EQ(lines_at[1] - lines_at[0], 30);
  // The code at 5000h switched its own bank; the next fetch came from page 2.
  EXPECT_EQ(sms_ram[0x11], 1);
  EXPECT_EQ(sms_ram[0x10], 0x22);
  EXPECT_EQ(sms_ram[0], 0xff);  // nothing pressed
  EXPECT_EQ(sms_vdp.reg[8], frames);  // scrolled one pixel a frame
  // The sprite (tile 3: a colour 4 box, colour 1 centre) at (120, 90 + 1).
  EXPECT_EQ(sms_vdp.bitmap->row8(91)[120], 16 + 4);
  EXPECT_EQ(sms_vdp.bitmap->row8(93)[123], 16 + 1);
  // Column 0 of the name table (tile 1, top row colour 1 | 4) scrolled right.
  EXPECT_EQ(sms_vdp.bitmap->row8(0)[(frames + 1) & 0xff], 5);
  expect_golden(c, run);
  const double f = tone_frequency(run.tone(RATE), RATE);
  EXPECT_NEAR(f, 4194304.0 / 32 / 298, 1.0);
}

TEST_P(SmsCart, PadMovesTheSpriteAndStartReads) {
  const CartCase c = GetParam();
  CartRun run(*c.driver, c.cart);
  ASSERT_TRUE(run.ok());
  const int right = run.host.key_of(IPT_STICK_RIGHT), up = run.host.key_of(IPT_STICK_UP);
  const int start = run.host.key_of(IPT_START_P1), fire = run.host.key_of(IPT_FIRE1);
  ASSERT_GE(right, 0);
  ASSERT_GE(start, 0);
  int pad_held = -1, start_held = -1;
  run.run(20, [&](int n) {
    if (n == 5) run.host.held = {right, up, fire, start};
    if (n == 10) {
      pad_held = sms_ram[0];
      start_held = sms_ram[1];
    }
    if (n == 15) run.host.release_all();
  });
  EXPECT_EQ(pad_held, 0xff & ~0x01 & ~0x08 & ~0x10);
  EXPECT_EQ(start_held, 0x7f);
  EXPECT_EQ(sms_ram[0], 0xff);
  // Ten frames of right and up.
  EXPECT_EQ(sms_ram[5], 120 + 10);
  EXPECT_EQ(sms_ram[6], 90 - 10);
  EXPECT_EQ(sms_vdp.vram[0x3f80], 130);
  EXPECT_EQ(sms_vdp.vram[0x3f00], 80);
}

INSTANTIATE_TEST_SUITE_P(Systems, SmsCart,
                         ::testing::Values(CartCase{"sms", &driver_sms, "test.sms", 0x44b301a9d2a7caa5},
                                           CartCase{"gamegear", &driver_gamegear, "test.gg", 0xcc9795a6d37a4815}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
