// A cheat in a running Master System: `orvo sms test.sms -cheat` with a
// CHEAT.DAT of its own that pins the test cartridge's sprite x (c005) to
// 0x20. The engine reads the database as the run starts; the cheat list's
// Enter activates the first cheat and the user interface's per-frame step
// applies it through the Z80's memory map, so the sprite stays put and the
// picture differs from the run without the cheat. (The harness runs its own
// frame step instead of the user interface's, so the frame hook makes the
// cheat engine's calls that the user interface makes.)
#include <gtest/gtest.h>

#include <fstream>

#include "harness/frame_check.h"
#include "harness/system_run.h"
#include "ui/cheat_engine.h"

namespace {

constexpr int FRAMES = 30;
constexpr uint32_t SPRITE_X = 0xc005;

struct Result {
  uint64_t hash = 0;
  int sprite_x = -1;
  int loaded = 0;
};

Result run_cart(bool with_cheat) {
  SystemRun run("sms");
  run.rompath(SMS_CART_DIR).image("test.sms");
  if (with_cheat) {
    std::ofstream(run.dir() / "CHEAT.DAT") << "; the test cartridge\n"
                                              "sms:0:C005:20:000:Sprite pinned left\n"
                                              "sms:0:C006:50:000:Sprite pinned up\n"
                                              "coleco:0:C005:00:000:Another system's cheat\n";
    run.option("-cheat");
  }
  Result r;
  run.each_frame([&](int n) {
    if (!with_cheat) return;
    if (n == 1) {
      r.loaded = cheat.count;
      cheat_toggle(0);
    }
    cheat_frame_update();
  });
  const size_t x = run.watch(SPRITE_X, 1);
  if (!run.run(FRAMES)) {
    ADD_FAILURE() << run.output();
    return r;
  }
  r.hash = fnv1a(run.frame().rgb);
  r.sprite_x = run.watched(x)[0];
  return r;
}

TEST(SmsCheat, APinnedRamByteChangesTheFrame) {
  const Result plain = run_cart(false);
  const Result cheated = run_cart(true);
  EXPECT_EQ(plain.hash, 0x44b301a9d2a7caa5u);  // the cartridge test's golden frame
  EXPECT_EQ(cheated.loaded, 2);  // the other system's line is passed over
  EXPECT_EQ(cheated.sprite_x, 0x20);
  EXPECT_NE(cheated.hash, plain.hash);
  EXPECT_EQ(cheated.hash, 0xd2445325e41b1ba5u) << std::hex << cheated.hash;  // its own golden frame
}

}  // namespace
